// The test product of the editor tests: the framework reaches it only through these factories.
#include "framework/core/PluginFactories.h"
#include "framework/core/PluginSetup.h"
#include "framework/resources/PluginResources.h"

namespace
{
/** No parameters; every document loads. */
class EmptySetup : public zt::PluginSetup, public zt::PluginSetup::Engine
{
public:
    zt::Parameter* getParameter (const zt::ParameterAddress&) override { return nullptr; }
    std::unique_ptr<juce::XmlElement> createXml() override { return std::make_unique<juce::XmlElement> ("setup"); }
    juce::String loadFromXml (const juce::XmlElement&, int) override { return {}; }
    zt::PluginSetup::Engine* getEngine() override { return this; }

    void process (float* const* outputs, float* const* inputs, int numSamples) override
    {
        for (int channel = 0; channel < numChannels; ++channel)
            std::copy (inputs[channel], inputs[channel] + numSamples, outputs[channel]);
    }

    void prepare (int numInputs, int numOutputs, float) override { numChannels = juce::jmin (numInputs, numOutputs); }
    void setSideChainChannels (int) override {}
    void setBpm (float) override {}
    int getLatency (int) override { return 0; }
    float setParameter (const zt::ParameterAddress&, int, float value) override { return value; }

private:
    int numChannels = 0;
};

zt::PluginResources::Settings createSettings()
{
    zt::PluginResources::Settings settings;
    settings.checkInstallation = false;
    return settings;
}
} // namespace

std::unique_ptr<zt::PluginResources> createPluginResources()
{
    auto resources = std::make_unique<zt::PluginResources> (createSettings());

    if (resources->initialise())
        return resources;

    return nullptr;
}

std::unique_ptr<zt::PluginSetup> createPluginSetup()
{
    return std::make_unique<EmptySetup>();
}
