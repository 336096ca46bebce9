#pragma once

// Shared fixtures of the preset database tests: direct SQL on a file beside
// the manager, and compact descriptions of the lists.

#include "framework/presets/PresetManager.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace presets_test
{

inline const juce::String productName { "Qor Sorvalen" };

using qs::test::TemporaryFolder;

/** Runs SQL on the file through a connection of its own. Rows come back as
    text, columns joined by "|", NULL as "NULL".
*/
inline std::vector<std::string> sql (const juce::File& file, const std::string& statement)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;

    if (sqlite3_open_v2 (file.getFullPathName().toRawUTF8(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    {
        sqlite3_close (db);
        ADD_FAILURE() << "cannot open " << file.getFullPathName();
        return rows;
    }

    char* error = nullptr;
    const auto callback = [] (void* context, int numColumns, char** values, char**) -> int
    {
        std::string row;

        for (int i = 0; i < numColumns; ++i)
        {
            if (i > 0)
                row.append ("|");

            row.append (values[i] != nullptr ? values[i] : "NULL");
        }

        static_cast<std::vector<std::string>*> (context)->push_back (row);
        return 0;
    };

    if (sqlite3_exec (db, statement.c_str(), callback, &rows, &error) != SQLITE_OK)
        ADD_FAILURE() << "SQL failed: " << statement << ": " << (error != nullptr ? error : "");

    sqlite3_free (error);
    sqlite3_close (db);
    return rows;
}

inline std::string joined (const std::vector<std::string>& rows)
{
    std::string text;

    for (const auto& row : rows)
    {
        if (! text.empty())
            text.append (",");

        text.append (row);
    }

    return text;
}

/** A small state document in the binary form presets store. */
inline juce::MemoryBlock stateBlob (const juce::String& marker)
{
    juce::XmlElement setup ("setup");
    setup.setAttribute ("version", 1);
    setup.setAttribute ("marker", marker);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (setup, block);
    return block;
}

inline juce::String blobMarker (const juce::MemoryBlock& block)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
    return xml != nullptr ? xml->getStringAttribute ("marker") : juce::String ("?");
}

/** "A,B,C": the bank names in list order. */
inline std::string describeBanks (const zt::PresetManager& manager)
{
    juce::StringArray names;

    for (int b = 0; b < manager.getNumBanks(); ++b)
        names.add (manager.getBankName (b));

    return names.joinIntoString (",").toStdString();
}

/** "p0,-,p2:5": the slots of one bank, "-" for an empty slot, ":flag" when not 0. */
inline std::string describePresets (const zt::PresetManager& manager, int bank)
{
    juce::StringArray slots;

    for (int s = 0; s < manager.getNumPresets (bank); ++s)
    {
        if (manager.isPresetEmpty (bank, s))
            slots.add ("-");
        else
            slots.add (manager.getPresetName (bank, s)
                       + (manager.getPresetFlag (bank, s) != 0 ? ":" + juce::String (manager.getPresetFlag (bank, s)) : juce::String()));
    }

    return slots.joinIntoString (",").toStdString();
}

/** Collects the manager's action messages; they arrive through the message loop. */
struct ActionMessages : public juce::ActionListener
{
    explicit ActionMessages (zt::PresetManager& m) : manager (m)  { manager.addActionListener (this); }
    ~ActionMessages() override                                     { manager.removeActionListener (this); }

    void actionListenerCallback (const juce::String& message) override  { received.add (message); }

    /** Every message posted so far, in order; then forgets them. */
    std::string take()
    {
        // A marker posted now is delivered after every message posted before it.
        bool delivered = false;
        juce::MessageManager::callAsync ([&delivered] { delivered = true; });

        while (! delivered)
            qs::test::runMessageLoopFor (5);

        const auto text = received.joinIntoString (" ").toStdString();
        received.clear();
        return text;
    }

    zt::PresetManager& manager;
    juce::StringArray received;
};

/** Records listener calls as "bankMoved 0 2". */
struct RecordingListener : public zt::PresetManager::Listener
{
    void databaseOpened (zt::PresetManager*) override                     { add ("databaseOpened"); }
    void databaseClosed (zt::PresetManager*) override                     { add ("databaseClosed"); }
    void bankInserted (zt::PresetManager*, int b) override                { add ("bankInserted", { b }); }
    void bankDeleted (zt::PresetManager*, int b) override                 { add ("bankDeleted", { b }); }
    void bankEmptied (zt::PresetManager*, int b) override                 { add ("bankEmptied", { b }); }
    void bankChanged (zt::PresetManager*, int b) override                 { add ("bankChanged", { b }); }
    void bankMoved (zt::PresetManager*, int f, int t) override            { add ("bankMoved", { f, t }); }
    void presetInserted (zt::PresetManager*, int b, int s) override       { add ("presetInserted", { b, s }); }
    void presetDeleted (zt::PresetManager*, int b, int s) override        { add ("presetDeleted", { b, s }); }
    void presetChanged (zt::PresetManager*, int b, int s) override        { add ("presetChanged", { b, s }); }
    void presetMoved (zt::PresetManager*, int b, int f, int t) override   { add ("presetMoved", { b, f, t }); }
    void allowConditionsChanged (zt::PresetManager*) override             { add ("allowConditionsChanged"); }

    void add (const char* name, std::initializer_list<int> arguments = {})
    {
        juce::String call (name);

        for (auto a : arguments)
            call << " " << a;

        calls.add (call);
    }

    std::string take()
    {
        const auto text = calls.joinIntoString (", ").toStdString();
        calls.clear();
        return text;
    }

    juce::StringArray calls;
};

} // namespace presets_test
