// "points.txt" and "rectangles.txt" of the resource archive: one "name: values" per line.
#include "framework/resources/StuffRepository.h"
#include "framework/util/SafeXml.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    qs::fuzz::startDependency();
    zt::StuffRepository repository (1.0);

    for (const char* entry : { "layout/points.txt", "layout/rectangles.txt" })
    {
        juce::MemoryInputStream stream (data, size, false);
        repository.addItem ("/layout/" + juce::String (entry).fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false),
                            entry, stream);
    }

    // Every name of the text looks up without harm.
    if (! zt::isValidUtf8Text (data, size))
        return 0;

    for (const auto& line : juce::StringArray::fromLines (qs::fuzz::textOf (data, size)))
    {
        const auto name = line.upToFirstOccurrenceOf (":", false, false).trim();
        repository.getPoint ("/layout/" + name);
        repository.getRectangle ("/layout/" + name);
    }

    return 0;
}
