// The product look over the staged archive's faces and drawables, painted
// into images: fonts, tooltip markup and bounds, icon placement, button
// corners and text states, menu separators, the window close button.
#include "engine/product/Resources.h"
#include "framework_ui/DrawableButton.h"
#include "product_ui/AppLookAndFeel.h"
#include "tests/product_ui/LookTestSupport.h"
#include "tests/support/Display.h"

#include "BoxMainArchive.h"

using qs::test::countPixels;
using qs::test::describe;
using qs::test::isNear;
using qs::test::paint;
using qs::test::pixel;

namespace
{
    // The square that SetUp adds is filled with #0000ff, so this exact value marks its pixels. Red
    // is expected both as the colour of a tooltip's remark and as the colour of a button's
    // outline.
    const juce::Colour blue { 0xff0000ff };
    const juce::Colour red { 0xffff0000 };

    /** The staged archive, plus a solid 10 x 10 blue square "/test/square". */
    class AppLook : public ::testing::Test
    {
    protected:
        // The assertions are fatal, so if the archive or the square fails to load, the test body
        // does not run and cannot report misleading font or icon failures.
        void SetUp() override
        {
            const juce::File archive (juce::String (QS_STAGE_DIR) + "/share/Zanterel/Qor Sorvalen/"
                                      + zt::BoxMainArchive::fileName);
            ASSERT_TRUE (repository.loadArchive (archive, zt::BoxMainArchive::expectedDigest));

            const juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                    "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
            // The stream reads the string's bytes in place (false means no copy), so svg has to
            // stay alive until addItem has returned.
            juce::MemoryInputStream square (svg.toRawUTF8(), svg.getNumBytesAsUTF8(), false);
            repository.addItem ("/test/square", "test/square.svg", square);
            // Several icon cases expect no blue at all, and a square that failed to load would
            // make them pass for the wrong reason.
            ASSERT_NE (repository.getDrawable ("/test/square"), nullptr);
        }

        // Declared before the look, which is given its address: members are destroyed in reverse
        // order, so the look goes first and never outlives the repository.
        zt::StuffRepository repository { 1.0 };
        std::unique_ptr<AppLookAndFeel> look;

        // Builds the look on first use, which is after SetUp has filled the repository, and hands
        // the same object to later calls in the test.
        AppLookAndFeel& getLook()
        {
            if (look == nullptr)
                look = std::make_unique<AppLookAndFeel> (&repository);
            return *look;
        }
    };

    /** The horizontal span of blue pixels in the row, as (first, last); (-1, -1) without any. */
    std::pair<int, int> blueSpan (const juce::Image& image, int y)
    {
        std::pair<int, int> span { -1, -1 };

        // The first match sets both ends and later matches move only the last one. A 10-pixel
        // square at x 15 gives (15, 24). The comparison is exact, so a blended edge pixel does not
        // count, and a gap inside the span would not show.
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y) == blue)
                span = { span.first < 0 ? x : span.first, x };

        return span;
    }
}

TEST_F (AppLook, FontsHaveTheirFacesAndHeights)
{
    auto& lf = getLook();
    // Faces are compared as pointers further down, so the look has to hand out the repository's
    // own typeface objects; an equal face built elsewhere would fail.
    const auto regular = repository.getTypeface ("Myriad Pro Regular");
    const auto bold = repository.getTypeface ("Myriad Pro Bold");
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);

    juce::TextButton button;
    juce::ComboBox box;

    struct Case
    {
        const char* what;
        juce::Font font;
        juce::Typeface::Ptr face;
        float height;
    };

    // The text button's font is asked for with a button height of 30 yet is expected at 12.65, so
    // the height passed in does not scale the text.
    const std::vector<Case> cases {
        { "text button", lf.getTextButtonFont (button, 30), bold, 12.65f },
        { "combo box", lf.getComboBoxFont (box), bold, 12.65f },
        { "popup menu", lf.getPopupMenuFont(), bold, 13.8f },
        { "alert message", lf.getAlertWindowMessageFont(), regular, 16.1f },
        { "alert", lf.getAlertWindowFont(), regular, 16.1f },
        // The bold face itself: JUCE's own title font boldens by name and so
        // would fall back to a face installed on the machine.
        { "alert title", lf.getAlertWindowTitleFont(), bold, 16.1f * 1.1f },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.font.getTypefacePtr(), c.face) << c.what;
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.what;
    }

    // "font-height" sets a text button's height; -1 keeps the default.
    for (const auto& [value, height] : { std::pair { juce::var (18), 18.0f }, std::pair { juce::var (-1), 12.65f },
                                         std::pair { juce::var (9.5), 9.5f } })
    {
        // The same button is reused, so each value replaces the one before. Having -1 follow 18
        // shows that it brings back 12.65 and does not leave the earlier height in force.
        button.getProperties().set ("font-height", value);
        const auto font = lf.getTextButtonFont (button, 30);
        EXPECT_FLOAT_EQ (font.getHeight(), height) << value.toString();
        EXPECT_EQ (font.getTypefacePtr(), bold) << value.toString();
    }
}

TEST_F (AppLook, TooltipMarkupMakesTitleBodyAndRemark)
{
    struct Part
    {
        juce::String text;
        juce::Colour colour;
    };

    struct Case
    {
        juce::String tooltip;
        std::vector<Part> parts;
    };

    const juce::Colour orange (0xffff8800), black (0xff000000);

    // A title needs a star at the very start and a closing one; it gets a line break after it, and
    // the spaces up to the body are dropped. A bar starts the remark, which gets a line break
    // before it. The closing star is looked for before the bar, so "*A|B* c" keeps its bar in the
    // title. Text without markup keeps its outer spaces.
    const std::vector<Case> cases {
        { "*Dry* Level of the input | Right-click to reset",
          { { "Dry\n", orange }, { "Level of the input", black }, { "\nRight-click to reset", red } } },
        { "  plain text  ", { { "  plain text  ", black } } },
        { "*no closing star", { { "*no closing star", black } } },
        { "*Title*body", { { "Title\n", orange }, { "body", black } } },
        { "body|remark", { { "body", black }, { "\nremark", red } } },
        { "*A|B* c", { { "A|B\n", orange }, { "c", black } } },
    };

    auto& lf = getLook();

    for (const auto& c : cases)
    {
        const auto styled = lf.createTooltipText (c.tooltip);
        // This has to be fatal, because the loop below uses the attribute's index on c.parts and
        // would read past its end if the look made more parts than expected. It also shows that an
        // absent title or remark leaves no empty attribute behind.
        ASSERT_EQ ((size_t) styled.getNumAttributes(), c.parts.size()) << c.tooltip;

        for (int i = 0; i < styled.getNumAttributes(); ++i)
        {
            const auto& attribute = styled.getAttribute (i);
            const auto text = styled.getText().substring (attribute.range.getStart(), attribute.range.getEnd());
            EXPECT_EQ (text, c.parts[(size_t) i].text) << c.tooltip;
            EXPECT_EQ (describe (attribute.colour), describe (c.parts[(size_t) i].colour)) << c.tooltip;
            // Orange occurs only in titles, so the colour tells which face to expect: bold for the
            // title, regular for body and remark.
            EXPECT_EQ (attribute.font.getTypefacePtr(),
                       repository.getTypeface (attribute.colour == orange ? "Myriad Pro Bold" : "Myriad Pro Regular"))
                << c.tooltip;
        }
    }

    // Two line breaks, one after the title and one before the remark, make three lines; a fourth
    // would mean that one of these short parts had wrapped.
    EXPECT_EQ (lf.layoutTooltipText ("*Dry* Level | reset").getNumLines(), 3);
}

// The tip is as large as its layout and a margin, at the given position, but
// never outside the parent area.
TEST_F (AppLook, TooltipBoundsStayInsideTheParentArea)
{
    auto& lf = getLook();
    const juce::String tip ("*Wet* Level of the effect");
    const auto layout = lf.layoutTooltipText (tip);
    // The layout's size is cut down to whole pixels before the 16 are added. The expected bounds
    // are compared exactly, so rounding up in the look instead would put them a pixel out.
    const auto w = (int) layout.getWidth() + 16, h = (int) layout.getHeight() + 16;
    const juce::Rectangle<int> parent (0, 0, 800, 600);

    struct Case
    {
        juce::Point<int> position;
        juce::Rectangle<int> parentArea, bounds;
    };

    // With the margin alone the tip is at least 16 pixels each way, so from x 790 it would pass
    // 800 and from y 595 it would pass 600; it is pushed back to end on the edge. An empty parent
    // area sets no limit, and the position is kept as given.
    const std::vector<Case> cases {
        { { 100, 100 }, parent, { 100, 100, w, h } },
        { { 790, 100 }, parent, { 800 - w, 100, w, h } },
        { { 100, 595 }, parent, { 100, 600 - h, w, h } },
        { { 100, 100 }, {}, { 100, 100, w, h } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lf.getTooltipBounds (tip, c.position, c.parentArea), c.bounds) << c.position.toString();
}

TEST_F (AppLook, IconsArePlacedFromTheProperties)
{
    struct Case
    {
        std::vector<std::pair<const char*, juce::var>> properties;
        bool toggleOn, withHole;
        int firstX, lastX;  // the blue span in row 10 of a 40 x 20 button; -1 when none
    };

    // Without "xIcon" the icon is centred: (40 - 10) / 2 = 15, so it ends at 24. A negative
    // "xIcon" counts from the right, and a negative "wIcon" covers as many pixels as a positive
    // one. An "on" icon that is named but not found draws nothing while toggled on; only leaving
    // the property out falls back to "drawableIcon". In a hole, -5 gives 36 - 10 - 5 = 21 with the
    // hole's offset of 2 not added, while centring does include it: 2 + (36 - 10) / 2 = 15.
    const std::vector<Case> cases {
        { { { "drawableIcon", "/test/square" } }, false, false, 15, 24 },                        // centred
        { { { "drawableIcon", "/test/square" }, { "xIcon", 3 } }, false, false, 3, 12 },
        { { { "drawableIcon", "/test/square" }, { "xIcon", -5 } }, false, false, 25, 34 },       // 40 - 10 - 5
        { { { "drawableIcon", "/test/square" }, { "xIcon", 0 }, { "wIcon", -20 }, { "hIcon", 20 } }, false, false, 0, 19 },
        { { { "drawableIcon", "/test/square" }, { "xIcon", 0 }, { "wIcon", 6 }, { "hIcon", 6 } }, false, false, 0, 5 },
        { { { "drawableIcon", "/nothing" }, { "drawableIconOn", "/test/square" } }, true, false, 15, 24 },
        { { { "drawableIcon", "/test/square" }, { "drawableIconOn", "/nothing" } }, true, false, -1, -1 },
        { { { "drawableIcon", "/test/square" } }, true, false, 15, 24 },                          // no "on" icon
        { { { "drawableIcon", "/nothing" } }, false, false, -1, -1 },
        { {}, false, false, -1, -1 },
        // In a hole the area is 36 wide from x 2: -5 counts from its width.
        { { { "drawableIcon", "/test/square" }, { "xIcon", -5 } }, false, true, 21, 30 },
        { { { "drawableIcon", "/test/square" } }, false, true, 15, 24 },
    };

    auto& lf = getLook();

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        juce::TextButton button;
        button.setSize (40, 20);
        button.setToggleState (c.toggleOn, juce::dontSendNotification);
        // Set before the case's own properties and for both values, so false is tested as a stored
        // property and not as a missing one.
        button.getProperties().set ("withHole", c.withHole);

        for (const auto& [name, value] : c.properties)
            button.getProperties().set (name, value);

        const auto image = paint (40, 20, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, {}, false, false); });
        // Row 10 lies in the middle of the 20-pixel height, so a vertically centred icon crosses
        // it whether it is 6, 10 or 20 pixels high.
        const auto span = blueSpan (image, 10);
        EXPECT_EQ (span.first, c.firstX) << "case " << i;
        EXPECT_EQ (span.second, c.lastX) << "case " << i;
    }
}

// A corner is rounded only where neither of its edges joins a neighbour; the
// 3-pixel outline then covers the very corner pixel only where it is square.
TEST_F (AppLook, ConnectedEdgesSquareTheirCorners)
{
    struct Case
    {
        int connectedFlags;
        bool topLeft, topRight, bottomRight, bottomLeft;  // square corners
    };

    using B = juce::Button;
    // Joining on the left squares both left corners, since each of them touches that edge. Left
    // and bottom together leave only the top right corner round, the one corner that touches
    // neither.
    const std::vector<Case> cases {
        { 0, false, false, false, false },
        { B::ConnectedOnLeft, true, false, false, true },
        { B::ConnectedOnRight, false, true, true, false },
        { B::ConnectedOnTop, true, true, false, false },
        { B::ConnectedOnLeft | B::ConnectedOnBottom, true, false, true, true },
    };

    auto& lf = getLook();

    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setSize (40, 20);
        button.setConnectedEdges (c.connectedFlags);
        const auto image = paint (40, 20, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, {}, false, false); });

        // The renderer leaves the right and bottom edges a shade short of full.
        EXPECT_EQ (isNear (pixel (image, 0, 0), red), c.topLeft) << c.connectedFlags;
        EXPECT_EQ (isNear (pixel (image, 39, 0), red), c.topRight) << c.connectedFlags;
        EXPECT_EQ (isNear (pixel (image, 39, 19), red), c.bottomRight) << c.connectedFlags;
        EXPECT_EQ (isNear (pixel (image, 0, 19), red), c.bottomLeft) << c.connectedFlags;
        // A control for the corners: this pixel is in the middle of the top edge, inside the
        // 3-pixel outline, and has to be red in every case. Without it, an outline that was not
        // drawn at all would pass as four rounded corners.
        EXPECT_EQ (pixel (image, 20, 1), red) << c.connectedFlags;
    }
}

// The fill follows the pressed flag only; the text is orange while toggled
// on, pressed or not.
TEST_F (AppLook, ButtonFillFollowsPressedAndTextFollowsToggle)
{
    struct Case
    {
        bool toggleOn, pressed;
        juce::Colour fill, text;
    };

    // Pressed without being toggled has a text colour of its own, 0xffff9933. Once toggled on, the
    // text is 0xfff7931e in both rows, so the toggle state wins over the pressed flag for the text
    // while the fill still changes.
    const std::vector<Case> cases {
        { false, false, juce::Colour (0xff242424), juce::Colour (0xffdddddd) },
        { false, true, juce::Colour (0xff444444), juce::Colour (0xffff9933) },
        { true, false, juce::Colour (0xff242424), juce::Colour (0xfff7931e) },
        { true, true, juce::Colour (0xff444444), juce::Colour (0xfff7931e) },
    };

    auto& lf = getLook();

    for (const auto& c : cases)
    {
        juce::TextButton button ("HI");
        button.setSize (60, 40);
        // Large letters have strokes wide enough to hold pixels of the pure text colour; in small
        // text most pixels would be blended with the background and the count below could fall
        // short.
        button.getProperties().set ("font-height", 30);
        button.setToggleState (c.toggleOn, juce::dontSendNotification);

        // Background and text are painted into separate images, so the fill can be read at the
        // centre, (30, 20), without a letter in the way.
        const auto background = paint (60, 40, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, {}, false, c.pressed); });
        const auto text = paint (60, 40, [&] (juce::Graphics& g) { lf.drawButtonText (g, button, false, c.pressed); });

        EXPECT_EQ (describe (pixel (background, 30, 20)), describe (c.fill)) << c.toggleOn << c.pressed;
        EXPECT_GT (countPixels (text, c.text), 10) << c.toggleOn << c.pressed;
    }
}

TEST_F (AppLook, RotaryPositionsAtTheEndsUseTheAnglesThemselves)
{
    // Angles for which start + 1 x (end - start) is not end in float.
    const auto start = -2.5f, end = 2.3f;
    // Guards the choice of numbers: if the rounded sum happened to equal end, the case at position
    // 1 could not tell a returned end angle from a computed one.
    ASSERT_NE (start + 1.0f * (end - start), end);

    struct Case
    {
        float position, angle;
    };

    // The comparison is exact, with no tolerance. Position 0.5 is interpolated, -2.5 + 0.5 x 4.8,
    // or about -0.1, while 0 and 1 have to give start and end bit for bit.
    for (const auto& c : { Case { 0.0f, start }, Case { 1.0f, end }, Case { 0.5f, start + 0.5f * (end - start) } })
        EXPECT_EQ (AppLookAndFeel::getRotaryAngle (c.position, start, end), c.angle) << c.position;

    // The pointer stands straight up at angle 0, in the upper half of the knob.
    juce::Slider slider;
    auto& lf = getLook();
    // Position 0 with a start angle of 0 gives angle 0, so the pointer has to cross (20, 6) above
    // the centre and leave (20, 30) below it free.
    const auto image = paint (40, 40, [&] (juce::Graphics& g) { lf.drawRotarySlider (g, 0, 0, 40, 40, 0.0f, 0.0f, 3.0f, slider); });
    EXPECT_EQ (pixel (image, 20, 6), juce::Colour (0xffdddddd));
    EXPECT_NE (pixel (image, 20, 30), juce::Colour (0xffdddddd));
}

TEST_F (AppLook, SeparatorIsAGrooveShortenedByTwiceItsHeight)
{
    auto& lf = getLook();

    struct Case
    {
        int width, height, length;
    };

    // The length is the width less twice the height: 20 - 14 = 6 and 100 - 20 = 80. For 10 x 7 it
    // would be -4, which has to become an empty line and not a negative width.
    for (const auto& c : { Case { 20, 7, 6 }, Case { 100, 10, 80 }, Case { 10, 7, 0 } })
    {
        // The three true flags are separator, active and highlighted. A separator must ignore the
        // highlight, or its fill would use up the paper pixels counted below.
        const auto image = paint (c.width, c.height, [&] (juce::Graphics& g)
                                  { lf.drawPopupMenuItem (g, { 0, 0, c.width, c.height }, true, true, true, false, false,
                                                          {}, {}, nullptr, nullptr); });
        // The groove is one dark and one light line, each a single pixel high, so each colour
        // occurs exactly as often as the line is long. For 20 x 7 that leaves 140 - 12 = 128
        // pixels of paper.
        EXPECT_EQ (countPixels (image, juce::Colour (0xff181818)), c.length) << c.width << " x " << c.height;
        EXPECT_EQ (countPixels (image, juce::Colour (0xff666666)), c.length) << c.width << " x " << c.height;
        EXPECT_EQ (countPixels (image, qs::test::paper), c.width * c.height - 2 * c.length) << c.width << " x " << c.height;
    }
}

TEST_F (AppLook, ComboTextLeavesMarginAndArrow)
{
    auto& lf = getLook();

    struct Case
    {
        int width, height;
        bool withHole;
        juce::Rectangle<int> label;
    };

    // The label gives up 32 pixels of width and starts 10 from the left: 120 - 32 = 88. A hole
    // takes 2 more from each side, so x is 12, the width 116 - 32 = 84 and the height 20 - 2 = 18.
    // A box 25 wide would leave -7 and gets width 0. In the 4 x 2 box the hole uses up all the
    // width, so the left margin goes as well and x stays at 2.
    const std::vector<Case> cases {
        { 120, 24, false, { 10, 1, 88, 22 } },
        { 120, 24, true, { 12, 3, 84, 18 } },
        { 25, 24, false, { 10, 1, 0, 22 } },
        { 4, 2, true, { 2, 3, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        juce::ComboBox box;
        box.setSize (c.width, c.height);
        box.getProperties().set ("withHole", c.withHole);
        // The look returns a new label that the caller has to delete; here no combo box takes it
        // over, so the pointer owns it.
        std::unique_ptr<juce::Label> label (lf.createComboBoxTextBox (box));
        lf.positionComboBoxText (box, *label);
        EXPECT_EQ (label->getBounds(), c.label) << c.width << " x " << c.height << " hole " << c.withHole;
        // A label's own border would add to the margins checked above and shift or clip the text,
        // so it has to be zero.
        EXPECT_EQ (label->getBorderSize(), juce::BorderSize<int> (0));
    }
}

TEST_F (AppLook, AlertButtonsSitInHolesAndTheWindowKeepsTheLook)
{
    // Creating an alert window puts it on the desktop, which cannot be done without a display.
    QS_REQUIRE_DISPLAY();

    auto& lf = getLook();
    std::unique_ptr<juce::AlertWindow> alert (lf.createAlertWindow ("Title", "Message", "Yes", "No", {},
                                                                    juce::MessageBoxIconType::QuestionIcon, 2, nullptr));
    // Compares addresses: the window has to use the very look that made it, or its buttons and
    // text would be drawn by the default one.
    EXPECT_EQ (&alert->getLookAndFeel(), &lf);
    EXPECT_EQ (alert->getNumButtons(), 2);

    auto buttons = 0;

    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            EXPECT_TRUE (AppLookAndFeel::hasHole (*button)) << button->getButtonText();
            ++buttons;
        }

    // Without this count the loop would pass even if it found no text button among the children
    // and so checked no hole.
    EXPECT_EQ (buttons, 2);
}

TEST_F (AppLook, CloseButtonIsTheRepositorysDrawables)
{
    auto& lf = getLook();
    std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    // Only a view of the button: close keeps the ownership, and the pointer is good for as long as
    // close is.
    auto* drawableButton = dynamic_cast<zt::DrawableButton*> (close.get());
    ASSERT_NE (drawableButton, nullptr);
    EXPECT_EQ (close->getName(), "closeButton");
    EXPECT_EQ (drawableButton->getStyle(), juce::DrawableButton::ImageRaw);

    const auto off = repository.getDrawable ("/vector/icons/buttons/close-off")->getDrawableBounds();
    const auto on = repository.getDrawable ("/vector/icons/buttons/close-on")->getDrawableBounds();
    const auto both = off.getUnion (on);
    // The size runs from the origin to the far edge of both drawables together, rounded up, so any
    // space left of or above the drawing is included and neither state is cut off. A right edge at
    // 15.2 would give a width of 16.
    EXPECT_EQ (close->getWidth(), (int) std::ceil (both.getRight()));
    EXPECT_EQ (close->getHeight(), (int) std::ceil (both.getBottom()));
    EXPECT_NE (drawableButton->getNormalImage(), nullptr);
    EXPECT_NE (drawableButton->getDownImage(), nullptr);

    // The image fills the button inside its edge indent, whatever the style.
    drawableButton->setEdgeIndent (3);
    drawableButton->setSize (30, 20);
    // The indent comes off both sides: 30 - 6 = 24 and 20 - 6 = 14. At a width of 4 the result
    // would be -2, and the check below expects it to stop at 0.
    EXPECT_EQ (drawableButton->getImageBounds(), juce::Rectangle<float> (3.0f, 3.0f, 24.0f, 14.0f));
    drawableButton->setSize (4, 20);
    EXPECT_EQ (drawableButton->getImageBounds(), juce::Rectangle<float> (3.0f, 3.0f, 0.0f, 14.0f));

    // A button type the look does not draw yields a null pointer, so a caller has to test the
    // result before using it.
    EXPECT_EQ (std::unique_ptr<juce::Button> (lf.createDocumentWindowButton (juce::DocumentWindow::minimiseButton)), nullptr);

    // Only the close button is placed, centred in the bar's height.
    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    juce::TextButton closeButton, minimise;
    closeButton.setSize (16, 16);
    minimise.setBounds (1, 1, 5, 5);
    // The x is measured from the bar's right end, 7 pixels in: 4 + 300 - 7 - 16 = 281. The y
    // centres the button, (30 - 16) / 2 = 7. The minimise button is passed in to show that its
    // bounds stay as they were.
    lf.positionDocumentWindowButtons (window, 4, 0, 300, 30, &minimise, nullptr, &closeButton, false);
    EXPECT_EQ (closeButton.getBounds(), juce::Rectangle<int> (4 + 300 - 7 - 16, 7, 16, 16));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (1, 1, 5, 5));
    // With the last flag true the buttons go on the left, so x is 4 + 7 = 11. The other two
    // buttons are null here, which the look has to accept.
    lf.positionDocumentWindowButtons (window, 4, 0, 300, 30, nullptr, nullptr, &closeButton, true);
    EXPECT_EQ (closeButton.getPosition(), juce::Point<int> (11, 7));
}

// Faces and drawables missing from the repository, or no repository at all:
// default fonts, no icons, an empty close button, and no crash.
TEST (AppLookWithoutArchive, PaintsWithoutFacesOrDrawables)
{
    QS_REQUIRE_DISPLAY();

    zt::StuffRepository empty { 1.0 };

    // The cast gives both list entries the same type; a bare nullptr beside &empty would not let
    // the list's type be deduced.
    for (const auto* repository : { &empty, static_cast<zt::StuffRepository*> (nullptr) })
    {
        // Declared ahead of the components in the loop, so it is destroyed after them; the window
        // and the alert hold on to this look and must not outlive it.
        AppLookAndFeel lf (repository);

        juce::TextButton button ("OK");
        button.setSize (60, 24);
        button.getProperties().set ("drawableIcon", "/vector/icons/buttons/combo");
        juce::ToggleButton toggle ("Show tooltips");
        toggle.setSize (120, 20);
        juce::ComboBox box;
        box.setSize (100, 24);
        juce::Slider slider;
        slider.getProperties().set ("withHole", true);
        juce::DocumentWindow window ("Qor Sorvalen", juce::Colours::black, juce::DocumentWindow::closeButton, false);
        window.setLookAndFeel (&lf);
        window.setSize (300, 200);

        // Everything is painted over one canvas, background first, so later calls cover earlier
        // ones and positions mean nothing here. What matters is that each call gets through
        // without a repository; the count below only shows that painting took place.
        const auto image = paint (300, 200, [&] (juce::Graphics& g)
        {
            lf.fillResizableWindowBackground (g, 300, 200, {}, window);
            lf.drawDocumentWindowTitleBar (window, g, 300, 30, 0, 300, nullptr, false);
            lf.drawButtonBackground (g, button, {}, false, true);
            lf.drawButtonText (g, button, false, true);
            lf.drawToggleButton (g, toggle, false, false);
            lf.drawTickBox (g, toggle, 0, 0, 10, 10, true, true, false, false);
            lf.drawComboBox (g, 100, 24, false, 80, 0, 20, 24, box);
            lf.drawRotarySlider (g, 0, 0, 40, 40, 0.3f, -2.0f, 2.0f, slider);
            lf.drawPopupMenuBackground (g, 300, 200);
            lf.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, true, true, true, true, "Item", {}, nullptr, nullptr);
            lf.drawPopupMenuSectionHeader (g, { 0, 30, 200, 24 }, "Section");
            lf.drawTooltip (g, "*Title* body | remark", 200, 60);
            lf.drawCornerResizer (g, 16, 16, false, false);
        });
        EXPECT_GT (countPixels (image, juce::Colour (0xff242424)), 0);

        std::unique_ptr<juce::Button> close (lf.createDocumentWindowButton (juce::DocumentWindow::closeButton));
        ASSERT_NE (close, nullptr);
        // With no drawables to measure, the button is still created but has no size, so callers
        // get a valid pointer and not null.
        EXPECT_TRUE (close->getBounds().isEmpty());
        EXPECT_GT (lf.getAlertWindowTitleFont().getHeight(), 0.0f);

        std::unique_ptr<juce::AlertWindow> alert (lf.createAlertWindow ("Title", "Message", "OK", {}, {},
                                                                        juce::MessageBoxIconType::WarningIcon, 1, nullptr));
        alert->setSize (300, 150);
        // Taking a snapshot makes the alert and its children paint themselves, which sends the
        // look's drawing code through JUCE's own calls as well as the direct ones above.
        EXPECT_FALSE (alert->createComponentSnapshot (alert->getLocalBounds()).isNull());
    }
}

// The program's resources keep the product look under "/interface": the
// editor layer sets the factory when the program installs it.
TEST (AppLookInTheProduct, ResourcesMakeItThroughTheFactory)
{
    // Compares function addresses, so the factory has to be AppLookAndFeel::create itself; a
    // wrapper that does the same would fail. It is checked before the staged resources are set up,
    // so they are not what sets it.
    EXPECT_EQ (Resources::getLookAndFeelFactory(), &AppLookAndFeel::create);

    const qs::test::StagedResources staged;
    // Fatal, so the repository is not asked for when setting up failed, and the message gives the
    // reason.
    ASSERT_TRUE (staged.isReady()) << zt::PluginResources::lastInitialisationError();
    // Shows only that something is stored under the key, not which type it has; the factory check
    // above covers that side.
    EXPECT_TRUE (staged.getRepository().containsObject ("/interface"));
}
