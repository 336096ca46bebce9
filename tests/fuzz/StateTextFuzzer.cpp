// A state document as text, as it is pasted from the clipboard: parsed as
// outside XML, then loaded as a preset state.
#include "framework/util/SafeXml.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& core = qs::fuzz::productCore();
    const auto document = zt::parseXmlSafely (qs::fuzz::textOf (data, size));

    if (document != nullptr)
        qs::fuzz::checkStateLoad (core, [&] { return core.loadStateXml (*document, zt::PluginCore::presetStateMode); });

    return 0;
}
