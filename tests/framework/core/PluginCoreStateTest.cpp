// State documents by mode, the host blob, legacy attributes, the undo
// history, presets and state files.
#include "framework/presets/PresetManager.h"
#include "tests/framework/core/PluginCoreTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace qs::test;

namespace
{
// Drives the saving and loading of a plugin core's state through the core's public calls: XML
// documents in host, preset and undo mode, binary blobs, a preset database and state files. The
// tests work on freshly prepared cores, change the gain or load a document, and then compare the
// returned text, gain, dirty flag, source names, tempo settings and history. A load or store
// returns an empty string on success and an error text otherwise. Listener events and the core's
// list of loaded modes show how many loads ran and in what order. The default gain that several
// tests fall back to is 0.5.
const zt::ParameterAddress gainAddress ("gain");

/** A preset database in its own file with one bank of fixed slots. */
struct TestDatabase
{
    // The database is created on disk first, then opened, and the bank goes in last because
    // inserting needs an open, writable database.
    TestDatabase()
        : manager ("Qor Sorvalen", 16, file)
    {
        zt::PresetManager::createDatabase (file);
        // The first argument asks for write access; the failure test below passes false there to
        // reopen the same file read-only.
        manager.open (true, false);
        manager.insertBank (0, "Bank A", {}, false);
    }

    // Declaration order matters: file is built from folder and manager from file. Destruction runs
    // the other way, so the manager goes before the folder its database lies in.
    const TemporaryFolder folder { "qs_core_db" };
    const juce::File file = folder.getChildFile ("presets.db");
    zt::PresetManager manager;
};
} // namespace

TEST (PluginCoreState, DocumentAttributesByMode)
{
    auto core = makePreparedCore();
    core->setSourceNames ("Bank", "Preset", "42", false);
    core->setDirty (true, false);

    // All three documents come from the same unchanged core, so any difference between them is due
    // to the mode alone.
    auto host = core->createStateXml (zt::PluginCore::hostStateMode);
    auto preset = core->createStateXml (zt::PluginCore::presetStateMode);
    auto undo = core->createStateXml (zt::PluginCore::undoStateMode);

    ASSERT_NE (host, nullptr);
    EXPECT_TRUE (host->hasTagName ("setup"));
    EXPECT_EQ (host->getIntAttribute ("setup_dirty"), 1);
    EXPECT_EQ (host->getStringAttribute ("source_bank_name"), "Bank");
    EXPECT_EQ (host->getStringAttribute ("source_preset_name"), "Preset");
    EXPECT_EQ (host->getStringAttribute ("source_preset_id"), "42");
    EXPECT_DOUBLE_EQ (host->getDoubleAttribute ("core_bpm"), 120.0);
    // The fallback of -1 differs from the expected 0, so a missing attribute cannot pass for a
    // stored zero.
    EXPECT_EQ (host->getIntAttribute ("bpm_source", -1), 0);

    // A preset document carries none of the six attributes that belong to the session rather than
    // to the sound.
    for (const auto* name : { "setup_dirty", "source_bank_name", "source_preset_name", "source_preset_id", "core_bpm", "bpm_source" })
        EXPECT_FALSE (preset->hasAttribute (name)) << name;

    // Undo documents sit between the two: they keep the tempo settings, but leave out the dirty
    // flag and the preset name.
    EXPECT_TRUE (undo->hasAttribute ("core_bpm"));
    EXPECT_TRUE (undo->hasAttribute ("bpm_source"));
    EXPECT_FALSE (undo->hasAttribute ("setup_dirty"));
    EXPECT_FALSE (undo->hasAttribute ("source_preset_name"));
}

TEST (PluginCoreState, HostStateRoundTripIsByteIdentical)
{
    auto source = makePreparedCore();
    source->setParameterNormalised (gainAddress, 0.8f, false, nullptr);
    source->setSourceNames ("Factory", "Warm", "7", false);
    // The source's own host document is edited and loaded back to give it a tempo of 97.5 and
    // tempo source 2. Both differ from the defaults 120 and 0, so a target that ignored them would
    // be noticed.
    auto tempo = source->createStateXml (zt::PluginCore::hostStateMode);
    tempo->setAttribute ("core_bpm", 97.5);
    tempo->setAttribute ("bpm_source", 2);
    ASSERT_EQ (source->loadStateXml (*tempo, zt::PluginCore::hostStateMode), juce::String());

    juce::MemoryBlock first;
    source->getStateInformation (first);
    ASSERT_GT (first.getSize(), 0u);

    // The target is a second core that has seen none of the changes, so whatever it shows later
    // must have come out of the blob.
    auto target = makePreparedCore();
    RecordingListener listener;
    target->addListener (&listener);

    // On the message thread the host state is loaded before the call returns.
    target->setStateInformation (first.getData(), (int) first.getSize());

    juce::MemoryBlock second;
    target->getStateInformation (second);
    // Equal bytes mean that the target writes out exactly what it read, with nothing lost, added
    // or reordered on the way.
    EXPECT_EQ (first, second);

    EXPECT_TRUE (target->isDirty());
    EXPECT_FLOAT_EQ (target->getTestSetup()->gain.getNormalised(), 0.8f);
    EXPECT_EQ (target->getCurrentSetup()->getSourcePresetName(), "Warm");
    EXPECT_FLOAT_EQ (target->getCoreBpm(), 97.5f);
    EXPECT_EQ (target->getBpmSource(), 2);
    // A fresh core already has one entry, so a count of 1 under a new name shows that the host
    // load replaced the history instead of adding to it.
    EXPECT_EQ (target->getHistory().getNumEntries(), 1);
    EXPECT_EQ (target->getHistory().getName (0), "State loaded from host");
    // One single load took place, in host mode, whose value is 0.
    EXPECT_EQ (target->loadedModes, juce::Array<int> { 0 });
    // The dirty and history changes are announced inside the loading and idle pair and before the
    // loaded event, so a listener that reacts to loaded already sees the final dirty flag and
    // history.
    EXPECT_EQ (listener.events.joinIntoString (","), "loading,dirty,history,loaded 0,idle");

    // The history entry carries the loaded tempo settings.
    EXPECT_EQ (target->getHistory().getEntry (0)->getIntAttribute ("bpm_source"), 2);
    // The listener is declared after the target and therefore destroyed before it; removing it
    // here keeps the target from holding a pointer to a dead object.
    target->removeListener (&listener);
}

// Separates two cases: a blob that says there is no state, which is no error and loads nothing,
// and a blob that cannot be understood, which returns an error and also loads nothing.
TEST (PluginCoreState, BlobsWithoutState)
{
    auto core = makePreparedCore();
    // The text after the marker shows that a blob counts as having no data by how it begins, not
    // by matching the marker exactly.
    const juce::String noData ("ZT_NODATA and whatever follows");
    const char garbage[] = "not a state blob at all";
    // The length of the loaded modes list serves as a load counter; the checks compare with this
    // value instead of assuming a new core starts at zero.
    const int loadsBefore = core->loadedModes.size();

    EXPECT_EQ (core->loadStateFromBinary (nullptr, 0, 0), juce::String());
    EXPECT_EQ (core->loadStateFromBinary (noData.toRawUTF8(), noData.getNumBytesAsUTF8(), 0), juce::String());
    EXPECT_EQ (core->loadedModes.size(), loadsBefore);

    // The size includes the terminating zero of the array, so 24 bytes are passed for 23
    // characters.
    EXPECT_NE (core->loadStateFromBinary (garbage, sizeof (garbage), 0), juce::String());
    EXPECT_EQ (core->loadedModes.size(), loadsBefore);

    // The host's empty blob is ignored.
    core->setStateInformation (garbage, 0);
    EXPECT_EQ (core->loadedModes.size(), loadsBefore);
}

// Feeds host documents with old and new attribute names to a core. The old names fill in when the
// new ones are absent, and a new name wins when both are present.
TEST (PluginCoreState, LegacyHostAttributes)
{
    // The attributes are pasted into a setup element; the remaining fields are what the core must
    // report after loading it.
    struct Row
    {
        const char* attributes;
        bool dirty;
        const char* presetName;
        const char* presetId;
        float coreBpm;
        int bpmSource;
    };

    // In the second row the new attributes say clean and New while the old ones say dirty and Old,
    // and the new ones win. In the last row the id 9 wins over 3 in the same way. A tempo source
    // of 5 or -1 falls back to 0, while 1 and 2 are kept, and a bad source does not stop the tempo
    // of 130 beside it from loading.
    const Row rows[] = {
        { R"(_statedirty="1" _statename="Old name" _stateId="12")", true, "Old name", "12", 120.0f, 0 },
        { R"(setup_dirty="0" _statedirty="1" source_preset_name="New" _statename="Old")", false, "New", "", 120.0f, 0 },
        { R"(core_bpm="88.5" bpm_source="1")", false, "", "", 88.5f, 1 },
        { R"(bpm_source="2")", false, "", "", 120.0f, 2 },
        { R"(bpm_source="5" core_bpm="130")", false, "", "", 130.0f, 0 },
        { R"(bpm_source="-1")", false, "", "", 120.0f, 0 },
        { R"(setup_dirty="1" source_preset_id="9" _stateId="3")", true, "", "9", 120.0f, 0 },
    };

    for (const auto& row : rows)
    {
        // A new core for each row keeps a tempo or dirty flag from one row out of the next.
        auto core = makePreparedCore();
        // Names set beforehand make the empty expectations meaningful: a host load must clear a
        // name its document lacks, not leave the previous one.
        core->setSourceNames ("Before", "Before", "1", false);
        const auto text = juce::String ("<setup version=\"1\" ") + row.attributes + "/>";
        auto document = juce::parseXML (text);
        ASSERT_NE (document, nullptr) << text;

        EXPECT_EQ (core->loadStateXml (*document, zt::PluginCore::hostStateMode), juce::String()) << text;
        EXPECT_EQ (core->isDirty(), row.dirty) << text;
        // No row holds a bank name, so the earlier one has to be gone in all of them.
        EXPECT_EQ (core->getCurrentSetup()->getSourceBankName(), juce::String()) << text;
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), juce::String (row.presetName)) << text;
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetId(), juce::String (row.presetId)) << text;
        EXPECT_FLOAT_EQ (core->getCoreBpm(), row.coreBpm) << text;
        EXPECT_EQ (core->getBpmSource(), row.bpmSource) << text;
    }
}

TEST (PluginCoreState, PresetDocumentsLeaveTheTempoSettingsAlone)
{
    auto core = makePreparedCore();
    // Tempo 90 with source 1 differs from the defaults, so the checks at the end can tell settings
    // left alone from settings that were reset.
    auto tempo = juce::parseXML (R"(<setup version="1" core_bpm="90" bpm_source="1"/>)");
    core->loadStateXml (*tempo, zt::PluginCore::hostStateMode);

    // The document does carry tempo attributes, as a foreign or hand-edited preset might; preset
    // mode must pass over them without an error.
    auto preset = juce::parseXML (R"(<setup version="1" gain="0.25" core_bpm="150" bpm_source="2"/>)");
    EXPECT_EQ (core->loadStateXml (*preset, zt::PluginCore::presetStateMode), juce::String());

    // The new gain proves that the document was really loaded, so the unchanged tempo is not just
    // the result of a refused load.
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.25f);
    EXPECT_FLOAT_EQ (core->getCoreBpm(), 90.0f);
    EXPECT_EQ (core->getBpmSource(), 1);
}

// A host document the setup refuses must leave the dirty flag, source names, tempo source and
// history as they were, even though the document has values for several of them.
TEST (PluginCoreState, ARejectedHostStateChangesNothingOfTheCore)
{
    auto core = makePreparedCore();
    core->setSourceNames ("Bank", "Kept", "5", false);
    const int entries = core->getHistory().getNumEntries();
    RecordingListener listener;
    core->addListener (&listener);

    // Each attribute besides the version differs from the core's present value, so applying any of
    // them before the version is checked would show up below.
    auto wrong = juce::parseXML (R"(<setup version="99" setup_dirty="1" source_preset_name="Other" bpm_source="1"/>)");
    EXPECT_EQ (core->loadStateXml (*wrong, zt::PluginCore::hostStateMode), "wrong setup version");

    EXPECT_FALSE (core->isDirty());
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Kept");
    EXPECT_EQ (core->getBpmSource(), 0);
    EXPECT_EQ (core->getHistory().getNumEntries(), entries);
    EXPECT_EQ (core->getHistory().getName (0), "Default state");
    // Widgets still refresh: the setup may have taken part of the document.
    EXPECT_EQ (listener.events.joinIntoString (","), "loading,loaded 0,idle");
    core->removeListener (&listener);
}

// Walks the history as the user interface would. The history only keeps documents and an index;
// moving the index changes no sound until the entry is loaded in undo mode.
TEST (PluginCoreState, UndoAndRedoThroughTheHistory)
{
    auto core = makePreparedCore();
    auto& history = core->getHistory();

    // The change comes first and the push second, because an entry records the state reached, not
    // the one left. The history is then Default state at 0.5, Gain 1 at 0.1 and Gain 2 at 0.2,
    // with the index on 2.
    core->setParameterNormalised (gainAddress, 0.1f, true, nullptr);
    core->pushHistory ("Gain 1");
    core->setParameterNormalised (gainAddress, 0.2f, true, nullptr);
    core->pushHistory ("Gain 2");
    ASSERT_EQ (history.getNumEntries(), 3);
    ASSERT_EQ (history.getCurrentIndex(), 2);

    // Cleared so that the dirty flag seen after the first undo must have been set by the undo load
    // itself.
    core->setDirty (false, false);

    // Undo twice, as the undo button does: move the index, then load in undo mode.
    history.setCurrentIndex (history.getCurrentIndex() - 1);
    // The index went from 2 to 1, so this loads Gain 1. Undo mode adds no entry of its own;
    // otherwise the later entries needed for redo would be lost.
    EXPECT_EQ (core->loadStateXml (*history.getEntry (history.getCurrentIndex()), zt::PluginCore::undoStateMode), juce::String());
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.1f);
    EXPECT_TRUE (core->isDirty());

    // From 1 to 0, which is the entry made at construction and so brings back the default gain of
    // 0.5.
    history.setCurrentIndex (history.getCurrentIndex() - 1);
    core->loadStateXml (*history.getEntry (history.getCurrentIndex()), zt::PluginCore::undoStateMode);
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.5f);
    EXPECT_EQ (history.getName (history.getCurrentIndex()), "Default state");

    // Redo.
    history.setCurrentIndex (history.getCurrentIndex() + 1);
    core->loadStateXml (*history.getEntry (history.getCurrentIndex()), zt::PluginCore::undoStateMode);
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.1f);

    // A new entry in the middle drops every later one.
    core->setParameterNormalised (gainAddress, 0.9f, true, nullptr);
    // The index is on 1 after the redo, so Gain 2 at index 2 is dropped and Gain 9 takes its
    // place. The count stays 3 although an entry was added.
    core->pushHistory ("Gain 9");
    EXPECT_EQ (history.getNumEntries(), 3);
    EXPECT_EQ (history.getCurrentIndex(), 2);
    EXPECT_EQ (history.getName (1), "Gain 1");
    EXPECT_EQ (history.getName (2), "Gain 9");

    // An index past the end leaves the current one on the last entry, 2, while asking for an entry
    // past the end gives a null pointer that callers must check for.
    history.setCurrentIndex (10);
    EXPECT_EQ (history.getCurrentIndex(), 2);
    EXPECT_EQ (history.getEntry (3), nullptr);

    // A reset throws away all entries and starts again with one, under the given name and at index
    // 0.
    core->resetHistory ("Fresh");
    EXPECT_EQ (history.getNumEntries(), 1);
    EXPECT_EQ (history.getCurrentIndex(), 0);
    EXPECT_EQ (history.getName (0), "Fresh");
}

// A listener may start another load from inside a loaded event. Other listeners must then see one
// loading and one idle around the whole, not a pair for the inner load.
TEST (PluginCoreState, NestedLoadsAreBracketedOnce)
{
    auto core = makePreparedCore();

    // Loads a second document while the first load is still telling its listeners.
    struct NestingListener : public RecordingListener
    {
        void stateLoaded (zt::PluginCore* c, int mode) override
        {
            // Recording before the inner load keeps the events in the order in which they
            // happened.
            RecordingListener::stateLoaded (c, mode);

            // The inner load uses undo mode and ends up in this method again; the test for preset
            // mode is what stops the recursion after one level.
            if (mode == zt::PluginCore::presetStateMode)
                c->loadStateXml (*juce::parseXML (R"(<setup version="1"/>)"), zt::PluginCore::undoStateMode);
        }
    } listener;

    core->addListener (&listener);
    core->loadStateXml (*juce::parseXML (R"(<setup version="1"/>)"), zt::PluginCore::presetStateMode);
    core->removeListener (&listener);

    EXPECT_EQ (listener.count ("loading"), 1);
    EXPECT_EQ (listener.count ("idle"), 1);
    // Idle has to be the very last event. Sent at the end of the inner load, it would tell
    // listeners that loading was over while the outer one was still running.
    EXPECT_EQ (listener.events[listener.events.size() - 1], "idle");
    EXPECT_FALSE (core->isLoadingState());
}

TEST (PluginCoreState, LoadingIntoANewSetupHandsItToTheAudioSide)
{
    auto core = makePreparedCore();
    // With this switched off, a load builds another setup and puts it in place of the current one
    // instead of changing the running one.
    core->setLoadStateIntoCurrentSetup (false);
    auto* before = core->getCurrentSetup();

    auto document = juce::parseXML (R"(<setup version="1" gain="0.3"/>)");
    EXPECT_EQ (core->loadStateXml (*document, zt::PluginCore::presetStateMode), juce::String());

    auto* after = core->getTestSetup();
    ASSERT_NE (after, nullptr);
    EXPECT_NE (after, before);
    EXPECT_FLOAT_EQ (after->gain.getNormalised(), 0.3f);
    // The new setup has also been prepared, with 2 inputs, and not merely constructed and filled
    // from the document.
    EXPECT_EQ (after->preparedInputs, 2);
    // The slots record the mode of the load as the reason for the change.
    EXPECT_EQ (core->getSetupSlots()->getChangeReason(), zt::PluginCore::presetStateMode);

    // A rejected document keeps the running setup.
    auto wrong = juce::parseXML (R"(<nosetup/>)");
    // The pointer comparison that follows is the point: a failed load must not put a half-filled
    // setup in place of the running one.
    EXPECT_EQ (core->loadStateXml (*wrong, zt::PluginCore::presetStateMode), "wrong setup tag");
    EXPECT_EQ (core->getTestSetup(), after);
}

// Stores a preset, loads it back and then loads an empty slot, checking that the core takes its
// names, dirty flag and history from the slot each time.
TEST (PluginCoreState, StoreAndLoadPresets)
{
    TestDatabase database;
    auto core = makePreparedCore();
    RecordingListener listener;
    core->addListener (&listener);

    core->setParameterNormalised (gainAddress, 0.7f, true, nullptr);
    ASSERT_TRUE (core->isDirty());

    EXPECT_EQ (core->storePreset (database.manager, 0, 2, "Bright"), juce::String());
    // Storing makes the present state the saved one: the flag is cleared and the source names now
    // point to the slot, with the id the database gave it.
    EXPECT_FALSE (core->isDirty());
    EXPECT_EQ (database.manager.getPresetName (0, 2), "Bright");
    EXPECT_EQ (core->getCurrentSetup()->getSourceBankName(), "Bank A");
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Bright");
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetId(), juce::String (database.manager.getPresetId (0, 2)));
    // Entry 0 was named Default state before, so storing renews the base of the history under the
    // preset's name.
    EXPECT_EQ (core->getHistory().getName (0), "Bright");

    // Moves the gain away from the stored 0.7, so that the load has something to bring back.
    core->setParameterNormalised (gainAddress, 0.1f, true, nullptr);
    EXPECT_EQ (core->loadPreset (database.manager, 0, 2), juce::String());
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.7f);
    EXPECT_FALSE (core->isDirty());
    EXPECT_EQ (core->loadedModes.getLast(), zt::PluginCore::presetStateMode);

    // An empty slot loads the default state under the slot's empty name.
    core->setParameterNormalised (gainAddress, 0.2f, true, nullptr);
    // Slot 5 was never written. That counts as success, not as an error: the gain goes from 0.2 to
    // the default 0.5, and the core ends up clean.
    EXPECT_EQ (core->loadPreset (database.manager, 0, 5), juce::String());
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.5f);
    EXPECT_FALSE (core->isDirty());
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), juce::String());
    // Loading a preset also starts the history afresh, so undo cannot lead back to the state
    // before the load.
    EXPECT_EQ (core->getHistory().getNumEntries(), 1);
    EXPECT_EQ (core->getHistory().getName (0), juce::String());

    core->removeListener (&listener);
}

TEST (PluginCoreState, PresetFailuresAreReportedAndChangeNothing)
{
    TestDatabase database;
    auto core = makePreparedCore();
    ASSERT_EQ (core->storePreset (database.manager, 0, 1, "Stored"), juce::String());
    // The manager is closed so that the same file can be opened again with other access rights.
    database.manager.close();

    // Read-only: the write fails, and the state stays dirty under its old name.
    ASSERT_TRUE (database.manager.open (false, false));
    core->setParameterNormalised (gainAddress, 0.9f, true, nullptr);
    // The slot's name and the core's source name both have to stay Stored; taking over Renamed
    // after a failed write would show a preset that does not exist.
    EXPECT_NE (core->storePreset (database.manager, 0, 1, "Renamed"), juce::String());
    EXPECT_TRUE (core->isDirty());
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "Stored");
    EXPECT_EQ (database.manager.getPresetName (0, 1), "Stored");

    // A content row that cannot be read is an error, not the default state.
    {
        // A second connection, past the manager, empties the content table only. The slot keeps
        // its name, so it is taken but has nothing to load, which differs from an empty slot.
        sqlite3* connection = nullptr;
        ASSERT_EQ (sqlite3_open (database.file.getFullPathName().toRawUTF8(), &connection), SQLITE_OK);
        EXPECT_EQ (sqlite3_exec (connection, "DELETE FROM presetcontents", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close (connection);
    }

    // Taken after the failed store, so that the comparison below covers the failed load alone.
    const int entries = core->getHistory().getNumEntries();
    EXPECT_NE (core->loadPreset (database.manager, 0, 1), juce::String());
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.9f);
    EXPECT_TRUE (core->isDirty());
    EXPECT_EQ (core->getHistory().getNumEntries(), entries);

    // A closed database does not stand for a database of empty slots.
    database.manager.close();
    // An empty slot in an open database loads the default state with success, so a closed one must
    // return an error, or the user's gain of 0.9 would be replaced by the default.
    EXPECT_NE (core->loadPreset (database.manager, 0, 1), juce::String());
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.9f);
}

TEST (PluginCoreState, StateFilesRoundTripAndFailWithTheirTexts)
{
    const TemporaryFolder temporary { "qs_core_files" };
    const auto& folder = temporary.getFolder();
    auto core = makePreparedCore();

    const auto file = folder.getChildFile ("state.bin");
    core->setParameterNormalised (gainAddress, 0.6f, true, nullptr);
    juce::MemoryBlock state;
    // The file gets the binary form in preset mode, without dirty flag, names or tempo; the names
    // checked below therefore come from the arguments of the load.
    core->writeStateToBinary (zt::PluginCore::presetStateMode, state);
    ASSERT_TRUE (file.replaceWithData (state.getData(), state.getSize()));

    core->setParameterNormalised (gainAddress, 0.1f, true, nullptr);
    // The file brings back 0.6 over the 0.1 set just before. No bank is passed, so the bank name
    // ends up empty.
    EXPECT_EQ (core->loadStateFromFile (file, "From file", "77"), juce::String());
    EXPECT_FLOAT_EQ (core->getTestSetup()->gain.getNormalised(), 0.6f);
    EXPECT_FALSE (core->isDirty());
    EXPECT_EQ (core->getCurrentSetup()->getSourceBankName(), juce::String());
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "From file");
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetId(), "77");
    EXPECT_EQ (core->getHistory().getName (0), "From file");

    const auto empty = folder.getChildFile ("empty.bin");
    // Creates the file with no bytes in it; the missing file next to it is only a path and is
    // never created.
    empty.create();
    const auto missing = folder.getChildFile ("missing.bin");
    const auto quoted = [] (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; };

    // Each kind of unusable path has its own exact text with the full path in quotes, so these
    // sentences are part of what callers can rely on.
    const std::pair<juce::File, juce::String> failures[] = {
        { folder, "Cannot load from " + quoted (folder) + " because it is a directory" },
        { missing, "Cannot load from " + quoted (missing) + " because it does not exist" },
        { empty, "Cannot load from " + quoted (empty) + " because it is empty" },
    };

    // Makes the core dirty again after the successful load, so that a failed load that wrongly
    // cleared the flag would be seen.
    core->setParameterNormalised (gainAddress, 0.3f, true, nullptr);
    const int entries = core->getHistory().getNumEntries();

    for (const auto& [target, text] : failures)
    {
        EXPECT_EQ (core->loadStateFromFile (target, "Other", "1"), text);
        EXPECT_TRUE (core->isDirty());
        EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "From file");
        EXPECT_EQ (core->getHistory().getNumEntries(), entries);
    }

    // A file whose contents are not a state is reported and changes nothing.
    const auto broken = folder.getChildFile ("broken.bin");
    // The file exists and has content, so it passes the three checks above and fails later, when
    // its bytes are read as a state.
    broken.replaceWithText ("certainly not a state");
    EXPECT_NE (core->loadStateFromFile (broken, "Other", "1"), juce::String());
    EXPECT_EQ (core->getCurrentSetup()->getSourcePresetName(), "From file");
}

namespace
{
/** The host blob form of a text, as juce::AudioProcessor::copyXmlToBinary writes it. */
juce::MemoryBlock blobOfText (const juce::String& text)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (0x21324356);
    // The length counts the UTF-8 bytes of the text without the closing zero byte written after
    // it.
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return blob;
}

// Writes all opening tags and then all closing ones, so depth 3 gives three elements, each inside
// the one before.
juce::String nested (const juce::String& tag, int depth)
{
    return juce::String::repeatedString ("<" + tag + ">", depth) + juce::String::repeatedString ("</" + tag + ">", depth);
}
} // namespace

TEST (PluginCoreState, HarmfulOutsideDocumentsAreRefusedWithTheUsualTextBeforeAnythingChanges)
{
    // A document nested 40000 deep would overflow the stack of the recursive
    // parser; a document type declaration expands entities into elements.
    const juce::String damaged ("The state data is damaged or not a state of this product");
    // The limit is 256 levels including the root: setup plus 256 nested elements makes 257 and is
    // refused. The tempo rows also set the dirty flag, so a core that applied attributes before
    // checking the tempo would end up dirty. The value 1e6 is a valid number but lies above the
    // upper bound of 1000, and both tempo errors quote the text as it was written.
    const struct
    {
        const char* name;
        juce::String text;
        juce::String expectedError;
    } cases[] {
        { "40000 levels deep", nested ("setup", 40000), damaged },
        { "257 levels deep", "<setup version=\"1\">" + nested ("x", 256) + "</setup>", damaged },
        { "a document type", "<!DOCTYPE setup [<!ENTITY e \"<x/>\">]><setup version=\"1\">&e;</setup>", damaged },
        { "a core tempo that is no number", "<setup version=\"1\" core_bpm=\"nan\" setup_dirty=\"1\"/>",
          "invalid \"core_bpm\" attribute: expected a number from 1 to 1000, got \"nan\"" },
        { "a core tempo of a million", "<setup version=\"1\" core_bpm=\"1e6\" setup_dirty=\"1\"/>",
          "invalid \"core_bpm\" attribute: expected a number from 1 to 1000, got \"1e6\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto core = makePreparedCore();
        const int loadsBefore = core->loadedModes.size();
        const auto blob = blobOfText (c.text);

        EXPECT_EQ (core->loadStateFromBinary (blob.getData(), blob.getSize(), zt::PluginCore::hostStateMode), c.expectedError);
        // An unchanged count shows that the refusal comes before a load is begun.
        EXPECT_EQ (core->loadedModes.size(), loadsBefore);
        EXPECT_FALSE (core->isDirty());
        EXPECT_EQ (core->getCoreBpm(), 120.0f);
    }

    // Nesting as deep as the limit still loads.
    auto core = makePreparedCore();
    // The root and 255 nested elements make exactly 256 levels, one fewer than the refused case,
    // which pins the limit from both sides.
    const auto deepButAllowed = blobOfText ("<setup version=\"1\">" + nested ("x", 255) + "</setup>");
    EXPECT_EQ (core->loadStateFromBinary (deepButAllowed.getData(), deepButAllowed.getSize(), zt::PluginCore::hostStateMode), "");
}
