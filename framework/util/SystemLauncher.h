#pragma once

#include <juce_core/juce_core.h>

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

} // namespace zt
