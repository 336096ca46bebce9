// Parameter changes through the core, the dirty rule, gestures and the host's
// automation writes.
#include "tests/framework/core/PluginCoreTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace qs::test;

namespace
{
const zt::ParameterAddress gainAddress ("gain");

/** A core with two automations on "gain" and one on "excluded", as a product registers them. */
struct AutomatedCore
{
    // The core takes ownership of the automations at registration; the raw pointers stay valid as
    // long as it keeps them. The order of registration fixes the host's parameter indices: gainA
    // is 0, gainB 1 and excluded 2.
    AutomatedCore()
        : core (makePreparedCore())
    {
        gainA = new TestAutomation (*core, "qagain", "gain");
        gainB = new TestAutomation (*core, "qagain2", "gain");
        excluded = new TestAutomation (*core, "qaexcluded", "excluded");

        for (auto* automation : { gainA, gainB, excluded })
            core->registerAutomation (std::unique_ptr<zt::PluginAutomation> (automation));

        core->addListener (&host);
        core->addListener (&listener);
    }

    // The listeners are declared after the core and so are destroyed before it. They have to be
    // detached here, or the core would still hold pointers to dead objects while it shuts down.
    ~AutomatedCore()
    {
        core->removeListener (&listener);
        core->removeListener (&host);
    }

    std::unique_ptr<TestCore> core;
    TestAutomation* gainA = nullptr;
    TestAutomation* gainB = nullptr;
    TestAutomation* excluded = nullptr;
    HostListener host;
    RecordingListener listener;
};
} // namespace

TEST (PluginAutomation, RegisteredAutomationsBelongToTheProcessor)
{
    AutomatedCore fixture;
    const auto& parameters = fixture.core->getParameters();

    ASSERT_EQ (parameters.size(), 3);
    EXPECT_EQ (parameters[0], fixture.gainA);
    EXPECT_EQ (fixture.gainA->getParameterID(), "qagain");
    EXPECT_EQ (fixture.gainA->getName (100), "gain");
    EXPECT_FLOAT_EQ (fixture.gainA->getDefaultValue(), 0.5f);
    EXPECT_FLOAT_EQ (fixture.gainA->getValue(), 0.5f);
    EXPECT_FLOAT_EQ (fixture.gainA->getValueForText ("0.25"), 0.25f);
    EXPECT_EQ (fixture.core->getAutomations().size(), 3u);
}

TEST (PluginAutomation, DirtyRule)
{
    struct Row
    {
        const char* id;
        float value;
        bool becomesDirty;
        bool notifiesListeners;
    };

    const Row rows[] = {
        { "gain", 0.8f, true, true },       // saved in the state
        { "gain", 0.5f, false, false },     // already the value: no change
        { "unsaved", 0.8f, false, true },   // not saved in the state
        { "excluded", 0.8f, false, true },  // excluded from presets: the framework ignores it
    };

    for (const auto& row : rows)
    {
        // A new core for each row, because the dirty flag set by one row would hide the result of
        // the next.
        auto core = makePreparedCore();
        RecordingListener listener;
        core->addListener (&listener);
        auto* setup = core->getTestSetup();
        // A baseline, since creating and preparing the core may already have pushed parameters.
        const int pushes = setup->parameterPushes;

        core->setParameterNormalised (zt::ParameterAddress (row.id), row.value, true, nullptr);

        EXPECT_EQ (setup->parameterPushes, pushes + 1) << row.id; // the engine always hears of it
        EXPECT_EQ (core->isDirty(), row.becomesDirty) << row.id;
        EXPECT_EQ (listener.count ("dirty"), row.becomesDirty ? 1 : 0) << row.id;
        EXPECT_EQ (listener.count (juce::String ("parameter ") + row.id), row.notifiesListeners ? 1 : 0) << row.id;
        core->removeListener (&listener);
    }
}

TEST (PluginAutomation, ExcludedChangesMarkDirtyWhenTheCoreSaysSo)
{
    // Differs from the test core only in this answer, so the kind of change that leaves the flag
    // clear in the last row of DirtyRule sets it here.
    struct MarkingCore : public TestCore
    {
        bool ignoresExcludedParameterChanges() override { return false; }
    };

    MarkingCore core;
    core.setParameterNormalised (zt::ParameterAddress ("excluded"), 0.9f, false, nullptr);
    EXPECT_TRUE (core.isDirty());
}

TEST (PluginAutomation, SettersAndSilentChanges)
{
    auto core = makePreparedCore();
    RecordingListener listener;
    core->addListener (&listener);

    // The bool and the integer arrive as normalised values at the ends of the range: true becomes
    // 1 and the integer 0 becomes 0. The third argument is false, so neither change is announced.
    core->setParameterBool (gainAddress, true, false, nullptr);
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 1.0f);
    core->setParameterInt (gainAddress, 0, false, nullptr);
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.0f);

    // Without notification the dirty flag is set but nobody hears of it.
    EXPECT_TRUE (core->isDirty());
    EXPECT_TRUE (listener.events.isEmpty());

    // An unknown address is ignored.
    core->setParameterNormalised (zt::ParameterAddress ("nothing"), 0.3f, true, nullptr);
    EXPECT_TRUE (listener.events.isEmpty());
    core->removeListener (&listener);
}

TEST (PluginAutomation, GesturesBeginAndEndOneHostGesturePerAutomation)
{
    AutomatedCore fixture;
    auto& core = *fixture.core;

    // One call opens a gesture on both automations bound to the address, which the host sees as
    // parameter indices 0 and 1; index 2 belongs to the excluded address and stays closed.
    core.beginParameterGesture (gainAddress, true);
    // Both automations of gain, not the third.
    ASSERT_EQ (fixture.host.gestureBegins.size(), 2);
    EXPECT_TRUE (fixture.host.gestureBegins.contains (0));
    EXPECT_TRUE (fixture.host.gestureBegins.contains (1));
    EXPECT_EQ (fixture.gainA->getGestureDepth(), 1);
    EXPECT_EQ (fixture.excluded->getGestureDepth(), 0);
    EXPECT_TRUE (core.isGestureOpen (gainAddress));

    // A second begin on the open address nests: no new host gesture.
    core.beginParameterGesture (gainAddress, true);
    EXPECT_EQ (fixture.host.gestureBegins.size(), 2);
    EXPECT_EQ (fixture.gainA->getGestureDepth(), 2);

    // Depth goes from 2 to 1, so the host hears nothing yet; the next end takes it to 0 and closes
    // the gesture on both automations.
    core.endParameterGesture (gainAddress, true);
    EXPECT_TRUE (fixture.host.gestureEnds.isEmpty());
    EXPECT_EQ (fixture.gainA->getGestureDepth(), 1);

    core.endParameterGesture (gainAddress, true);
    EXPECT_EQ (fixture.host.gestureEnds.size(), 2);
    EXPECT_EQ (fixture.gainA->getGestureDepth(), 0);
    EXPECT_EQ (fixture.gainB->getGestureDepth(), 0);
    EXPECT_FALSE (core.isGestureOpen (gainAddress));

    // An end without a begin releases nothing.
    core.endParameterGesture (gainAddress, true);
    EXPECT_EQ (fixture.host.gestureEnds.size(), 2);
    EXPECT_EQ (fixture.gainA->getGestureDepth(), 0);

    // Listeners hear each call, even the nested and the unmatched ones: two begins and three ends.
    // The host heard only the outer pair, once per automation.
    EXPECT_EQ (fixture.listener.count ("began gain"), 2);
    EXPECT_EQ (fixture.listener.count ("ended gain"), 3);
}

TEST (PluginAutomation, GestureEndRecordsUndoOnlyWhenAsked)
{
    AutomatedCore withUndo;
    withUndo.core->beginParameterGesture (gainAddress, false);
    withUndo.core->setParameterNormalised (gainAddress, 0.75f, true, nullptr);
    withUndo.core->endParameterGesture (gainAddress, false);

    auto& history = withUndo.core->getHistory();
    // The history holds one entry from the start, so the gesture's end adds the second, named
    // after the parameter. With the setting off, the count below stays at 1.
    ASSERT_EQ (history.getNumEntries(), 2);
    EXPECT_EQ (history.getName (1), "Gain");
    EXPECT_EQ (withUndo.listener.count ("history"), 1);

    auto core = makePreparedCore (zt::PluginCore::Settings().withUndoAtGestureEnd (false));
    core->beginParameterGesture (gainAddress, false);
    core->endParameterGesture (gainAddress, false);
    EXPECT_EQ (core->getHistory().getNumEntries(), 1);
}

TEST (PluginAutomation, ChangesDuringAGestureAreMirroredToItsAutomations)
{
    AutomatedCore fixture;
    auto& core = *fixture.core;

    core.setParameterNormalised (gainAddress, 0.6f, true, nullptr);
    EXPECT_EQ (fixture.gainA->updateCalls, 0); // no gesture open: the host is not told

    core.beginParameterGesture (gainAddress, true);
    core.setParameterNormalised (gainAddress, 0.7f, true, nullptr);
    EXPECT_EQ (fixture.gainA->updateCalls, 1);
    EXPECT_EQ (fixture.gainB->updateCalls, 1);
    EXPECT_FLOAT_EQ (fixture.gainA->getValue(), 0.7f);

    // An unchanged value is not mirrored to automations that ignore unchanged updates.
    fixture.gainB->setIgnoreUnchangedUpdates (false);
    // Repeats 0.7: gainA still ignores unchanged updates and stays at one call, while gainB no
    // longer does and goes to two.
    core.setParameterNormalised (gainAddress, 0.7f, true, nullptr);
    EXPECT_EQ (fixture.gainA->updateCalls, 1);
    EXPECT_EQ (fixture.gainB->updateCalls, 2);

    core.endParameterGesture (gainAddress, true);
}

TEST (PluginAutomation, HostWritesDuringADragAreStoredButNotApplied)
{
    AutomatedCore fixture;
    auto& core = *fixture.core;
    auto* setup = core.getTestSetup();

    fixture.gainA->setValue (0.2f);
    EXPECT_FLOAT_EQ (setup->gain.getNormalised(), 0.2f);
    EXPECT_TRUE (core.isDirty());

    core.beginParameterGesture (gainAddress, false);
    // During the drag the automation keeps the host's 0.9 while the parameter stays at 0.2, so the
    // host cannot pull the control away from the user.
    fixture.gainA->setValue (0.9f);
    EXPECT_FLOAT_EQ (fixture.gainA->getValue(), 0.9f);
    EXPECT_FLOAT_EQ (setup->gain.getNormalised(), 0.2f);
    core.endParameterGesture (gainAddress, false);

    // The first write after the drag goes through even when it repeats the value.
    const int sends = fixture.gainA->sendCalls;
    // The automation already holds 0.9 from the drag, so a plain comparison with its own value
    // would drop this write and leave the parameter at 0.2. That a write was held back has to be
    // remembered until one has gone through.
    fixture.gainA->setValue (0.9f);
    EXPECT_EQ (fixture.gainA->sendCalls, sends + 1);
    EXPECT_FLOAT_EQ (setup->gain.getNormalised(), 0.9f);

    // After that an unchanged write is skipped.
    fixture.gainA->setValue (0.9f);
    EXPECT_EQ (fixture.gainA->sendCalls, sends + 1);
}

TEST (PluginAutomation, HostValuesAreClampedAndNonFiniteOnesIgnored)
{
    AutomatedCore fixture;
    auto* setup = fixture.core->getTestSetup();

    // The order of the rows matters: 0.25 is written before the non-finite values, so keeping the
    // previous value shows as 0.25. Infinity is ignored, not clamped to 1 as 1.5 is.
    const std::pair<float, float> rows[] = {
        { 1.5f, 1.0f },
        { -3.0f, 0.0f },
        { 0.25f, 0.25f },
        { std::numeric_limits<float>::quiet_NaN(), 0.25f },
        { std::numeric_limits<float>::infinity(), 0.25f },
        { -std::numeric_limits<float>::infinity(), 0.25f },
    };

    for (const auto& [written, expected] : rows)
    {
        fixture.gainA->setValue (written);
        EXPECT_FLOAT_EQ (fixture.gainA->getValue(), expected) << written;
        EXPECT_FLOAT_EQ (setup->gain.getNormalised(), expected) << written;
    }
}

TEST (PluginAutomation, WritesFromTheAudioThreadArriveOnceOnTheMessageThread)
{
    AutomatedCore fixture;
    auto* setup = fixture.core->getTestSetup();

    // Both writes land before the message loop runs once, so they have to merge into a single
    // delivery. Until then the parameter keeps its starting 0.5.
    std::thread audio ([&] {
        fixture.gainA->setValue (0.3f);
        fixture.gainA->setValue (0.3f);
    });
    audio.join();

    EXPECT_EQ (fixture.gainA->sendCalls, 0);
    EXPECT_FLOAT_EQ (setup->gain.getNormalised(), 0.5f);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return fixture.gainA->sendCalls > 0; }));
    // Runs the loop for another 60 ms so that a second delivery, if there were one, would arrive
    // before the count.
    runMessageLoopFor (60);

    EXPECT_EQ (fixture.gainA->sendCalls, 1);
    EXPECT_TRUE (fixture.gainA->lastSendChanged);
    EXPECT_FLOAT_EQ (setup->gain.getNormalised(), 0.3f);
}

TEST (PluginAutomation, StateLoadsReannounceEveryAutomation)
{
    AutomatedCore fixture;
    auto document = juce::parseXML (R"(<setup version="1" gain="0.4"/>)");

    fixture.core->loadStateXml (*document, zt::PluginCore::presetStateMode);

    // The excluded automation is announced as well, though the document does not mention its
    // parameter. Each announcement is wrapped in a host gesture of its own, which makes three
    // begins and three ends.
    EXPECT_EQ (fixture.gainA->updateCalls, 1);
    EXPECT_EQ (fixture.excluded->updateCalls, 1);
    EXPECT_FLOAT_EQ (fixture.gainA->getValue(), 0.4f);
    EXPECT_EQ (fixture.host.gestureBegins.size(), 3);
    EXPECT_EQ (fixture.host.gestureEnds.size(), 3);
}

TEST (PluginAutomation, AnOfflineRenderAppliesAudioThreadWritesAtOnce)
{
    // A render faster than real time cannot wait for the message thread.
    const struct
    {
        bool applyAtOnce, keepPending;
        // Calls are counted right after the render thread ends and again after the message loop
        // has run. Applied at once with the pending flag kept, the write is sent twice (1, then
        // 2); without the flag it is sent once; with applying at once switched off it waits for
        // the message loop (0, then 1).
        int callsAtOnce, callsAfterDispatch;
    } cases[] { { true, true, 1, 2 }, { true, false, 1, 1 }, { false, true, 0, 1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "at once " << c.applyAtOnce << ", keep pending " << c.keepPending);
        AutomatedCore fixture;
        auto* setup = fixture.core->getTestSetup();
        fixture.gainA->setApplyOfflineAtOnce (c.applyAtOnce);
        fixture.gainA->setKeepPendingAfterOffline (c.keepPending);
        fixture.core->setNonRealtime (true);

        std::thread render ([&] { fixture.gainA->setValue (0.2f); });
        // The join comes before any message dispatch, so a call counted now was made on the render
        // thread.
        render.join();

        EXPECT_EQ (fixture.gainA->sendCalls, c.callsAtOnce);
        EXPECT_FLOAT_EQ (setup->gain.getNormalised(), c.callsAtOnce > 0 ? 0.2f : 0.5f);

        runMessageLoopFor (80);
        EXPECT_EQ (fixture.gainA->sendCalls, c.callsAfterDispatch);
        EXPECT_FLOAT_EQ (setup->gain.getNormalised(), 0.2f);
    }
}
