// The host state blob: the standalone window's "filterState", a host's
// setStateInformation, "initial.bin" and "default.bin" all arrive here.
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& core = qs::fuzz::productCore();
    qs::fuzz::checkStateLoad (core, [&] { return core.loadStateFromBinary (data, size, zt::PluginCore::hostStateMode); });
    return 0;
}
