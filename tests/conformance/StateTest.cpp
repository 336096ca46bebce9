// Host state: what a host saves from one processor and gives to another
// comes back out of it byte for byte, with the same host parameter values.
#include "framework/core/PluginCore.h"
#include "framework/core/PluginSetup.h"
#include "tests/conformance/ConformanceHost.h"

#include <sstream>

namespace
{
using namespace qs::test;

juce::MemoryBlock hostState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

std::vector<float> hostValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : findHostParameters (processor))
        values.push_back (parameter->getValue());

    return values;
}

/** The normalised values the processor's setup holds for the host parameters
    (stepped for the switches, where the host's own value is what it wrote). */
std::vector<float> setupValues (juce::AudioProcessor& processor)
{
    std::vector<float> values;
    auto* core = dynamic_cast<zt::PluginCore*> (&processor);

    if (core == nullptr || core->getCurrentSetup() == nullptr)
    {
        ADD_FAILURE() << "not the product's core";
        return values;
    }

    for (const auto& id : hostParameterIds())
        values.push_back (core->getCurrentSetup()->getParameterNormalised (zt::ParameterAddress (0, id.substring (2))));

    return values;
}

void expectNear (const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    // Normalised values travel through the plain values of the state document.
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1.0e-5f) << hostParameterIds()[(int) i];
}

void setRandomHostValues (juce::AudioProcessor& processor, juce::Random& random)
{
    for (auto* parameter : findHostParameters (processor))
        parameter->setValueNotifyingHost (random.nextFloat());
}

/** Plays a little noise, as a host would between saving and restoring. */
void playSome (juce::AudioProcessor& processor)
{
    ASSERT_TRUE (prepareHost (processor, makeLayout (2, 2), 44100.0, 512));
    HostSession host (processor, 2, 2, 512, 7);

    for (int block = 0; block < 8; ++block)
        host.processHostBlock (512);
}

class HostState : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioProcessor> createStarted()
    {
        auto processor = createHostProcessor();

        if (processor == nullptr || processor->getParameters().size() != hostParameterIds().size())
        {
            ADD_FAILURE() << "the product did not start";
            return nullptr;
        }

        return processor;
    }

    ProductInstallation installation;
};

TEST_F (HostState, FreshProcessorsSaveTheSameDefaultState)
{
    auto first = createStarted();
    auto second = createStarted();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    const auto state = hostState (*first);
    EXPECT_GT (state.getSize(), 0u);
    EXPECT_EQ (hostState (*second), state);
}

TEST_F (HostState, SavedStateRestoresByteForByte)
{
    const struct
    {
        const char* name;
        int randomSeed;        // 0: the default state
        bool targetChanged;    // the restoring processor had other values first
        bool played;           // noise went through the saving processor first
    } cases[] {
        { "default state into a fresh processor", 0, false, false },
        { "default state into a changed processor", 0, true, false },
        { "random state into a fresh processor", 11, false, false },
        { "random state into a fresh processor", 12, false, true },
        { "random state into a changed processor", 13, true, false },
        { "random state into a changed processor", 14, true, true },
        { "random state into a changed processor", 15, true, true },
    };

    for (const auto& c : cases)
    {
        std::ostringstream where;
        where << c.name << " (seed " << c.randomSeed << (c.played ? ", played" : "") << ")";
        SCOPED_TRACE (where.str());

        auto source = createStarted();
        auto target = createStarted();
        ASSERT_NE (source, nullptr);
        ASSERT_NE (target, nullptr);

        if (c.randomSeed != 0)
        {
            juce::Random random (c.randomSeed);
            setRandomHostValues (*source, random);
        }

        if (c.played)
            playSome (*source);

        if (c.targetChanged)
        {
            juce::Random random (c.randomSeed + 1000);
            setRandomHostValues (*target, random);
        }

        const auto saved = hostState (*source);
        target->setStateInformation (saved.getData(), (int) saved.getSize());

        EXPECT_EQ (hostState (*target), saved);
        expectNear (setupValues (*target), setupValues (*source));
        expectNear (hostValues (*target), setupValues (*source));

        // And once more from the restored one: nothing drifts on a second trip.
        auto third = createStarted();
        ASSERT_NE (third, nullptr);
        const auto restored = hostState (*target);
        third->setStateInformation (restored.getData(), (int) restored.getSize());
        EXPECT_EQ (hostState (*third), saved);
    }
}
} // namespace
