#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zt
{

/** Shows the preset manager panel's message boxes, menus and file choosers
    and waits for the user's answer. The default one runs the toolkit's modal
    loops; a test puts in one that answers at once.

    Every modal call keeps the message thread running, so whatever called it
    may be gone when it returns: callers check a safe pointer afterwards.
    Message thread only.
*/
class PresetManagerResponder
{
public:
    virtual ~PresetManagerResponder() = default;

    /** A two-button box without an icon; true for the first button. */
    virtual bool askTwoButtons (const juce::String& title, const juce::String& message,
                                const juce::String& firstButton, const juce::String& secondButton,
                                juce::Component* associatedComponent);

    /** A one-button box without an icon. */
    virtual void showMessage (const juce::String& title, const juce::String& message,
                              const juce::String& buttonText, juce::Component* associatedComponent);

    /** Runs a built alert window; the result of the button that closed it. */
    virtual int runAlertWindow (juce::AlertWindow& window);

    /** A synchronous menu: the chosen id, 0 when dismissed. */
    virtual int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options);

    /** An asynchronous menu: the callback gets the chosen id later, 0 when dismissed. */
    virtual void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                std::function<void (int)> callback);

    /** The chosen file, or a default file when the chooser was cancelled. */
    virtual juce::File chooseFileToOpen (const juce::String& title, const juce::File& startFolder, const juce::String& patterns);
    virtual juce::File chooseFileToSave (const juce::String& title, const juce::File& initialFile, const juce::String& patterns);

    /** The one that shows everything on the screen. */
    static PresetManagerResponder& getOnScreen();
};

} // namespace zt
