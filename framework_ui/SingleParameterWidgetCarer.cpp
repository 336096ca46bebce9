/*
 * Ties a widget to one parameter address: notifications from the core are matched against the
 * address and end in a refresh, and the parameter itself is looked up afresh for each use.
 */
#include "framework_ui/SingleParameterWidgetCarer.h"

#include "framework/params/Parameter.h"

namespace zt
{

SingleParameterWidgetCarer::SingleParameterWidgetCarer (PluginCore* coreToCarry, const ParameterAddress& addressToCarry)
    : PluginWidgetCarer (coreToCarry), address (addressToCarry)
{
}

Parameter* SingleParameterWidgetCarer::getParameter() const
{
    if (address.getParameterId().isEmpty())
        return nullptr;

    // The pointer is not kept, because another setup may be current at the next call.
    auto* setup = core->getCurrentSetup();
    return setup != nullptr ? setup->getParameter (address) : nullptr;
}

bool SingleParameterWidgetCarer::concerns (const ParameterAddress& other) const
{
    return address.getParameterId().isNotEmpty()
        && other.getEffectIndex() == address.getEffectIndex()
        && other.getParameterId() == address.getParameterId();
}

void SingleParameterWidgetCarer::refreshAll()
{
    refresh();
}

void SingleParameterWidgetCarer::stateLoaded (PluginCore*, int)
{
    // A loaded state may have no such parameter; the widget is then left as it is.
    if (getParameter() != nullptr)
        refresh();
}

void SingleParameterWidgetCarer::parameterChanged (PluginCore*, const ParameterAddress& changed, const void*)
{
    // The sender is not looked at: the carer that made a change is refreshed too.
    if (concerns (changed))
        refresh();
}

void SingleParameterWidgetCarer::parameterRangeChanged (PluginCore*, const ParameterAddress& changed, const void*)
{
    if (concerns (changed))
        refresh();
}

void SingleParameterWidgetCarer::recordUndoEntry()
{
    auto* parameter = getParameter();

    // With undo recorded at the gesture's end, an entry here would be a second one for the same
    // change.
    if (parameter == nullptr || core->isUndoAtGestureEnd())
        return;

    core->pushHistory (parameter->getName());
}

float SingleParameterWidgetCarer::getNormalisedValue() const
{
    auto* parameter = getParameter();
    // Normalised values run from 0 to 1, so -1 cannot be mistaken for one.
    return parameter != nullptr ? parameter->getNormalised() : -1.0f;
}

} // namespace zt
