/*
 * Holds a process-wide list of notices that post appends to and takeAll empties in one step.
 */
#include "framework/util/StartupNotices.h"

#include <utility>

namespace zt
{

std::vector<StartupNotices::Notice>& StartupNotices::pending()
{
    // Built on first use, so a post during static initialisation also finds a working list.
    static std::vector<Notice> notices;
    return notices;
}

void StartupNotices::post (const juce::String& title, const juce::String& text)
{
    pending().push_back ({ title, text });
}

std::vector<StartupNotices::Notice> StartupNotices::takeAll()
{
    return std::exchange (pending(), {});
}

} // namespace zt
