// The core's life with the shared resources, what it answers the host, and
// its listener list.
#include "framework/core/FailedAudioProcessor.h"
#include "tests/framework/core/PluginCoreTestSupport.h"

#include <gtest/gtest.h>

using namespace qs::test;

// Checks how a core comes to life, what it tells the host and how it calls its listeners. Cores
// share one resources object that lives from the first core to the last, and a core without usable
// resources reaches the host inside a wrapper that owns it and outputs silence. The test
// environment counts created and deleted objects across all tests, so a test reads the counters
// first and compares differences. The later tests cover fixed answers to the host, settings, the
// placeholder editor and changes to the listener list during a notification.
TEST (PluginCore, TwoCoresShareOneResourcesObjectDeletedWithTheSecond)
{
    auto& environment = CoreTestEnvironment::get();
    const int createdBefore = environment.resourcesCreated;
    const int deletedBefore = environment.resourcesDeleted;

    auto first = std::make_unique<TestCore>();
    auto* resources = zt::PluginResources::getInstance();
    ASSERT_NE (resources, nullptr);
    EXPECT_TRUE (resources->isInitialised());

    auto second = std::make_unique<TestCore>();
    EXPECT_EQ (zt::PluginResources::getInstance(), resources);
    // Two cores exist, but one resources object was made. The setups are not shared: each core has
    // its own.
    EXPECT_EQ (environment.resourcesCreated - createdBefore, 1);
    ASSERT_NE (second->getCurrentSetup(), nullptr);
    EXPECT_NE (second->getCurrentSetup(), first->getCurrentSetup());

    first.reset();
    // One core is still alive, so deleting the other must leave the shared object at the same
    // address and uncounted as deleted.
    EXPECT_EQ (zt::PluginResources::getInstance(), resources);
    EXPECT_EQ (environment.resourcesDeleted - deletedBefore, 0);

    second.reset();
    EXPECT_EQ (zt::PluginResources::getInstance(), nullptr);
    EXPECT_EQ (environment.resourcesDeleted - deletedBefore, 1);

    // A later core starts a new set.
    TestCore third;
    // The count rises to 2 because the first object went away with the second core and could not
    // be used again.
    EXPECT_EQ (environment.resourcesCreated - createdBefore, 2);
    EXPECT_TRUE (zt::PluginCore::areResourcesInitialised());
}

// Even before a host prepares it, a core has a setup and one history entry to return to, and
// counts as clean.
TEST (PluginCore, ConstructionInstallsTheFirstSetupAndTheDefaultHistory)
{
    TestCore core;

    ASSERT_NE (core.getTestSetup(), nullptr);
    EXPECT_EQ (core.getHistory().getNumEntries(), 1);
    EXPECT_EQ (core.getHistory().getCurrentIndex(), 0);
    EXPECT_EQ (core.getHistory().getName (0), "Default state");
    EXPECT_FALSE (core.isDirty());
    EXPECT_FLOAT_EQ (core.getHostBpm(), 120.0f);
    EXPECT_FLOAT_EQ (core.getCoreBpm(), 120.0f);
    EXPECT_EQ (core.getBpmSource(), 0);
}

// When the resources cannot be initialised, the host still gets a working processor: it silences
// the audio, lets MIDI through and keeps the core inside.
TEST (PluginCore, FailedResourcesGiveTheHostTheSilentFailedProcessor)
{
    auto& environment = CoreTestEnvironment::get();
    const int coresDeletedBefore = environment.coresDeleted;
    const int setupsCreatedBefore = environment.setupsCreated;

    std::unique_ptr<juce::AudioProcessor> host;

    {
        // The failure is in force just while the processor is created. The checks after the block
        // show that the error text and the uninitialised state outlast it.
        ScopedResourcesFailure failure;
        host.reset (createPluginFilter());
    }

    ASSERT_NE (host, nullptr);
    auto* failed = dynamic_cast<zt::FailedAudioProcessor*> (host.get());
    ASSERT_NE (failed, nullptr);
    EXPECT_EQ (zt::PluginResources::lastInitialisationError(), environment.failureMessage);
    EXPECT_FALSE (zt::PluginCore::areResourcesInitialised());

    auto* core = dynamic_cast<TestCore*> (failed->getWrappedProcessor());
    ASSERT_NE (core, nullptr);
    // The wrapped core has no setup and no slots, so code that reaches a core this way must expect
    // null from both.
    EXPECT_EQ (core->getSetupSlots(), nullptr);
    EXPECT_EQ (core->getCurrentSetup(), nullptr);
    EXPECT_EQ (environment.setupsCreated - setupsCreatedBefore, 0);
    // The core hands out the wrapper and not itself, so host and core agree on which object the
    // host holds.
    EXPECT_EQ (core->getProcessorForHost(), host.get());

    host->setPlayConfigDetails (2, 2, 44100.0, 512);
    host->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);

    // The buffer is filled with a level other than zero, so that the silence found later must have
    // been written by the processing call.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (channel, i, 0.25f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    host->processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (midi.getNumEvents(), 1);

    // The failed processor owns the core: deleting it deletes the core once.
    host.reset();
    EXPECT_EQ (environment.coresDeleted - coresDeletedBefore, 1);
}

TEST (PluginCore, AnUninitialisedCoreIsWrappedAndDeletedOnce)
{
    auto& environment = CoreTestEnvironment::get();
    const int coresDeletedBefore = environment.coresDeleted;

    // A plain pointer on purpose: the wrapper made on the next line takes over the core, and a
    // second owner would delete it twice.
    auto* core = new TestCore();
    std::unique_ptr<juce::AudioProcessor> host (core->getProcessorForHost());

    EXPECT_NE (dynamic_cast<zt::FailedAudioProcessor*> (host.get()), nullptr);
    // Asking again returns the same wrapper. A new one for each call would give the core several
    // owners.
    EXPECT_EQ (core->getProcessorForHost(), host.get());

    host.reset();
    EXPECT_EQ (environment.coresDeleted - coresDeletedBefore, 1);
}

TEST (PluginCore, AnInitialisedCoreIsItsOwnProcessorForTheHost)
{
    // Created through the plugin entry function with working resources, the core is handed to the
    // host directly, without a wrapper around it.
    std::unique_ptr<juce::AudioProcessor> host (createPluginFilter());

    EXPECT_NE (dynamic_cast<TestCore*> (host.get()), nullptr);
}

TEST (PluginCore, HostAnswers)
{
    TestCore core;

    EXPECT_EQ (core.getName(), "Qor Sorvalen");
    EXPECT_EQ (core.getNumPrograms(), 1);
    EXPECT_EQ (core.getCurrentProgram(), 0);

    // The core reports a single program, yet a host may ask for any index; -1, 1 and 7 give an
    // empty name just like 0.
    for (int index : { -1, 0, 1, 7 })
        EXPECT_EQ (core.getProgramName (index), juce::String());

    // Choosing a program that does not exist is ignored, and the current one stays 0.
    core.setCurrentProgram (3);
    EXPECT_EQ (core.getCurrentProgram(), 0);
    EXPECT_EQ (core.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (core.acceptsMidi());
    EXPECT_FALSE (core.producesMidi());
    EXPECT_TRUE (core.hasEditor());
    EXPECT_EQ (core.handleVstManufacturerSpecific (0, 0, nullptr, 0.0f), 0);
    EXPECT_TRUE (core.shouldConfirmLosingChanges());
    EXPECT_TRUE (core.ignoresExcludedParameterChanges());
    EXPECT_FALSE (core.excludedParameterChangesMarkDirty());

    ASSERT_EQ (core.getBusCount (true), 1);
    ASSERT_EQ (core.getBusCount (false), 1);
    EXPECT_EQ (core.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (core.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (core.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (core.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    // The input bus exists but is off until the host enables it, while its default layout is still
    // stereo.
    EXPECT_FALSE (core.getBus (true, 0)->isEnabledByDefault());

    // Input and output get the same channel set in each check; layouts with different sets on the
    // two sides are not covered here.
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1() })
        EXPECT_TRUE (core.checkBusesLayoutSupported ({ { set }, { set } }));
}

TEST (PluginCore, SettingsBuildersReplaceOneField)
{
    const zt::PluginCore::Settings defaults;
    EXPECT_TRUE (defaults.followHostPosition);
    EXPECT_TRUE (defaults.undoAtGestureEnd);
    EXPECT_FALSE (defaults.reportEngineLatency);
    EXPECT_EQ (defaults.spilloverSlotCount, 4);

    // Each builder returns a changed copy, so calls can be chained. The slot count that no call
    // touched stays 4, and the last check confirms that the object the chain started from is
    // unchanged.
    const auto product = defaults.withFollowHostPosition (false).withUndoAtGestureEnd (false).withEngineLatencyReporting (true);
    EXPECT_FALSE (product.followHostPosition);
    EXPECT_FALSE (product.undoAtGestureEnd);
    EXPECT_TRUE (product.reportEngineLatency);
    EXPECT_EQ (product.spilloverSlotCount, 4);
    EXPECT_TRUE (defaults.followHostPosition);
}

TEST (PluginCore, PlaceholderEditorContent)
{
    TestCore core;
    auto content = core.createEditorContent();
    auto* label = dynamic_cast<juce::Label*> (content.get());

    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getName(), "editorContent");
    EXPECT_EQ (label->getText(), "Editor Content");
    EXPECT_EQ (label->getWidth(), 300);
    EXPECT_EQ (label->getHeight(), 150);
    // The colours are written as alpha, red, green and blue: text and outline are opaque red, the
    // background opaque dark red.
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (label->findColour (juce::Label::outlineColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0xff8b0000));
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));

    // Declared after the core, so the editor is destroyed first, as JUCE requires of an editor and
    // its processor. It takes its size of 300 by 150 from the content, its one child.
    std::unique_ptr<juce::AudioProcessorEditor> editor (core.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 300);
    EXPECT_EQ (editor->getHeight(), 150);
    EXPECT_EQ (editor->getNumChildComponents(), 1);
}

namespace
{
/** Removes itself (and optionally another) when it hears of the history. */
class SelfRemovingListener : public zt::PluginCore::Listener
{
public:
    SelfRemovingListener (zt::PluginCore& c, juce::StringArray& l, juce::String n)
        : core (c), log (l), name (std::move (n))
    {
    }

    // The name is logged before any removal, so the log shows who was called even if the listener
    // has just left the list.
    void historyChanged (zt::PluginCore*) override
    {
        log.add (name);

        if (removeSelf)
            core.removeListener (this);

        if (alsoRemove != nullptr)
            core.removeListener (alsoRemove);
    }

    zt::PluginCore& core;
    juce::StringArray& log;
    juce::String name;
    bool removeSelf = false;
    // Another listener to take out during the same call, or null for none; it is not owned.
    zt::PluginCore::Listener* alsoRemove = nullptr;
};
} // namespace

TEST (PluginCore, ListenersAreCalledLastAddedFirstAndMayRemoveThemselves)
{
    TestCore core;
    juce::StringArray log;
    SelfRemovingListener a (core, log, "a"), b (core, log, "b"), c (core, log, "c");

    core.addListener (&a);
    core.addListener (&b);
    core.addListener (&c);
    core.addListener (&b); // already there: not added again

    b.removeSelf = true;
    core.notifyHistoryChanged();
    // The list is a, b, c and is walked from the end. If the repeated add had counted, b would
    // appear twice, and b leaving in the middle of the walk must not make it skip a.
    EXPECT_EQ (log.joinIntoString (","), "c,b,a");

    log.clear();
    core.notifyHistoryChanged();
    EXPECT_EQ (log.joinIntoString (","), "c,a");

    // A listener that removes one already visited and itself: the walk goes on at the new end.
    log.clear();
    // Added again, b goes to the end, so the list is a, c, b and b is called first.
    core.addListener (&b);
    b.removeSelf = true;
    b.alsoRemove = &c;
    core.notifyHistoryChanged(); // order b, c, a: b removes itself and c
    // With b and c gone, the list has shrunk from three to one while the walk was under way. It
    // must carry on with a, without calling c or reading past the end.
    EXPECT_EQ (log.joinIntoString (","), "b,a");

    // Only a is still registered; it is taken out before the listeners are destroyed, which
    // happens ahead of the core declared above them.
    core.removeListener (&a);
}
