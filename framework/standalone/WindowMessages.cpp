#include "framework/standalone/WindowMessages.h"

#include "framework/util/DesktopRepaint.h"
#include "framework_ui/ScreenFittingAlertWindow.h"

#include <algorithm>
#include <utility>

namespace zt
{

WindowMessages::WindowMessages (juce::ResizableWindow& windowToShowOver)
    : window (windowToShowOver)
{
}

WindowMessages::~WindowMessages()
{
    stopTimer();
    waiting.clear();

    // Deleted now: JUCE would delete a dismissed box later, after the window.
    for (auto& message : std::exchange (shown, {}))
        delete message.alert.getComponent();
}

void WindowMessages::show (const juce::String& key, const juce::String& title, const juce::String& text,
                           std::function<void()> onDismissed)
{
    withdraw (key);
    waiting.push_back ({ key, title, text, std::move (onDismissed) });
    timerCallback();
}

void WindowMessages::showNow (const juce::String& key, const juce::String& title, const juce::String& text,
                              std::function<void()> onDismissed)
{
    withdraw (key);
    open ({ key, title, text, std::move (onDismissed) });
}

void WindowMessages::withdraw (const juce::String& key)
{
    waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [&key] (const Message& m) { return m.key == key; }),
                   waiting.end());

    for (auto it = shown.begin(); it != shown.end(); ++it)
    {
        if (it->key != key)
            continue;

        // Out of the list first: the box's callback then knows it was not the user.
        const auto alert = it->alert;
        shown.erase (it);

        if (alert != nullptr)
            alert->exitModalState (0);

        return;
    }
}

void WindowMessages::withdrawAll()
{
    waiting.clear();

    while (! shown.empty())
        withdraw (shown.front().key);
}

bool WindowMessages::isUp (const juce::String& key) const
{
    return getAlert (key) != nullptr;
}

bool WindowMessages::isWaiting (const juce::String& key) const
{
    return std::any_of (waiting.begin(), waiting.end(), [&key] (const Message& m) { return m.key == key; });
}

juce::AlertWindow* WindowMessages::getAlert (const juce::String& key) const
{
    for (const auto& message : shown)
        if (message.key == key)
            return message.alert.getComponent();

    return nullptr;
}

juce::String WindowMessages::getText (const juce::String& key) const
{
    for (const auto& message : shown)
        if (message.key == key && message.alert != nullptr)
            return message.text;

    return {};
}

void WindowMessages::timerCallback()
{
    // One box at a time: the next waits while any modal box is up, ours or not.
    if (! waiting.empty() && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
    {
        // What the last box, ours or another's, left on the editor goes too.
        repaintDesktopWindowsSoon();
        auto next = std::move (waiting.front());
        waiting.pop_front();
        open (std::move (next));
    }

    if (waiting.empty())
        stopTimer();
    else if (! isTimerRunning())
        startTimer (waitIntervalMs);
}

void WindowMessages::open (Message message)
{
    // Over the editor, at the editor's zoom, as the editor's own messages are.
    auto* over = window.getContentComponent() != nullptr ? window.getContentComponent() : static_cast<juce::Component*> (&window);
    auto alert = std::make_unique<ScreenFittingAlertWindow> (message.title, message.text, juce::MessageBoxIconType::NoIcon, over);
    alert->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<juce::AlertWindow> box (alert.release());
    shown.push_back ({ message.key, message.text, box });

    juce::WeakReference<WindowMessages> self (this);
    box->enterModalState (true, juce::ModalCallbackFunction::create (
        [self, raw = box.getComponent(), onDismissed = std::move (message.onDismissed)] (int)
        {
            repaintDesktopWindowsSoon();

            if (self == nullptr)
                return;

            auto& list = self->shown;
            const auto it = std::find_if (list.begin(), list.end(), [raw] (const Shown& s) { return s.alert.getComponent() == raw; });

            // Withdrawn: already out of the list, and no answer to give.
            if (it == list.end())
                return;

            list.erase (it);

            if (onDismissed != nullptr)
                onDismissed();

            self->timerCallback();
        }), true);
}

} // namespace zt
