#pragma once

// What every fuzz target shares: the dependency started once, a product
// installation in temporary folders, the product's core, and the checks a
// loader must pass on every input (a crash or a failed check is a finding).
#include "engine/product/Core.h"
#include "framework/core/PluginFactories.h"
#include "framework/resources/PlatformFolders.h"
#include "tests/support/ProgramParts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace qs::fuzz
{
/** A finding: libFuzzer keeps the input that made it. */
inline void check (bool condition, const char* what)
{
    if (condition)
        return;

    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline juce::String textOf (const uint8_t* data, size_t size)
{
    return juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) juce::jmin (size, (size_t) (1 << 20)));
}

/** The dependency, started once for the process, as the program starts it.
    Never shut down: the fuzzer ends the process with exit(), when the
    dependency's own statics may already be gone. */
inline void startDependency()
{
    [[maybe_unused]] static const auto* dependency = []
    {
        // Without an application the dependency keeps X's own error handler,
        // which ends the process on the first harmless error of a window.
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
        qs::test::installProgramParts();
        return new juce::ScopedJuceInitialiser_GUI();
    }();
}

/** A folder of this process's own under the temporary folder, deleted at exit. */
inline const juce::File& scratchFolder()
{
    struct Folder
    {
        Folder()
        {
            folder.createDirectory();
        }

        ~Folder()
        {
            folder.deleteRecursively();
        }

        const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                      .getChildFile ("qs_fuzz_" + juce::String (juce::Time::currentTimeMillis())
                                                     + "_" + juce::String (juce::Random::getSystemRandom().nextInt()));
    };

    static const Folder scratch;
    return scratch.folder;
}

/** The product core on the staged installation and a fresh user folder. */
inline Core& productCore()
{
    struct Product
    {
        Product()
        {
            startDependency();
            const auto user = scratchFolder().getChildFile ("user");
            user.createDirectory();
            folders = std::make_unique<zt::PlatformFolders::ScopedOverride> (user, juce::File (QS_STAGE_DIR "/share"));
            processor.reset (createPluginFilter());
            core = dynamic_cast<Core*> (processor.get());
            check (core != nullptr, "the product did not start on the staged installation");
            core->getStateInformation (baseline);
        }

        std::unique_ptr<zt::PlatformFolders::ScopedOverride> folders;
        std::unique_ptr<juce::AudioProcessor> processor;
        Core* core = nullptr;
        juce::MemoryBlock baseline;
    };

    // Kept to the end of the process, like the dependency it needs.
    static auto* product = new Product();

    // Every input starts from the same state.
    product->core->loadStateFromBinary (product->baseline.getData(), product->baseline.getSize(), zt::PluginCore::hostStateMode);
    return *product->core;
}

inline juce::String stateTextOf (zt::PluginCore& core)
{
    auto xml = core.createStateXml (zt::PluginCore::hostStateMode);
    return xml != nullptr ? xml->toString() : juce::String();
}

/** A refused load changes nothing; an accepted one writes a state that loads
    back to the very same state. */
template <typename Load>
void checkStateLoad (zt::PluginCore& core, Load&& load)
{
    const auto before = stateTextOf (core);
    const juce::String error = load();
    const auto after = stateTextOf (core);

    if (error.isNotEmpty())
    {
        check (after == before, "a refused state changed the core");
        return;
    }

    juce::MemoryBlock written;
    core.getStateInformation (written);
    check (core.loadStateFromBinary (written.getData(), written.getSize(), zt::PluginCore::hostStateMode).isEmpty(),
           "a state the core wrote was refused");
    check (stateTextOf (core) == after, "a written state loaded to another state");
}
} // namespace qs::fuzz
