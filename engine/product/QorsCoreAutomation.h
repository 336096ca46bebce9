#pragma once

#include "engine/product/QorsCore.h"
#include "framework/core/ParameterAddress.h"
#include "framework/core/PluginAutomation.h"

/** The family's host parameter: mirrors one parameter of the current setup
    under the host id "qa" followed by the parameter id. The host may write
    from any thread; the base carries such writes to the message thread. */
class QorsCore::Automation : public zt::PluginAutomation
{
public:
    /** The name and default come from the core's current setup, which must exist. */
    Automation (QorsCore& owningCore, const zt::ParameterAddress& parameterAddress);
    ~Automation() override;

    const zt::ParameterAddress& getAddress() const noexcept { return address; }

    bool refersTo (const zt::ParameterAddress& other) const override;
    void updateFromEngine (const zt::ParameterAddress& changedAddress, bool changed) override;
    void sendToEngine (bool changed) override;
    void attached() override;

private:
    QorsCore& qorsCore;
    const zt::ParameterAddress address;

    JUCE_DECLARE_NON_COPYABLE (Automation)
};
