// The family's looks painted into images: colours of the button states, menu
// items and their ideal sizes, the check box and the window title bar.
#include "product_ui/QorsAlertWindowLookAndFeel.h"
#include "product_ui/QorsButtonLookAndFeel.h"
#include "product_ui/QorsCheckBoxLookAndFeel.h"
#include "product_ui/QorsComboBoxLookAndFeel.h"
#include "product_ui/QorsDocumentWindowLookAndFeel.h"
#include "product_ui/QorsLookAndFeelPalette.h"
#include "product_ui/QorsPopupMenuLookAndFeel.h"
#include "tests/product_ui/LookTestSupport.h"
#include "tests/support/Display.h"

using Palette = QorsLookAndFeelPalette;
using qs::test::countNear;
using qs::test::countPixels;
using qs::test::isNear;
using qs::test::describe;
using qs::test::paint;
using qs::test::pixel;

namespace
{
    // The looks take their faces from the plugin resources, so staged resources stay alive for the
    // length of each test. When they cannot be set up, the ASSERT in SetUp reports the reason and
    // the test body does not run.
    class QorsLooks : public ::testing::Test
    {
    protected:
        void SetUp() override { ASSERT_TRUE (staged.isReady()) << zt::PluginResources::lastInitialisationError(); }

        const qs::test::StagedResources staged;
    };

    // A thick bar across the middle of a 40 x 40 icon space: its colour is the icon colour.
    juce::Path bar()
    {
        // The line itself has no height; only the stroke gives it a body. With the stroke of 8
        // used below it covers y = 16 to 24 of the icon space, so the centre is well inside the
        // colour.
        juce::Path path;
        path.startNewSubPath (0.0f, 20.0f);
        path.lineTo (40.0f, 20.0f);
        return path;
    }
}

TEST_F (QorsLooks, FacesComeFromTheArchive)
{
    const auto& repository = staged.getRepository();
    // The repository's typeface objects are compared with those in the fonts by pointer, so a
    // fallback face of the right height does not pass.
    const auto regular = repository.getTypeface (Palette::regularFace);
    const auto semibold = repository.getTypeface (Palette::semiboldFace);
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (semibold, nullptr);

    QorsAlertWindowLookAndFeel alert;
    QorsPopupMenuLookAndFeel menu;
    juce::ComboBox box;

    EXPECT_EQ (alert.getAlertWindowTitleFont().getTypefacePtr(), semibold);
    EXPECT_FLOAT_EQ (alert.getAlertWindowTitleFont().getHeight(), 20.0f);
    EXPECT_EQ (alert.getAlertWindowMessageFont().getTypefacePtr(), regular);
    EXPECT_FLOAT_EQ (alert.getAlertWindowMessageFont().getHeight(), 18.0f);
    EXPECT_EQ (menu.getPopupMenuFont().getTypefacePtr(), regular);
    QorsComboBoxLookAndFeel combo;
    EXPECT_EQ (combo.getComboBoxFont (box).getTypefacePtr(), regular);
    // The shared instance must be one object, as callers keep pointers to it in their components.
    EXPECT_EQ (&QorsComboBoxLookAndFeel::getInstance(), &QorsComboBoxLookAndFeel::getInstance());
}

// Down is the toggle state for a button that toggles on click, else the
// pressed flag; a disabled button is grey whatever its state.
TEST_F (QorsLooks, ButtonStatesPickFillAndTextColours)
{
    struct Case
    {
        // The first two and the last are set on the button itself; pressed is only handed to the
        // drawing calls, so no mouse is needed.
        bool togglesOnClick, toggleOn, pressed, enabled;
        juce::Colour fill, text;
    };

    // The second and third rows show that a plain button follows the pressed flag, the third even
    // with its toggle state on. The fifth is the opposite: a toggling button that is pressed but
    // off keeps the normal fill. The last two are down by either rule and still grey.
    const std::vector<Case> cases {
        { false, false, false, true, Palette::fill, Palette::text },
        { false, false, true, true, Palette::accent, Palette::textOnAccent },
        { false, true, false, true, Palette::fill, Palette::text },
        { true, true, false, true, Palette::accent, Palette::textOnAccent },
        { true, false, true, true, Palette::fill, Palette::text },
        { true, true, true, false, Palette::disabledFill, Palette::disabledText },
        { false, false, true, false, Palette::disabledFill, Palette::disabledText },
    };

    for (const auto& c : cases)
    {
        // Declared before the button, so it is destroyed after it; a component must not outlive
        // the look set on it.
        QorsButtonLookAndFeel look;
        look.setIcon (bar(), juce::PathStrokeType (8.0f), { 0.0f, 0.0f, 40.0f, 40.0f }, juce::RectanglePlacement::centred);
        look.setTextHeightRatio (0.8f);

        juce::TextButton button ("H");
        button.setLookAndFeel (&look);
        button.setSize (80, 40);
        button.setClickingTogglesState (c.togglesOnClick);
        button.setToggleState (c.toggleOn, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        // The red handed in as background colour must not appear, since the look picks its own
        // fill. Background and text go into separate images, so the icon's pixels are not counted
        // as text.
        const auto background = paint (80, 40, [&] (juce::Graphics& g)
                                       { look.drawButtonBackground (g, button, juce::Colours::red, false, c.pressed); });
        const auto text = paint (80, 40, [&] (juce::Graphics& g)
                                 { look.drawButtonText (g, button, false, c.pressed); });

        const auto what = ::testing::Message() << "toggles " << c.togglesOnClick << " on " << c.toggleOn
                                               << " pressed " << c.pressed << " enabled " << c.enabled;
        // (2, 2) lies in the corner, clear of the icon, and shows the fill. (40, 20) is the middle
        // of the button, on the bar, and shows the icon colour, which is the same as the text
        // colour.
        EXPECT_EQ (describe (pixel (background, 2, 2)), describe (c.fill)) << what;
        EXPECT_EQ (describe (pixel (background, 40, 20)), describe (c.text)) << what;
        // Glyph edges blend with the paper, so near colours are counted and a small number is
        // enough.
        EXPECT_GT (countNear (text, c.text), 20) << what;
    }
}

// The icon needs an area to be fitted from: without one nothing but the fill is drawn.
TEST_F (QorsLooks, ButtonIconAreaWithoutWidthOrHeightDrawsNoIcon)
{
    // One area lacks width, the other height. Each would give a scale that divides by zero.
    for (const auto area : { juce::Rectangle<float> (0.0f, 0.0f, 0.0f, 40.0f), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 0.0f) })
    {
        QorsButtonLookAndFeel look;
        look.setIcon (bar(), juce::PathStrokeType (8.0f), area, juce::RectanglePlacement::centred);

        juce::TextButton button;
        button.setLookAndFeel (&look);
        button.setSize (80, 40);
        const auto image = paint (80, 40, [&] (juce::Graphics& g)
                                  { look.drawButtonBackground (g, button, {}, false, false); });

        // All 3200 pixels must be the fill, which also shows that it reaches the edges and corners
        // of the button.
        EXPECT_EQ (countPixels (image, Palette::fill), 80 * 40) << area.toString();
    }
}

// The text's ascent is the ratio of the button height, whatever the face.
TEST_F (QorsLooks, ButtonTextAscentFollowsTheRatio)
{
    // On the 60 high button the ascents are 30 and 40.
    for (const auto ratio : { 0.5f, 0.6666667f })
    {
        QorsButtonLookAndFeel look;
        look.setTextHeightRatio (ratio);
        juce::TextButton button ("H");
        button.setSize (120, 60);

        const auto image = paint (120, 60, [&] (juce::Graphics& g) { look.drawButtonText (g, button, false, false); });

        // Rows that hold any of the text colour: the cap height of "H", a
        // little under its ascent.
        auto top = image.getHeight(), bottom = -1;

        // top starts below the image and bottom above it. If no pixel is drawn the height comes
        // out as -60, and the first check below fails.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != qs::test::paper)
                {
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }

        const auto ascent = 60.0f * ratio;
        // For the ratio 0.5 the letter must be more than 18 and at most 31 rows high. The lower
        // limit leaves room for faces whose capitals are well under the ascent, the extra row for
        // soft edges.
        EXPECT_GT ((float) (bottom - top + 1), 0.6f * ascent) << ratio;
        EXPECT_LE ((float) (bottom - top + 1), ascent + 1.0f) << ratio;
    }
}

TEST_F (QorsLooks, MenuItemsDrawSeparatorHighlightTickAndInactiveText)
{
    auto& look = QorsPopupMenuLookAndFeel::getInstance();
    // Paints one 200 x 24 item on the paper colour, without submenu, shortcut, icon or text colour
    // of its own, so that only the four flags differ.
    auto item = [&] (bool separator, bool active, bool highlighted, bool ticked)
    {
        return paint (200, 24, [&] (juce::Graphics& g)
                      { look.drawPopupMenuItem (g, { 0, 0, 200, 24 }, separator, active, highlighted, ticked, false,
                                                "Item", {}, nullptr, nullptr); });
    };

    // A separator is one row at (h - 1) / 2, inset 5 at both ends.
    const auto separator = item (true, true, false, false);
    // From x = 5 to 194 there are 190 pixels. As the whole image is counted, a second row or a
    // drawn label would raise the number.
    EXPECT_EQ (countPixels (separator, Palette::text), 190);
    EXPECT_EQ (pixel (separator, 5, 11), Palette::text);
    EXPECT_EQ (pixel (separator, 194, 11), Palette::text);
    EXPECT_EQ (pixel (separator, 4, 11), qs::test::paper);
    EXPECT_EQ (pixel (separator, 195, 11), qs::test::paper);

    // Highlighted: accent fill inside a 1-pixel margin and dark text.
    const auto highlighted = item (false, true, true, false);
    // (1, 1) is the first pixel inside the margin, (0, 0) is in it.
    EXPECT_EQ (pixel (highlighted, 1, 1), Palette::accent);
    EXPECT_EQ (pixel (highlighted, 0, 0), qs::test::paper);
    // The letters are thin and blend into the accent fill, hence the wider tolerance of 40.
    EXPECT_GT (countNear (highlighted, Palette::textOnAccent, 40), 10);

    // Ticked without icon: a filled dot in the icon column (centre 1 + 3 + 11.5 / 2).
    const auto ticked = item (false, true, false, true);
    EXPECT_EQ (pixel (ticked, 15, 12), Palette::text);

    // Inactive: the text colour at half opacity over the paper.
    const auto inactive = item (false, false, false, true);
    // Ticked as well, because the dot gives a solid area to sample; text edges are blended anyway
    // and would not show the opacity.
    EXPECT_TRUE (isNear (pixel (inactive, 15, 12), qs::test::paper.interpolatedWith (Palette::text, 0.5f)))
        << describe (pixel (inactive, 15, 12));
    // Neither the dot nor the label may be drawn at full strength.
    EXPECT_EQ (countNear (inactive, Palette::text), 0);
}

TEST_F (QorsLooks, IdealMenuItemSizes)
{
    auto& look = QorsPopupMenuLookAndFeel::getInstance();
    // Measured with the menu's own font, so the expected widths hold whatever face is loaded.
    const auto textWidth = look.getPopupMenuFont().getStringWidth ("Save As...");

    struct Case
    {
        bool separator;
        // For a separator a height of 0 or less means the default of 10, and 17 is taken as it is.
        // For an item the standard height is only a wish: 0 and 20 are raised to 24, 32 stays. The
        // part beside the text grows with the item, 30 at a height of 24 and 40 at 32, with 11
        // more in both.
        int standardHeight, width, height;
    };

    // The font is 18 high: an item is at least ceil (18 x 1.3) = 24 high.
    const std::vector<Case> cases {
        { true, 0, 30, 10 }, { true, -3, 30, 10 }, { true, 17, 30, 17 },
        { false, 0, textWidth + 30 + 11, 24 }, { false, 20, textWidth + 30 + 11, 24 },
        { false, 32, textWidth + 40 + 11, 32 },
    };

    for (const auto& c : cases)
    {
        // Neither -1 is an expected result, so an output the call leaves unset fails.
        int width = -1, height = -1;
        look.getIdealPopupMenuItemSize ("Save As...", c.separator, c.standardHeight, width, height);
        EXPECT_EQ (width, c.width) << c.separator << " " << c.standardHeight;
        EXPECT_EQ (height, c.height) << c.separator << " " << c.standardHeight;
    }
}

TEST_F (QorsLooks, ComboBoxFillFollowsPressedAndEnabled)
{
    auto& look = QorsComboBoxLookAndFeel::getInstance();

    // The third case is pressed and disabled at once: disabled wins.
    for (const auto& [pressed, enabled, fill] : { std::tuple { false, true, Palette::fill },
                                                  std::tuple { true, true, Palette::accent },
                                                  std::tuple { true, false, Palette::disabledFill } })
    {
        juce::ComboBox box;
        box.setEnabled (enabled);
        // The button area starts at x = 70, so the pixel checked at (2, 2) is clear of the arrow.
        const auto image = paint (100, 30, [&] (juce::Graphics& g)
                                  { look.drawComboBox (g, 100, 30, pressed, 70, 0, 30, 30, box); });
        EXPECT_EQ (describe (pixel (image, 2, 2)), describe (fill)) << pressed << enabled;
    }
}

// The box is the font height + 1 (19) square, centred on the width it may
// use: a 10 pixel wide button shifts it to x = -4.
TEST_F (QorsLooks, CheckBoxGeometry)
{
    auto& look = QorsCheckBoxLookAndFeel::getInstance();

    struct Case
    {
        int width, height, boxLeft, boxTop, boxSize;
    };

    // The top is (30 - 19) / 2 = 5. At 10 pixels wide the left is (10 - 19) / 2 = -4, as integer
    // division drops the half. At 12 high the box shrinks to 12 and starts at 0.
    const std::vector<Case> cases { { 100, 30, 0, 5, 19 }, { 10, 30, -4, 5, 19 }, { 100, 12, 0, 0, 12 } };

    for (const auto& c : cases)
    {
        juce::ToggleButton button;
        button.setLookAndFeel (&look);
        button.setSize (c.width, c.height);
        button.setToggleState (false, juce::dontSendNotification);

        // Painted 20 pixels in, so a box that leaves the button to the left shows.
        const auto image = paint (c.width + 40, c.height, [&] (juce::Graphics& g)
                                  { g.setOrigin (20, 0); look.drawToggleButton (g, button, false, false); });

        const auto what = ::testing::Message() << c.width << " x " << c.height;
        // right and bottom are the last pixels inside the box. For the narrow button left is 20 -
        // 4 = 16 and right is 34.
        const auto left = 20 + c.boxLeft, right = left + c.boxSize - 1;
        const auto top = c.boxTop, bottom = top + c.boxSize - 1;
        EXPECT_EQ (pixel (image, left, top), Palette::fill) << what;
        EXPECT_EQ (pixel (image, right, bottom), Palette::fill) << what;
        // One pixel further out on each side must not be filled, which pins the size and not just
        // the position.
        EXPECT_NE (pixel (image, left - 1, top), Palette::fill) << what;
        EXPECT_NE (pixel (image, right + 1, bottom), Palette::fill) << what;
        // A box that starts at row 0 has no row above it in the image.
        if (top > 0)
        {
            EXPECT_NE (pixel (image, left, top - 1), Palette::fill) << what;
        }
    }

    // On: the tick inside the box in the tick colour.
    juce::ToggleButton on ("Show notes");
    on.setLookAndFeel (&look);
    // At 19 high the box takes the full height and sits at (0, 0).
    on.setSize (100, 19);
    on.setToggleState (true, juce::dontSendNotification);
    const auto ticked = paint (100, 19, [&] (juce::Graphics& g) { look.drawToggleButton (g, on, false, false); });
    // Clipped to the box, so the pixels of the label beside it do not count as the tick.
    EXPECT_GT (countNear (ticked.getClippedImage ({ 0, 0, 19, 19 }), Palette::text), 10);
}

TEST_F (QorsLooks, CloseButtonsAreLaidFromTheirEnd)
{
    auto& look = QorsDocumentWindowLookAndFeel::getInstance();
    // The last argument keeps the window off the desktop; it only serves as an argument of the
    // layout call.
    juce::DocumentWindow window ("Preferences", juce::Colours::black, juce::DocumentWindow::allButtons, false);
    juce::TextButton close, minimise, maximise;

    struct Case
    {
        // From the right: close at 300 - 2 - 20 = 278, minimise at 278 - 2 - 20 = 256. From the
        // left: close at 2, minimise at 2 + 20 + 2 = 24.
        bool onLeft;
        juce::Button* minimiseButton;
        juce::Rectangle<int> closeBounds, minimiseBounds;
    };

    // A 300 x 24 bar at (0, 0) with margin 2: 20-pixel squares, 2 apart.
    const std::vector<Case> cases {
        { false, nullptr, { 278, 2, 20, 20 }, {} },
        { false, &minimise, { 278, 2, 20, 20 }, { 256, 2, 20, 20 } },
        { true, &minimise, { 2, 2, 20, 20 }, { 24, 2, 20, 20 } },
    };

    for (const auto& c : cases)
    {
        // The same button is used in several cases, so bounds left from one must not pass for a
        // result of the next. With a null minimise button they stay empty.
        minimise.setBounds ({});
        look.positionDocumentWindowButtons (window, 0, 0, 300, 24, c.minimiseButton, nullptr, &close, c.onLeft);
        EXPECT_EQ (close.getBounds(), c.closeBounds) << c.onLeft;
        EXPECT_EQ (minimise.getBounds(), c.minimiseBounds) << c.onLeft;
    }

    // Only a close button is made, and it carries the cross look.
    std::unique_ptr<juce::Button> made (look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "closeButton");
    EXPECT_EQ (made->getButtonText(), juce::String()) << "no text over the cross";
    EXPECT_NE (dynamic_cast<QorsButtonLookAndFeel*> (&made->getLookAndFeel()), nullptr);
    // Wrapped too, so that a button returned here against expectation is still deleted.
    EXPECT_EQ (std::unique_ptr<juce::Button> (look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton)), nullptr);
}

// With its only button at the right the title bar's fill runs from the left
// margin to the margin before the button; inactive, it is the darker grey.
TEST_F (QorsLooks, TitleBarLeavesTheCloseButtonsSpace)
{
    auto& look = QorsDocumentWindowLookAndFeel::getInstance();
    juce::DocumentWindow window ("Preferences", juce::Colours::black, juce::DocumentWindow::closeButton, false);
    window.setLookAndFeel (&look);
    // With a native title bar the system would draw the bar, and the window would have no close
    // button of its own to measure from.
    window.setUsingNativeTitleBar (false);
    window.setTitleBarHeight (24);
    window.setResizable (false, false);
    window.setSize (300, 124);

    auto* close = window.getCloseButton();
    ASSERT_NE (close, nullptr);
    // The button's x counts from the window's edge, but the bar is painted here from its own
    // origin, so the left border is taken off.
    const auto closeX = close->getX() - window.getBorderThickness().getLeft();

    const auto bar = paint (window.getWidth(), 24, [&] (juce::Graphics& g)
                            { look.drawDocumentWindowTitleBar (window, g, window.getWidth(), 24, 0, 0, nullptr, false); });

    // A window that is not on the desktop cannot be active, so the inactive colour is the one to
    // expect.
    ASSERT_FALSE (window.isActiveWindow());
    EXPECT_EQ (pixel (bar, 2, 2), Palette::disabledFill);
    // The fill's last column is closeX - 3, which leaves two pixels of paper before the button.
    // Row 21 is the last inside the bottom margin of the 24 high bar.
    EXPECT_EQ (pixel (bar, closeX - 3, 21), Palette::disabledFill);
    EXPECT_EQ (pixel (bar, closeX - 2, 21), qs::test::paper);
    EXPECT_EQ (pixel (bar, 1, 1), qs::test::paper);
}

// Without resources every face falls back to JUCE's default font, and every
// drawing still runs.
TEST (QorsLooksWithoutFaces, PaintWithoutCrashing)
{
    QS_REQUIRE_DISPLAY();

    // Without this the faces could come from resources left by another test, and the fallback
    // would not be tried at all.
    ASSERT_EQ (zt::PluginResources::getInstance(), nullptr);

    // The looks come before the components, so they are destroyed after them; the window below
    // keeps a pointer to windowLook.
    QorsButtonLookAndFeel button;
    QorsAlertWindowLookAndFeel alert;
    QorsPopupMenuLookAndFeel menu;
    QorsComboBoxLookAndFeel combo;
    QorsDocumentWindowLookAndFeel windowLook;
    QorsCheckBoxLookAndFeel check;

    juce::TextButton textButton ("OK");
    textButton.setSize (60, 30);
    juce::ToggleButton toggle ("Show notes");
    toggle.setSize (120, 20);
    toggle.setToggleState (true, juce::dontSendNotification);
    juce::ComboBox box;
    box.setSize (100, 30);
    juce::DocumentWindow window ("Preferences", juce::Colours::black, juce::DocumentWindow::closeButton, false);
    window.setLookAndFeel (&windowLook);
    window.setSize (300, 200);

    // The drawings may cover each other: what counts is that each runs without a face.
    const auto image = paint (300, 200, [&] (juce::Graphics& g)
    {
        button.drawButtonBackground (g, textButton, {}, false, true);
        button.drawButtonText (g, textButton, false, true);
        menu.drawPopupMenuBackground (g, 300, 200);
        // Active, highlighted, ticked, with submenu and shortcut at once, so one call goes through
        // as many branches as it can.
        menu.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, true, true, true, "Item", "Ctrl+S", nullptr, nullptr);
        combo.drawComboBox (g, 100, 30, false, 70, 0, 30, 30, box);
        check.drawToggleButton (g, toggle, false, false);
        windowLook.drawResizableWindowBorder (g, 300, 200, juce::BorderSize<int> (2), window);
        windowLook.drawDocumentWindowTitleBar (window, g, 300, 24, 0, 300, nullptr, false);
    });
    // Shows that the calls really drew something, not merely returned.
    EXPECT_GT (countPixels (image, Palette::text), 0);

    int width = 0, height = 0;
    menu.getIdealPopupMenuItemSize ("Item", false, 0, width, height);
    EXPECT_GT (width, 0);
    EXPECT_GT (alert.getAlertWindowTitleFont().getHeight(), 0.0f);

    // The caller owns the new window. One button is asked for, so the other two texts stay empty.
    std::unique_ptr<juce::AlertWindow> box2 (alert.createAlertWindow ("Title", "Message", "OK", {}, {},
                                                                      juce::MessageBoxIconType::WarningIcon, 1, nullptr));
    box2->setSize (300, 150);
    // A snapshot paints the window into an image without showing it. The point checked next is
    // near the top edge, half way across the 300 pixels.
    const auto alertImage = box2->createComponentSnapshot (box2->getLocalBounds());
    EXPECT_EQ (alertImage.getPixelAt (150, 5), Palette::background);
}
