// Which parameter kinds the setup pushes into its engine, and with what value.
#include "framework/params/Parameter.h"
#include "tests/framework/core/SetupTestSupport.h"

#include <gtest/gtest.h>

using namespace qs::test;

namespace
{
/** A parameter of any kind code with a fixed plain and bool value. */
class KindParameter : public zt::Parameter
{
public:
    KindParameter (int kindCode, float plain, bool on)
        : Parameter (0, "p", "Pee", {}), kind (kindCode), plainValue (plain), boolValue (on)
    {
        // Differs from the recorder's initial -1, so the test can tell that this index really
        // travelled with the push.
        setEngineIndex (4);
    }

    std::unique_ptr<zt::Parameter> clone() const override { return std::make_unique<KindParameter> (*this); }
    int getKind() const override { return kind; }
    float getPlain() const override { return plainValue; }
    bool getBool() const override { return boolValue; }
    // The three answers 0.25, 0.75 and 3 all differ, so a lookup that used the wrong getter would
    // show up in the comparison.
    float getNormalised() const override { return 0.25f; }
    float getDefaultNormalised() const override { return 0.75f; }
    int getInt() const override { return 3; }

    const int kind;
    const float plainValue;
    const bool boolValue;
};

class RecordingEngineSetup : public FakeSetup
{
public:
    using FakeSetup::FakeSetup;

    zt::Parameter* getParameter (const zt::ParameterAddress& address) override
    {
        // Any other id gives null, which is how the tests reach the path for unknown parameters.
        // It is null for "p" as well until a test has assigned `parameter`.
        return address.getParameterId() == "p" ? parameter.get() : nullptr;
    }

    float setParameter (const zt::ParameterAddress&, int engineIndex, float value) override
    {
        ++pushes;
        lastEngineIndex = engineIndex;
        lastValue = value;
        return value;
    }

    std::unique_ptr<zt::Parameter> parameter;
    int pushes = 0, lastEngineIndex = -1;
    // No case pushes a negative value, so -1 still standing after the call means the engine was
    // not told anything.
    float lastValue = -1.0f;
};
} // namespace

TEST (PluginSetupParameters, OnlyEngineKindsArePushed)
{
    // `pushed` is the value expected in the recorder. The rows with 0 pushes therefore list its
    // initial -1, not a value that was sent.
    struct Case { int kind; float plain; bool on; int pushes; float pushed; };
    const Case cases[] = {
        { 2, 0.3f, false, 1, 0.3f },  // engine continuous: the plain value
        { 5, 0.0f, true, 1, 1.0f },   // engine bool: 1 or 0
        { 5, 0.7f, false, 1, 0.0f },
        { 7, 2.0f, false, 1, 2.0f },  // engine discrete: the option index
        { 3, 0.3f, true, 0, -1.0f },  // the plain kinds stay out of the engine
        { 4, 0.3f, true, 0, -1.0f },
        { 6, 2.0f, true, 0, -1.0f },
    };

    for (const auto& c : cases)
    {
        // A new log and setup for each case start the counters from zero. The log is declared
        // first so that it outlives the setup that was given it.
        SetupLog log;
        RecordingEngineSetup setup (log, 0.0f);
        setup.parameter = std::make_unique<KindParameter> (c.kind, c.plain, c.on);

        // The flags must come back unchanged whether or not the kind is pushed, so this holds for
        // all seven rows.
        EXPECT_EQ (setup.parameterChanged (zt::ParameterAddress ("p"), 0x101), 0x101) << "kind " << c.kind;
        EXPECT_EQ (setup.pushes, c.pushes) << "kind " << c.kind;
        EXPECT_EQ (setup.lastValue, c.pushed) << "kind " << c.kind;

        // Without a push the recorded index is still -1, so it is compared only for the engine
        // kinds.
        if (c.pushes > 0)
        {
            EXPECT_EQ (setup.lastEngineIndex, 4);
        }
    }
}

TEST (PluginSetupParameters, LookupsAnswerThroughTheParameterOrNeutrally)
{
    SetupLog log;
    RecordingEngineSetup setup (log, 0.0f);
    setup.parameter = std::make_unique<KindParameter> (2, 0.5f, false);

    EXPECT_EQ (setup.getParameterName (zt::ParameterAddress ("p")), "Pee");
    EXPECT_EQ (setup.getParameterNormalised (zt::ParameterAddress ("p")), 0.25f);
    EXPECT_EQ (setup.getParameterDefaultNormalised (zt::ParameterAddress ("p")), 0.75f);
    EXPECT_EQ (setup.getParameterInt (zt::ParameterAddress ("p")), 3);

    // An unknown id must not fail: the name is empty, the integer is 0, and an explicit push ends
    // before the engine is called.
    const zt::ParameterAddress missing ("missing");
    EXPECT_EQ (setup.getParameterName (missing), juce::String());
    EXPECT_EQ (setup.getParameterInt (missing), 0);
    setup.pushParameterToEngine (missing);
    EXPECT_EQ (setup.pushes, 0);
}
