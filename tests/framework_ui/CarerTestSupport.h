#pragma once

// A started core on the editor tests' product, with the carers' settings,
// and a listener that counts what the carers make the core announce.
#include "framework/core/PluginCore.h"
#include "tests/framework_ui/CarerTestSetup.h"
#include "tests/framework_ui/PluginEditorComponentTestSupport.h"

#include <gtest/gtest.h>

namespace qs::test
{
class CoreAnnouncements : public zt::PluginCore::Listener
{
public:
    explicit CoreAnnouncements (zt::PluginCore& observed) : core (observed) { core.addListener (this); }
    ~CoreAnnouncements() override { core.removeListener (this); }

    void gestureBegan (zt::PluginCore*, const zt::ParameterAddress&) override { ++gesturesBegun; }
    void gestureEnded (zt::PluginCore*, const zt::ParameterAddress&) override { ++gesturesEnded; }

    int gesturesBegun = 0, gesturesEnded = 0;

private:
    zt::PluginCore& core;
};

/** Each test gets its own folders, core and announcements. */
class CarerTest : public ::testing::Test
{
protected:
    explicit CarerTest (bool undoAtGestureEnd = false)
        : core (std::make_unique<zt::PluginCore> (zt::PluginCore::Settings().withUndoAtGestureEnd (undoAtGestureEnd))),
          announcements (*core)
    {
        core->setInitialised();
    }

    CarerTestSetup& setup() { return *dynamic_cast<CarerTestSetup*> (core->getCurrentSetup()); }
    zt::Parameter& parameter (const juce::String& id) { return *setup().getParameter (zt::ParameterAddress (id)); }
    int entries() const { return core->getHistory().getNumEntries(); }
    int position() const { return core->getHistory().getCurrentIndex(); }

    EditorTestFolders folders;
    std::unique_ptr<zt::PluginCore> core;
    CoreAnnouncements announcements;
};
} // namespace qs::test
