#pragma once

// A product installation in temporary folders for the core tests: the system
// folder holds the staged resource archive and the installation record, the
// user folder starts empty. Cores built while it lives use the real product
// resources and setups, never the real home.
#include "engine/product/Core.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PlatformFolders.h"
#include "tests/support/TemporaryFolder.h"

#include "ProductIdentity.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace qs::test
{
class ProductFolders
{
public:
    ProductFolders()
        : temporary ("qs_core_test"), root (temporary.getFolder())
    {
        systemFolder().createDirectory();
        userBase().createDirectory();

        const auto staged = juce::File (QS_STAGED_SYSTEM_DIR).getChildFile ("box_main.bin");
        staged.copyFileTo (systemFolder().getChildFile ("box_main.bin"));
        systemFolder().getChildFile ("installation-info.xml")
            .replaceWithText ("<?xml version=\"1.0\"?>\n<installation installedVersion=\"1.1.9\"/>\n");
        zt::PresetManager::createDatabase (systemFolder().getChildFile ("factory-presets.db"));

        override = std::make_unique<zt::PlatformFolders::ScopedOverride> (userBase(), root.getChildFile ("system"));
    }

    ~ProductFolders()
    {
        override.reset();
    }

    juce::File userBase() const       { return root.getChildFile ("user"); }
    juce::File userFolder() const     { return userBase().getChildFile (zt::identity::dataSubfolder); }
    juce::File systemFolder() const   { return root.getChildFile ("system").getChildFile (zt::identity::dataSubfolder); }
    juce::File defaultFile() const    { return userFolder().getChildFile ("default.bin"); }
    juce::File initialFile() const    { return userFolder().getChildFile ("initial.bin"); }

private:
    TemporaryFolder temporary;
    juce::File root;
    std::unique_ptr<zt::PlatformFolders::ScopedOverride> override;
};

/** The processor the standalone window gets, marked as an application. */
inline std::unique_ptr<juce::AudioProcessor> createStandaloneFilter()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

/** A started product core; fails the test when the resources did not start. */
inline std::unique_ptr<Core> createStandaloneCore()
{
    auto processor = createStandaloneFilter();
    auto* core = dynamic_cast<Core*> (processor.get());

    if (core == nullptr)
    {
        ADD_FAILURE() << "the product did not start";
        return nullptr;
    }

    processor.release();
    return std::unique_ptr<Core> (core);
}

inline const zt::ParameterAddress& dryAddress()
{
    static const zt::ParameterAddress address (0, "dry");
    return address;
}

inline float getNormalised (Core& core, const zt::ParameterAddress& address)
{
    return core.getCurrentSetup()->getParameterNormalised (address);
}
} // namespace qs::test
