#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** A spinner of fading spokes for work that takes a while. It turns only
    while it is started and showing, and never takes mouse clicks. */
class WaitingWheel : public juce::Component,
                     private juce::Timer
{
public:
    static constexpr int tickMs = 50;

    explicit WaitingWheel (const juce::String& name = {});
    ~WaitingWheel() override;

    void start();
    bool isStarted() const noexcept { return started; }
    bool isTurning() const noexcept { return isTimerRunning(); }

    void setNumberOfSpokes (int newCount);
    void setSpokeColour (juce::Colour newColour);
    void setBackgroundColour (juce::Colour newColour);
    /** 0 fits the wheel into the component; a smaller radius is used as is. */
    void setRadius (float newRadius);

    int getPhase() const noexcept { return phase; }

    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    void updateTimer();

    int numberOfSpokes = 12;
    juce::Colour spokeColour { 0xffffffff };
    juce::Colour backgroundColour { 0x00000000 };
    float radius = 0.0f;
    bool started = false;
    int phase = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaitingWheel)
};

} // namespace zt
