#pragma once

// The setup of the editor tests' product: one parameter of each kind a
// widget can carry, saved as normalised values, and a switch that makes it
// reject every document it is asked to load.
#include "framework/core/PluginSetup.h"
#include "framework/params/BoolParameter.h"
#include "framework/params/DiscreteParameter.h"

#include <memory>
#include <vector>

namespace qs::test
{
/** A continuous parameter that keeps its normalised value itself. */
class ContinuousTestParameter : public zt::Parameter
{
public:
    ContinuousTestParameter (const juce::String& parameterId, const juce::String& displayName, float defaultNormalised);

    std::unique_ptr<zt::Parameter> clone() const override { return std::make_unique<ContinuousTestParameter> (*this); }
    int getKind() const override { return 3; }
    bool hasNormalisedValue() const override { return true; }
    bool setNormalised (float newValue) override;
    float getNormalised() const override { return value; }
    float getDefaultNormalised() const override { return defaultValue; }

private:
    float defaultValue, value;
};

class CarerTestSetup : public zt::PluginSetup, public zt::PluginSetup::Engine
{
public:
    CarerTestSetup();

    /** "dry" (continuous, "Dry"), "bypass" (bool), "one", "two", "three", "five" (discrete with that many states). */
    zt::Parameter* getParameter (const zt::ParameterAddress& address) override;
    std::unique_ptr<juce::XmlElement> createXml() override;
    juce::String loadFromXml (const juce::XmlElement& xml, int stateMode) override;
    zt::PluginSetup::Engine* getEngine() override { return this; }

    void process (float* const* outputs, float* const* inputs, int numSamples) override;
    void prepare (int numInputs, int numOutputs, float) override { numChannels = juce::jmin (numInputs, numOutputs); }
    void setSideChainChannels (int) override {}
    void setBpm (float) override {}
    int getLatency (int) override { return 0; }
    float setParameter (const zt::ParameterAddress&, int, float value) override { return value; }

    bool rejectLoads = false;

private:
    std::vector<std::unique_ptr<zt::Parameter>> parameters;
    int numChannels = 0;
};
} // namespace qs::test
