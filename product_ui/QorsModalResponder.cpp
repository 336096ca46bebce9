#include "product_ui/QorsModalResponder.h"

#include "framework/util/DesktopRepaint.h"

int QorsModalResponder::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    // Showing needs a menu of its own; the copy shares the items.
    auto copy = menu;
    const auto result = copy.showMenu (options);
    zt::repaintDesktopWindowsSoon();
    return result;
}

int QorsModalResponder::runAlertWindow (juce::AlertWindow& window)
{
    return window.runModalLoop();
}

void QorsModalResponder::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    auto copy = menu;
    copy.showMenuAsync (options, [] (int) { zt::repaintDesktopWindowsSoon(); });
}

void QorsModalResponder::showAlertWindowAsync (std::unique_ptr<juce::AlertWindow> window)
{
    window.release()->enterModalState (true, nullptr, true);
}

void QorsModalResponder::launchFileChooser (std::unique_ptr<juce::FileChooser>& holder, const FileRequest& request,
                                            std::function<void (const juce::Array<juce::File>&)> onChosen)
{
    // JUCE's own chooser, or zenity or kdialog where the desktop has them.
    holder = std::make_unique<juce::FileChooser> (request.title, request.start, request.filters);

    // The chooser hands over a copy of this callback, so the callback may delete it.
    holder->launchAsync (request.flags, [onChosen = std::move (onChosen)] (const juce::FileChooser& chooser)
    {
        const auto chosen = chooser.getResults();
        zt::repaintDesktopWindowsSoon();
        onChosen (chosen);
    });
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
