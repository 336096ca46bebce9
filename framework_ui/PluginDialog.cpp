#include "framework_ui/PluginDialog.h"

#include "framework/util/ModalComponents.h"
#include "framework_ui/ComponentContainer.h"
#include "framework_ui/SnowWhiteTheme.h"
#include "framework_ui/WaitingWheel.h"

namespace zt
{

namespace
{
    // Clicks elsewhere in the first second are most likely the click that
    // opened the dialog, or its double.
    constexpr juce::int64 followClicksAfterMs = 999;

    std::unique_ptr<ComponentContainer> makePanel()
    {
        return std::make_unique<ComponentContainer> ("panel", true, true);
    }
} // namespace

PluginDialog::ExitModalStateButton::ExitModalStateButton (const juce::String& buttonText, int resultToGive)
    : juce::TextButton (buttonText), result (resultToGive)
{
}

void PluginDialog::ExitModalStateButton::clicked()
{
    exitCurrentModalComponent (result);
}

PluginDialog::PluginDialog (const juce::String& title, int buttonsRequired)
    : juce::DocumentWindow (title, juce::Colour (SnowWhiteTheme::Palette::windowGrey), buttonsRequired, true)
{
    setLookAndFeel (&SnowWhiteTheme::getInstance());
    setUsingNativeTitleBar (true);
}

PluginDialog::~PluginDialog()
{
    clearContentComponent();
    setLookAndFeel (nullptr);
}

PluginDialog* PluginDialog::show (const juce::String& title, int requiredButtons, std::unique_ptr<juce::Component> content,
                                  int modalId, juce::Component* parent,
                                  juce::ModalComponentManager::Callback* callback)
{
    auto* dialog = new PluginDialog (title, requiredButtons);
    dialog->setContentOwned (content.release(), true);
    dialog->setResizable (false, false);
    dialog->setAccessible (false);

    // Inside a host the dialog would otherwise vanish behind the host's windows.
    if (! juce::JUCEApplicationBase::isStandaloneApp())
        dialog->setAlwaysOnTop (true);

    dialog->desktopScale = parent != nullptr ? juce::Component::getApproximateScaleFactorForComponent (parent)
                                             : juce::Desktop::getInstance().getGlobalScaleFactor();

    const auto width = dialog->getWidth();
    const auto height = dialog->getHeight();
    auto* active = juce::TopLevelWindow::getActiveTopLevelWindow();

    if (parent != nullptr)
        dialog->centreAroundComponent (parent, width, height);
    else if (active != nullptr && active != dialog)
        dialog->centreAroundComponent (active, width, height);
    else
        dialog->centreWithSize (width, height);

    setModalId (*dialog, modalId);
    dialog->setVisible (true);
    dialog->enterModalState (true, callback, true);
    dialog->shownAt = juce::Time::currentTimeMillis();
    return dialog;
}

std::unique_ptr<juce::Label> PluginDialog::createMessageLabel (const juce::String& text, const juce::Font& font,
                                                               int justificationFlags)
{
    const auto lines = juce::StringArray::fromLines (text);
    auto width = 0;

    for (const auto& line : lines)
        width = juce::jmax (width, juce::roundToInt (font.getStringWidthFloat (line) * 1.025f));

    const auto height = juce::roundToInt (static_cast<float> (lines.size()) * font.getHeight() * 1.3f);

    auto label = std::make_unique<juce::Label> ("messageLabel", text);
    label->setFont (font);
    label->setInterceptsMouseClicks (false, false);
    label->setJustificationType (juce::Justification (justificationFlags));
    label->setSize (width, height);
    return label;
}

// Label heights of 20, 55 and 90 give sides of 40, 55 and 70.
int PluginDialog::waitingWheelSide (int labelHeight)
{
    return juce::jlimit (40, 70, labelHeight);
}

PluginDialog* PluginDialog::showWaitingMessage (const juce::String& title, const juce::String& text, int modalId,
                                                juce::Component* parent)
{
    auto label = createMessageLabel (text, SnowWhiteTheme::getInstance().getAlertWindowFont(),
                                     juce::Justification::centred);

    auto wheel = std::make_unique<WaitingWheel> ("waitingWheel");
    wheel->setSpokeColour (juce::Colours::black);
    const auto side = waitingWheelSide (label->getHeight());
    wheel->setSize (side, side);

    auto panel = makePanel();
    panel->setSize (wheel->getWidth() + label->getWidth() + 30, juce::jmax (wheel->getHeight(), label->getHeight()) + 20);
    wheel->setTopLeftPosition (10, (panel->getHeight() - wheel->getHeight()) / 2);
    label->setTopLeftPosition (wheel->getRight() + 10, 10);

    auto* startedWheel = panel->addComponent (std::move (wheel), true);
    panel->addComponent (std::move (label), true);

    if (startedWheel != nullptr)
        startedWheel->start();

    return show (title, 0, std::move (panel), modalId, parent, nullptr);
}

PluginDialog* PluginDialog::showMessage (const juce::String& title, const juce::String& text, int justificationFlags,
                                         int modalId, juce::Component* parent)
{
    auto label = createMessageLabel (text, SnowWhiteTheme::getInstance().getAlertWindowFont(), justificationFlags);

    auto button = std::make_unique<ExitModalStateButton> ("OK", 0);
    button->setSize (50, 30);

    auto panel = makePanel();
    panel->setSize (label->getWidth() + 20, button->getHeight() + label->getHeight() + 30);
    label->setTopLeftPosition (10, 10);
    button->setTopLeftPosition ((label->getWidth() - button->getWidth() + 20) / 2, label->getBottom() + 10);

    panel->addComponent (std::move (label), true);
    panel->addComponent (std::move (button), true);

    return show (title, 0, std::move (panel), modalId, parent, nullptr);
}

// A dialog of 200 by 100 and a window centred at (500, 400) give the top left corner (400, 350).
// An empty rectangle does not count as overlapping, so it leads to centring as well.
std::optional<juce::Point<int>> PluginDialog::placeAfterClickElsewhere (juce::Rectangle<int> dialogBounds,
                                                                        juce::Rectangle<int> clickedWindowBounds)
{
    if (! dialogBounds.isEmpty() && ! clickedWindowBounds.isEmpty() && dialogBounds.intersects (clickedWindowBounds))
        return std::nullopt;

    return clickedWindowBounds.getCentre() - juce::Point<int> (dialogBounds.getWidth() / 2, dialogBounds.getHeight() / 2);
}

float PluginDialog::getDesktopScaleFactor() const
{
    return desktopScale;
}

void PluginDialog::inputAttemptWhenModal()
{
    juce::DocumentWindow::inputAttemptWhenModal();

    if (juce::Time::currentTimeMillis() - shownAt <= followClicksAfterMs || ! isOnDesktop())
        return;

    // Null when the mouse is over no component of this program; the dialog then stays where it is.
    auto* underMouse = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();

    if (underMouse == nullptr)
        return;

    if (const auto place = placeAfterClickElsewhere (getScreenBounds(), underMouse->getTopLevelComponent()->getScreenBounds()))
        setTopLeftPosition (*place);

    toFront (true);
}

// The native title bar brings its own frame, so no further border goes around the content.
juce::BorderSize<int> PluginDialog::getBorderThickness()
{
    return {};
}

// Leaving the modal state also deletes a dialog that was opened by show.
void PluginDialog::closeButtonPressed()
{
    exitModalState (0);
}

} // namespace zt
