#pragma once

// A small product for the editor tests: resources in temporary folders (the
// factory and user preset databases present or broken as a test asks) and a
// setup with one parameter of each kind widgets carry (CarerTestSetup.h).
// PluginEditorComponentTestFactories.cpp defines the product factories that
// the framework calls, for this whole program.
#include "framework/core/PluginCore.h"
#include "framework/presets/PresetManager.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PluginResources.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include "ProductIdentity.h"

#include <memory>

namespace qs::test
{
/** Temporary user and system folders for one test; the first core built while
    it lives makes the resources there. */
class EditorTestFolders
{
public:
    enum class Databases
    {
        bothOpen,
        factoryMissingFolderForUser
    };

    explicit EditorTestFolders (Databases databases = Databases::bothOpen)
        : temporary ("qs_editor_test"), root (temporary.getFolder())
    {
        userFolder().createDirectory();
        systemFolder().createDirectory();

        if (databases == Databases::bothOpen)
        {
            zt::PresetManager::createDatabase (factoryDatabase());
        }
        else
        {
            // A folder where the database file should be: the start moves it aside.
            userDatabase().createDirectory();
        }

        override = std::make_unique<zt::PlatformFolders::ScopedOverride> (root.getChildFile ("user"), root.getChildFile ("system"));
    }

    ~EditorTestFolders()
    {
        override.reset();
    }

    juce::File userFolder() const      { return root.getChildFile ("user").getChildFile (zt::identity::dataSubfolder); }
    juce::File systemFolder() const    { return root.getChildFile ("system").getChildFile (zt::identity::dataSubfolder); }
    juce::File userDatabase() const    { return userFolder().getChildFile ("presets.db"); }
    juce::File factoryDatabase() const { return systemFolder().getChildFile ("factory-presets.db"); }

private:
    TemporaryFolder temporary;
    juce::File root;
    std::unique_ptr<zt::PlatformFolders::ScopedOverride> override;
};

/** The slots per bank of the preset databases of the resources built while
    it lives (128, the framework's default, otherwise). */
class PresetSlotsForNextResources
{
public:
    explicit PresetSlotsForNextResources (int slotsPerBank) : previous (current()) { current() = slotsPerBank; }
    ~PresetSlotsForNextResources() { current() = previous; }

    static int& current()
    {
        static int slots = 128;
        return slots;
    }

private:
    int previous;
};

/** A started framework core on the test product. */
inline std::unique_ptr<zt::PluginCore> createStartedCore()
{
    auto core = std::make_unique<zt::PluginCore> (zt::PluginCore::Settings());
    core->setInitialised();
    return core;
}
} // namespace qs::test
