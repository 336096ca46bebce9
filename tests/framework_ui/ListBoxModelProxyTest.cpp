/*
 * Drives the proxy by calling its list box callbacks directly, with no real list on screen, and
 * checks what reaches the delegate. A recording delegate turns callbacks into short strings such
 * as "click 3", so a test can check their number and wording. The clicked-again report comes later
 * than the click that causes it, so the timing test runs the message loop between its steps. The
 * other tests need no loop, because they check effects that are there when the call returns.
 */
#include "framework_ui/ListBoxModelProxy.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
// Has five rows, so the valid indices are 0 to 4. The row count and the tooltip are answered
// without leaving an event; painting and the click callbacks leave one each.
class RecordingDelegate : public zt::ListBoxModelProxy::Delegate
{
public:
    int getNumRows (zt::ListBoxModelProxy&) override { return rows; }
    void paintListBoxItem (zt::ListBoxModelProxy&, int row, juce::Graphics&, int, int, bool) override { events.add ("paint " + juce::String (row)); }
    void listBoxItemClicked (zt::ListBoxModelProxy&, int row, const juce::MouseEvent&) override { events.add ("click " + juce::String (row)); }
    void listBoxItemClickedAgain (zt::ListBoxModelProxy&, int row) override { events.add ("again " + juce::String (row)); }
    void listBoxItemDoubleClicked (zt::ListBoxModelProxy&, int row, const juce::MouseEvent&) override { events.add ("double " + juce::String (row)); }
    juce::String getTooltipForRow (zt::ListBoxModelProxy&, int row) override { return "row " + juce::String (row); }

    int rows = 5;
    juce::StringArray events;
};

// Builds a single press without a drag: the event time and the mouse-down time are the same, and
// the click count is 1. The component is held by pointer, so it has to outlive the event.
juce::MouseEvent clickWith (juce::Component& component, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, {}, now, 1, false };
}

// The earliest moment at which a second click can count as a slow one: the system's double-click
// time must have run out, plus the proxy's own margin.
int clickAgainWaitMs()
{
    return juce::MouseEvent::getDoubleClickTimeout() + zt::ListBoxModelProxy::clickAgainMarginMs;
}
} // namespace

// A second, slow click on the same row reports a clicked-again once; a double click,
// a right click or a selection change in between cancels it.
TEST (ListBoxModelProxy, SlowSecondClickIsReportedOnce)
{
    juce::Component list;
    const auto left = clickWith (list, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    const auto right = clickWith (list, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));

    struct Case
    {
        const char* what;
        std::function<void (zt::ListBoxModelProxy&)> between;
        bool again;
    };

    // Each entry runs straight after the second click, while its report is still pending. The
    // double-click entry sends another click first, since a list box delivers a click before the
    // double click.
    const std::vector<Case> cases {
        { "nothing", [] (zt::ListBoxModelProxy&) {}, true },
        { "double click", [&] (zt::ListBoxModelProxy& p) { p.listBoxItemClicked (3, left); p.listBoxItemDoubleClicked (3, left); }, false },
        { "right click", [&] (zt::ListBoxModelProxy& p) { p.listBoxItemClicked (3, right); }, false },
        { "selection change", [] (zt::ListBoxModelProxy& p) { p.selectedRowsChanged (1); }, false },
        { "scroll", [] (zt::ListBoxModelProxy& p) { p.listWasScrolled(); }, false },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.what);
        // The delegate is declared before the proxy and so is destroyed after it; the proxy's
        // pointer to it stays valid throughout.
        RecordingDelegate delegate;
        zt::ListBoxModelProxy proxy;
        proxy.setDelegate (&delegate);
        proxy.setEnabled (true);

        proxy.listBoxItemClicked (3, left);
        // Waits until the first click can no longer form a double click with the next one. Were
        // the first click itself reported as clicked again, that would be on record by now and the
        // check at half time would fail.
        qs::test::runMessageLoopFor (clickAgainWaitMs() + 50);
        proxy.listBoxItemClicked (3, left);
        testCase.between (proxy);

        qs::test::runMessageLoopFor (clickAgainWaitMs() / 2);
        EXPECT_FALSE (delegate.events.contains ("again 3")) << "not before the double-click time has passed";
        // With a wait of W, the first check comes at W/2 after the second click and this one ends
        // at 1.5 W, so the report due at about W falls between them.
        qs::test::runMessageLoopFor (clickAgainWaitMs());
        // Counts rather than searches, so that a report sent twice fails as well.
        const auto agains = std::count (delegate.events.begin(), delegate.events.end(), juce::String ("again 3"));
        EXPECT_EQ (agains, testCase.again ? 1 : 0) << delegate.events.joinIntoString (", ");
    }
}

TEST (ListBoxModelProxy, DisabledProxyKeepsEventsFromTheDelegate)
{
    juce::Component list;
    const auto left = clickWith (list, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    RecordingDelegate delegate;
    zt::ListBoxModelProxy proxy;
    proxy.setDelegate (&delegate);

    // The proxy has not been enabled yet. The row count still comes from the delegate, while
    // clicks and tooltips are held back.
    EXPECT_EQ (proxy.getNumRows(), 5);
    proxy.listBoxItemClicked (2, left);
    proxy.listBoxItemDoubleClicked (2, left);
    EXPECT_TRUE (proxy.getTooltipForRow (2).isEmpty());
    EXPECT_TRUE (delegate.events.isEmpty());

    // Painting goes through enabled or not, but only for rows the delegate has.
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    // With five rows, row 4 is the last one and is painted; row 5 is one past the end and must
    // leave no event.
    proxy.paintListBoxItem (4, g, 10, 10, false);
    proxy.paintListBoxItem (5, g, 10, 10, false);
    EXPECT_EQ (delegate.events, juce::StringArray ("paint 4"));

    proxy.setEnabled (true);
    EXPECT_EQ (proxy.getTooltipForRow (2), "row 2");

    // Disabling drops a pending click.
    proxy.listBoxItemClicked (2, left);
    // No message loop runs between the click and this check, so the click is still pending. A row
    // of -1 means that none is.
    EXPECT_EQ (proxy.getPendingClickRow(), 2);
    proxy.setEnabled (false);
    EXPECT_EQ (proxy.getPendingClickRow(), -1);
}

// A click can open a modal menu during which the proxy's owner goes: the
// proxy must not touch itself after handing the click on (caught by the
// thread-sanitizer tree as a use after free).
TEST (ListBoxModelProxy, DelegateMayDeleteTheProxyDuringAClick)
{
    class DeletingDelegate : public RecordingDelegate
    {
    public:
        void listBoxItemClicked (zt::ListBoxModelProxy&, int row, const juce::MouseEvent&) override
        {
            events.add ("click " + juce::String (row));
            // Destroys the proxy while its own listBoxItemClicked is still on the call stack. The
            // event is recorded first, in the delegate, which lives on.
            owned.reset();
        }

        std::unique_ptr<zt::ListBoxModelProxy> owned;
    };

    juce::Component list;
    DeletingDelegate delegate;
    delegate.owned = std::make_unique<zt::ListBoxModelProxy>();
    // This pointer dangles once the click below returns, so the checks after it look only at the
    // delegate.
    auto* proxy = delegate.owned.get();
    proxy->setDelegate (&delegate);
    proxy->setEnabled (true);

    proxy->listBoxItemClicked (1, clickWith (list, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (delegate.owned, nullptr);
    EXPECT_EQ (delegate.events, juce::StringArray ("click 1"));
}
