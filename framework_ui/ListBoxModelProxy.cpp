/*
 * Stands between a list box and its delegate, forwarding events and remembering the row last
 * clicked with the left button. A second left click on that row starts a timer, and its expiry
 * reports the row as clicked again. A double click stops the timer, while scrolling, dragging, a
 * key press, a background click or a changed selection also forgets the row.
 */
#include "framework_ui/ListBoxModelProxy.h"

namespace zt
{

ListBoxModelProxy::~ListBoxModelProxy()
{
    stopTimer();
}

void ListBoxModelProxy::setEnabled (bool shouldBeEnabled)
{
    // Setting the same value again leaves a running wait alone; a real change drops it.
    if (enabled == shouldBeEnabled)
        return;

    enabled = shouldBeEnabled;
    cancelPendingClick();
}

void ListBoxModelProxy::cancelPendingClick()
{
    stopTimer();
    pendingClickRow = -1;
}

int ListBoxModelProxy::getNumRows()
{
    return delegate != nullptr ? delegate->getNumRows (*this) : 0;
}

void ListBoxModelProxy::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A list box also paints the empty rows below the last item, and those must not reach the
    // delegate.
    if (delegate != nullptr && row < delegate->getNumRows (*this))
        delegate->paintListBoxItem (*this, row, g, width, height, selected);
}

void ListBoxModelProxy::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (! reachesDelegate())
        return;

    // The pending click is noted first: the delegate may run a modal menu
    // during which this proxy's owner, and the proxy, are deleted.
    if (e.mods.isLeftButtonDown())
    {
        // The second click of a double click starts this wait too, so it has to outlast the
        // system's time: 400 ms there means 500 ms here.
        if (row == pendingClickRow)
            startTimer (juce::MouseEvent::getDoubleClickTimeout() + clickAgainMarginMs);

        pendingClickRow = row;
    }
    else
    {
        pendingClickRow = -1;
    }

    delegate->listBoxItemClicked (*this, row, e);
}

void ListBoxModelProxy::listBoxItemDoubleClicked (int row, const juce::MouseEvent& e)
{
    if (! reachesDelegate())
        return;

    stopTimer();
    // The row stays noted, so one more click on it is enough to start the wait.
    pendingClickRow = row;
    delegate->listBoxItemDoubleClicked (*this, row, e);
}

void ListBoxModelProxy::backgroundClicked (const juce::MouseEvent& e)
{
    cancelPendingClick();

    if (reachesDelegate())
        delegate->backgroundClicked (*this, e);
}

void ListBoxModelProxy::selectedRowsChanged (int lastRowSelected)
{
    cancelPendingClick();

    if (reachesDelegate())
        delegate->selectedRowsChanged (*this, lastRowSelected);
}

void ListBoxModelProxy::deleteKeyPressed (int lastRowSelected)
{
    cancelPendingClick();

    if (reachesDelegate())
        delegate->deleteKeyPressed (*this, lastRowSelected);
}

void ListBoxModelProxy::returnKeyPressed (int lastRowSelected)
{
    cancelPendingClick();

    if (reachesDelegate())
        delegate->returnKeyPressed (*this, lastRowSelected);
}

void ListBoxModelProxy::listWasScrolled()
{
    cancelPendingClick();
}

juce::var ListBoxModelProxy::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    cancelPendingClick();
    return reachesDelegate() ? delegate->getDragSourceDescription (*this, rows) : juce::var();
}

juce::String ListBoxModelProxy::getTooltipForRow (int row)
{
    return reachesDelegate() ? delegate->getTooltipForRow (*this, row) : juce::String();
}

void ListBoxModelProxy::timerCallback()
{
    // A juce::Timer repeats until stopped, and this report is due once.
    stopTimer();

    // The list may have shrunk during the wait, so the row is checked against the current count.
    if (reachesDelegate() && pendingClickRow >= 0 && pendingClickRow < delegate->getNumRows (*this))
        delegate->listBoxItemClickedAgain (*this, pendingClickRow);
}

} // namespace zt
