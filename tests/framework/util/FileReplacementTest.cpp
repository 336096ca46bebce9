// The program's one writer: a target holds its old content or the new one,
// never a part, whatever stops the write.
#include "framework/util/FileReplacement.h"
#include "tests/support/ScopedTmpfs.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using zt::FileReplacement;
using Outcome = FileReplacement::Outcome;

juce::MemoryBlock filled (size_t size, char c)
{
    // The block is one repeated byte, so a file mixed from two such blocks equals neither of them.
    juce::MemoryBlock block (size);
    block.fillWith (static_cast<juce::uint8> (c));
    return block;
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    // A file that is missing or cannot be read leaves the block empty, so a comparison with real
    // content fails instead of passing by accident.
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

/** Everything in the folder, hidden files included. */
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        names.add (entry.getFile().getFileName());

    // Directory order is up to the file system; sorting makes the joined names comparable with a
    // fixed string.
    names.sort (false);
    return names;
}

class FileReplacementTest : public ::testing::Test
{
protected:
    // Members are initialised in the order of declaration: folder needs temporary, and target
    // needs folder. Keep this order.
    const qs::test::TemporaryFolder temporary { "qs_replace" };
    const juce::File folder = temporary.getFolder();
    const juce::File target = folder.getChildFile ("settings.xml");
};

TEST_F (FileReplacementTest, ReplacesTheContentKeepsThePermissionsAndLeavesNothingBeside)
{
    ASSERT_TRUE (target.replaceWithText ("old"));
    // Narrower than the mode a new file usually gets, so a replacement that did not carry the mode
    // over would show.
    ASSERT_EQ (::chmod (target.getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_EQ (FileReplacement::writeText (target, "new content"), Outcome::replaced);
    EXPECT_EQ (target.loadFileAsString(), "new content");

    struct stat status {};
    ASSERT_EQ (::stat (target.getFullPathName().toRawUTF8(), &status), 0);
    // The mask drops the file type bits that st_mode also holds and leaves only the permissions.
    EXPECT_EQ (status.st_mode & 0777, 0600u) << "a private file stays private";

    // A missing target is made; nothing else is left in the folder.
    const auto fresh = folder.getChildFile ("fresh.bin");
    const auto bytes = filled (100000, 'x');
    EXPECT_EQ (FileReplacement::writeData (fresh, bytes.getData(), bytes.getSize()), Outcome::replaced);
    EXPECT_EQ (contentOf (fresh), bytes);
    // namesIn lists hidden files too, so a temporary file left by either write would appear here.
    EXPECT_EQ (namesIn (folder).joinIntoString (","), "fresh.bin,settings.xml");
}

TEST_F (FileReplacementTest, TargetsThatCannotBeReplacedAreLeftAsTheyWere)
{
    const auto aFolder = folder.getChildFile ("a folder");
    ASSERT_TRUE (aFolder.createDirectory());
    ASSERT_TRUE (aFolder.getChildFile ("inside").replaceWithText ("kept"));

    // A folder in the target's place is refused as a whole; the file inside shows that it was not
    // emptied or swapped.
    EXPECT_EQ (FileReplacement::writeText (aFolder, "text"), Outcome::cannotReplace);
    EXPECT_EQ (aFolder.getChildFile ("inside").loadFileAsString(), "kept");

    // A missing parent has an outcome of its own, cannotCreate, apart from cannotReplace for a
    // target that is there but may not be touched.
    EXPECT_EQ (FileReplacement::writeText (folder.getChildFile ("missing/file.txt"), "text"), Outcome::cannotCreate);
    EXPECT_FALSE (folder.getChildFile ("missing").exists()) << "the writer makes no folders";
}

TEST_F (FileReplacementTest, AReadOnlyFileIsNotReplaced)
{
    // The permission bits do not hold root back, so the refusal expected below would not come.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files; the read-only disk case covers it";

    ASSERT_TRUE (target.replaceWithText ("read-only"));
    ASSERT_TRUE (target.setReadOnly (true));
    // The folder is writable, and on POSIX a rename needs only that. The refusal therefore has to
    // come from looking at the target's own permissions.
    EXPECT_EQ (FileReplacement::writeText (target, "text"), Outcome::cannotReplace);
    EXPECT_EQ (target.loadFileAsString(), "read-only");
    EXPECT_TRUE (target.setReadOnly (false));
}

TEST_F (FileReplacementTest, ACopyTheCheckRefusesNeverTakesTheTargetsPlace)
{
    const auto source = folder.getChildFile ("source.db");
    ASSERT_TRUE (source.replaceWithText ("the source"));
    ASSERT_TRUE (target.replaceWithText ("the target"));

    juce::String seen;
    // The check is called with the copy before it takes the target's place. Returning false gives
    // up the copy, and the caller sees the same writeFailed as for a failed write.
    EXPECT_EQ (FileReplacement::copy (source, target, [&] (const juce::File& copy)
    {
        seen = copy.loadFileAsString();
        return false;
    }), Outcome::writeFailed);

    EXPECT_EQ (seen, "the source") << "the check sees the finished copy";
    EXPECT_EQ (target.loadFileAsString(), "the target");
    // A missing source also ends in writeFailed, and the target is not emptied for it. The check
    // is optional, as this call shows.
    EXPECT_EQ (FileReplacement::copy (folder.getChildFile ("absent"), target), Outcome::writeFailed);
    // Neither the refused copy nor the one without a source may leave a temporary file.
    EXPECT_EQ (namesIn (folder).joinIntoString (","), "settings.xml,source.db");

    EXPECT_EQ (FileReplacement::copy (source, target, [] (const juce::File&) { return true; }), Outcome::replaced);
    EXPECT_EQ (target.loadFileAsString(), "the source");
}

TEST_F (FileReplacementTest, WhatAKilledWriteLeftBesideIsWrittenOver)
{
    // The temporary file is named after its target: a dot, the full file name, then ".tmp". If the
    // writer used another name, this file would survive and the last check would fail.
    const auto leftOver = folder.getChildFile (".settings.xml.tmp");
    ASSERT_TRUE (leftOver.replaceWithText ("half of an old write"));

    EXPECT_EQ (FileReplacement::writeText (target, "complete"), Outcome::replaced);
    EXPECT_EQ (target.loadFileAsString(), "complete");
    EXPECT_FALSE (leftOver.exists());
}

TEST_F (FileReplacementTest, FilesAndFoldersAreMovedAsideUnderDatedNames)
{
    const auto database = folder.getChildFile ("presets.db");
    ASSERT_TRUE (database.replaceWithText ("damaged"));

    const auto first = FileReplacement::moveAside (database, "damaged");
    // A default File is how moveAside reports failure, so it is ruled out before the name is
    // examined.
    ASSERT_NE (first, juce::File());
    EXPECT_FALSE (database.exists());
    EXPECT_EQ (first.loadFileAsString(), "damaged");
    const auto name = first.getFileName();
    EXPECT_TRUE (name.startsWith ("presets-damaged-") && name.endsWith (".db")) << name;
    // Cuts out what stands between "damaged-" and ".db"; only digits and hyphens may remain,
    // whatever the time of the run.
    EXPECT_TRUE (name.fromFirstOccurrenceOf ("damaged-", false, false).upToLastOccurrenceOf (".db", false, false)
                     .containsOnly ("0123456789-")) << name;
    // Only the length counts, not the date: 16 characters for the prefix, 17 for date and time and
    // 3 for ".db" make 36.
    EXPECT_EQ (name.length(), juce::String ("presets-damaged-2026-12-26-173012.db").length()) << name;

    // A second one in the same second gets a name of its own; a folder goes with what is in it.
    ASSERT_TRUE (database.getChildFile ("inside").create().wasOk());
    // presets.db is now a folder, made as the parent of "inside". The first result must stay
    // untouched even if both moves fall in the same second.
    const auto second = FileReplacement::moveAside (database, "damaged");
    ASSERT_NE (second, juce::File());
    EXPECT_NE (second, first);
    EXPECT_TRUE (second.getChildFile ("inside").existsAsFile());
    EXPECT_EQ (first.loadFileAsString(), "damaged");

    EXPECT_EQ (FileReplacement::moveAside (folder.getChildFile ("absent"), "damaged"), juce::File());
}

TEST_F (FileReplacementTest, AKillAtAnyMomentLeavesTheOldOrTheNewContentWhole)
{
    // Two contents of a size that takes a few writes each; the child writes
    // them in turn until it is killed.
    constexpr size_t size = 3 * 1024 * 1024;
    const auto a = filled (size, 'a');
    const auto b = filled (size, 'b');
    // Gives the target whole content from the start, for a kill that comes before the child's
    // first write is done.
    ASSERT_EQ (FileReplacement::writeData (target, a.getData(), a.getSize()), Outcome::replaced);

    // The fixed seed repeats the same delays in each run: 1000 plus 0 to 39999 microseconds, so
    // from 1 to just under 41 ms. Where in a write the kill lands still varies.
    juce::Random random (1729);

    for (int round = 0; round < 12; ++round)
    {
        const auto child = ::fork();
        ASSERT_GE (child, 0);

        if (child == 0)
        {
            // The child never leaves this loop, so it runs no checks and no destructors of the
            // fixture, which would remove the parent's folder. Only SIGKILL ends it.
            for (int i = 0;; ++i)
            {
                // i = 0 writes b and i = 1 writes a, so neighbouring writes always differ.
                const auto& content = (i % 2) == 0 ? b : a;
                FileReplacement::writeData (target, content.getData(), content.getSize());
            }
        }

        ::usleep (static_cast<useconds_t> (1000 + random.nextInt (40000)));
        ::kill (child, SIGKILL);
        // Waiting for the child comes before reading: once it is reaped, no write can still be
        // under way.
        int status = 0;
        ::waitpid (child, &status, 0);

        const auto content = contentOf (target);
        // What a killed round leaves beside the target is met by the next round's writes, so the
        // rounds also test recovery.
        ASSERT_TRUE (content == a || content == b) << "round " << round << ": " << content.getSize() << " bytes";
    }
}

TEST (FileReplacementDisk, AFullDiskKeepsTheOldContent)
{
    const qs::test::TemporaryFolder temporary ("qs_replace_full");
    // Declared after the folder it is mounted on, so it is destroyed first, while its mount point
    // still exists.
    const qs::test::ScopedTmpfs disk (temporary.getFolder(), 256 * 1024);

    if (! disk.isMounted())
        GTEST_SKIP() << disk.whyNot();

    const auto target = temporary.getChildFile ("standalone.xml");
    ASSERT_EQ (FileReplacement::writeText (target, "the last good settings"), Outcome::replaced);

    // More than the disk holds: the write fails, the old file stays whole.
    const auto big = filled (512 * 1024, 'x');
    // 512 KiB onto a disk of 256 KiB: space runs out during the write, after the temporary file
    // was begun.
    EXPECT_EQ (FileReplacement::writeData (target, big.getData(), big.getSize()), Outcome::writeFailed);
    EXPECT_EQ (target.loadFileAsString(), "the last good settings");
    EXPECT_EQ (namesIn (temporary.getFolder()).joinIntoString (","), "standalone.xml") << "the partial copy is gone";
}

TEST (FileReplacementDisk, AReadOnlyDiskStopsEvenRoot)
{
    const qs::test::TemporaryFolder temporary ("qs_replace_ro");
    qs::test::ScopedTmpfs disk (temporary.getFolder(), 64 * 1024);

    if (! disk.isMounted())
        GTEST_SKIP() << disk.whyNot();

    const auto target = temporary.getChildFile ("preferences.xml");
    ASSERT_EQ (FileReplacement::writeText (target, "before"), Outcome::replaced);
    ASSERT_TRUE (disk.setReadOnly (true));

    // Unlike a permission bit, a read-only mount refuses root as well, so this case needs no check
    // of the user.
    EXPECT_EQ (FileReplacement::writeText (target, "after"), Outcome::cannotReplace);
    EXPECT_EQ (target.loadFileAsString(), "before");
    ASSERT_TRUE (disk.setReadOnly (false));
}
} // namespace
