#include "framework/standalone/JackConsoleMessages.h"

#include <dlfcn.h>

#include <cstdio>

namespace zt
{

void JackConsoleMessages::install (bool showMessages)
{
    shown = showMessages;

    // libjack is loaded at run time, as JUCE loads it: a machine without JACK
    // has nothing to quieten. The handlers are set on every call, since an
    // open JACK device replaces them with JUCE's own.
    static auto* const library = []
    {
        auto* handle = dlopen ("libjack.so.0", RTLD_LAZY);
        return handle != nullptr ? handle : dlopen ("libjack.so", RTLD_LAZY);
    }();

    if (library == nullptr)
        return;

    using SetHandler = void (*) (void (*) (const char*));
    auto* setError = reinterpret_cast<SetHandler> (dlsym (library, "jack_set_error_function"));
    auto* setInfo = reinterpret_cast<SetHandler> (dlsym (library, "jack_set_info_function"));

    if (setError == nullptr || setInfo == nullptr)
        return;

    setError (handleMessage);
    setInfo (handleMessage);
    installed = true;
}

void JackConsoleMessages::handleMessage (const char* message)
{
    if (shown && message != nullptr)
        std::fprintf (stderr, "%s\n", message);
}

} // namespace zt
