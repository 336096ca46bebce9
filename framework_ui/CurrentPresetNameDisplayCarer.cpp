/*
 * Rewrites a label with the source names held by the core's current setup, asking for a refresh
 * whenever a state is loaded or those names change.
 */
#include "framework_ui/CurrentPresetNameDisplayCarer.h"

namespace zt
{

CurrentPresetNameDisplayCarer::CurrentPresetNameDisplayCarer (PluginCore* coreToCarry, juce::Label* labelToCarry,
                                                              bool shouldShowBankName)
    : PluginWidgetCarer (coreToCarry), label (labelToCarry), showBankName (shouldShowBankName)
{
    jassert (label != nullptr);
}

void CurrentPresetNameDisplayCarer::stateLoaded (PluginCore*, int)
{
    refresh();
}

void CurrentPresetNameDisplayCarer::sourceNamesChanged (PluginCore*)
{
    refresh();
}

void CurrentPresetNameDisplayCarer::updateWidget()
{
    const auto* setup = core->getCurrentSetup();

    // Without a current setup the label keeps its last text.
    if (setup == nullptr)
        return;

    auto text = setup->getSourcePresetName();

    // An empty bank name drops the separator too: bank "A" and preset "B" give "A - B", no bank
    // gives "B".
    if (showBankName && setup->getSourceBankName().isNotEmpty())
        text = setup->getSourceBankName() + separator + text;

    label->setText (text, juce::dontSendNotification);
}

} // namespace zt
