#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zt
{

/** Opens an https page in the user's default browser through xdg-open, with
    the address as one argument: no shell ever sees it (JUCE's own launchers
    pass it through /bin/sh, where a quote or a $(...) in it runs commands).
    Anything but a well-formed https address is refused. Message thread only.
*/
bool openInDefaultBrowser (const juce::URL& url);

/** Whether openInDefaultBrowser accepts the address. */
bool isOpenableWebAddress (const juce::URL& url);

/** Called on the message thread when nothing could be opened: the opener
    could not be started, or it failed within its grace period (xdg-open
    exits 2 for a missing file, 3 when no program handles the type). */
using OpenFailedCallback = std::function<void()>;

/** How long an opener may take to fail and still count as having opened
    nothing. In generic mode xdg-open runs the viewer in the foreground and
    exits with the viewer's status, so a viewer that later crashes or is
    killed would look like a failure to open: an opener still running after
    this time has opened something, and is then left to run on its own. */
inline constexpr int openerGracePeriodMs = 3000;

/** Opens a file with the desktop's handler for its type, or a folder in the
    file manager, through xdg-open with the absolute path as one argument.
    False when no process could be started; whether the file exists and a
    handler runs is for xdg-open to find out. A watcher process starts the
    opener and ends with its status when it ends within the grace period,
    or with success once the period is over, leaving the opener (and the
    viewer it waits for) to the system, which reaps it: this program waits
    only for the watcher, so no child outlives the grace period and none is
    left defunct. onFailure, when given, hears of an opener that opened
    nothing. Message thread only.
*/
bool openWithDefaultHandler (const juce::File& fileOrFolder, OpenFailedCallback onFailure = {});

/** How many watchers have been started and not yet waited for. */
int getNumRunningOpeners();

} // namespace zt
