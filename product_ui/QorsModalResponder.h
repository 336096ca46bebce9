#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Runs the family editor's menus, alert windows and file choosers. The one
    in place shows them to the user (waiting in the modal loops of the
    synchronous ones); a test puts in a responder of its own that answers at
    once.

    Callers check their own components afterwards: a modal loop keeps the
    message thread running, and a state load or a closed editor can delete
    them meanwhile. Message thread only.
*/
class QorsModalResponder
{
public:
    virtual ~QorsModalResponder() = default;

    /** The chosen item's id; 0 when the menu was dismissed. */
    virtual int showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options);

    /** The result of the button that closed the window. */
    virtual int runAlertWindow (juce::AlertWindow& window);

    /** Shows the menu without waiting; the chosen item's action runs later. */
    virtual void showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options);

    /** Shows the window without waiting for it to be closed; it deletes itself when it is. */
    virtual void showAlertWindowAsync (std::unique_ptr<juce::AlertWindow> window);

    /** What a file chooser is opened with. */
    struct FileRequest
    {
        juce::String title;
        juce::File start;
        juce::String filters;
        int flags = 0;
    };

    /** Opens a file chooser without waiting, kept in the holder while it is
        open. onChosen runs later on the message thread with the chosen files,
        none when the chooser was cancelled; it may empty the holder. */
    virtual void launchFileChooser (std::unique_ptr<juce::FileChooser>& holder, const FileRequest& request,
                                    std::function<void (const juce::Array<juce::File>&)> onChosen);

    static QorsModalResponder& getCurrent();

    /** Puts a responder in place for its own lifetime. */
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (QorsModalResponder& responder);
        ~ScopedOverride();

    private:
        QorsModalResponder* previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

private:
    static QorsModalResponder*& current();
};
