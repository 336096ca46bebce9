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

/** Called on the message thread when the opener could not be started or
    ended with a failure (xdg-open exits 3 when no program handles the type). */
using OpenFailedCallback = std::function<void()>;

/** Opens a file with the desktop's handler for its type, or a folder in the
    file manager, through xdg-open with the absolute path as one argument.
    False when xdg-open could not be started; whether the file exists is for
    xdg-open to find out. Every opener is waited for, so none is left behind
    as a defunct process; onFailure, when given, hears of one that failed.
    Message thread only.
*/
bool openWithDefaultHandler (const juce::File& fileOrFolder, OpenFailedCallback onFailure = {});

/** How many openers have been started and not yet waited for. */
int getNumRunningOpeners();

} // namespace zt
