/*
 * Wires the preset manager view to a hidden dialog anchor, then sets the panel's size, which makes
 * JUCE call resized() to place both.
 */
#include "product_ui/QorsToolbarBanksAndPresetsPanel.h"

#include "product_ui/QorsAlertWindowLookAndFeel.h"

QorsToolbar::BanksAndPresetsPanel::BanksAndPresetsPanel (zt::PluginCore* core)
    : view (core)
{
    dialogAnchor.setLookAndFeel (&QorsAlertWindowLookAndFeel::getInstance());
    addChildComponent (dialogAnchor);
    view.dialogParent = &dialogAnchor;

    setOpaque (true);
    addAndMakeVisible (view);
    setSize (panelWidth, panelHeight);
}

QorsToolbar::BanksAndPresetsPanel::~BanksAndPresetsPanel()
{
    dialogAnchor.setLookAndFeel (nullptr);
}

void QorsToolbar::BanksAndPresetsPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void QorsToolbar::BanksAndPresetsPanel::resized()
{
    view.setBounds (getLocalBounds().reduced (1));
    // At 500 by 400, view and anchor both get 498 by 398 at (1, 1).
    dialogAnchor.setBounds (view.getBounds());
}
