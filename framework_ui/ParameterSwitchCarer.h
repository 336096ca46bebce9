#pragma once

#include "framework_ui/ParameterButtonCarerBase.h"

namespace zt
{

/** Binds a toggling button to a bool parameter or to a discrete parameter
    of exactly two states; any other parameter leaves the button alone. */
class ParameterSwitchCarer : public ParameterButtonCarerBase
{
public:
    ParameterSwitchCarer (PluginCore* core, const ParameterAddress& address, juce::Button* button);

    void updateWidget() override;
    void buttonClicked (juce::Button* clicked) override;

    /** Bool kinds and discrete kinds with two states. */
    static bool canSwitch (const Parameter& parameter);

protected:
    bool clickWouldChangeValue() const override;

private:
    JUCE_DECLARE_NON_COPYABLE (ParameterSwitchCarer)
};

} // namespace zt
