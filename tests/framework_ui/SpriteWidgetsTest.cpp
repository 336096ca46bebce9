/*
 * Draws knobs, switches and sprites whose pictures come from box files, and finds out which
 * picture was used by its colour. Each test writes boxes full of flat-coloured images, where
 * colourOf turns a number into the colour of that frame or name, and opens them. A look-and-feel
 * or sprite then paints onto a small transparent canvas or into a snapshot, and one pixel is
 * compared with the expected number's colour. Further tests cover when image memory is released,
 * how animations step and stop, and how a mask limits clicks. Widgets get a plain pointer to their
 * box, so the box is created first and outlives them.
 */
#include "framework_ui/BoxKnobLaF.h"
#include "framework_ui/BoxSpriteComponent.h"
#include "framework_ui/BoxSwitchLaF.h"
#include "tests/framework_ui/BoxTestSupport.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

using qs::test::BoxEntry;
using qs::test::colourOf;
using qs::test::pngOf;

namespace
{
    class SpriteWidgetsTest : public ::testing::Test
    {
    protected:
        std::unique_ptr<zt::box::Box> openBox (const std::vector<BoxEntry>& entries)
        {
            // The counter gives every box in a test its own file, so several can be open at once.
            const auto file = folder.getChildFile ("sprite" + juce::String (++boxCount) + ".box");
            return std::make_unique<zt::box::Box> (qs::test::writeBox (file, entries));
        }

        // A fixture member, so the folder outlives the boxes held by a test's body.
        qs::test::TemporaryFolder folder { "qs_sprite_test" };
        int boxCount = 0;
    };

    // What a drawing left at the canvas' origin.
    template <typename Draw>
    juce::Colour drawnAtOrigin (Draw&& draw)
    {
        juce::Image canvas (juce::Image::ARGB, 4, 4, true);
        {
            // The inner scope ends the graphics context before the pixel is read, so the drawing
            // is complete by then.
            juce::Graphics g (canvas);
            draw (g);
        }
        return canvas.getPixelAt (0, 0);
    }

    // Same colour but for its alpha; a faded pixel loses some precision.
    bool sameColour (juce::Colour drawn, juce::Colour expected)
    {
        // ARGB images hold colours multiplied by their alpha. At alpha 128 a channel keeps only
        // about half of its steps, so a value read back can be off by a step or two.
        auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 3; };
        return near (drawn.getRed(), expected.getRed()) && near (drawn.getGreen(), expected.getGreen())
            && near (drawn.getBlue(), expected.getBlue());
    }

    std::vector<BoxEntry> namedImages (std::initializer_list<std::pair<const char*, int>> images)
    {
        std::vector<BoxEntry> entries;

        for (const auto& [name, colour] : images)
            entries.push_back ({ juce::String (name) + "@2x.png", pngOf (colourOf (colour), 4, 4) });

        return entries;
    }
}

TEST_F (SpriteWidgetsTest, KnobsShowTheFrameNearestTheirPosition)
{
    struct Case
    {
        int numFrames;
        float position;
        int frame;
    };

    // The frame is position x (frames - 1), rounded: with 101 frames 0.004 gives 0.4 and frame 0,
    // 0.005 gives 0.5 and must go up to frame 1, and 0.996 gives 99.6 and frame 100. With 23
    // frames 0.5 gives 11. A single frame is shown at every position.
    const Case cases[] = {
        { 101, 0.0f, 0 }, { 101, 0.5f, 50 }, { 101, 1.0f, 100 }, { 101, 0.004f, 0 }, { 101, 0.005f, 1 },
        { 101, 0.996f, 100 }, { 23, 0.5f, 11 }, { 1, 0.0f, 0 }, { 1, 0.7f, 0 }, { 1, 1.0f, 0 },
    };

    std::map<int, std::unique_ptr<zt::box::Box>> boxes;
    boxes[101] = openBox (qs::test::frameEntries (101));
    boxes[23] = openBox (qs::test::frameEntries (23));
    boxes[1] = openBox (qs::test::frameEntries (1));

    for (const auto& testCase : cases)
    {
        zt::box::KnobLaF knob (boxes[testCase.numFrames].get(), zt::box::Box::preloadAfterFirstFrame, -1);
        juce::Slider slider;

        const auto drawn = drawnAtOrigin ([&] (juce::Graphics& g)
        {
            // The area passed in starts at 10, 10, outside the 4 x 4 canvas, yet the frame is
            // expected at the origin: the knob does not place its picture by these coordinates.
            knob.drawRotarySlider (g, 10, 10, 30, 30, testCase.position, 0.0f, 4.0f, slider);
        });

        EXPECT_EQ (drawn, colourOf (testCase.frame)) << testCase.numFrames << " frames at " << testCase.position;
    }
}

TEST_F (SpriteWidgetsTest, DisabledWidgetsDrawAtTheirDisabledAlpha)
{
    const auto box = openBox (qs::test::frameEntries (3));
    zt::box::KnobLaF knob (box.get(), zt::box::Box::preloadAfterFirstFrame, -1);
    juce::Slider slider;
    slider.setEnabled (false);

    auto drawKnob = [&] (juce::Graphics& g) { knob.drawRotarySlider (g, 0, 0, 4, 4, 1.0f, 0.0f, 4.0f, slider); };

    slider.setLookAndFeel (&knob);
    // Without a colour set, a disabled widget is drawn at half strength, 128 of 255.
    EXPECT_NEAR (drawnAtOrigin (drawKnob).getAlpha(), 128, 1);

    // Only the alpha of this colour matters here: 0.25 x 255 is about 64. The black does not show,
    // and once enabled again the knob draws frame 2 at full strength.
    knob.setColour (zt::box::disabledAlphaColourId, juce::Colours::black.withAlpha (0.25f));
    EXPECT_NEAR (drawnAtOrigin (drawKnob).getAlpha(), 64, 1);

    slider.setEnabled (true);
    EXPECT_EQ (drawnAtOrigin (drawKnob), colourOf (2));
    slider.setLookAndFeel (nullptr);

    zt::box::SpriteComponent sprite (box.get(), zt::box::Box::preloadAfterFirstFrame);
    sprite.setSize (2, 2);
    sprite.setEnabled (false);
    // False keeps the component's own alpha in play, so the fade counts whether it is set on the
    // component or applied while painting.
    EXPECT_NEAR (drawnAtOrigin ([&] (juce::Graphics& g) { sprite.paintEntireComponent (g, false); }).getAlpha(), 128, 1);
}

TEST_F (SpriteWidgetsTest, SwitchesPickTheImageOfTheirStateAndLayout)
{
    const auto upDown = openBox (namedImages ({ { "up", 1 }, { "down", 3 } }));
    // Names join state and variant with an underscore or a hyphen, and both spellings must be
    // found.
    const auto onOff = openBox (namedImages ({ { "on", 10 }, { "on_over", 11 }, { "off", 12 }, { "off-over", 13 },
                                               { "off-pressed", 14 }, { "mid", 15 } }));
    const auto overOnly = openBox (namedImages ({ { "on", 20 }, { "on_over", 21 }, { "off", 22 } }));
    const auto disabled = openBox (namedImages ({ { "up", 30 }, { "up_disabled", 31 }, { "down", 32 }, { "disabled", 33 } }));
    const auto sides = openBox (namedImages ({ { "left", 40 }, { "right", 41 }, { "in", 42 }, { "out", 43 } }));

    constexpr int nothing = -1;

    // The layout number chooses the pair of names and which of them means on: 0 shows "on" for on
    // and 1 shows "off"; 2 shows "up" and 3 "down"; 4 shows "left" and 5 "right"; 6 shows "in" and
    // 7 "out". Numbers outside 0 to 7, such as -1 and 8, draw nothing.
    struct Case
    {
        zt::box::Box* box;
        int layout;
        bool on, enabled, over, down;
        int image;
        int alpha;
    };

    // A missing picture falls back step by step. Pressed tries the state's own pressed image, then
    // "mid", then the over image, then the normal one. Disabled comes before hover and press: it
    // tries the state's own disabled image, then the shared "disabled", and only then fades the
    // normal one to 128. An image made for the disabled state is drawn at full alpha.
    const Case cases[] = {
        { upDown.get(), 3, true, true, false, false, 3, 255 },
        { upDown.get(), 3, false, true, false, false, 1, 255 },
        { upDown.get(), 2, true, true, false, false, 1, 255 },
        { upDown.get(), 2, false, true, false, false, 3, 255 },
        { upDown.get(), 3, true, true, true, false, 3, 255 },     // no over image: the normal one
        { upDown.get(), 3, true, true, true, true, 3, 255 },      // no pressed, no "mid": the over one
        { upDown.get(), 3, true, false, false, false, 3, 128 },   // no disabled image: faded
        { upDown.get(), 8, true, true, false, false, nothing, 0 },
        { upDown.get(), -1, false, true, false, false, nothing, 0 },
        { onOff.get(), 0, true, true, true, false, 11, 255 },
        { onOff.get(), 0, false, true, true, false, 13, 255 },
        { onOff.get(), 0, false, true, true, true, 14, 255 },
        { onOff.get(), 0, true, true, false, true, 15, 255 },     // "mid" for a state without pressed image
        { onOff.get(), 1, true, true, false, false, 12, 255 },
        { overOnly.get(), 0, true, true, true, true, 21, 255 },
        { overOnly.get(), 0, false, true, true, true, 22, 255 },
        { disabled.get(), 3, false, false, true, true, 31, 255 },
        { disabled.get(), 3, true, false, false, false, 33, 255 },
        { disabled.get(), 3, true, true, false, false, 32, 255 },
        { sides.get(), 4, true, true, false, false, 40, 255 },
        { sides.get(), 4, false, true, false, false, 41, 255 },
        { sides.get(), 5, true, true, false, false, 41, 255 },
        { sides.get(), 6, true, true, false, false, 42, 255 },
        { sides.get(), 7, true, true, false, false, 43, 255 },
        { sides.get(), 7, false, true, false, false, 42, 255 },
    };

    for (const auto& testCase : cases)
    {
        zt::box::SwitchLaF look (testCase.box, testCase.layout, -1);
        juce::TextButton button;
        button.setLookAndFeel (&look);
        button.setToggleState (testCase.on, juce::dontSendNotification);
        button.setEnabled (testCase.enabled);

        const auto drawn = drawnAtOrigin ([&] (juce::Graphics& g)
        {
            // Toggle and enabled state are set on the button and read from there, while hover and
            // press come in as arguments.
            look.drawButtonBackground (g, button, juce::Colours::red, testCase.over, testCase.down);
        });
        button.setLookAndFeel (nullptr);

        const auto where = juce::String ("layout ") + juce::String (testCase.layout) + (testCase.on ? " on" : " off")
                         + (testCase.enabled ? "" : " disabled") + (testCase.over ? " over" : "") + (testCase.down ? " down" : "");
        EXPECT_NEAR (drawn.getAlpha(), testCase.alpha, 1) << where;

        // Where nothing is drawn the pixel has no meaningful colour, so the alpha check above is
        // enough.
        if (testCase.image != nothing)
        {
            EXPECT_TRUE (sameColour (drawn, colourOf (testCase.image))) << where << ": " << drawn.toString();
        }
    }
}

TEST_F (SpriteWidgetsTest, LookAndFeelsReleaseTheBoxFramesByTheirDelay)
{
    struct Case
    {
        int delaySeconds;
        bool released;
    };

    // With -1 the frames stay in memory after the look-and-feel is gone; with 0 its destructor
    // releases them at once.
    for (const auto& testCase : { Case { -1, false }, Case { 0, true } })
    {
        const auto knobFile = folder.getChildFile ("knob.box");
        const auto knobBox = std::make_unique<zt::box::Box> (qs::test::writeBox (knobFile, qs::test::frameEntries (2)));
        // Loads the frame while the file still exists; otherwise there would be nothing in memory
        // to keep or release.
        knobBox->getFrame (1);
        {
            zt::box::KnobLaF knob (knobBox.get(), zt::box::Box::preloadAfterFirstFrame, testCase.delaySeconds);
        }
        // With the file gone a released frame cannot be read again, so a null image below means
        // that the memory was let go.
        ASSERT_TRUE (knobFile.deleteFile());
        EXPECT_EQ (knobBox->getFrame (1).isNull(), testCase.released) << "knob, delay " << testCase.delaySeconds;

        // The switch lets go of its own images before the release.
        const auto switchFile = folder.getChildFile ("switch.box");
        const auto switchBox = std::make_unique<zt::box::Box> (qs::test::writeBox (switchFile, namedImages ({ { "up", 1 }, { "down", 2 } })));
        {
            zt::box::SwitchLaF look (switchBox.get(), 3, testCase.delaySeconds);
        }
        ASSERT_TRUE (switchFile.deleteFile());
        EXPECT_EQ (switchBox->getImage ("down").isNull(), testCase.released) << "switch, delay " << testCase.delaySeconds;
    }

    const auto laterFile = folder.getChildFile ("later.box");
    zt::box::Box later (qs::test::writeBox (laterFile, qs::test::frameEntries (2)));
    later.getFrame (0);
    {
        zt::box::KnobLaF knob (&later, zt::box::Box::preloadAfterFirstFrame, 1);
    }
    // The look-and-feel is gone, but its delay of one second is not over, so the frame must still
    // be there.
    ASSERT_FALSE (later.getFrame (0).isNull());
    // Waits out the second with 300 ms to spare, running the message loop meanwhile so that the
    // delayed release can happen.
    qs::test::runMessageLoopFor (1300);
    ASSERT_TRUE (laterFile.deleteFile());
    EXPECT_TRUE (later.getFrame (0).isNull());
}

TEST_F (SpriteWidgetsTest, AnimationsStepNoFasterThanEvery40Ms)
{
    const auto box = openBox (qs::test::frameEntries (30));

    struct Case
    {
        int from, to, durationMs, interval;
    };

    // The interval is the duration divided by the number of frames to cross, but at least 40: 500
    // / 10 = 50, while 500 / 20 = 25 is raised to 40. The direction does not matter, so 20 to 0
    // gives the same as 0 to 20.
    const Case cases[] = {
        { 0, 10, 500, 50 }, { 0, 20, 500, 40 }, { 0, 2, 500, 250 }, { 20, 0, 500, 40 }, { 5, 4, 100, 100 }, { 0, 1, 10, 40 },
    };

    for (const auto& testCase : cases)
    {
        zt::box::SpriteComponent sprite (box.get(), zt::box::Box::preloadAfterFirstFrame);
        sprite.setFrame (testCase.from);
        sprite.animateToFrame (testCase.to, testCase.durationMs);
        EXPECT_EQ (sprite.getAnimationInterval(), testCase.interval) << testCase.from << " to " << testCase.to;
        // Starting an animation does not change the picture yet; the first step comes after one
        // interval.
        EXPECT_EQ (sprite.getCurrentFrame(), testCase.from);

        // An interval of 0 means that no animation is running. The limit of 5000 ms turns one that
        // never ends into a failure.
        ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return sprite.getAnimationInterval() == 0; }, 5000));
        EXPECT_EQ (sprite.getCurrentFrame(), testCase.to) << testCase.from << " to " << testCase.to;
    }
}

TEST_F (SpriteWidgetsTest, FramesOutsideTheAnimationAreIgnored)
{
    const auto box = openBox (qs::test::frameEntries (5));
    zt::box::SpriteComponent sprite (box.get(), zt::box::Box::preloadAfterFirstFrame);
    sprite.setSize (2, 2);

    // Five frames make 0 to 4 valid, so these are the values just outside on both sides and one
    // far off.
    for (const auto frame : { -1, 5, 99 })
    {
        sprite.setFrame (frame);
        sprite.animateToFrame (frame, 0);
        EXPECT_EQ (sprite.getCurrentFrame(), 0) << frame;
    }

    sprite.setFrame (3);
    sprite.animateToFrame (1, 0);
    // A duration of 0 shows the target at once, without waiting for the message loop.
    EXPECT_EQ (sprite.getCurrentFrame(), 1);
    EXPECT_EQ (qs::test::topLeftOf (sprite.createComponentSnapshot (sprite.getLocalBounds())), colourOf (1));

    // An animation to the frame shown stops the running one; setFrame does not.
    sprite.animateToFrame (4, 1000);
    sprite.setFrame (2);
    EXPECT_NE (sprite.getAnimationInterval(), 0);
    sprite.animateToFrame (2, 1000);
    EXPECT_EQ (sprite.getAnimationInterval(), 0);
    qs::test::runMessageLoopFor (100);
    EXPECT_EQ (sprite.getCurrentFrame(), 2);

    // A running animation to a frame beyond the end stops without showing it.
    sprite.animateToFrame (7, 50);
    // From 2 to 7 the steps come to 10 ms each, raised to 40. Frames 3 and 4 exist, 5 does not, so
    // the animation has to end by itself before its target.
    ASSERT_TRUE (qs::test::runMessageLoopUntil ([&] { return sprite.getAnimationInterval() == 0; }, 5000));
    EXPECT_LT (sprite.getCurrentFrame(), 5);

    const auto empty = openBox ({});
    zt::box::SpriteComponent nothing (empty.get(), zt::box::Box::preloadAfterFirstFrame);
    nothing.setSize (2, 2);
    nothing.setFrame (0);
    // A box without frames leaves the snapshot transparent, and setting frame 0 on it does no
    // harm.
    EXPECT_EQ (qs::test::topLeftOf (nothing.createComponentSnapshot (nothing.getLocalBounds())), juce::Colour());
}

// A child button lies over the sprite's click area: it gets the clicks only
// where the sprite's mask is opaque.
TEST_F (SpriteWidgetsTest, SpritesTakeTheSizeOfTheirMaskAndIgnoreClicksOnItsTransparentPixels)
{
    juce::Image mask (juce::Image::ARGB, 40, 20, true);
    mask.clear ({ 0, 0, 20, 20 }, juce::Colours::white);  // logical left half of 20 x 10
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (mask, png);

    auto entries = qs::test::frameEntries (2);
    entries.push_back ({ "_hit_test@2x.png", png.getMemoryBlock() });
    const auto box = openBox (entries);

    juce::Component panel;
    panel.setSize (100, 100);
    // getComponentAt finds visible components only, and a plain component starts out invisible.
    panel.setVisible (true);
    zt::box::SpriteComponent sprite (box.get(), zt::box::Box::preloadAfterFirstFrame);
    // The size is there straight after construction, without setSize: the 40 x 20 mask is an @2x
    // image and counts half.
    EXPECT_EQ (sprite.getBounds(), juce::Rectangle<int> (20, 10));
    sprite.setTopLeftPosition (30, 40);
    panel.addAndMakeVisible (sprite);

    juce::TextButton clickArea;
    // Spans x 2 to 18 and so crosses the mask's edge at x 10. At 5, 5 the button is hit, at 1, 1
    // the sprite beside it; at 15, 5 the mask is transparent and the click goes through to the
    // panel, and 25 is beyond the sprite's width of 20.
    clickArea.setBounds (2, 2, 16, 6);
    sprite.addAndMakeVisible (clickArea);

    EXPECT_EQ (panel.getComponentAt (30 + 5, 40 + 5), &clickArea);
    EXPECT_EQ (panel.getComponentAt (30 + 1, 40 + 1), &sprite);
    EXPECT_EQ (panel.getComponentAt (30 + 15, 40 + 5), &panel);  // transparent under the button
    EXPECT_EQ (panel.getComponentAt (30 + 25, 40 + 5), &panel);

    // The look-and-feel answers from the same mask, for components that are not sprites
    // themselves.
    zt::box::LookAndFeelBase look (box.get(), -1);
    EXPECT_TRUE (look.hitTest (sprite, 5, 5));
    EXPECT_FALSE (look.hitTest (sprite, 15, 5));
}
