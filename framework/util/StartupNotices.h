#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zt
{

/** What the start found that the user must hear about and that no box could
    show at the time: a saved session or a file that was damaged and set
    aside, settings that cannot be saved. The parts without a user interface
    post here; the editor content shows the notices with its start-up
    messages, and the standalone window shows what no content took.

    Process-wide; message thread only.
*/
class StartupNotices
{
public:
    struct Notice
    {
        juce::String title;
        juce::String text;
    };

    static void post (const juce::String& title, const juce::String& text);

    /** The notices posted so far, oldest first; none are left behind. */
    static std::vector<Notice> takeAll();

private:
    static std::vector<Notice>& pending();
};

} // namespace zt
