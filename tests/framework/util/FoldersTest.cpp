/*
 * Checks how a folder is made ready for writing and how the user's home, documents and desktop
 * folders are found. The folder tests work in a temporary folder of their own and pass a lambda
 * that plays the user: it receives a title and a message and returns the answer, true to go ahead.
 * The home tests change environment variables of the whole process, so they gather their results
 * first, put the variables back and only then compare.
 */
#include "framework/util/Folders.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace
{
class EnsureWritableFolderTest : public ::testing::Test
{
protected:
    const qs::test::TemporaryFolder temporary { "qs_folders" };
    // Must stay below temporary: members are initialised in the order of declaration, and this one
    // reads the other.
    const juce::File root = temporary.getFolder();
};

TEST_F (EnsureWritableFolderTest, CreatesAMissingFolderWithItsParents)
{
    const auto folder = root.getChildFile ("a/b/c");
    int questions = 0;

    EXPECT_TRUE (zt::ensureWritableFolder (folder, "Qor Sorvalen", [&] (auto&, auto&) { ++questions; return true; }));
    EXPECT_TRUE (folder.isDirectory());
    // The second call meets a folder that already exists. Neither call may ask anything, so the
    // shared counter has to stay at 0.
    EXPECT_TRUE (zt::ensureWritableFolder (folder, "Qor Sorvalen", [&] (auto&, auto&) { ++questions; return true; }));
    EXPECT_EQ (questions, 0);
}

TEST_F (EnsureWritableFolderTest, AFileInThePlaceIsKeptWhenTheUserCancels)
{
    const auto folder = root.getChildFile ("Qor");
    ASSERT_TRUE (folder.replaceWithText ("keep me"));
    juce::String title, message;

    // The texts are copied out of the question so that they can be compared after the call.
    // Returning false stands for Cancel, which must make the whole call fail and leave the file's
    // content alone.
    const bool result = zt::ensureWritableFolder (folder, "Qor Sorvalen", [&] (auto& t, auto& m)
    {
        title = t;
        message = m;
        return false;
    });

    EXPECT_FALSE (result);
    EXPECT_EQ (folder.loadFileAsString(), "keep me");
    EXPECT_EQ (title, "Qor Sorvalen alert!");
    EXPECT_EQ (message, "The following path must be a folder, but it appears to be a file instead:\n"
                            + folder.getFullPathName() + "\nDelete the file and create the folder in its place?");
}

TEST_F (EnsureWritableFolderTest, AFileInThePlaceIsReplacedWhenTheUserAgrees)
{
    const auto folder = root.getChildFile ("Qor");
    ASSERT_TRUE (folder.replaceWithText ("replace me"));
    juce::String title;

    // With an empty product name the title is the plain "Warning!" instead of one built from the
    // name, such as "Qor Sorvalen alert!" in the test before.
    EXPECT_TRUE (zt::ensureWritableFolder (folder, {}, [&] (auto& t, auto&) { title = t; return true; }));
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (title, "Warning!");
}

TEST_F (EnsureWritableFolderTest, AFolderThatCannotBeWrittenFails)
{
    // Permission bits do not hold root back, so the read-only folder below would count as
    // writable.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes everywhere";

    const auto locked = root.getChildFile ("locked");
    ASSERT_TRUE (locked.createDirectory());
    ASSERT_TRUE (locked.setReadOnly (true));

    // Two ways to fail: the folder exists but takes no files, and a missing folder cannot be
    // created inside it. The lambda would agree to anything, so consent alone does not turn either
    // into a success.
    EXPECT_FALSE (zt::ensureWritableFolder (locked, "Qor Sorvalen", [] (auto&, auto&) { return true; }));
    EXPECT_FALSE (zt::ensureWritableFolder (locked.getChildFile ("inner"), "Qor Sorvalen", [] (auto&, auto&) { return true; }));

    locked.setReadOnly (false);
}

TEST (UserFolders, HomeFollowsAnAbsoluteHomeElseTheAccountDatabase)
{
    const auto* entry = getpwuid (getuid());
    ASSERT_NE (entry, nullptr);
    // Copied at once, since getpwuid returns a pointer to storage that a later call may overwrite.
    const juce::File account (entry->pw_dir);
    const auto* saved = std::getenv ("HOME");
    const juce::String savedHome (saved != nullptr ? saved : "");

    // A null home stands for a variable that is not set at all, an empty string for one that is
    // set to nothing. Both must lead to the account's home.
    struct Case { const char* what; const char* home; juce::File expected; };
    const Case cases[] = {
        { "an absolute HOME", "/tmp/redirected-home", juce::File ("/tmp/redirected-home") },
        { "a relative HOME",  "relative/home",        account },
        { "an empty HOME",    "",                     account },
        { "no HOME",          nullptr,                account },
    };

    for (const auto& c : cases)
    {
        if (c.home != nullptr)
            setenv ("HOME", c.home, 1);
        else
            unsetenv ("HOME");

        // Both are read while HOME still has the case's value; only the first may follow it.
        const auto home = zt::getUserHomeFolder();
        const auto accountHome = zt::getAccountHomeFolder();

        // If HOME was missing at the start there is nothing to put back, and the last case ends
        // with it unset anyway.
        if (saved != nullptr)
            setenv ("HOME", savedHome.toRawUTF8(), 1);

        EXPECT_EQ (home, c.expected) << c.what;
        EXPECT_EQ (accountHome, account) << c.what << ": the account's home stays the account's";
    }
}

TEST (UserFolders, DocumentsAndDesktopFallBackToTheHomeWhenMissing)
{
    const qs::test::TemporaryFolder scratch { "qs_home" };
    const auto& fakeHome = scratch.getFolder();

    const juce::String savedHome (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    const juce::String savedConfig (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    setenv ("HOME", fakeHome.getFullPathName().toRawUTF8(), 1);
    // Left set, it could lead the lookup to a configuration outside the fake home.
    unsetenv ("XDG_CONFIG_HOME");

    const auto documentsWhenMissing = zt::getUserDocumentsFolder();
    const auto desktopWhenMissing = zt::getUserDesktopFolder();
    fakeHome.getChildFile ("Documents").createDirectory();
    fakeHome.getChildFile ("Desktop").createDirectory();
    // Asked again after the folders were created: the answer has to follow the disk and not repeat
    // the earlier fallback to the home.
    const auto documents = zt::getUserDocumentsFolder();
    const auto desktop = zt::getUserDesktopFolder();

    setenv ("HOME", savedHome.toRawUTF8(), 1);
    if (savedConfig.isNotEmpty())
        setenv ("XDG_CONFIG_HOME", savedConfig.toRawUTF8(), 1);

    EXPECT_EQ (documentsWhenMissing, fakeHome) << "the home HOME names";
    EXPECT_EQ (desktopWhenMissing, fakeHome);
    EXPECT_EQ (documents, fakeHome.getChildFile ("Documents"));
    EXPECT_EQ (desktop, fakeHome.getChildFile ("Desktop"));
}
} // namespace
