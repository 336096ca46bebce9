#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Runs the family editor's synchronous menus and alert windows. The one in
    place shows them to the user and waits in their modal loops; a test puts
    in a responder of its own that answers at once.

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
