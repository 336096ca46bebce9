// The test product: the framework reaches it only through these factories.
#include "framework/core/PluginFactories.h"
#include "framework/resources/PlatformFolders.h"
#include "tests/framework/core/PluginCoreTestSupport.h"

#include "ProductIdentity.h"

#include <cmath>

namespace qs::test
{
CoreTestEnvironment& CoreTestEnvironment::get()
{
    // Built on the first call and kept until exit. Nothing here resets the counters, so they add
    // up over a whole run, and a test should compare against a count it took beforehand.
    static CoreTestEnvironment environment;
    return environment;
}

juce::File CoreTestEnvironment::getRoot()
{
    // The folder is made on first use, and later calls return the same one, so paths handed out
    // earlier stay valid.
    if (root == nullptr)
    {
        root = std::make_unique<TemporaryFolder> ("qs_plugincore_test");
        root->getChildFile ("user").createDirectory();
        root->getChildFile ("system").getChildFile (zt::identity::dataSubfolder).createDirectory();
    }

    return root->getFolder();
}

//==============================================================================
TestResources::TestResources (const Settings& resourcesSettings)
    : zt::PluginResources (resourcesSettings)
{
    ++CoreTestEnvironment::get().resourcesCreated;
}

TestResources::~TestResources()
{
    ++CoreTestEnvironment::get().resourcesDeleted;
}

bool TestResources::finalCheck()
{
    auto& environment = CoreTestEnvironment::get();

    // The flag is read when the check runs, so a test must set it before the resources are
    // initialised.
    if (environment.resourcesFail)
    {
        lastInitialisationError() = environment.failureMessage;
        return false;
    }

    return true;
}

//==============================================================================
TestParameter::TestParameter (const juce::String& parameterId, const juce::String& displayName, float defaultNormalised)
    : zt::Parameter (0, parameterId, displayName, {}), defaultValue (defaultNormalised), value (defaultNormalised)
{
}

std::unique_ptr<zt::Parameter> TestParameter::clone() const
{
    // Copy construction carries over the current value as well as the default: a parameter at 0.8
    // with default 0.5 clones to exactly that pair.
    return std::make_unique<TestParameter> (*this);
}

bool TestParameter::setNormalised (float newValue)
{
    // The result tells whether the value moved. From 0.5, a request for 0.5000005 lies within the
    // tolerance, so the stored value stays and false is returned.
    if (std::abs (newValue - value) <= 1.0e-6f)
        return false;

    value = newValue;
    return true;
}

//==============================================================================
TestSetup::TestSetup()
{
    unsaved.setSavedInState (false);
    excluded.setExcludedFromPresets (true);
    ++CoreTestEnvironment::get().setupsCreated;
}

TestSetup::~TestSetup()
{
    ++CoreTestEnvironment::get().setupsDeleted;
}

zt::Parameter* TestSetup::getParameter (const zt::ParameterAddress& address)
{
    // Only effect index 0 matches. The result points at a member of this setup, so it must not
    // outlive the setup.
    for (auto* parameter : { &gain, &unsaved, &excluded })
        if (address.getEffectIndex() == 0 && parameter->getId() == address.getParameterId())
            return parameter;

    return nullptr;
}

int TestSetup::parameterChanged (const zt::ParameterAddress& address, int flags)
{
    ++parameterPushes;
    return zt::PluginSetup::parameterChanged (address, flags);
}

std::unique_ptr<juce::XmlElement> TestSetup::createXml()
{
    auto xml = std::make_unique<juce::XmlElement> ("setup");
    xml->setAttribute ("version", 1);
    xml->setAttribute ("setup_bpm", (double) getBpm());

    // "unsaved" drops out through the flag set in the constructor; a new setup writes gain as 0.5
    // and excluded as 0.
    for (auto* parameter : { &gain, &unsaved, &excluded })
        if (parameter->isSavedInState())
            xml->setAttribute (parameter->getId(), (double) parameter->getNormalised());

    return xml;
}

juce::String TestSetup::loadFromXml (const juce::XmlElement& xml, int stateMode)
{
    // Recorded before the checks, so a rejected load still shows its mode.
    lastLoadMode = stateMode;

    if (! xml.hasTagName ("setup"))
        return "wrong setup tag";

    // A missing version reads as 0 and is rejected too. Both checks come before any change, so a
    // failed load leaves tempo and parameters as they were; success returns an empty string.
    if (xml.getIntAttribute ("version") != 1)
        return "wrong setup version";

    // The qualified call reaches the base class's tempo. Plain setBpm would pick the engine
    // override below, which only records.
    zt::PluginSetup::setBpm ((float) xml.getDoubleAttribute ("setup_bpm", 120.0));

    // An absent attribute keeps the parameter's present value, and an "unsaved" attribute is
    // ignored even if there is one.
    for (auto* parameter : { &gain, &excluded })
        if (xml.hasAttribute (parameter->getId()))
            parameter->setNormalised ((float) xml.getDoubleAttribute (parameter->getId()));

    return {};
}

void TestSetup::process (float* const* outputs, float* const* inputs, int numSamples)
{
    ++processCalls;

    // Channel counts come from the last prepare(), so the buffers must match them; before it,
    // nothing is written. With one input and two outputs at gain 0.5, a sample of 0.8 gives 0.4 on
    // the first output and 0 on the second.
    for (int channel = 0; channel < preparedOutputs; ++channel)
        for (int i = 0; i < numSamples; ++i)
            outputs[channel][i] = (channel < preparedInputs ? inputs[channel][i] : 0.0f) * gain.getNormalised();
}

void TestSetup::prepare (int numInputs, int numOutputs, float rate)
{
    ++prepareCalls;
    preparedInputs = numInputs;
    preparedOutputs = numOutputs;
    preparedRate = rate;
}

void TestSetup::setBpm (float newBpm)
{
    ++engineBpmCalls;
    engineBpm = newBpm;
}

void TestSetup::setPosition (double wholeNotes)
{
    ++positionCalls;
    enginePosition = wholeNotes;
}

int TestSetup::getLatency (int blockSize)
{
    // A block of 512 reports 0; one of 100 leaves remainder 4 and reports 32, and a following 512
    // still reports 32. prepare() does not clear the flag.
    if (blockSize % 32 != 0)
        queued = true;

    return queued ? 32 : 0;
}

//==============================================================================
TestCore::TestCore (const Settings& settings)
    : zt::PluginCore (settings)
{
}

TestCore::~TestCore()
{
    ++CoreTestEnvironment::get().coresDeleted;
}

bool TestCore::handleMidiMessage (const juce::MidiMessage& message)
{
    midiReceived.add (message);
    return true;
}

void TestCore::stateLoaded (int stateMode)
{
    loadedModes.add (stateMode);
}

TestSetup* TestCore::getTestSetup()
{
    // Null when there is no current setup or it is of another type.
    return dynamic_cast<TestSetup*> (getCurrentSetup());
}

//==============================================================================
TestAutomation::TestAutomation (zt::PluginCore& owningCore, const juce::String& hostId, const juce::String& parameterId)
    : zt::PluginAutomation (owningCore, hostId, parameterId, 0.5f), address (parameterId)
{
}

bool TestAutomation::refersTo (const zt::ParameterAddress& other) const
{
    return other == address;
}

void TestAutomation::updateFromEngine (const zt::ParameterAddress&, bool)
{
    ++updateCalls;

    // The value is read back from the current setup through this automation's own address, not
    // from the arguments. Without a setup only the counter moves.
    if (auto* setup = getCore().getCurrentSetup())
        setValueNotifyingHost (setup->getParameterNormalised (address));
}

void TestAutomation::sendToEngine (bool changed)
{
    ++sendCalls;
    lastSendChanged = changed;
    // The thread check is true only on the message thread, and asking does not create a message
    // manager.
    getCore().setParameterNormalised (address, getValue(), juce::MessageManager::existsAndIsCurrentThread(), nullptr);
}

//==============================================================================
std::unique_ptr<TestCore> makePreparedCore (const zt::PluginCore::Settings& settings)
{
    auto core = std::make_unique<TestCore> (settings);
    core->setInitialised();
    core->getProcessorForHost();
    // Sets channels, rate and block size on the processor first; calling prepareToPlay() directly
    // does not store them.
    core->setPlayConfigDetails (2, 2, 44100.0, 512);
    core->prepareToPlay (44100.0, 512);
    return core;
}
} // namespace qs::test

//==============================================================================
std::unique_ptr<zt::PluginResources> createPluginResources()
{
    using namespace qs::test;
    auto& environment = CoreTestEnvironment::get();
    // Fetched before the static override below is built. The environment is therefore complete
    // first and destroyed last, so its folder outlives the redirection.
    const auto root = environment.getRoot();

    // Only the base folders are redirected; the resources add maker and product beneath.
    static zt::PlatformFolders::ScopedOverride folders (root.getChildFile ("user"), root.getChildFile ("system"));

    zt::PluginResources::Settings settings;
    settings.baseFolder = root.getChildFile ("user");
    settings.checkInstallation = false;

    // Held locally until initialised. On failure it is deleted as the empty pointer is returned,
    // so a failed attempt raises both resourcesCreated and resourcesDeleted by one.
    auto resources = std::make_unique<TestResources> (settings);

    // Like the product: only initialised resources are handed out.
    if (! resources->initialise() || ! resources->isInitialised())
        return {};

    return resources;
}

std::unique_ptr<zt::PluginSetup> createPluginSetup()
{
    auto setup = std::make_unique<qs::test::TestSetup>();
    setup->setSampleRate (44100.0f);
    // The first list holds the input buses, the second the outputs: one stereo bus each.
    setup->setBusesLayout (juce::AudioProcessor::BusesLayout { { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::stereo() } });
    return setup;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // A raw pointer, because JUCE's caller takes ownership of the processor returned here.
    auto* core = new qs::test::TestCore();
    core->setInitialised();
    return core->getProcessorForHost();
}
