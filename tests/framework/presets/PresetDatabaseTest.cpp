// The file side of the preset database: schema, opening, migration, repair,
// damaged files, checked transactions and the copy of factory banks.

#include "tests/framework/presets/PresetTestSupport.h"

#include <thread>
#include <unistd.h>

namespace
{

using namespace presets_test;
using zt::PresetManager;

// An older file: the banks table before its two later columns.
void createOldSchema (const juce::File& file)
{
    // The presets table here also has no FOREIGN KEY clauses. All three statements go through one
    // call, so a syntax error in an earlier one would keep the later tables from being created.
    sql (file, "CREATE TABLE banks(bankid INTEGER PRIMARY KEY,bankindex INTEGER NOT NULL,name VARCHAR(255) NOT NULL);"
               "CREATE TABLE presetcontents(contentid INTEGER PRIMARY KEY,content BLOB NOT NULL);"
               "CREATE TABLE presets(presetid INTEGER PRIMARY KEY,bankid INTEGER NOT NULL,presetindex INTEGER NOT NULL,"
               "name VARCHAR(255) NOT NULL,flag INTEGER DEFAULT 0,contentid INTEGER);");
}

TEST (PresetDatabase, CreateDatabaseWritesTheSchemaAndVersionZero)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("presets.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));

    // SQLite keeps the text of each CREATE TABLE in sqlite_master, so this comparison is literal:
    // a changed space, default or column order in the schema fails it. Ordering by rowid gives the
    // order in which the tables were created.
    EXPECT_EQ (joined (sql (file, "SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid")),
               "CREATE TABLE banks(bankid INTEGER PRIMARY KEY,bankindex INTEGER NOT NULL,name VARCHAR(255) NOT NULL,"
               "created_with_version_code INTEGER NOT NULL,allow_condition TEXT NOT NULL DEFAULT ''),"
               "CREATE TABLE presetcontents(contentid INTEGER PRIMARY KEY,content BLOB NOT NULL),"
               "CREATE TABLE presets(presetid INTEGER PRIMARY KEY,bankid INTEGER NOT NULL,presetindex INTEGER NOT NULL,"
               "name VARCHAR(255) NOT NULL,flag INTEGER DEFAULT 0,contentid INTEGER,"
               "FOREIGN KEY(bankid) REFERENCES banks(bankid) DEFERRABLE INITIALLY DEFERRED,"
               "FOREIGN KEY(contentid) REFERENCES presetcontents(contentid) DEFERRABLE INITIALLY DEFERRED)");
    EXPECT_EQ (joined (sql (file, "PRAGMA user_version")), "0");

    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    EXPECT_TRUE (manager.isWritable());
    EXPECT_EQ (manager.getNumBanks(), 0);
    EXPECT_EQ (manager.getUserVersion(), 0);

    // A second creation never replaces a file that holds something.
    manager.close();
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_TRUE (manager.insertBank (0, "Kept", {}, false));
    manager.close();
    // The call must report failure and also leave the content alone, which is why the bank is read
    // back afterwards through a fresh open.
    EXPECT_FALSE (PresetManager::createDatabase (file));
    ASSERT_TRUE (manager.open (true, false));
    EXPECT_EQ (manager.getBankName (0), "Kept");
}

TEST (PresetDatabase, WritableOpenAddsMissingColumnsAndReadOnlyOpenFails)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("old.db");
    createOldSchema (file);
    // Three values fit only the old three-column table; the same statement would be an error on a
    // file from createDatabase.
    sql (file, "INSERT INTO banks VALUES (1, 0, 'Old');");

    PresetManager readOnly (productName, 0, file);
    // This has to run before the writable open below, because that one adds the columns to the
    // file for good and read-only access would then succeed.
    EXPECT_FALSE (readOnly.open (false, false));
    EXPECT_FALSE (readOnly.isOpen());

    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_EQ (manager.getNumBanks(), 1);
    EXPECT_EQ (manager.getBankName (0), "Old");
    // The row was written without a version code, so the value comes from the default of the added
    // column.
    EXPECT_EQ (manager.getBankVersionCode (0), 65801);
    EXPECT_TRUE (manager.isBankAllowed (0));
    EXPECT_EQ (joined (sql (file, "SELECT created_with_version_code, allow_condition FROM banks")), "65801|");
    // ALTER TABLE ADD COLUMN appends the new column's text to the stored statement. That explains
    // the space after the comma. The version column also needs a default here, unlike in a new
    // file, because SQLite refuses to add a NOT NULL column without one.
    EXPECT_EQ (joined (sql (file, "SELECT sql FROM sqlite_master WHERE name = 'banks'")),
               "CREATE TABLE banks(bankid INTEGER PRIMARY KEY,bankindex INTEGER NOT NULL,name VARCHAR(255) NOT NULL, "
               "created_with_version_code INTEGER NOT NULL DEFAULT '65801', allow_condition TEXT NOT NULL DEFAULT '')");

    // Migrated once: a second open finds both columns.
    manager.close();
    // The manager whose open failed earlier is used again on purpose: a refused open must not
    // leave it unusable.
    ASSERT_TRUE (readOnly.open (false, false));
    EXPECT_EQ (readOnly.getBankVersionCode (0), 65801);
}

TEST (PresetDatabase, FixedSlotsAreRepairedOnAWritableOpenAndRefusedReadOnly)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("fixed.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    // With four fixed slots this bank has every kind of damage: slots 1 and 3 have no row, slot 2
    // has two rows, and index 7 lies outside 0 to 3.
    sql (file, "INSERT INTO banks VALUES (1, 0, 'B', 65801, '');"
               "INSERT INTO presetcontents VALUES (1, x'01'), (2, x'02');"
               "INSERT INTO presets VALUES (1, 1, 0, 'zero', 0, 1), (2, 1, 2, 'two', 0, 2),"
               " (3, 1, 2, 'again', 0, NULL), (4, 1, 7, 'seven', 0, NULL);");

    PresetManager readOnly (productName, 4, file);
    EXPECT_FALSE (readOnly.open (false, false));

    PresetManager manager (productName, 4, file);
    ASSERT_TRUE (manager.open (true, false));
    // Of the two rows at index 2 the one with the lower id, which also has content, stays. The
    // gaps at 1 and 3 get empty rows, and the row at 7 goes instead of moving into a gap.
    EXPECT_EQ (describePresets (manager, 0), "zero,-,two,-");
    EXPECT_EQ (joined (sql (file, "SELECT presetindex FROM presets ORDER BY presetindex")), "0,1,2,3");
    // Without AUTOINCREMENT, SQLite gives a new row the largest id plus one. Filler rows inserted
    // with automatic ids after both deletes would therefore take 3 and 4 again, so this check also
    // depends on the order of the repair steps.
    EXPECT_EQ (joined (sql (file, "SELECT presetid FROM presets WHERE presetid IN (3, 4)")), "");

    // Repaired, the same file now opens read-only too.
    manager.close();
    EXPECT_TRUE (readOnly.open (false, false));
}

TEST (PresetDatabase, BankIndicesBecomeDenseOnlyWhenWritable)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("banks.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    // The ids run against the indices, so a list ordered by id would read C,A,B and fail the
    // checks below.
    sql (file, "INSERT INTO banks VALUES (1, 9, 'C', 65801, ''), (2, 0, 'A', 65801, ''), (3, 5, 'B', 65801, '');");

    PresetManager readOnly (productName, 0, file);
    ASSERT_TRUE (readOnly.open (false, false));
    EXPECT_EQ (describeBanks (readOnly), "A,B,C");
    // The list is sorted in memory only; the gaps in the file must survive a read-only open.
    EXPECT_EQ (joined (sql (file, "SELECT bankindex FROM banks ORDER BY bankindex")), "0,5,9");
    readOnly.close();

    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    EXPECT_EQ (describeBanks (manager), "A,B,C");
    EXPECT_EQ (joined (sql (file, "SELECT name, bankindex FROM banks ORDER BY bankindex")), "A|0,B|1,C|2");

    // The shifts work on stored indices: a move right after the repair must land.
    ASSERT_TRUE (manager.moveBank (2, 0, false));
    // C goes from 2 to 0 while A and B shift up by one. Had the file still held 0, 5 and 9, a
    // shift over the stored range 0 to 1 would have missed B.
    EXPECT_EQ (describeBanks (manager), "C,A,B");
}

TEST (PresetDatabase, FreeSlotHolesAndDuplicatesAreMadeDenseOnAWritableOpen)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("free.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    // Indices 0, 2, 2 and 5 give a hole and a duplicate at once. Row d has the second lowest id
    // but the highest index, so ordering by id alone would give a,d,b,c.
    sql (file, "INSERT INTO banks VALUES (1, 0, 'B', 65801, '');"
               "INSERT INTO presetcontents VALUES (1, x'01'), (2, x'02'), (3, x'03'), (4, x'04');"
               "INSERT INTO presets VALUES (1, 1, 0, 'a', 0, 1), (2, 1, 5, 'd', 0, 4), (3, 1, 2, 'b', 0, 2), (4, 1, 2, 'c', 0, 3);");

    {
        // Read-only the file stays as it is; slots without a row read as empty.
        PresetManager readOnly (productName, 0, file);
        ASSERT_TRUE (readOnly.open (false, false));
        // The count follows the four rows, not the highest index 5. Slot 1 is therefore within the
        // range although no row has that index.
        ASSERT_EQ (readOnly.getNumPresets (0), 4);
        EXPECT_EQ (readOnly.getPresetId (0, 1), -1);
        juce::MemoryBlock content;
        EXPECT_FALSE (readOnly.getPresetContent (0, 1, content));
        EXPECT_EQ (readOnly.exportPresetXml (0, 1, false), nullptr);
    }

    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    // Rows b and c share index 2, and the lower id decides: b has 3, c has 4.
    EXPECT_EQ (describePresets (manager, 0), "a,b,c,d");
    EXPECT_EQ (joined (sql (file, "SELECT name, presetindex FROM presets ORDER BY presetindex")), "a|0,b|1,c|2,d|3");
}

TEST (PresetDatabase, EmptySlotsReadAsEmptyWhateverTheRowHolds)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("null.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    // The missing content id alone makes the slot empty. The name and flag are filled in to show
    // that they are hidden and not passed on.
    sql (file, "INSERT INTO banks VALUES (1, 0, 'B', 65801, '');"
               "INSERT INTO presets VALUES (1, 1, 0, 'stale', 9, NULL);");

    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    EXPECT_TRUE (manager.isPresetEmpty (0, 0));
    EXPECT_EQ (manager.getPresetName (0, 0), "");
    EXPECT_EQ (manager.getPresetFlag (0, 0), 0);
    // The row exists, so its id is still reported. An id of -1 is what a slot without any row
    // gives.
    EXPECT_EQ (manager.getPresetId (0, 0), 1);
}

TEST (PresetDatabase, NamesAreStoredIntactAndNeverBecomeSql)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("names.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));

    // The four names cover a quote that must be doubled, a quote that tries to end the statement,
    // double quotes with a non-ASCII letter, and digits that must stay text.
    const juce::String names[] = { "it's", "x'); DROP TABLE banks; --", "\"quoted\" \xc3\xa9", "100" };

    {
        PresetManager manager (productName, 0, file);
        ASSERT_TRUE (manager.open (true, false));

        for (const auto& name : names)
        {
            // Index -1 appends, so the banks end up in the order of the array and the loop below
            // can compare by position. The name also serves as the condition, which puts the same
            // characters through a second text column.
            ASSERT_TRUE (manager.insertBank (-1, name, name, false));
            const auto blob = stateBlob (name);
            ASSERT_TRUE (manager.insertPreset (manager.getNumBanks() - 1, 0, name, 0, &blob, true, false));
        }
    }

    // A second manager reads the names from the file, so a value that was right only in the first
    // one's memory would not pass.
    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_EQ (manager.getNumBanks(), 4);

    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ (manager.getBankName (b), names[b]);
        EXPECT_EQ (manager.getPresetName (b, 0), names[b]);
        juce::MemoryBlock content;
        ASSERT_TRUE (manager.getPresetContent (b, 0, content));
        EXPECT_EQ (blobMarker (content), names[b]);
    }

    EXPECT_EQ (joined (sql (file, "SELECT typeof(name) FROM banks WHERE bankindex = 3")), "text");
    EXPECT_EQ (PresetManager::quoteSql ("it's"), "'it''s'");
    EXPECT_EQ (PresetManager::quoteSql ("12"), "'12'");
}

TEST (PresetDatabase, NamesAreStoredWithoutControlCharactersWhicheverWayTheyCome)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("controls.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    ASSERT_TRUE (manager.insertBank (0, "Bank\x01", {}, false));

    // Builds the text a paste would deliver, with a real state blob and the matching product name,
    // so that the name is the only unusual part of the document.
    const auto pasted = [&manager] (const juce::String& name)
    {
        PresetManager::PresetDocument document;
        document.name = name;
        document.content = stateBlob ("x");
        document.productName = productName;
        document.valid = true;
        return PresetManager::createPresetXml (document, false);
    };

    // A slot below 0 means that the bank's name is checked. The cases build on each other and must
    // keep their order: the preset that is renamed is the one inserted just before.
    struct Case { const char* way; std::function<bool()> store; int bank, slot; juce::String expected; };
    const Case cases[] = {
        { "a new bank",       [&] { return true; },                                                          0, -1, "Bank" },
        { "a renamed bank",   [&] { return manager.renameBank (0, "Re\x02named\nbank", false); },           0, -1, "Renamed bank" },
        { "a new preset",     [&] { const auto blob = stateBlob ("a");
                                    return manager.insertPreset (0, 0, "Lead\x1b", 0, &blob, true, false); }, 0, 0, "Lead" },
        { "a renamed preset", [&] { return manager.renamePreset (0, 0, "Bass\x7f\tline", false); },         0, 0, "Bass line" },
        { "a pasted preset",  [&] { return manager.importPreset (true, 0, -1, pasted ("Pad\x03"), {}, false); }, 0, 1, "Pad" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.way);
        // The first case stores nothing, as its bank was inserted above. The expected values show
        // two rules: a tab or line break turns into a space, while other control characters
        // vanish, so "Re\x02named\nbank" becomes "Renamed bank".
        ASSERT_TRUE (c.store());
        EXPECT_EQ (c.slot < 0 ? manager.getBankName (c.bank) : manager.getPresetName (c.bank, c.slot), c.expected);
    }

    // Names an older build stored with control characters are written cleaned.
    sql (file, "UPDATE presets SET name = 'Old' || char(1) || 'Name' WHERE presetindex = 0");
    // The UPDATE went past the manager through another connection, so its list has to be read
    // again.
    ASSERT_TRUE (manager.reload());
    // Reading does not clean the name. This makes sure the control character is really there,
    // otherwise the export checks below would prove nothing.
    ASSERT_EQ (manager.getPresetName (0, 0), juce::String ("Old\x01Name"));

    const juce::String documents[] = { manager.exportBankXml (manager.getBankId (0), false)->toString(),
                                       manager.exportPresetXml (0, 0, false)->toString() };

    for (const auto& exported : documents)
    {
        // XML 1.0 forbids most control characters even as numeric references, so a name written as
        // it is stored could make the document unreadable for other parsers.
        EXPECT_TRUE (juce::parseXML (exported) != nullptr);
        EXPECT_TRUE (exported.contains ("OldName"));

        for (int control = 1; control < 0x20; ++control)
            EXPECT_FALSE (exported.contains ("&#" + juce::String (control) + ";")) << control;
    }
}

TEST (PresetDatabase, DamagedFilesLeaveTheManagerClosed)
{
    TemporaryFolder temp;

    // A real database cut short in its second half.
    const auto truncated = temp.getChildFile ("truncated.db");
    {
        ASSERT_TRUE (PresetManager::createDatabase (truncated));
        PresetManager manager (productName, 0, truncated);
        ASSERT_TRUE (manager.open (true, false));
        ASSERT_TRUE (manager.insertBank (0, "Bank", {}, false));
        // Each preset takes 20000 bytes, about 400000 in total, so the cut below removes many
        // pages that the database still refers to.
        juce::MemoryBlock big (20000, true);

        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE (manager.insertPreset (0, -1, "p" + juce::String (i), 0, &big, true, false));
    }
    {
        juce::MemoryBlock whole;
        ASSERT_TRUE (truncated.loadFileAsData (whole));
        // The first page survives with its valid header, so the file still looks like a database
        // and the damage shows only when the rest is examined.
        whole.setSize (whole.getSize() / 2);
        ASSERT_TRUE (truncated.replaceWithData (whole.getData(), whole.getSize()));
    }

    const auto garbage = temp.getChildFile ("garbage.db");
    {
        juce::MemoryBlock noise (8192);
        // The fixed seed gives the same noise on every run.
        juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());
        ASSERT_TRUE (garbage.replaceWithData (noise.getData(), noise.getSize()));
    }

    const auto header = temp.getChildFile ("header.db");
    // These are 15 bytes, while a SQLite header is 100 bytes long and its opening string ends in a
    // zero byte.
    ASSERT_TRUE (header.replaceWithText ("SQLite format 3"));

    const auto empty = temp.getChildFile ("empty.db");
    // SQLite accepts a file of zero length as a database without tables, so the refusal has to
    // come from the manager.
    ASSERT_TRUE (empty.create());

    const auto missing = temp.getChildFile ("missing.db");

    for (const auto& file : { truncated, garbage, header, empty, missing })
    {
        // The writable attempt comes first: if it created tables in the empty file or created the
        // missing one, the read-only attempt after it could succeed and fail the test.
        for (const bool writable : { true, false })
        {
            SCOPED_TRACE ((file.getFileName() + (writable ? " writable" : " read-only")).toStdString());
            PresetManager manager (productName, 0, file);
            EXPECT_FALSE (manager.open (writable, false));
            EXPECT_FALSE (manager.isOpen());
            EXPECT_EQ (manager.getNumBanks(), 0);
            EXPECT_FALSE (manager.insertBank (0, "x", {}, false));
        }
    }

    EXPECT_FALSE (missing.exists());
}

// Uses EXPECT throughout because the ASSERT macros return without a value, which does not compile
// in a function that returns a file.
juce::File createReadOnlyFile (const TemporaryFolder& temp)
{
    const auto file = temp.getChildFile ("factory-presets.db");
    EXPECT_TRUE (PresetManager::createDatabase (file));
    {
        PresetManager manager (productName, 0, file);
        EXPECT_TRUE (manager.open (true, false));
        EXPECT_TRUE (manager.insertBank (0, "Factory", {}, false));
    }
    // Write permission is removed only after the manager above has gone out of scope, since it
    // needs the permission to insert the bank.
    EXPECT_TRUE (file.setReadOnly (true));
    return file;
}

TEST (PresetDatabase, AReadOnlyFileOpensReadOnly)
{
    TemporaryFolder temp;
    PresetManager readOnly (productName, 0, createReadOnlyFile (temp));
    ASSERT_TRUE (readOnly.open (false, false));
    EXPECT_FALSE (readOnly.isWritable());
    EXPECT_EQ (describeBanks (readOnly), "Factory");
    EXPECT_FALSE (readOnly.insertBank (0, "x", {}, false));
    EXPECT_FALSE (readOnly.renameBank (0, "x", false));
}

TEST (PresetDatabase, AReadOnlyFileRefusesAWritableOpen)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write to read-only files";

    TemporaryFolder temp;
    PresetManager writable (productName, 0, createReadOnlyFile (temp));
    // SQLite may open a write-protected file for reading even when asked for both. The manager
    // must report that as a failure and not end up open without write access.
    EXPECT_FALSE (writable.open (true, false));
    EXPECT_FALSE (writable.isOpen());
}

//==============================================================================
// A file with a trigger that refuses one kind of row: the statement of a
// change fails half-way through its transaction.
struct RefusingDatabase : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (PresetManager::createDatabase (file));
        // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
        // open. Taking back the earlier statements is left to the manager, which is what these
        // tests check.
        sql (file, "CREATE TRIGGER refuse_preset BEFORE INSERT ON presets WHEN NEW.name = 'boom' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                   "CREATE TRIGGER refuse_content BEFORE INSERT ON presetcontents WHEN length(NEW.content) = 3 "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                   // Breaks a deferred foreign key: only the COMMIT fails.
                   "CREATE TRIGGER late_failure AFTER INSERT ON banks WHEN NEW.name = 'late' "
                   "BEGIN INSERT INTO presets (bankid, presetindex, name, flag, contentid) VALUES (NEW.bankid, 0, 'x', 0, 424242); END;");

        ASSERT_TRUE (manager.open (true, false));
        // Neither these names nor the content, which is longer than three bytes, match a trigger,
        // so the setup itself goes through.
        ASSERT_TRUE (manager.insertBank (0, "Bank", {}, false));
        ASSERT_TRUE (manager.insertPreset (0, 0, "kept", 0, &content, true, false));
    }

    int countRows (const char* table)
    {
        // A table name cannot be a bound parameter, so it is joined into the text; callers pass
        // literals. If the query fails there is no row and at() throws.
        return std::stoi (sql (file, std::string ("SELECT COUNT(1) FROM ") + table).at (0));
    }

    // Members are built in this order and destroyed in reverse: the file needs the folder, the
    // manager needs the file, and the manager is gone before the folder.
    TemporaryFolder temp;
    juce::File file { temp.getChildFile ("presets.db") };
    PresetManager manager { productName, 0, file };
    juce::MemoryBlock content { stateBlob ("kept") };
};

TEST_F (RefusingDatabase, AFailedStatementRollsBackTheWholeChange)
{
    ActionMessages messages (manager);
    RecordingListener listener;
    manager.addListener (&listener);

    // The content row goes in first; the refused preset row must take it back out.
    EXPECT_FALSE (manager.insertPreset (0, 0, "boom", 0, &content, true, true));
    EXPECT_EQ (describePresets (manager, 0), "kept");
    EXPECT_EQ (countRows ("presetcontents"), 1);
    EXPECT_EQ (countRows ("presets"), 1);
    // The insert asked for notification, yet a change that was rolled back must not be announced
    // to either kind of listener.
    EXPECT_EQ (messages.take(), "");
    EXPECT_EQ (listener.take(), "");
    manager.removeListener (&listener);
}

TEST_F (RefusingDatabase, AFailedContentInsertLeavesThePresetOnItsOwnContent)
{
    // Exactly three bytes, the length the content trigger refuses.
    const juce::MemoryBlock refused ("abc", 3);
    EXPECT_FALSE (manager.setPresetContent (0, 0, refused, false));
    EXPECT_FALSE (manager.replacePreset (0, 0, "new", 1, &refused, true, false));

    juce::MemoryBlock read;
    ASSERT_TRUE (manager.getPresetContent (0, 0, read));
    EXPECT_EQ (read, content);
    // The failed replacement also carried a new name and flag 1; the plain "kept" shows that
    // neither was applied.
    EXPECT_EQ (describePresets (manager, 0), "kept");
}

TEST_F (RefusingDatabase, AFailedCommitDoesNotSwallowLaterChanges)
{
    // The insert itself succeeds and the COMMIT fails on the deferred key. SQLite then keeps the
    // transaction open, so without a rollback the later changes would fail or join it and be lost
    // on closing.
    EXPECT_FALSE (manager.insertBank (1, "late", {}, false));
    EXPECT_EQ (describeBanks (manager), "Bank");

    ASSERT_TRUE (manager.insertBank (1, "after", {}, false));
    ASSERT_TRUE (manager.renamePreset (0, 0, "renamed", false));
    manager.close();

    // A separate manager shows that the later changes reached the file and not just the first
    // manager's lists.
    PresetManager reopened (productName, 0, file);
    ASSERT_TRUE (reopened.open (false, false));
    EXPECT_EQ (describeBanks (reopened), "Bank,after");
    EXPECT_EQ (describePresets (reopened, 0), "renamed");
}

TEST_F (RefusingDatabase, AMissingContentRowIsAFailedRead)
{
    sql (file, "PRAGMA foreign_keys = 0; DELETE FROM presetcontents;");

    juce::MemoryBlock read ("old", 3);
    EXPECT_FALSE (manager.getPresetContent (0, 0, read));
    EXPECT_EQ (manager.exportPresetXml (0, 0, false), nullptr);
    // The bank is still exported, but the preset that cannot be read is left out.
    EXPECT_EQ (manager.exportBankXml (manager.getBankId (0), false)->getNumChildElements(), 0);
}

TEST (PresetDatabase, AChangeWaitsForAnotherWriterInsteadOfFailing)
{
    TemporaryFolder temp;
    const auto file = temp.getChildFile ("busy.db");
    ASSERT_TRUE (PresetManager::createDatabase (file));
    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));

    sqlite3* other = nullptr;
    ASSERT_EQ (sqlite3_open (file.getFullPathName().toRawUTF8(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without any statement that writes, so the
    // manager's insert meets a locked file.
    ASSERT_EQ (sqlite3_exec (other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::thread releaser ([other]
    {
        // The manager has to wait at least this long before giving up, or the insert below fails.
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        sqlite3_exec (other, "COMMIT", nullptr, nullptr, nullptr);
    });

    // EXPECT is needed here: an ASSERT would leave the function with the thread still joinable,
    // and its destructor would end the program. The join must also come before the connection is
    // closed, because the thread uses it.
    EXPECT_TRUE (manager.insertBank (0, "waited", {}, false));
    releaser.join();
    sqlite3_close (other);
    EXPECT_EQ (describeBanks (manager), "waited");
}

//==============================================================================
struct FactoryUpdate : public ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE (PresetManager::createDatabase (factoryFile));
        ASSERT_TRUE (PresetManager::createDatabase (userFile));

        {
            PresetManager writer (productName, 0, factoryFile);
            ASSERT_TRUE (writer.open (true, false));
            ASSERT_TRUE (writer.insertBank (0, "Factory A", "cond", false));
            ASSERT_TRUE (writer.insertBank (1, "Factory B", {}, false));
            const auto a = stateBlob ("a"), b = stateBlob ("b");
            ASSERT_TRUE (writer.insertPreset (0, 0, "a", 3, &a, true, false));
            ASSERT_TRUE (writer.insertPreset (1, 0, "b", 0, &b, true, false));
        }
        // A bank from before version codes: never newer than any user file.
        sql (factoryFile, "UPDATE banks SET created_with_version_code = 0 WHERE name = 'Factory B';");

        // Opened only after the direct UPDATE, so the list it loads already has version code 0 for
        // Factory B.
        ASSERT_TRUE (factory.open (false, false));
        ASSERT_TRUE (user.open (true, false));
    }

    TemporaryFolder temp;
    juce::File factoryFile { temp.getChildFile ("factory-presets.db") }, userFile { temp.getChildFile ("presets.db") };
    PresetManager factory { productName, 0, factoryFile }, user { productName, 0, userFile };
};

TEST_F (FactoryUpdate, CopiesNewerBanksOnceAndRecordsTheVersion)
{
    ActionMessages messages (user);
    ASSERT_TRUE (user.insertBank (0, "Mine", {}, false));

    // The user file starts at version 0. Factory A has 65801 and is copied; Factory B has 0, which
    // is not greater, and stays out. The result is the number of banks copied.
    EXPECT_EQ (user.updateFromFactory (factory, 65801, true), 1);
    EXPECT_EQ (describeBanks (user), "Mine,Factory A");
    EXPECT_EQ (describePresets (user, 1), "a:3");
    EXPECT_EQ (user.getBankVersionCode (1), 65801);
    EXPECT_EQ (joined (sql (userFile, "SELECT allow_condition FROM banks WHERE name = 'Factory A'")), "cond");

    juce::MemoryBlock copied, original;
    ASSERT_TRUE (user.getPresetContent (1, 0, copied));
    ASSERT_TRUE (factory.getPresetContent (0, 0, original));
    EXPECT_EQ (copied, original);

    EXPECT_EQ (user.getUserVersion(), 65801);
    EXPECT_EQ (joined (sql (userFile, "PRAGMA user_version")), "65801");
    EXPECT_EQ (messages.take(), "pm_bi;1");

    // The recorded version now equals Factory A's code, so nothing counts as newer. The result is
    // 0, which differs from the -1 of a refused call, and no message is sent.
    EXPECT_EQ (user.updateFromFactory (factory, 65801, true), 0);
    EXPECT_EQ (user.getNumBanks(), 2);
    EXPECT_EQ (messages.take(), "");
}

TEST_F (FactoryUpdate, RefusesWhenItCannotRun)
{
    EXPECT_EQ (user.updateFromFactory (factory, 0, false), -1);
    // The factory manager was opened read-only and so cannot be the target of a copy.
    EXPECT_EQ (factory.updateFromFactory (user, 65801, false), -1);

    PresetManager closed (productName, 0, temp.getChildFile ("none.db"));
    EXPECT_EQ (user.updateFromFactory (closed, 65801, false), -1);
    EXPECT_EQ (closed.updateFromFactory (factory, 65801, false), -1);
    EXPECT_EQ (user.getNumBanks(), 0);
    // A refused call must not record a version either, since the next valid update would then skip
    // the banks it never copied.
    EXPECT_EQ (user.getUserVersion(), 0);
}

} // namespace
