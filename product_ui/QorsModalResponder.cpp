#include "product_ui/QorsModalResponder.h"

namespace
{
    /** Asks every window of the program to paint itself again, once the
        closing menu or chooser has left the screen: the window manager's
        expose of what lay under it does not always reach the editor while
        another window opens in the same moment, and its picture stayed. */
    void repaintWhatWasUnder()
    {
        juce::MessageManager::callAsync ([]
        {
            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* window = desktop.getComponent (i))
                    window->repaint();
        });
    }
} // namespace

int QorsModalResponder::showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    // Showing needs a menu of its own; the copy shares the items.
    auto copy = menu;
    const auto result = copy.showMenu (options);
    repaintWhatWasUnder();
    return result;
}

int QorsModalResponder::runAlertWindow (juce::AlertWindow& window)
{
    return window.runModalLoop();
}

void QorsModalResponder::showMenuAsync (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
{
    auto copy = menu;
    copy.showMenuAsync (options, [] (int) { repaintWhatWasUnder(); });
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
        repaintWhatWasUnder();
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
    current() = &responder;
}

QorsModalResponder::ScopedOverride::~ScopedOverride()
{
    current() = previous;
}
