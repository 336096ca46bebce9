// The product editor on a real product core with the staged installation:
// the built resource archive, factory presets and the twelve sprite archives.
#include "product_ui/Editor.h"
#include "tests/support/Display.h"

#include "engine/dsp/LevelMeter.h"
#include "engine/product/Core.h"
#include "engine/product/QorsResources.h"
#include "engine/product/Setup.h"
#include "framework/core/PluginAutomation.h"
#include "framework/resources/PlatformFolders.h"
#include "framework/resources/PluginResources.h"
#include "framework_ui/BoxFiles.h"
#include "framework_ui/BoxSpriteComponent.h"
#include "framework_ui/ProSlider.h"
#include "framework_ui/RichTextButton.h"
#include "product_ui/ProductAssets.h"
#include "product_ui/QorsToolbar.h"
#include "tests/engine/product/CoreTestSupport.h"
#include "tests/framework_ui/WidgetTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace
{
using namespace qs::test;

// Searches depth first, checking a child before what lies below it, and returns the first
// component with both the name and the type. The root itself is not tested. Ids such as "dry"
// occur on both panels, so callers pass the panel as the root to get the right one. Gives nullptr
// when nothing matches.
template <typename Type = juce::Component>
Type* findNamed (juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName() == name)
            if (auto* typed = dynamic_cast<Type*> (child))
                return typed;

        // Also reached when a child has the name but not the type, so a plain component cannot
        // hide a typed one of the same name beneath it.
        if (auto* found = findNamed<Type> (*child, name))
            return found;
    }

    return nullptr;
}

// Lists direct children in child order, which JUCE also uses as the drawing order from back to
// front. Comparing the list thus checks the number of children and their order as well as the
// names.
juce::StringArray childNames (juce::Component& parent)
{
    juce::StringArray names;

    for (auto* child : parent.getChildren())
        names.add (child->getName());

    return names;
}

/** A core on the staged installation with a user folder of its own, and the
    version check recorded instead of started. */
class EditorTest : public ::testing::Test
{
protected:
    // Runs after the members are constructed, so the folder override is already in force when the
    // core starts. The recording starter goes in before the core exists, so that no editor can
    // start the real check. A failed assertion here skips the test body, but TearDown() still
    // runs.
    void SetUp() override
    {
        Editor::setVersionCheckStarter_ ([this] (const auto& args) { versionChecks.push_back (args); });
        core = createStandaloneCore();
        ASSERT_NE (core, nullptr);
    }

    void TearDown() override
    {
        // The editor goes before the core that built it. The starter is restored last: it is
        // static and its lambda captures this fixture, so leaving it in place would let a later
        // editor call into a destroyed object.
        content.reset();
        core.reset();
        Editor::setVersionCheckStarter_ (&zt::NewVersionAvailableComponent::enterModalWindowIfNeeded);
    }

    /** The product core's editor content, started as the editor shell starts it. */
    Editor& openEditor()
    {
        content = core->createEditorContent();
        auto* editor = dynamic_cast<Editor*> (content.get());

        // The core can also return a label in place of the editor, as the last test shows. A
        // function that returns a reference cannot use ASSERT, so it throws, which gtest reports
        // as a failure of the test.
        if (editor == nullptr)
            throw std::runtime_error ("the core built no product editor");

        // Runs a pending update at once instead of on the next turn of the message loop, so that
        // tests can check the editor straight after opening it.
        editor->handleUpdateNowIfNeeded();
        return *editor;
    }

    // The host sees each parameter looked up here under its own id with "qa" in front: "dry" is
    // found as "qadry". An unknown id throws, so callers need no null check.
    zt::PluginAutomation& hostParameter (const juce::String& id)
    {
        for (auto* automation : core->getAutomations())
            if (automation->getParameterID() == "qa" + id)
                return *automation;

        throw std::runtime_error ("no host parameter for " + id.toStdString());
    }

    void setNormalised (const juce::String& id, float value)
    {
        core->setParameterNormalised (zt::ParameterAddress (0, id), value, true, nullptr);
    }

    float normalised (const juce::String& id) { return getNormalised (*core, zt::ParameterAddress (0, id)); }

    zt::PreferencesSet& preferences() { return *zt::PluginResources::getInstance()->getPreferences(); }

    /** Runs a 1 kHz sine at the amplitude through the core, as the audio thread would. */
    void process (float amplitude, double seconds)
    {
        constexpr int blockSize = 512;

        // Prepared on the first call only. Later calls continue the same run, so the meter's state
        // carries over from a tone to the silence after it.
        if (! prepared)
        {
            core->setPlayConfigDetails (2, 2, 44100.0, blockSize);
            core->prepareToPlay (44100.0, blockSize);
            prepared = true;
        }

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        // Runs whole blocks only, rounding down: 1.0 s is 44100 / 512 = 86 blocks, and 0.05 s is
        // 2205 / 512 = 4 blocks, about 46 ms. Anything shorter than one block processes nothing.
        for (int block = 0; block < (int) (seconds * 44100.0) / blockSize; ++block)
        {
            // The buffer is filled anew for each block because processBlock() works in place and
            // leaves its output there. The phase counts from samplesDone, so the sine runs on
            // without a jump between blocks and between calls.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * 1000.0f
                                                                        * (float) (samplesDone + i) / 44100.0f));

            core->processBlock (buffer, midi);
            samplesDone += blockSize;
        }
    }

    // The order of these members matters. The override takes its path from userFolder, and members
    // are destroyed in reverse, so content and core are gone before the override ends and the
    // folder is removed.
    TemporaryFolder userFolder { "qs_editor_test" };
    zt::PlatformFolders::ScopedOverride folders { userFolder.getFolder(), juce::File (QS_STAGE_DIR).getChildFile ("share") };
    std::vector<zt::NewVersionAvailableComponent::EnterModalArgs> versionChecks;
    std::unique_ptr<Core> core;
    std::unique_ptr<juce::Component> content;
    bool prepared = false;
    int samplesDone = 0;
};

//==============================================================================
TEST (EditorMeter, LevelsMapOntoTwentyThreeFramesOverFortyEightDecibels)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    // The expected frame is (db + 48) / 48 * 22, rounded to the nearest and held within 0 to 22.
    // At -46 dB that is 0.92, so frame 1; at -47 dB it is 0.46, so frame 0; at -1 dB it is 21.5,
    // so frame 22. Values that are not finite give 0, even plus infinity, whereas the largest
    // finite float still gives the top frame.
    const struct
    {
        float db;
        int frame;
    } cases[] = {
        { -48.0f, 0 }, { -24.0f, 11 }, { 0.0f, 22 }, { 6.0f, 22 }, { -60.0f, 0 }, { -10000.0f, 0 },
        { -46.0f, 1 }, { -2.0f, 21 }, { -1.0f, 22 }, { -47.0f, 0 },
        { std::numeric_limits<float>::quiet_NaN(), 0 }, { infinity, 0 }, { -infinity, 0 },
        { std::numeric_limits<float>::max(), 22 }, { std::numeric_limits<float>::lowest(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Editor::getMeterFrame (c.db), c.frame) << c.db << " dB";
}

TEST (EditorCassette, OnlyAValueAboveHalfShowsTheLastFrame)
{
    // Exactly 0.5 still counts as off, and 0.51 of 13 frames gives the last index, 12. With no
    // frames the answer is 0 rather than -1.
    const struct
    {
        float value;
        int numFrames, frame;
    } cases[] = { { 0.0f, 13, 0 }, { 0.5f, 13, 0 }, { 0.51f, 13, 12 }, { 1.0f, 13, 12 }, { 1.0f, 0, 0 } };

    for (const auto& c : cases)
        EXPECT_EQ (Editor::getCassetteFrame (c.value, c.numFrames), c.frame) << c.value << " of " << c.numFrames;
}

//==============================================================================
TEST_F (EditorTest, TheCoreBuildsTheEditorOnThePanelImagesWithTheToolbarOnTop)
{
    auto& editor = openEditor();
    const auto panel = getBgAssetBox()->getImage ("white_361").getBounds();
    ASSERT_FALSE (panel.isEmpty());

    // The size comes from the panel image: the editor is as wide as the image and 40 pixels
    // taller, which leaves the strip for the toolbar. Both panels lie on the same rectangle below
    // it, so the one that is shown covers the whole content area.
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (panel.getWidth(), 40 + panel.getHeight()));
    EXPECT_EQ (editor.getToolbar_().getBounds(), juce::Rectangle<int> (0, 0, 930, 40));
    EXPECT_EQ (editor.getWhitePanel_().getBounds(), panel.withY (40));
    EXPECT_EQ (editor.getBlackPanel_().getBounds(), panel.withY (40));
    EXPECT_EQ (editor.getContentArea(), editor.getLocalBounds().withTop (40));
    EXPECT_EQ (editor.getScribbleBox(), getScribbleAssetBox());
    EXPECT_TRUE (editor.getWantsKeyboardFocus());

    auto* modelSwitch = findNamed<zt::RichTextButton> (editor, "model");
    ASSERT_NE (modelSwitch, nullptr);
    // The switch is a child of the editor, not of a panel. On a panel it would vanish together
    // with that panel when the model changes, and there would be no way to click back.
    EXPECT_EQ (modelSwitch->getParentComponent(), &editor);
    EXPECT_EQ (modelSwitch->getBounds(), juce::Rectangle<int> (73, 61, 61, 101));

    auto* clickArea = findNamed<zt::RichTextButton> (editor.getCassetteSprite_(), "vocal_mod");
    ASSERT_NE (clickArea, nullptr);
    EXPECT_EQ (clickArea->getBounds(), juce::Rectangle<int> (6, 4, 255, 45));
    EXPECT_EQ (clickArea->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (editor.getCassetteSprite_().getBounds(), juce::Rectangle<int> (577, 43, 272, 55));
    EXPECT_EQ (editor.getMeterSprite_().getBounds(), juce::Rectangle<int> (559, 62, 248, 16));
    EXPECT_EQ (editor.getMeterSprite_().getNumFrames(), Editor::meterTopFrame + 1);

    // The panels draw their images: the snapshot's pixels are the image's, scaled down.
    const auto shot = editor.createComponentSnapshot (editor.getWhitePanel_().getBounds(), false);
    const auto panelImage = getBgAssetBox()->getImage ("white_361");
    const auto scale = panelImage.getScale();
    // The image can hold several pixels for each logical one, so it is first brought down to its
    // logical size. After that a point means the same place in the snapshot and in the image.
    const auto scaled = panelImage.getImage().rescaled (panelImage.getWidth(), panelImage.getHeight(), juce::Graphics::highResamplingQuality);
    ASSERT_GE (scale, 1);

    // The points are relative to the panel, because the snapshot covers just the panel's bounds.
    // The tolerance of 6 per channel allows for the two ways of scaling not giving identical
    // pixels.
    for (const auto point : { juce::Point<int> (60, 200), juce::Point<int> (465, 300), juce::Point<int> (880, 500) })
    {
        const auto drawn = shot.getPixelAt (point.x, point.y);
        const auto expected = scaled.getPixelAt (point.x, point.y);
        EXPECT_NEAR (drawn.getRed(), expected.getRed(), 6) << point.toString();
        EXPECT_NEAR (drawn.getGreen(), expected.getGreen(), 6) << point.toString();
        EXPECT_NEAR (drawn.getBlue(), expected.getBlue(), 6) << point.toString();
    }
}

TEST_F (EditorTest, KnobsSitOnTheirPanelAndFollowTheirParameters)
{
    auto& editor = openEditor();
    const struct
    {
        bool white;
        const char* id;
        int x;
    } knobs[] = { { true, "dry", 154 }, { true, "wet", 263 }, { true, "compression", 372 }, { true, "level", 478 },
                  { false, "dry", 207 }, { false, "wet", 317 }, { false, "level", 425 } };

    // Rises by 0.05 for each knob, from 0.15 to 0.45, so every knob is sent a value it does not
    // have yet. The knobs that share an id show the same parameter, which the earlier one left at
    // 0.75; sending that again would let the wait below pass without anything having moved.
    auto hostValue = 0.1f;

    for (const auto& knob : knobs)
    {
        hostValue += 0.05f;
        auto& panel = knob.white ? editor.getWhitePanel_() : editor.getBlackPanel_();
        auto* slider = findNamed<zt::ProSlider> (panel, knob.id);
        ASSERT_NE (slider, nullptr) << knob.id;
        EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (knob.x, 38, 109, 89)) << knob.id;

        // From the host, as automation arrives.
        hostParameter (knob.id).setValueNotifyingHost (hostValue);
        // A host change reaches the knob through the message loop, so it has to be awaited. The
        // other direction below is synchronous and can be read back at once.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return std::abs (slider->getValue() - hostValue) < 1e-6; })) << knob.id;

        // From the knob: a drag step sets the parameter.
        slider->setValue (0.75, juce::sendNotificationSync);
        EXPECT_NEAR (normalised (knob.id), 0.75f, 1e-6f) << knob.id;
    }

    EXPECT_EQ (childNames (editor.getWhitePanel_()), juce::StringArray ({ "dry", "wet", "compression", "level", "" }));
    EXPECT_EQ (childNames (editor.getBlackPanel_()), juce::StringArray ({ "dry", "wet", "level", "" }));
    // The sprite comes after the knobs on both panels: index 4 behind four knobs on the white one,
    // index 3 behind three on the black one, which has no compression knob.
    EXPECT_EQ (editor.getWhitePanel_().getChildComponent (4), &editor.getCassetteSprite_());
    EXPECT_EQ (editor.getBlackPanel_().getChildComponent (3), &editor.getMeterSprite_());
}

TEST_F (EditorTest, TheModelShowsExactlyOnePanelThroughTheSwitchAutomationAndUndo)
{
    auto& editor = openEditor();
    MouseDriver mouse (editor);
    auto& white = editor.getWhitePanel_();
    auto& black = editor.getBlackPanel_();
    auto* modelSwitch = findNamed<juce::Button> (editor, "model");
    auto* undoButton = findNamed<juce::Button> (editor.getToolbar_(), "undoButton");
    ASSERT_NE (modelSwitch, nullptr);
    ASSERT_NE (undoButton, nullptr);

    // The two panels and the switch have to agree. Checking one panel alone would miss a state
    // with both shown, both hidden, or the switch pointing the wrong way.
    const auto showsOnly = [&] (bool blackPanel)
    {
        return black.isVisible() == blackPanel && white.isVisible() == ! blackPanel && modelSwitch->getToggleState() == blackPanel;
    };
    const auto clickOn = [&] (juce::Component& component)
    {
        // The mouse driver works in the editor's coordinates, so the centre of a nested component
        // such as the undo button is converted first. The pause afterwards keeps the next click
        // from being taken as the second half of a double click.
        mouse.click (editor.getLocalArea (&component, component.getLocalBounds()).getCentre().toFloat(), MouseDriver::left());
        MouseDriver::waitPastDoubleClick();
    };

    EXPECT_TRUE (showsOnly (false));

    clickOn (*modelSwitch);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return showsOnly (true); }));
    EXPECT_EQ (normalised ("model"), 1.0f);
    // The click has to be recorded under the parameter's display name, since the undo step that
    // follows takes back precisely this entry.
    EXPECT_EQ (core->getHistory().getName (core->getHistory().getCurrentIndex()), "Model");

    clickOn (*undoButton);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return showsOnly (false); }));

    hostParameter ("model").setValueNotifyingHost (1.0f);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return showsOnly (true); }));

    // Set on the core from this thread, the change shows at once. The click and the host's change
    // above need the message loop to run first.
    setNormalised ("model", 0.0f);
    EXPECT_TRUE (showsOnly (false));
}

TEST_F (EditorTest, AKnobDragSetsItsParameterRecordsOneUndoEntryAndShowsThePointerAgain)
{
    QS_REQUIRE_DISPLAY();

    auto& editor = openEditor();
    MouseDriver mouse (editor);
    auto* knob = findNamed<zt::ProSlider> (editor.getWhitePanel_(), "compression");
    ASSERT_NE (knob, nullptr);
    const auto before = normalised ("compression");
    // Counted before the drag, because the history may already hold entries. What matters is that
    // the whole gesture adds exactly one.
    const auto entries = core->getHistory().getNumEntries();
    const auto centre = editor.getLocalArea (knob, knob->getLocalBounds()).getCentre().toFloat();

    mouse.down (centre, MouseDriver::left());

    // Ten steps of 4 pixels upwards, 40 in all. Each step changes the value, yet together they
    // must make a single undo entry. The release comes at the position of the last step, so it
    // adds no movement of its own.
    for (int step = 1; step <= 10; ++step)
        mouse.drag (centre.translated (0.0f, -4.0f * (float) step), MouseDriver::left());

    mouse.up (centre.translated (0.0f, -40.0f));
    EXPECT_GT (normalised ("compression"), before);
    EXPECT_FLOAT_EQ ((float) knob->getValue(), normalised ("compression"));
    EXPECT_FALSE (knob->isPointerHidden());
    EXPECT_EQ (core->getHistory().getNumEntries(), entries + 1);
    EXPECT_EQ (core->getHistory().getName (core->getHistory().getCurrentIndex()), "Compression");
}

TEST_F (EditorTest, TheCassetteAnimatesOnlyWhenVocalModChanges)
{
    auto& editor = openEditor();
    auto& cassette = editor.getCassetteSprite_();
    const auto last = cassette.getNumFrames() - 1;
    ASSERT_GT (last, 2);
    EXPECT_EQ (cassette.getCurrentFrame(), 0);
    EXPECT_EQ (cassette.getAnimationInterval(), 0);

    // Taken before the click, so the time measured below includes the click's delivery through the
    // message loop. That can only lengthen it, which leaves the lower bound of 450 ms valid.
    const auto start = juce::Time::getMillisecondCounter();
    auto* clickArea = findNamed<juce::Button> (cassette, "vocal_mod");
    ASSERT_NE (clickArea, nullptr);
    clickArea->triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return normalised ("vocal_mod") == 1.0f; }));
    EXPECT_GT (cassette.getAnimationInterval(), 0);

    // Through the frames between, ending on the last after about 500 ms.
    std::set<int> shown;
    // Each poll notes the frame shown at that moment. At least three different frames strictly
    // between the first and the last prove that the sprite runs through them instead of jumping to
    // the end.
    ASSERT_TRUE (runMessageLoopUntil ([&] { shown.insert (cassette.getCurrentFrame()); return cassette.getCurrentFrame() == last; }, 2000));
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 450u);
    EXPECT_GE (std::count_if (shown.begin(), shown.end(), [last] (int frame) { return frame > 0 && frame < last; }), 3);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return cassette.getAnimationInterval() == 0; }));

    // The same value again starts nothing.
    setNormalised ("vocal_mod", 1.0f);
    // Saving the state and loading it back sets each saved parameter to the value it already has.
    // A cassette that started on every notification, and not on a change of value, would run again
    // here.
    core->loadStateXml (*core->createStateXml (zt::PluginCore::presetStateMode), zt::PluginCore::presetStateMode);
    EXPECT_EQ (cassette.getAnimationInterval(), 0);
    EXPECT_EQ (cassette.getCurrentFrame(), last);

    setNormalised ("vocal_mod", 0.0f);
    EXPECT_GT (cassette.getAnimationInterval(), 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return cassette.getCurrentFrame() == 0; }, 1000));
}

TEST_F (EditorTest, TheMeterFollowsTheEngineEveryTwentyMilliseconds)
{
    auto& editor = openEditor();
    auto& meter = editor.getMeterSprite_();
    // Switches to the black panel, which is the one that carries the meter.
    setNormalised ("model", 1.0f);
    // The leading :: is needed. testing::Test declares a member called Setup to catch a misspelt
    // SetUp, and inside a fixture the plain name would find that member instead of the engine's
    // class.
    auto* setup = dynamic_cast<::Setup*> (core->getCurrentSetup());
    ASSERT_NE (setup, nullptr);

    process (0.5f, 1.0);
    // The expected frame is taken from the engine's own reading, so the test does not depend on
    // how loud the model makes the tone. It must be above 0, or a meter that never moved from its
    // first frame would pass.
    const auto expected = Editor::getMeterFrame (setup->getMeterDb());
    ASSERT_GT (expected, 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return meter.getCurrentFrame() == expected; }, 200));

    // Five seconds of silence let the reading fall to the lowest frame. The blocks run without the
    // message loop, so the shown meter catches up during the wait that follows; 200 ms leaves room
    // for ten updates of 20 ms.
    process (0.0f, 5.0);
    ASSERT_EQ (Editor::getMeterFrame (setup->getMeterDb()), 0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return meter.getCurrentFrame() == 0; }, 200));
}

// No blocks (a stopped device, none chosen): the engine's meter holds its
// reading, the shown meter falls from it as on silence, and audio coming
// back resumes from that fall instead of from the held reading.
TEST_F (EditorTest, WithoutAudioTheMeterFallsAsOnSilenceAndAudioResumesFromThere)
{
    auto& editor = openEditor();
    auto& meter = editor.getMeterSprite_();
    setNormalised ("model", 1.0f);
    auto* setup = dynamic_cast<::Setup*> (core->getCurrentSetup());
    ASSERT_NE (setup, nullptr);

    // The tone, then a few blocks of silence that take its tail through the
    // model (a fall the meter's release barely shows) before the audio stops.
    process (0.5f, 1.0);
    process (0.0f, 0.05);
    const auto heldDb = setup->getMeterDb();
    const auto lit = Editor::getMeterFrame (heldDb);
    // The fall has to start high enough to pass through the five or more frames in between that
    // are counted below.
    ASSERT_GT (lit, 10);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return meter.getCurrentFrame() == lit; }, 200));

    const auto stopped = juce::Time::getMillisecondCounterHiRes();
    std::set<int> shown;
    EXPECT_TRUE (runMessageLoopUntil ([&]
    {
        shown.insert (meter.getCurrentFrame());
        return meter.getCurrentFrame() == 0;
    }, 15000)) << "the meter stays lit without audio";

    // As silence would take it: from the held reading to -48 dB at the release rate.
    const auto tookMs = juce::Time::getMillisecondCounterHiRes() - stopped;
    // The expected time is the fixed stillMs plus the fall down to -48 dB. If the reading were -6
    // dB and the release 20 dB per second, the fall would take 42 / 20 s = 2100 ms. Frame 0
    // already shows from about -46.9 dB because of the rounding, so the meter arrives a little
    // early; the bounds leave 600 ms below and 5 s above for that and for a slow machine.
    const auto silenceMs = MeterFollower::stillMs + 1000.0 * (heldDb + 48.0) / setup->getMeter().getReleaseDbPerSecond();
    EXPECT_GT (tookMs, silenceMs - 600.0);
    EXPECT_LT (tookMs, silenceMs + 5000.0);
    EXPECT_GE (std::count_if (shown.begin(), shown.end(), [lit] (int frame) { return frame > 0 && frame < lit; }), 5)
        << "it falls, it does not jump";
    EXPECT_EQ (setup->getMeterDb(), heldDb) << "the engine held its reading meanwhile";

    // Audio back on silence: the fall holds; a tone lights the meter again.
    process (0.0f, 0.05);
    // These four blocks are far too short to bring the held reading down to the lowest frame. A 0
    // here means that the engine's own meter has taken over the level to which the shown one had
    // fallen.
    EXPECT_EQ (Editor::getMeterFrame (setup->getMeterDb()), 0);
    // Gives the editor time for several updates, so a meter that jumped back to the held reading
    // would be caught.
    runMessageLoopFor (100);
    EXPECT_EQ (meter.getCurrentFrame(), 0);

    process (0.5f, 1.0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return meter.getCurrentFrame() > 10; }, 200)) << "the meter moves again";
}

TEST_F (EditorTest, ThePreferencesPanelHoldsTheTogglesAndTheZoomChoice)
{
    auto& editor = openEditor();
    auto& panel = editor.getPreferencesPanel_();
    EXPECT_EQ (panel.getName(), "preferencesPanel");
    // The size follows from the contents with a margin of 10: 10 + 340 + 10 across, and the zoom
    // choice ending at 100 + 26, plus 10, down.
    EXPECT_EQ (panel.getLocalBounds(), juce::Rectangle<int> (360, 136));

    auto* window = editor.getPreferencesWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getParentComponent(), &editor);
    EXPECT_FALSE (window->isVisible());
    EXPECT_EQ (window->getContentComponent(), &panel);
    ASSERT_NE (window->getConstrainer(), nullptr);
    // The constrainer takes these as the number of pixels that must stay visible at an edge. A
    // number larger than the window means that no part of it may be dragged out over the top or
    // the right.
    EXPECT_EQ (window->getConstrainer()->getMinimumWhenOffTheTop(), 10000);
    EXPECT_EQ (window->getConstrainer()->getMinimumWhenOffTheRight(), 10000);

    const struct
    {
        const char* text;
        int preference, y;
    } toggles[] = {
        { "Ask confirmation when losing unsaved changes", zt::PluginResources::confirmLosingChangesId, 10 },
        { "Ask confirmation when overwriting another preset", zt::PluginResources::confirmOverwritingPresetId, 40 },
        { "Show scribbles", QorsResources::showScribblesId, 70 },
    };

    for (const auto& toggle : toggles)
    {
        auto* button = findNamed<juce::ToggleButton> (panel, toggle.text);
        ASSERT_NE (button, nullptr) << toggle.text;
        EXPECT_EQ (button->getButtonText(), toggle.text);
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (10, toggle.y, 340, 20)) << toggle.text;

        // The starting state is read rather than assumed, so the test holds for either default.
        // The click must then turn the button and the stored preference together.
        const bool before = preferences().get (toggle.preference);
        EXPECT_EQ (button->getToggleState(), before) << toggle.text;
        button->triggerClick();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return (bool) preferences().get (toggle.preference) == ! before; })) << toggle.text;
        EXPECT_EQ (button->getToggleState(), ! before) << toggle.text;
    }

    auto* label = findNamed<juce::Label> (panel, "Zoom percentage");
    auto* combo = findNamed<juce::ComboBox> (panel, "Choose scale percent");
    ASSERT_NE (label, nullptr);
    ASSERT_NE (combo, nullptr);
    EXPECT_EQ (label->getText(), "Zoom:");
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (10, 100, 142, 26));
    EXPECT_EQ (combo->getBounds(), juce::Rectangle<int> (162, 100, 100, 26));
    ASSERT_EQ (combo->getNumItems(), 7);

    for (int i = 0; i < combo->getNumItems(); ++i)
    {
        // The item ids are the percentages themselves, from 50 to 50 + 25 * 6 = 200, so an id can
        // be stored as the preference and a preference selected as an id without a table.
        EXPECT_EQ (combo->getItemId (i), 50 + 25 * i);
        EXPECT_EQ (combo->getItemText (i), juce::String (50 + 25 * i) + "%");
    }

    combo->setSelectedId (150, juce::sendNotificationSync);
    EXPECT_EQ ((int) preferences().get (QorsResources::userScalePercentId), 150);
    EXPECT_TRUE (editor.getTransform() == juce::AffineTransform::scale (1.5f));

    // The opposite direction: a preference changed elsewhere must move the choice in the panel.
    preferences().set (QorsResources::userScalePercentId, 125, -1, true);
    EXPECT_EQ (combo->getSelectedId(), 125);
    EXPECT_EQ (combo->getText(), "125%");
}

// A zoom the screen cannot hold shows smaller; the preferences say so under
// the choice, which stays as the user made it.
TEST_F (EditorTest, AChosenZoomTheScreenCannotHoldIsToldUnderTheChoice)
{
    QS_REQUIRE_DISPLAY();

    auto& editor = openEditor();
    auto& panel = editor.getPreferencesPanel_();
    const auto& note = editor.getZoomNote_();
    const auto plainSize = panel.getLocalBounds();
    EXPECT_FALSE (note.isVisible());

    // On the desktop, where there is a screen to fit.
    juce::Component window;
    window.setSize (editor.getWidth(), editor.getHeight());
    // The editor becomes a child of a plain window here, but content still owns it.
    window.addAndMakeVisible (editor);
    window.addToDesktop (0);

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    ASSERT_NE (display, nullptr);
    // Works out the expected zoom for 200 % from this machine's usable screen area, so no
    // particular screen size is assumed. On a screen large enough there is nothing to tell, and
    // the test is skipped.
    const auto fitting = QorsEditor::getFittingZoomPercent (200, { 930, 581 }, display->userArea, {});

    if (fitting == 200)
        GTEST_SKIP() << "this screen holds the editor at 200 %";

    preferences().set (QorsResources::userScalePercentId, 200, -1, true);
    EXPECT_EQ (editor.getShownZoomPercent(), fitting);
    EXPECT_TRUE (note.isVisible());
    EXPECT_EQ (note.getText(), "Shows at " + juce::String (fitting) + "% on this screen");
    EXPECT_TRUE (panel.getLocalBounds().contains (note.getBounds())) << "the panel grows to hold it";
    EXPECT_EQ ((int) preferences().get (QorsResources::userScalePercentId), 200) << "the choice stays";

    // The smallest zoom is shown as chosen, so the note has to go and the panel must shrink back
    // to the size it had before.
    preferences().set (QorsResources::userScalePercentId, 50, -1, true);
    EXPECT_EQ (editor.getShownZoomPercent(), 50);
    EXPECT_FALSE (note.isVisible());
    EXPECT_EQ (panel.getLocalBounds(), plainSize);

    // The window is a local object and is destroyed before the editor, so the editor is taken out
    // of it first.
    window.removeChildComponent (&editor);
}

TEST (EditorZoomNote, SaysOnlyAZoomOtherThanTheChosenOne)
{
    struct Case { int chosen, shown; const char* note; };
    // The note names the zoom that is shown, not the chosen one. A choice outside 50 to 200 is
    // first moved to the nearer end, 250 to 200 and 30 to 50, and then compared, so the last two
    // rows count as shown just as chosen.
    const Case cases[] = {
        { 200, 125, "Shows at 125% on this screen" },
        { 150, 75, "Shows at 75% on this screen" },
        { 125, 125, "" },
        { 250, 200, "" }, // beyond the range: the clamped choice is what shows
        { 30, 50, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (QorsEditor::describeShownZoom (c.chosen, c.shown), c.note) << c.chosen << " shown at " << c.shown;
}

TEST_F (EditorTest, OnlyTheFirstEditorOfTheProcessStartsTheVersionCheck)
{
    auto& first = openEditor();
    ASSERT_EQ (versionChecks.size(), 1u);

    auto* resources = dynamic_cast<QorsResources*> (zt::PluginResources::getInstance());
    ASSERT_NE (resources, nullptr);
    // Refers into the vector, so it is used up before the second openEditor(), where another entry
    // could move the elements.
    const auto& check = versionChecks.front();
    EXPECT_EQ (check.productCode, 3004);
    EXPECT_EQ (check.checkFile, resources->getUserFolder().getChildFile ("versioncheck.xml"));
    EXPECT_EQ (check.parentComponent, &first);
    EXPECT_EQ (check.launcher, &resources->getThreadLauncher());

    content.reset();
    openEditor();
    EXPECT_EQ (versionChecks.size(), 1u);
}

TEST_F (EditorTest, TheEditorsOfOneProcessShareTheirKnobLooks)
{
    auto& first = openEditor();
    auto* look = &findNamed (first.getWhitePanel_(), "dry")->getLookAndFeel();
    auto* switchLook = &findNamed (first, "model")->getLookAndFeel();
    // Dry and wet have different looks. Without this check, one look shared by all knobs would
    // satisfy the comparisons below too.
    EXPECT_NE (look, &findNamed (first.getWhitePanel_(), "wet")->getLookAndFeel());

    // The first editor is destroyed completely before the second opens. Finding the same addresses
    // again shows that the looks are not made anew for each editor.
    content.reset();
    auto& second = openEditor();
    EXPECT_EQ (&findNamed (second.getWhitePanel_(), "dry")->getLookAndFeel(), look);
    EXPECT_EQ (&findNamed (second, "model")->getLookAndFeel(), switchLook);
}

//==============================================================================
// The installation without its sprite archives: the resources start, the editor does not.
TEST (EditorAssets, WithoutTheSpriteArchivesTheCoreShowsTheReinstallLabel)
{
    // The box folder is kept for the whole process once set: an earlier
    // test's installation with its archives must not answer for this one.
    const zt::box::ScopedBoxFilesReset freshBoxFiles;
    // Must come after the reset and before the core, which looks for its installation while it
    // starts. This test does without the fixture because the fixture points to the staged
    // installation, where the archives are present.
    ProductFolders folders;
    auto core = createStandaloneCore();
    ASSERT_NE (core, nullptr);

    auto content = core->createEditorContent();
    // The core answers with a plain label instead of an editor or a null pointer, so whoever shows
    // the content has something to display.
    auto* label = dynamic_cast<juce::Label*> (content.get());
    ASSERT_NE (label, nullptr);

    const juce::String text ("Error loading graphic resources.\n\nTo fix the issue, please re-install\nQor Sorvalen ver. 1.1.9");
    EXPECT_EQ (label->getText(), text);
    const auto size = measureTextBlock (text, label->getFont());
    // The label is sized to its text, measured in its own font, with 40 pixels free on each side:
    // 80 more in both directions.
    EXPECT_EQ (label->getLocalBounds(), juce::Rectangle<int> (size.x + 80, size.y + 80));
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (0xff8b0000));
}
} // namespace
