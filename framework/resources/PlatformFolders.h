#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** Where this platform keeps per-user and system-wide application data.

    The user data folder is $XDG_DATA_HOME when it is set and absolute, else
    <home from the account database>/.local/share. The system data folder is
    <install prefix>/share, the prefix being the folder above the running
    program's bin/, so a build tree laid out like an install works as well as
    any installed prefix. The resources put <maker>/<product> beneath both.

    This class is the one seam through which tests point both folders at
    temporary ones: while a ScopedOverride lives, the getters answer its
    folders instead. Overrides are set on the message thread before any
    resources are built.
*/
class PlatformFolders
{
public:
    /** The base of the per-user folder. */
    static juce::File getUserDataFolder();

    /** The base of the system-wide folder. */
    static juce::File getSystemDataFolder();

    /** The common documents folder, or the home folder when it does not exist. */
    static juce::File getSharedDocumentsFolder();

    /** The install prefix: the parent of the folder the running program lies in. */
    static juce::File getInstallPrefix();

    /** Redirects both base folders while it lives; the previous ones come back after. */
    class ScopedOverride
    {
    public:
        ScopedOverride (const juce::File& userDataFolder, const juce::File& systemDataFolder);
        ~ScopedOverride();

    private:
        juce::File previousUserDataFolder, previousSystemDataFolder;

        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

private:
    static juce::File& userDataOverride();
    static juce::File& systemDataOverride();
};

} // namespace zt
