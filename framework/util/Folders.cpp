/*
 * Resolves the user's folders through a chain of fallbacks and turns a path into a writable
 * directory. A documents or desktop location that is no existing directory gives way to the home
 * folder, taken from HOME or else from the account database. Both ensureWritableFolder overloads
 * run one sequence: test, ask about a file in the way, create, test again.
 */
#include "framework/util/Folders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace zt
{

juce::File getUserHomeFolder()
{
    // An unset, empty or relative HOME such as "work" fails the absolute path test and leads to
    // the account database.
    const auto home = juce::SystemStats::getEnvironmentVariable ("HOME", {});
    return juce::File::isAbsolutePath (home) ? juce::File (home) : getAccountHomeFolder();
}

juce::File getAccountHomeFolder()
{
    const auto bufferSize = sysconf (_SC_GETPW_R_SIZE_MAX);
    // The entry's strings point into this buffer, so it must outlive the use of pw_dir. sysconf
    // gives -1 when there is no fixed limit, hence the 16384.
    std::vector<char> buffer (bufferSize > 0 ? static_cast<size_t> (bufferSize) : 16384);

    passwd entry {};
    passwd* found = nullptr;

    // getpwuid_r also returns 0 when no entry matches, leaving found null, so both are checked.
    if (getpwuid_r (getuid(), &entry, buffer.data(), buffer.size(), &found) == 0
        && found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return juce::File (juce::CharPointer_UTF8 (found->pw_dir));

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

namespace
{
    juce::File existingOrHome (juce::File::SpecialLocationType type)
    {
        const auto folder = juce::File::getSpecialLocation (type);
        return folder.isDirectory() ? folder : getUserHomeFolder();
    }

    bool isWritableDirectory (const juce::File& folder)
    {
        return folder.isDirectory() && folder.hasWriteAccess();
    }
} // namespace

juce::File getUserDocumentsFolder()
{
    return existingOrHome (juce::File::userDocumentsDirectory);
}

juce::File getUserDesktopFolder()
{
    return existingOrHome (juce::File::userDesktopDirectory);
}

bool ensureWritableFolder (const juce::File& folder, const juce::String& productName)
{
    return ensureWritableFolder (folder, productName, [] (const juce::String& title, const juce::String& message)
    {
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title, message,
                                                   {}, {}, nullptr, nullptr);
    });
}

bool ensureWritableFolder (const juce::File& folder, const juce::String& productName,
                           const ReplaceFileQuestion& askToReplaceFile)
{
    if (isWritableDirectory (folder))
        return true;

    if (folder.existsAsFile())
    {
        const auto title = productName.isEmpty() ? juce::String ("Warning!") : productName + " alert!";
        const auto message = "The following path must be a folder, but it appears to be a file instead:\n"
                             + folder.getFullPathName()
                             + "\nDelete the file and create the folder in its place?";

        if (! askToReplaceFile (title, message))
            return false;

        folder.deleteFile();
    }

    if (! folder.exists())
        folder.createDirectory();

    // Deletion and creation may each fail without notice above; this second test alone decides the
    // result.
    return isWritableDirectory (folder);
}

} // namespace zt
