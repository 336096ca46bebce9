/*
 * Sends menus and alert windows through one replaceable responder, held in a function-local static
 * pointer; while that is null, the built-in on-screen responder is used.
 */
#include "product_ui/QorsModalResponder.h"

int QorsModalResponder::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    // Showing needs a menu of its own; the copy shares the items.
    auto copy = menu;
    return copy.showMenu (options);
}

int QorsModalResponder::runAlertWindow (juce::AlertWindow& window)
{
    return window.runModalLoop();
}

QorsModalResponder*& QorsModalResponder::current()
{
    static QorsModalResponder* responder = nullptr;
    return responder;
}

QorsModalResponder& QorsModalResponder::getCurrent()
{
    static QorsModalResponder onScreen;
    auto* responder = current();
    return responder != nullptr ? *responder : onScreen;
}

QorsModalResponder::ScopedOverride::ScopedOverride (QorsModalResponder& responder)
    : previous (current())
{
    // Overrides can nest: each puts back the one it replaced, so they must end in reverse order.
    current() = &responder;
}

QorsModalResponder::ScopedOverride::~ScopedOverride()
{
    current() = previous;
}
