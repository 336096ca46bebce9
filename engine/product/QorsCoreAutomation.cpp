/*
 * Carries one parameter's value both ways between the current setup and the host. Engine changes
 * are reread from the setup and announced to the host, while host writes go through the core,
 * which can then tell its listeners. The setup is looked up through the core at each update, so no
 * pointer to it is kept here.
 */
#include "engine/product/QorsCoreAutomation.h"

#include "framework/core/PluginSetup.h"

QorsCore::Automation::Automation (QorsCore& owningCore, const zt::ParameterAddress& parameterAddress)
    : zt::PluginAutomation (owningCore,
                            "qa" + parameterAddress.getParameterId(),
                            owningCore.getCurrentSetup()->getParameterName (parameterAddress),
                            owningCore.getCurrentSetup()->getParameterDefaultNormalised (parameterAddress)),
      qorsCore (owningCore),
      address (parameterAddress)
{
}

QorsCore::Automation::~Automation() = default;

bool QorsCore::Automation::refersTo (const zt::ParameterAddress& other) const
{
    return other.getEffectIndex() == address.getEffectIndex()
        && other.getParameterId() == address.getParameterId();
}

void QorsCore::Automation::updateFromEngine (const zt::ParameterAddress&, bool)
{
    // Both arguments are ignored: the value is reread under this object's own address, and without
    // a current setup nothing is sent.
    if (auto* setup = qorsCore.getCurrentSetup())
        setValueNotifyingHost (setup->getParameterNormalised (address));
}

void QorsCore::Automation::sendToEngine (bool)
{
    // Off the message thread (an offline render applying at once) the core
    // must not call its listeners.
    const auto onMessageThread = juce::MessageManager::getInstanceWithoutCreating() == nullptr
                              || juce::MessageManager::existsAndIsLockedByCurrentThread();

    qorsCore.setParameterNormalised (address, getValue(), onMessageThread, nullptr);
}

void QorsCore::Automation::attached()
{
}
