#pragma once

#include "framework_ui/PluginWidgetCarer.h"

namespace zt
{
class Parameter;

/** A carer for the parameter at one address of the current setup. A carer
    with an empty parameter id stands for no parameter: it never calls the
    core and never changes its widget. */
class SingleParameterWidgetCarer : public PluginWidgetCarer
{
public:
    SingleParameterWidgetCarer (PluginCore* core, const ParameterAddress& address);

    const ParameterAddress& getAddress() const noexcept { return address; }

    /** The carer's parameter in the current setup, or null. */
    Parameter* getParameter() const;

    /** True for a notification about this carer's parameter. */
    bool concerns (const ParameterAddress& other) const;

    virtual void refreshAll();

    using PluginCore::Listener::parameterChanged;
    using PluginCore::Listener::parameterRangeChanged;
    void stateLoaded (PluginCore*, int stateMode) override;
    void parameterChanged (PluginCore*, const ParameterAddress& changed, const void* sender) override;
    void parameterRangeChanged (PluginCore*, const ParameterAddress& changed, const void* sender) override;

protected:
    /** An undo entry named after the parameter, unless the core records one at every gesture end. */
    void recordUndoEntry();

    /** The parameter's normalised value, or a value no parameter has when there is none. */
    float getNormalisedValue() const;

    const ParameterAddress address;
};

} // namespace zt
