#pragma once

#include "engine/product/QorsCoreListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QorsCore;

/** Ties the toolbar's A and B buttons and its two copy buttons to the family
    core's compare slots: A or B shows which slot is current, and only the
    copy button that copies the current slot into the other one is visible.

    Owns nothing; is destroyed before the buttons. Message thread only.
*/
class QorsABWidgetsCarer : public juce::Button::Listener,
                           public QorsCoreListener
{
public:
    struct Widgets
    {
        QorsCore* core = nullptr;
        juce::Button* aButton = nullptr;
        juce::Button* bButton = nullptr;
        juce::Button* abCopyButton = nullptr;
        juce::Button* baCopyButton = nullptr;
    };

    explicit QorsABWidgetsCarer (const Widgets& widgets);
    ~QorsABWidgetsCarer() override;

    /** Shows the core's current slot on the buttons, without notifications. */
    void updateButtons();

    void buttonClicked (juce::Button* button) override;
    void compareSlotChanged (QorsCore* core) override;

private:
    template <typename Function>
    void forEachButton (Function&& function);

    const Widgets widgets;

    JUCE_DECLARE_NON_COPYABLE (QorsABWidgetsCarer)
};
