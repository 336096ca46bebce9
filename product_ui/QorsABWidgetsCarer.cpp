/*
 * Keeps the A/B buttons and the core's compare slot in step, in both directions. A click goes
 * through buttonClicked to the core; a slot change comes back through compareSlotChanged, which
 * refreshes the buttons from the core's state. The core and any of the buttons may be null.
 */
#include "product_ui/QorsABWidgetsCarer.h"

#include "engine/product/QorsCore.h"

QorsABWidgetsCarer::QorsABWidgetsCarer (const Widgets& widgetsToCare)
    : widgets (widgetsToCare)
{
    if (widgets.core != nullptr)
        widgets.core->addQorsListener (this);

    // The constructor does not call updateButtons itself; the owner does that to show the slot
    // that is current at the start.
    forEachButton ([this] (juce::Button& button) { button.addListener (this); });
}

QorsABWidgetsCarer::~QorsABWidgetsCarer()
{
    // The stored pointers are used here, so the buttons and the core must still exist.
    forEachButton ([this] (juce::Button& button) { button.removeListener (this); });

    if (widgets.core != nullptr)
        widgets.core->removeQorsListener (this);
}

template <typename Function>
void QorsABWidgetsCarer::forEachButton (Function&& function)
{
    for (auto* button : { widgets.aButton, widgets.bButton, widgets.abCopyButton, widgets.baCopyButton })
        if (button != nullptr)
            function (*button);
}

void QorsABWidgetsCarer::updateButtons()
{
    if (widgets.core == nullptr)
        return;

    // With slot A current, A is on, B is off, the A-to-B copy button shows and the B-to-A one is
    // hidden.
    const auto a = widgets.core->isCompareSlotA();

    // A notification here would reach buttonClicked and set the slot again from within its own
    // update.
    if (widgets.aButton != nullptr)
        widgets.aButton->setToggleState (a, juce::dontSendNotification);

    if (widgets.bButton != nullptr)
        widgets.bButton->setToggleState (! a, juce::dontSendNotification);

    if (widgets.abCopyButton != nullptr)
        widgets.abCopyButton->setVisible (a);

    if (widgets.baCopyButton != nullptr)
        widgets.baCopyButton->setVisible (! a);
}

void QorsABWidgetsCarer::compareSlotChanged (QorsCore*)
{
    updateButtons();
}

void QorsABWidgetsCarer::buttonClicked (juce::Button* button)
{
    if (widgets.core == nullptr || button == nullptr)
        return;

    if (button == widgets.aButton || button == widgets.bButton)
    {
        // The radio group turns the other button off, and its own click then finds it off.
        if (button->getToggleState())
            widgets.core->setCompareSlot (button == widgets.aButton, true);
    }
    else if (button == widgets.abCopyButton || button == widgets.baCopyButton)
    {
        // Only the copy button of the current slot is visible, so either means the same.
        widgets.core->storeCompareState();
    }
}
