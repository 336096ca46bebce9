// The user preset database at start, as damaged disks and files leave it:
// what is kept, what is repaired, what the report tells, and that the next
// start is sound. The product's settings: free slots, restore on.
#include "framework/presets/PresetManager.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PluginResources.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedTmpfs.h"
#include "tests/support/TemporaryFolder.h"

#include "ProductIdentity.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <unistd.h>

namespace
{
using zt::PluginResources;
using zt::PresetManager;
using Condition = PresetManager::FileCondition;

// The name is handed to each manager that writeDatabase opens; the starts under test go through
// PluginResources and do not use it.
constexpr auto productName = "Qor Sorvalen";

// The seed fixes the bytes: the same size and seed give the same block on every run, so a failing
// case can be repeated exactly.
juce::MemoryBlock randomBlock (size_t size, int seed)
{
    juce::MemoryBlock block (size);
    juce::Random (seed).fillBitsRandomly (block.getData(), block.getSize());
    return block;
}

// A file that is missing or cannot be read gives an empty block rather than a failure. Callers
// that compare contents must therefore read while the file is readable, or two empty blocks would
// pass as equal.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** A database with the named banks, each holding presets of the given size.
    Its user version says that it holds this version's factory banks, as
    every user database restored from the factory one does. */
void writeDatabase (const juce::File& file, const juce::StringArray& banks, int presetsPerBank = 1, size_t presetSize = 5)
{
    // The ASSERT macros need a void function and leave only that function. A failure in here is
    // recorded, but the calling test goes on to its next line.
    ASSERT_TRUE (PresetManager::createDatabase (file));
    PresetManager manager (productName, 0, file);
    ASSERT_TRUE (manager.open (true, false));
    // A database left at user version 0 gets the factory banks appended at the next start, as the
    // test of the missing factory banks shows. With the current code written here, a user file
    // holding "Mine" still lists just "Mine" after a start.
    ASSERT_TRUE (manager.writeUserVersion (PresetManager::currentVersionCode));

    for (int bank = 0; bank < banks.size(); ++bank)
    {
        ASSERT_TRUE (manager.insertBank (bank, banks[bank], {}, false));

        for (int slot = 0; slot < presetsPerBank; ++slot)
        {
            // Each preset gets a seed of its own as long as a bank has at most 1000 slots: bank 1,
            // slot 19 uses 1 * 1000 + 19 = 1019.
            const auto content = randomBlock (presetSize, bank * 1000 + slot);
            ASSERT_TRUE (manager.insertPreset (bank, slot, "Preset " + juce::String (slot), 0, &content, true, false));
        }
    }
}

/** Runs statements on the file with a connection of its own. */
void execute (const juce::File& file, const char* sql)
{
    sqlite3* connection = nullptr;
    // sqlite3_open creates a database where there is no file, so statements can also build a
    // foreign database from nothing. Callers that mean to change an existing file must have
    // written it before.
    ASSERT_EQ (sqlite3_open (file.getFullPathName().toRawUTF8(), &connection), SQLITE_OK);
    // EXPECT and not ASSERT, so that the connection is closed below even when a statement fails.
    // One left open could keep a lock on the file that the start is about to examine.
    EXPECT_EQ (sqlite3_exec (connection, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg (connection);
    sqlite3_close (connection);
}

// Lists the names in the order of the bank index. Joined with commas by the tests, they let one
// comparison check the names, their number and their order.
juce::StringArray bankNames (PresetManager& manager)
{
    juce::StringArray names;

    for (int bank = 0; bank < manager.getNumBanks(); ++bank)
        names.add (manager.getBankName (bank));

    return names;
}

// GoogleTest builds a new fixture for each TEST_F, so every test has folders of its own. Cases
// looped over inside one test share them and must clear away what the case before left.
class UserDatabaseRepair : public ::testing::Test
{
protected:
    // The members below are initialised before this body runs, so the paths and the folder
    // override are already in place here.
    UserDatabaseRepair()
    {
        systemFolder.createDirectory();
        userFolder.createDirectory();
        systemFolder.getChildFile ("installation-info.xml")
            .replaceWithText ("<?xml version=\"1.0\"?>\n<installation installedVersion=\"1.1.9\"/>\n");
    }

    static PluginResources::Settings productSettings()
    {
        return PluginResources::Settings().withPresetSlotsPerBank (0).withRestoreUserDatabase (true);
    }

    /** The files in the user folder that the start set aside. */
    juce::Array<juce::File> keptAside() const
    {
        // Folders are searched for as well as files, because a folder found in the database's
        // place is set aside as a folder.
        return userFolder.findChildFiles (juce::File::findFilesAndDirectories, false, "presets-damaged-*");
    }

    bool nothingHalfWrittenLeft() const
    {
        // Any name in the user folder that starts with a dot counts as a leftover. The search does
        // not go into subfolders, and the ".filler" of the full-disk tests lies higher up,
        // directly in the user base, so it is not counted.
        return userFolder.findChildFiles (juce::File::findFilesAndDirectories, false, ".*").isEmpty();
    }

    // The order of these members matters: each path is derived from one declared above it.
    // Destruction runs the other way, so the override ends before the temporary folder object
    // goes.
    const qs::test::TemporaryFolder temporary { "qs_user_db" };
    const juce::File userBase = temporary.getChildFile ("user");
    const juce::File systemBase = temporary.getChildFile ("system");
    const juce::File userFolder = userBase.getChildFile (zt::identity::dataSubfolder);
    const juce::File systemFolder = systemBase.getChildFile (zt::identity::dataSubfolder);
    const juce::File userFile = userFolder.getChildFile ("presets.db");
    const juce::File factoryFile = systemFolder.getChildFile ("factory-presets.db");
    // PluginResources is given no paths by the tests; this override is what leads it to the two
    // bases, and it must outlive each instance a test makes.
    const zt::PlatformFolders::ScopedOverride folders { userBase, systemBase };
};

TEST_F (UserDatabaseRepair, ADamagedFileOrAFolderInItsPlaceIsKeptAsideAndTheFactoryBanksRestored)
{
    writeDatabase (factoryFile, { "Factory" });

    // A user database worth keeping, for the cuts below.
    const auto sample = temporary.getChildFile ("sample.db");
    // Two banks of 20 presets with 3000 bytes each hold 120000 bytes of content, so cutting the
    // file in half must lose part of what it stores.
    writeDatabase (sample, { "Mine", "Also mine" }, 20, 3000);
    const auto sampleBytes = contentOf (sample);
    // The cuts rely on this size: the overwritten page ends at byte 4 * 4096 = 16384, well inside
    // the file.
    ASSERT_GT (sampleBytes.getSize(), 40000u);

    struct Case
    {
        const char* what;
        std::function<void()> damage;
        bool keptAside;   // false: there was nothing in it to keep
    };

    // The lambdas work on an empty user folder that the loop prepares, and each puts its own
    // damage at the place of the user database.
    const Case cases[] = {
        { "zero bytes", [&] { ASSERT_TRUE (userFile.create().wasOk()); }, false },
        { "random bytes", [&] { const auto noise = randomBlock (8192, 7); ASSERT_TRUE (userFile.replaceWithData (noise.getData(), noise.getSize())); }, true },
        { "truncated to half", [&] { ASSERT_TRUE (userFile.replaceWithData (sampleBytes.getData(), sampleBytes.getSize() / 2)); }, true },
        { "truncated to one page", [&] { ASSERT_TRUE (userFile.replaceWithData (sampleBytes.getData(), 4096)); }, true },
        { "a page overwritten", [&]
          {
              // A copy, since the other cases cut their files from the same sample.
              auto broken = sampleBytes;
              const auto noise = randomBlock (4096, 11);
              // Bytes 12288 to 16383 are replaced. The file keeps its length and its SQLite
              // header, so neither of those gives the damage away.
              broken.copyFrom (noise.getData(), 4096 * 3, noise.getSize());
              ASSERT_TRUE (userFile.replaceWithData (broken.getData(), broken.getSize()));
          }, true },
        { "another program's database", [&] { execute (userFile, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT)"); }, true },
        { "the tables without the columns of the schema", [&]
          {
              // SQLite itself finds nothing wrong with this file, and the table names are the
              // expected ones; it is the columns that fall short. The bank "Mine" in it must not
              // turn up in the result.
              execute (userFile, "CREATE TABLE banks(bankid INTEGER PRIMARY KEY, name TEXT);"
                                 "CREATE TABLE presetcontents(contentid INTEGER PRIMARY KEY, content BLOB);"
                                 "CREATE TABLE presets(presetid INTEGER PRIMARY KEY, bankid INTEGER, name TEXT);"
                                 "INSERT INTO banks (name) VALUES ('Mine');");
          }, true },
        { "the banks as a view the migration cannot alter", [&]
          {
              writeDatabase (userFile, { "Mine" });
              // The view offers its three columns under the name of the table, so reading them
              // succeeds. SQLite refuses to add a column to a view, however, so the trouble shows
              // only when the migration tries to change it.
              execute (userFile, "CREATE TABLE stored(bankid INTEGER PRIMARY KEY, bankindex INTEGER, name TEXT);"
                                 "DROP TABLE banks;"
                                 "CREATE VIEW banks AS SELECT bankid, bankindex, name FROM stored;");
          }, true },
        { "an empty folder", [&] { ASSERT_TRUE (userFile.createDirectory().wasOk()); }, true },
        { "a folder with files", [&]
          {
              ASSERT_TRUE (userFile.createDirectory().wasOk());
              ASSERT_TRUE (userFile.getChildFile ("notes.txt").replaceWithText ("the user's"));
          }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Files set aside by the previous case go too; otherwise the count of kept files below
        // would include them.
        userFolder.deleteRecursively();
        userFolder.createDirectory();
        c.damage();
        // Taken before the start, which moves the damaged file away. A folder has no bytes of its
        // own, so it is compared through its notes instead.
        const auto before = userFile.existsAsFile() ? contentOf (userFile) : juce::MemoryBlock();
        const auto notesBefore = userFile.getChildFile ("notes.txt").loadFileAsString();

        {
            // The inner block ends this start, and closes its managers, before the second one
            // begins on the same folder.
            PluginResources resources { productSettings() };
            ASSERT_TRUE (resources.initialise());

            const auto& report = resources.getUserDatabaseReport();
            // The condition tells how the database stands after the repair, not how it was found.
            // That something was damaged shows in setAside alone.
            EXPECT_EQ (report.condition, Condition::sound);
            EXPECT_FALSE (report.factoryCopyFailed);

            auto* user = resources.getUserPresetManager();
            ASSERT_TRUE (user->isOpen() && user->isWritable());
            EXPECT_EQ (bankNames (*user).joinIntoString (","), "Factory");

            const auto kept = keptAside();

            if (c.keptAside)
            {
                // ASSERT, because kept[0] is read in the lines that follow.
                ASSERT_EQ (kept.size(), 1);
                EXPECT_EQ (report.setAside, kept[0]);

                if (kept[0].isDirectory())
                    EXPECT_EQ (kept[0].getChildFile ("notes.txt").loadFileAsString(), notesBefore) << "kept with what is in it";
                else
                    EXPECT_EQ (contentOf (kept[0]), before) << "kept byte for byte";
            }
            else
            {
                EXPECT_TRUE (kept.isEmpty());
                EXPECT_EQ (report.setAside, juce::File());
            }

            EXPECT_TRUE (nothingHalfWrittenLeft());
        }

        // The next start finds a sound database and sets nothing else aside.
        PluginResources again { productSettings() };
        ASSERT_TRUE (again.initialise());
        EXPECT_EQ (again.getUserDatabaseReport().condition, Condition::sound);
        // The report covers its own start only: the file set aside earlier is still in the folder,
        // as the count below checks, but is not reported a second time.
        EXPECT_EQ (again.getUserDatabaseReport().setAside, juce::File());
        EXPECT_EQ (bankNames (*again.getUserPresetManager()).joinIntoString (","), "Factory");
        EXPECT_EQ (keptAside().size(), c.keptAside ? 1 : 0);
    }
}

TEST_F (UserDatabaseRepair, ADatabaseMadeWithoutTheFactoryBanksTakesThemOnceTheyCanBeHad)
{
    struct Case
    {
        const char* what;
        std::function<void()> breakFactory;
    };

    const Case cases[] = {
        { "factory missing", [] {} },
        { "factory random bytes", [&] { const auto noise = randomBlock (4096, 3); ASSERT_TRUE (factoryFile.replaceWithData (noise.getData(), noise.getSize())); } },
        { "factory truncated", [&]
          {
              // 30 presets of 3000 bytes make 90000 bytes of content, so half the file is
              // certainly incomplete.
              writeDatabase (factoryFile, { "Factory" }, 30, 3000);
              const auto bytes = contentOf (factoryFile);
              ASSERT_TRUE (factoryFile.replaceWithData (bytes.getData(), bytes.getSize() / 2));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        userFolder.deleteRecursively();
        userFolder.createDirectory();
        // Removes the sound factory file that the previous round ended with. This alone makes the
        // "factory missing" case, whose own step is therefore empty.
        factoryFile.deleteFile();
        c.breakFactory();

        {
            PluginResources resources { productSettings() };
            ASSERT_TRUE (resources.initialise());
            EXPECT_FALSE (resources.getFactoryPresetManager()->isOpen()) << "a factory file that fails the check is not used";

            auto* user = resources.getUserPresetManager();
            ASSERT_TRUE (user->isOpen());
            EXPECT_EQ (user->getNumBanks(), 0);
            // Version 0 marks a database that still waits for its factory banks. It must stay 0
            // until they have been copied, or later starts would not add them.
            EXPECT_EQ (user->getUserVersion(), 0);

            // The user makes a bank of their own meanwhile.
            ASSERT_TRUE (user->insertBank (0, "Mine", {}, false));
        }

        // The installation is repaired.
        factoryFile.deleteFile();
        writeDatabase (factoryFile, { "Factory A", "Factory B" });

        // The first start appends the factory banks behind the user's own and raises the version
        // from 0 to the current code. The second must leave the list at three banks instead of
        // adding the two again.
        for (int start = 0; start < 2; ++start)
        {
            PluginResources resources { productSettings() };
            ASSERT_TRUE (resources.initialise());
            auto* user = resources.getUserPresetManager();
            EXPECT_EQ (bankNames (*user).joinIntoString (","), "Mine,Factory A,Factory B") << "start " << start;
            EXPECT_EQ (user->getUserVersion(), PresetManager::currentVersionCode);
            EXPECT_TRUE (keptAside().isEmpty());
        }
    }
}

TEST_F (UserDatabaseRepair, ADatabaseLockedByAnotherProgramIsLeftAloneAndOpenedOnceFree)
{
    writeDatabase (factoryFile, { "Factory" });
    writeDatabase (userFile, { "Mine" });

    // An exclusive lock stops every reader, an immediate one only the writers;
    // the first is still held at the first retry.
    const std::pair<const char*, bool> cases[] = { { "BEGIN EXCLUSIVE", true }, { "BEGIN IMMEDIATE", false } };

    for (const auto& [lock, heldPastFirstRetry] : cases)
    {
        SCOPED_TRACE (lock);
        // Read before the lock is taken, to show later that the start changed nothing in the file.
        const auto before = contentOf (userFile);
        sqlite3* holder = nullptr;
        ASSERT_EQ (sqlite3_open (userFile.getFullPathName().toRawUTF8(), &holder), SQLITE_OK);
        ASSERT_EQ (sqlite3_exec (holder, lock, nullptr, nullptr, nullptr), SQLITE_OK);

        PluginResources resources { productSettings() };
        const auto started = juce::Time::getMillisecondCounterHiRes();
        // A locked user database does not make the start fail; the manager exists but stays
        // closed, and the same object opens later. That is why the pointer fetched below can be
        // used across the retries.
        ASSERT_TRUE (resources.initialise());
        // Printed for information only; no limit is checked.
        const auto startMs = juce::Time::getMillisecondCounterHiRes() - started;

        EXPECT_EQ (resources.getUserDatabaseReport().condition, Condition::locked);
        auto* user = resources.getUserPresetManager();
        EXPECT_FALSE (user->isOpen());
        EXPECT_TRUE (keptAside().isEmpty()) << "a locked file is not damaged";
        EXPECT_EQ (contentOf (userFile), before);
        std::cout << "start with the database locked (" << lock << "): " << juce::roundToInt (startMs) << " ms" << std::endl;

        if (heldPastFirstRetry)
        {
            // Waits the retry interval and 300 ms more, so that the first retry meets the lock.
            // The database opening later then proves that one failed retry is followed by another.
            qs::test::runMessageLoopFor (PluginResources::userDatabaseRetryMilliseconds + 300);
            EXPECT_FALSE (user->isOpen());
        }

        // The transaction wrote nothing, so ending it leaves the file as it was for the next
        // round.
        sqlite3_exec (holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close (holder);

        // Free again: it opens on its own.
        ASSERT_TRUE (qs::test::runMessageLoopUntil ([user] { return user->isOpen(); }, 2 * PluginResources::userDatabaseRetryMilliseconds));
        // The report is asked for again because the successful retry changes it from locked to
        // sound.
        EXPECT_EQ (resources.getUserDatabaseReport().condition, Condition::sound);
        EXPECT_EQ (bankNames (*user).joinIntoString (","), "Mine");
        EXPECT_TRUE (user->isWritable());
    }
}

TEST_F (UserDatabaseRepair, AnUnreadableOrReadOnlyFileIsLeftAsItIsAndReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads and writes any file; the read-only disk test covers root";

    writeDatabase (factoryFile, { "Factory" });
    writeDatabase (userFile, { "Mine" });
    // Read while the file still has its normal mode; with mode 0000 the block would come back
    // empty.
    const auto before = contentOf (userFile);

    // The modes are octal: 0000 lets nobody read or write, 0444 lets everybody read and nobody
    // write.
    const std::pair<int, Condition> cases[] = { { 0000, Condition::unreadable }, { 0444, Condition::readOnly } };

    for (const auto& [mode, expected] : cases)
    {
        // The trace prints the mode in decimal, so 0444 appears as 4 * 64 + 4 * 8 + 4 = 292.
        SCOPED_TRACE (mode);
        ASSERT_EQ (::chmod (userFile.getFullPathName().toRawUTF8(), static_cast<mode_t> (mode)), 0);

        {
            PluginResources resources { productSettings() };
            ASSERT_TRUE (resources.initialise());
            EXPECT_EQ (resources.getUserDatabaseReport().condition, expected);
            // A file that can be read but not written is not opened either, not even for reading.
            EXPECT_FALSE (resources.getUserPresetManager()->isOpen());
        }

        // The mode must be given back before the contents are compared, since contentOf cannot
        // read the file under mode 0000.
        ASSERT_EQ (::chmod (userFile.getFullPathName().toRawUTF8(), 0644), 0);
        EXPECT_EQ (contentOf (userFile), before);
        EXPECT_TRUE (keptAside().isEmpty());
    }
}

TEST_F (UserDatabaseRepair, OnAReadOnlyDiskTheDatabaseIsLeftAsItIsAndReported)
{
    // The mount covers the user base and hides the folder made by the fixture, so the user folder
    // is created anew below. The factory file is in the system base, outside this disk.
    qs::test::ScopedTmpfs disk (userBase, 1024 * 1024);

    if (! disk.isMounted())
        GTEST_SKIP() << disk.whyNot();

    writeDatabase (factoryFile, { "Factory" });
    userFolder.createDirectory();
    writeDatabase (userFile, { "Mine" });
    const auto before = contentOf (userFile);
    ASSERT_TRUE (disk.setReadOnly (true));

    PluginResources resources { productSettings() };
    ASSERT_TRUE (resources.initialise());
    EXPECT_EQ (resources.getUserDatabaseReport().condition, Condition::readOnly);
    EXPECT_FALSE (resources.getUserPresetManager()->isOpen());
    EXPECT_EQ (contentOf (userFile), before);
    EXPECT_TRUE (keptAside().isEmpty());
    ASSERT_TRUE (disk.setReadOnly (false));
}

TEST_F (UserDatabaseRepair, AFullDiskNeverLeavesAMalformedDatabase)
{
    qs::test::ScopedTmpfs disk (userBase, 512 * 1024);

    if (! disk.isMounted())
        GTEST_SKIP() << disk.whyNot();

    // A factory file larger than the whole disk: its copy can never fit.
    writeDatabase (factoryFile, { "Factory" }, 150, 5000);
    // The 150 presets carry 750000 bytes of content against a disk of 524288, so the copy fails
    // for every amount of free space tried below.
    ASSERT_GT (factoryFile.getSize(), 512 * 1024);

    // The small steps of 4096 bytes let the writing of even an empty database run out of space at
    // different points.
    for (const juce::int64 free : { 0, 4096, 8192, 12288, 16384, 20480, 32768, 65536, 200000 })
    {
        SCOPED_TRACE (juce::String ("free bytes: ") + juce::String (free));
        // Comes before the resize: the previous round left a database larger than 512 KiB on a
        // disk of 4 MiB, and a tmpfs cannot be made smaller than what it holds.
        userBase.getChildFile (zt::identity::maker).deleteRecursively();
        ASSERT_TRUE (disk.resize (512 * 1024));
        userFolder.createDirectory();
        ASSERT_TRUE (disk.fillLeaving (free));

        // First start and a later one on the full disk.
        for (int start = 0; start < 2; ++start)
        {
            PluginResources resources { productSettings() };
            // The result is not checked, because with this little space the start may fail. What
            // counts is the state it leaves, and the manager may be null below.
            resources.initialise();

            const auto& report = resources.getUserDatabaseReport();

            // Two outcomes are accepted: a file that passes the examination, or no file and a
            // report of a full disk. A file that exists but is damaged fails the test at any
            // amount of free space.
            if (userFile.exists())
                EXPECT_EQ (PresetManager::examineFile (userFile), Condition::sound) << "start " << start;
            else
                EXPECT_EQ (report.condition, Condition::full) << "the disk is full, not the folder closed; start " << start;

            auto* user = resources.getUserPresetManager();

            if (user != nullptr && user->isOpen())
            {
                // An open database here can only be an empty one, as the factory copy had no room;
                // a partial set of banks would be wrong.
                EXPECT_EQ (user->getNumBanks(), 0);
                EXPECT_TRUE (report.factoryCopyFailed) << "the user is told that the factory banks are still to come";
            }

            EXPECT_TRUE (keptAside().isEmpty()) << "a full disk damages nothing";
            EXPECT_TRUE (nothingHalfWrittenLeft());
        }

        // Space is freed: the next start gives the factory banks.
        ASSERT_TRUE (userBase.getChildFile (".filler").deleteFile());
        // Deleting the filler alone would not do, as the factory file is larger than the 512 KiB
        // disk.
        ASSERT_TRUE (disk.resize (4 * 1024 * 1024));

        {
            PluginResources resources { productSettings() };
            ASSERT_TRUE (resources.initialise());
            auto* user = resources.getUserPresetManager();
            ASSERT_TRUE (user->isOpen());
            EXPECT_EQ (bankNames (*user).joinIntoString (","), "Factory");
            // All 150 presets must arrive, which shows a whole copy and not one resumed from a
            // part.
            EXPECT_EQ (user->getNumPresets (0), 150);
            EXPECT_FALSE (resources.getUserDatabaseReport().factoryCopyFailed);
        }
    }
}

TEST_F (UserDatabaseRepair, AFullDiskLaterDamagesNoExistingDatabase)
{
    qs::test::ScopedTmpfs disk (userBase, 1024 * 1024);

    if (! disk.isMounted())
        GTEST_SKIP() << disk.whyNot();

    writeDatabase (factoryFile, { "Factory" });
    userFolder.createDirectory();
    // Two banks of 10 presets with 2000 bytes each are 40000 bytes of content, which fit on the
    // disk before it is filled.
    writeDatabase (userFile, { "Mine", "Also mine" }, 10, 2000);
    const auto before = contentOf (userFile);
    ASSERT_TRUE (disk.fillLeaving (0));

    {
        PluginResources resources { productSettings() };
        resources.initialise();
        const auto condition = resources.getUserDatabaseReport().condition;
        // Either answer is accepted on a full disk, since an existing database may still open. In
        // both cases its bytes must stay the same, which is checked once this instance has gone.
        EXPECT_TRUE (condition == Condition::sound || condition == Condition::full) << static_cast<int> (condition);
        EXPECT_TRUE (keptAside().isEmpty());
    }

    EXPECT_EQ (contentOf (userFile), before);
    ASSERT_TRUE (userBase.getChildFile (".filler").deleteFile());

    PluginResources resources { productSettings() };
    ASSERT_TRUE (resources.initialise());
    EXPECT_EQ (bankNames (*resources.getUserPresetManager()).joinIntoString (","), "Mine,Also mine");
    // Bank index 1 is "Also mine"; its 10 presets show that the contents survived along with the
    // names.
    EXPECT_EQ (resources.getUserPresetManager()->getNumPresets (1), 10);
}
} // namespace
