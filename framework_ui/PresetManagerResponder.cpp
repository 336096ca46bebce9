/*
 * Passes each request on to JUCE's own boxes, menus and file choosers. All calls except
 * showMenuAsync block in a nested message loop until the user answers, so they need a build that
 * permits JUCE's modal loops. The class keeps no state between calls, which is why one shared
 * object can serve every caller.
 */
#include "framework_ui/PresetManagerResponder.h"

namespace zt
{

bool PresetManagerResponder::askTwoButtons (const juce::String& title, const juce::String& message,
                                            const juce::String& firstButton, const juce::String& secondButton,
                                            juce::Component* associatedComponent)
{
    // The null callback is what makes JUCE wait and return the answer; with a callback it would
    // return at once and the result would mean nothing.
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::NoIcon, title, message,
                                               firstButton, secondButton, associatedComponent, nullptr);
}

void PresetManagerResponder::showMessage (const juce::String& title, const juce::String& message,
                                          const juce::String& buttonText, juce::Component* associatedComponent)
{
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, message, buttonText, associatedComponent);
}

int PresetManagerResponder::runAlertWindow (juce::AlertWindow& window)
{
    // The window stays the caller's: it is run here but not deleted.
    return window.runModalLoop();
}

int PresetManagerResponder::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    // Showing needs a menu of its own; the copy shares the items.
    auto copy = menu;
    return copy.showMenu (options);
}

void PresetManagerResponder::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                                            std::function<void (int)> callback)
{
    // The callback runs after this method has returned, so whatever it captures must still be
    // valid then.
    auto copy = menu;
    copy.showMenuAsync (options, std::move (callback));
}

juce::File PresetManagerResponder::chooseFileToOpen (const juce::String& title, const juce::File& startFolder, const juce::String& patterns)
{
    juce::FileChooser chooser (title, startFolder, patterns);
    // Cancelling gives a default File, so callers have to test the result before they use it.
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

juce::File PresetManagerResponder::chooseFileToSave (const juce::String& title, const juce::File& initialFile, const juce::String& patterns)
{
    // The caller asks before it overwrites, so the chooser does not.
    juce::FileChooser chooser (title, initialFile, patterns);
    return chooser.browseForFileToSave (false) ? chooser.getResult() : juce::File();
}

PresetManagerResponder& PresetManagerResponder::getOnScreen()
{
    // Built on the first call and kept until the program ends; callers get a reference and must
    // not delete it.
    static PresetManagerResponder onScreen;
    return onScreen;
}

} // namespace zt
