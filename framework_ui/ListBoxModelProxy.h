#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** A list-box model that forwards to a delegate, so one object can serve
    several lists, and that adds a clicked-again event: a second, slow click
    on the row just clicked (for renaming in place), reported once the
    double-click time has passed without a double click.

    While disabled, nothing reaches the delegate except the row count and
    the painting. */
class ListBoxModelProxy : public juce::ListBoxModel,
                          private juce::Timer
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        virtual int getNumRows (ListBoxModelProxy& proxy) = 0;
        virtual void paintListBoxItem (ListBoxModelProxy& proxy, int row, juce::Graphics& g, int width, int height, bool selected) = 0;
        virtual void selectedRowsChanged (ListBoxModelProxy&, int /*lastRowSelected*/) {}
        virtual void backgroundClicked (ListBoxModelProxy&, const juce::MouseEvent&) {}
        virtual void listBoxItemClicked (ListBoxModelProxy&, int /*row*/, const juce::MouseEvent&) {}
        virtual void listBoxItemClickedAgain (ListBoxModelProxy&, int /*row*/) {}
        virtual void listBoxItemDoubleClicked (ListBoxModelProxy&, int /*row*/, const juce::MouseEvent&) {}
        virtual void deleteKeyPressed (ListBoxModelProxy&, int /*lastRowSelected*/) {}
        virtual void returnKeyPressed (ListBoxModelProxy&, int /*lastRowSelected*/) {}
        virtual juce::var getDragSourceDescription (ListBoxModelProxy&, const juce::SparseSet<int>& /*rows*/) { return {}; }
        virtual juce::String getTooltipForRow (ListBoxModelProxy&, int /*row*/) { return {}; }
    };

    /** The extra wait after the system's double-click time before a second click counts as clicked again. */
    static constexpr int clickAgainMarginMs = 100;

    ListBoxModelProxy() = default;
    ~ListBoxModelProxy() override;

    /** Not owned; set by the owner before the list box first asks. */
    void setDelegate (Delegate* newDelegate) noexcept { delegate = newDelegate; }
    Delegate* getDelegate() const noexcept { return delegate; }

    void setEnabled (bool shouldBeEnabled);
    bool isEnabled() const noexcept { return enabled; }

    int getPendingClickRow() const noexcept { return pendingClickRow; }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& e) override;
    void backgroundClicked (const juce::MouseEvent& e) override;
    void selectedRowsChanged (int lastRowSelected) override;
    void deleteKeyPressed (int lastRowSelected) override;
    void returnKeyPressed (int lastRowSelected) override;
    void listWasScrolled() override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;
    juce::String getTooltipForRow (int row) override;

private:
    void timerCallback() override;
    void cancelPendingClick();
    bool reachesDelegate() const noexcept { return enabled && delegate != nullptr; }

    Delegate* delegate = nullptr;
    bool enabled = false;
    int pendingClickRow = -1;

    JUCE_DECLARE_NON_COPYABLE (ListBoxModelProxy)
};

} // namespace zt
