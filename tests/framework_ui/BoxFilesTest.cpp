/*
 * Checks how an archive's record is turned into a file below one process-wide folder, and how that
 * file is compared with the record's size and digest. The folder and the answers already given
 * outlive a single call, so the fixture holds a reset object, and a test sets the folder before it
 * verifies anything. Within one test the first folder and the first answer for a file stay, so
 * cases that share a file need a reset between them.
 */
#include "framework_ui/BoxFiles.h"
#include "tests/support/TemporaryFolder.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

namespace
{
    class BoxFilesTest : public ::testing::Test
    {
    protected:
        // An archive's record and its file, with the file's own size and digest.
        zt::box::ProductAsset writeAsset (const juce::String& relativePath, const juce::String& content)
        {
            const auto file = folder.getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (content);
            // Size and digest are read back from the disk, so the record matches the bytes really
            // written. Rewriting the file later leaves this record as it was, which the tests use
            // to make the two disagree.
            return { relativePath, (juce::int32) file.getSize(), juce::MD5 (file).toHexString() };
        }

        zt::box::ScopedBoxFilesReset reset;
        qs::test::TemporaryFolder temporary { "qs_box_files_test" };
        // Initialised from temporary, so it has to stay declared after it.
        juce::File folder = temporary.getFolder();
    };
}

TEST_F (BoxFilesTest, TheFirstFolderSetStays)
{
    const zt::box::ProductAsset asset { "bg/a.box", 1, "" };
    EXPECT_EQ (zt::box::getBoxFile (&asset), juce::File());

    // An empty File does not count as the first folder. "A" does, giving it again changes nothing,
    // and "B" comes too late.
    zt::box::setBoxFolder (juce::File());
    zt::box::setBoxFolder (folder.getChildFile ("A"));
    zt::box::setBoxFolder (folder.getChildFile ("A"));
    zt::box::setBoxFolder (folder.getChildFile ("B"));

    EXPECT_EQ (zt::box::getBoxFile (&asset), folder.getChildFile ("A/bg/a.box"));
    EXPECT_EQ (zt::box::getBoxFile (nullptr), juce::File());
}

TEST_F (BoxFilesTest, FilesResolveBelowAFolderWithSpacesAndNonAsciiNames)
{
    const auto boxFolder = folder.getChildFile (juce::String (juce::CharPointer_UTF8 ("Program Files/Zanterel Qor S\xc3\xb6rvalen \xe2\x99\xab/assets_box")));
    zt::box::setBoxFolder (boxFolder);

    const auto file = boxFolder.getChildFile ("white_361/dry/0123.box");
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText ("box"));

    // The size is the three bytes of "box".
    const zt::box::ProductAsset asset { "white_361/dry/0123.box", 3, juce::MD5 (file).toHexString() };
    EXPECT_EQ (zt::box::getBoxFile (&asset), file);
    EXPECT_TRUE (zt::box::verifyBoxFile (&asset));
}

TEST_F (BoxFilesTest, VerificationNeedsTheExactSizeAndDigest)
{
    zt::box::setBoxFolder (folder);
    const auto good = writeAsset ("bg/good.box", "the shipped archive");

    struct Case
    {
        const char* what;
        zt::box::ProductAsset asset;
        bool verified;
    };

    // The good file has 19 bytes, so the two size cases ask for 20 and 18 with the right digest.
    const Case cases[] = {
        { "as shipped", good, true },
        { "digest in upper case", { good.relativePath, good.size, good.digest.toUpperCase() }, true },
        { "shorter than expected", { good.relativePath, good.size + 1, good.digest }, false },
        { "longer than expected", { good.relativePath, good.size - 1, good.digest }, false },
        { "missing", { "bg/missing.box", good.size, good.digest }, false },
        { "a folder", { "bg", good.size, good.digest }, false },
    };

    for (const auto& testCase : cases)
    {
        // Several cases name the same file. Without a reset the first case's true would be kept
        // and the wrong sizes would pass as well.
        const zt::box::ScopedBoxFilesReset fresh;
        zt::box::setBoxFolder (folder);
        EXPECT_EQ (zt::box::verifyBoxFile (&testCase.asset), testCase.verified) << testCase.what;
    }

    // Same size, one byte altered.
    auto altered = writeAsset ("bg/altered.box", "the shipped archive");
    // Still 19 bytes, so only the digest can tell the two apart.
    folder.getChildFile ("bg/altered.box").replaceWithText ("the shipped archivE");
    EXPECT_FALSE (zt::box::verifyBoxFile (&altered));

    EXPECT_FALSE (zt::box::verifyBoxFile (nullptr));
}

// Each file is read once per process: its first answer stays.
TEST_F (BoxFilesTest, TheFirstAnswerForAFileStays)
{
    zt::box::setBoxFolder (folder);
    const auto passing = writeAsset ("bg/passing.box", "intact");
    const auto failing = writeAsset ("bg/failing.box", "intact");
    const auto file = folder.getChildFile ("bg/failing.box");

    // "broken" is as long as "intact", so the digest decides. Putting the right content back shows
    // that a failure is kept just like a success.
    ASSERT_TRUE (file.replaceWithText ("broken"));
    EXPECT_FALSE (zt::box::verifyBoxFile (&failing));
    ASSERT_TRUE (file.replaceWithText ("intact"));
    EXPECT_FALSE (zt::box::verifyBoxFile (&failing));

    EXPECT_TRUE (zt::box::verifyBoxFile (&passing));
    ASSERT_TRUE (folder.getChildFile ("bg/passing.box").deleteFile());
    EXPECT_TRUE (zt::box::verifyBoxFile (&passing));

    // Answers are kept by file, not by record.
    const zt::box::ProductAsset sameFileOtherSize { passing.relativePath, passing.size + 5, passing.digest };
    // This record asks for 11 bytes of a 6-byte file that is already deleted, so true can only be
    // the kept answer.
    EXPECT_TRUE (zt::box::verifyBoxFile (&sameFileOtherSize));
}
