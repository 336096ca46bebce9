#include "framework/util/SystemLauncher.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zt
{

bool isOpenableWebAddress (const juce::URL& url)
{
    const auto text = url.toString (true);

    // Control characters and spaces never belong in an address; a leading
    // "-" would be read by xdg-open as an option.
    for (auto c : text)
        if (c <= ' ' || c == 0x7f)
            return false;

    return url.getScheme().equalsIgnoreCase ("https") && url.getDomain().isNotEmpty();
}

namespace
{
    bool launchXdgOpen (const juce::String& argument)
    {
        // Finished launchers are reaped on the next call, so none lingers as a zombie.
        static std::vector<std::unique_ptr<juce::ChildProcess>> launchers;
        launchers.erase (std::remove_if (launchers.begin(), launchers.end(),
                                         [] (const auto& process) { return ! process->isRunning(); }),
                         launchers.end());

        auto process = std::make_unique<juce::ChildProcess>();

        if (! process->start (juce::StringArray { "xdg-open", argument }, 0))
            return false;

        launchers.push_back (std::move (process));
        return true;
    }
} // namespace

bool openInDefaultBrowser (const juce::URL& url)
{
    return isOpenableWebAddress (url) && launchXdgOpen (url.toString (true));
}

bool openWithDefaultHandler (const juce::File& fileOrFolder)
{
    // A full path starts with "/", so xdg-open never reads it as an option.
    return fileOrFolder != juce::File() && launchXdgOpen (fileOrFolder.getFullPathName());
}

} // namespace zt
