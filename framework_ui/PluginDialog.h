#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace zt
{

/** The framework's modal dialog: a small native-titled window in the framework
    theme that shows one content component, takes the scale of the editor it
    belongs to and, from a second after it opened, moves in front of the window
    the user clicks. Message thread only.
*/
class PluginDialog : public juce::DocumentWindow
{
public:
    /** A text button that ends the current modal component with its result. */
    class ExitModalStateButton : public juce::TextButton
    {
    public:
        ExitModalStateButton (const juce::String& text, int result);

        const int result;

    protected:
        void clicked() override;
    };

    /** requiredButtons: JUCE's title-bar flags (1 minimise, 2 maximise, 4 close). */
    PluginDialog (const juce::String& title, int requiredButtons);
    ~PluginDialog() override;

    /** Builds, places and opens a dialog around the content, which it owns; the
        dialog deletes itself when it is dismissed. The callback (owned by the
        modal manager) may be null. */
    static PluginDialog* show (const juce::String& title, int requiredButtons, std::unique_ptr<juce::Component> content,
                               int modalId, juce::Component* parent, juce::ModalComponentManager::Callback* callback);

    /** A label that takes no clicks, named "messageLabel", sized to the text:
        the widest line x 1.025 by the lines x 1.3 font heights. */
    static std::unique_ptr<juce::Label> createMessageLabel (const juce::String& text, const juce::Font& font,
                                                            int justificationFlags);

    /** A dialog with a turning wheel beside the text and no buttons. */
    static PluginDialog* showWaitingMessage (const juce::String& title, const juce::String& text, int modalId,
                                             juce::Component* parent);

    /** A dialog with the text and an "OK" button. */
    static PluginDialog* showMessage (const juce::String& title, const juce::String& text, int justificationFlags,
                                      int modalId, juce::Component* parent);

    /** The waiting wheel's side for a label of that height: 40 to 70. */
    static int waitingWheelSide (int labelHeight);

    /** Where a dialog goes after a click on another window: nowhere (it only
        comes to the front) when the two overlap, else centred on that window. */
    static std::optional<juce::Point<int>> placeAfterClickElsewhere (juce::Rectangle<int> dialogBounds,
                                                                     juce::Rectangle<int> clickedWindowBounds);

    float getDesktopScaleFactor() const override;
    void inputAttemptWhenModal() override;
    juce::BorderSize<int> getBorderThickness() override;
    void closeButtonPressed() override;

    juce::int64 getShownAt() const noexcept { return shownAt; }

private:
    juce::int64 shownAt = 0;
    float desktopScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginDialog)
};

} // namespace zt
