#include "framework_ui/InputLevelBar.h"

#include <cmath>
#include <typeinfo>

namespace zt
{

namespace
{
    constexpr int updatesPerSecond = 20;
    constexpr double defaultSampleRate = 44100.0;

    // The device manager's level rule: a sample below the level multiplies
    // it by this, and a level at or below the floor drops to nothing.
    constexpr double releasePerSample = 0.99992;
    constexpr float releaseFloor = 0.001f;

    // The repaint step of JUCE's bar.
    constexpr float visibleStep = 0.005f;
} // namespace

InputLevelBar::InputLevelBar (juce::AudioDeviceManager& manager, juce::Component& selector)
    : deviceManager (manager),
      owner (selector),
      managerLevel (manager.getInputLevelGetter()),
      lastUpdateMs (juce::Time::getMillisecondCounterHiRes())
{
    setInterceptsMouseClicks (false, false);
    level = (float) managerLevel->getCurrentLevel();
    takePlaceOfSelectorsBar();
    startTimerHz (updatesPerSecond);
}

InputLevelBar::~InputLevelBar()
{
    stopTimer();
}

bool InputLevelBar::isAudioRunning (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen() && device->isPlaying();
}

juce::Component* InputLevelBar::findSelectorsBar (juce::Component& root)
{
    // JUCE's bar is a class of its own inside the selector's source, with no
    // name or other mark: its type is what tells it.
    for (auto* child : root.getChildren())
    {
        if (juce::String (typeid (*child).name()).contains ("SimpleDeviceManagerInputLevelMeter"))
            return child;

        if (auto* found = findSelectorsBar (*child))
            return found;
    }

    return nullptr;
}

void InputLevelBar::takePlaceOfSelectorsBar()
{
    if (selectorsBar == nullptr)
        selectorsBar = findSelectorsBar (owner);

    auto* bar = selectorsBar.getComponent();

    if (bar == nullptr || bar->getParentComponent() == nullptr)
    {
        setVisible (false);
        return;
    }

    if (getParentComponent() != bar->getParentComponent())
        bar->getParentComponent()->addChildComponent (this);

    bar->setVisible (false);
    setBounds (bar->getBounds());
    setVisible (true);
}

void InputLevelBar::update()
{
    takePlaceOfSelectorsBar();

    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto elapsedMs = now - lastUpdateMs;
    lastUpdateMs = now;
    auto next = level;

    if (isAudioRunning (deviceManager))
    {
        next = (float) managerLevel->getCurrentLevel();
    }
    else
    {
        const auto rate = deviceManager.getAudioDeviceSetup().sampleRate;
        const auto samples = elapsedMs / 1000.0 * (rate > 0.0 ? rate : defaultSampleRate);
        next = next > releaseFloor ? (float) (next * std::pow (releasePerSample, samples)) : 0.0f;
    }

    if (std::abs (next - level) > visibleStep || (next == 0.0f) != (level == 0.0f))
        repaint();

    level = next;
}

void InputLevelBar::timerCallback()
{
    update();
}

void InputLevelBar::paint (juce::Graphics& g)
{
    // The skew of JUCE's bar, which makes low levels easier to see.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), (float) std::exp (std::log (level) / 3.0));
}

} // namespace zt
