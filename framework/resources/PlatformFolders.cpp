/*
 * Works out base folders from the environment, the home folder and the running program's path. Two
 * function-local statics hold the overrides, and the user and system data getters consult them
 * first. ScopedOverride swaps both statics and puts them back, so nested scopes must end in
 * reverse order.
 */
#include "framework/resources/PlatformFolders.h"

#include "framework/util/Folders.h"

#include <cstdlib>

namespace zt
{

juce::File& PlatformFolders::userDataOverride()
{
    static juce::File folder;
    return folder;
}

juce::File& PlatformFolders::systemDataOverride()
{
    static juce::File folder;
    return folder;
}

juce::File PlatformFolders::getUserDataFolder()
{
    // An empty File means no override, so passing one to ScopedOverride leaves the normal lookup
    // in force.
    if (userDataOverride() != juce::File())
        return userDataOverride();

    // A relative XDG_DATA_HOME is invalid by the XDG rules and must be ignored.
    if (const auto* xdgDataHome = std::getenv ("XDG_DATA_HOME"))
    {
        const juce::String path { juce::CharPointer_UTF8 (xdgDataHome) };

        if (juce::File::isAbsolutePath (path))
            return juce::File (path);
    }

    return getUserHomeFolder().getChildFile (".local").getChildFile ("share");
}

juce::File PlatformFolders::getSystemDataFolder()
{
    if (systemDataOverride() != juce::File())
        return systemDataOverride();

    return getInstallPrefix().getChildFile ("share");
}

juce::File PlatformFolders::getSharedDocumentsFolder()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory);
    return folder.isDirectory() ? folder : getUserHomeFolder();
}

juce::File PlatformFolders::getInstallPrefix()
{
    // For /opt/x/bin/app the first parent is /opt/x/bin and the second /opt/x, which makes the
    // system data folder /opt/x/share.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
}

PlatformFolders::ScopedOverride::ScopedOverride (const juce::File& userDataFolder, const juce::File& systemDataFolder)
    : previousUserDataFolder (userDataOverride()), previousSystemDataFolder (systemDataOverride())
{
    // The initialisers have already copied the old folders, so assigning through the returned
    // references loses nothing.
    userDataOverride() = userDataFolder;
    systemDataOverride() = systemDataFolder;
}

PlatformFolders::ScopedOverride::~ScopedOverride()
{
    userDataOverride() = previousUserDataFolder;
    systemDataOverride() = previousSystemDataFolder;
}

} // namespace zt
