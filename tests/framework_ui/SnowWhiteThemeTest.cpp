/*
 * Calls the theme's layout, font and drawing methods, some directly and some by painting a whole
 * component, and checks what comes back. Drawings go into images that start fully transparent, so
 * a pixel's alpha tells whether and how strongly something was painted there. Gradients are
 * checked by comparing brightness near the top and the bottom, flat areas by exact colour. The
 * tests share one theme instance and vary only the arguments and the components handed to it.
 */
#include "framework_ui/SnowWhiteTheme.h"

#include <gtest/gtest.h>

using zt::SnowWhiteTheme;

namespace
{
juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true);
}

/** Paints the component with the theme into a transparent image. */
juce::Image paintWithTheme (juce::Component& component)
{
    // The theme is set for this one painting only and taken off again before returning, so the
    // component does not stay tied to it.
    component.setLookAndFeel (&SnowWhiteTheme::getInstance());
    auto image = blankImage (component.getWidth(), component.getHeight());
    juce::Graphics g (image);
    // True leaves out the component's own alpha level, so a fade in the image comes from the
    // drawing itself.
    component.paintEntireComponent (g, true);
    component.setLookAndFeel (nullptr);
    return image;
}
} // namespace

TEST (SnowWhiteTheme, TitleBarButtonsSitSideBySideFromTheCloseButton)
{
    struct Case
    {
        const char* what;
        bool onLeft, withMaximise;
        int close, maximise, minimise;   // x; -1: absent
    };

    // Buttons are 18 square and start 3 from the edge: on the right, close is at 300 - 3 - 18 =
    // 279 and the next ones follow at 261 and 243. The order is not mirrored: maximise is next to
    // close on the right, minimise is next to it on the left.
    const Case cases[] = {
        { "right", false, true, 279, 261, 243 },
        { "left", true, true, 3, 39, 21 },
        { "right, no maximise", false, false, 279, -1, 261 },
    };

    for (const auto& testCase : cases)
    {
        juce::TextButton close, maximise, minimise;
        // A null maximise button leaves no gap; minimise moves up to 261, the place next to close.
        SnowWhiteTheme::positionTitleBarButtons ({ 0, 0, 300, 24 }, &minimise, testCase.withMaximise ? &maximise : nullptr,
                                                 &close, testCase.onLeft);

        EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (testCase.close, 3, 18, 18)) << testCase.what;
        EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (testCase.minimise, 3, 18, 18)) << testCase.what;

        if (testCase.withMaximise)
        {
            EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (testCase.maximise, 3, 18, 18)) << testCase.what;
        }
    }
}

TEST (SnowWhiteTheme, TitleBarButtonsAreMadeForTheThreeTypesOnly)
{
    auto& theme = SnowWhiteTheme::getInstance();

    // The numbers are the flags of JUCE's DocumentWindow::TitleBarButtons. They are bits, so 8
    // below is the first value that stands for no button.
    for (const auto& [type, name] : { std::pair { 4, "close" }, std::pair { 2, "maximise" }, std::pair { 1, "minimise" } })
    {
        // The theme hands over ownership of the new button, so the test has to delete it.
        std::unique_ptr<juce::Button> button (theme.createDocumentWindowButton (type));
        ASSERT_NE (button, nullptr) << name;
        EXPECT_EQ (button->getName(), name);
    }

    EXPECT_EQ (std::unique_ptr<juce::Button> (theme.createDocumentWindowButton (8)), nullptr);
}

// The faces come from the data held in the program, so no drawing depends on
// the machine's fonts; JUCE's alert title would otherwise look a bold font up by name.
TEST (SnowWhiteTheme, FontsUseTheEmbeddedFaces)
{
    auto& theme = SnowWhiteTheme::getInstance();
    juce::TextButton button;
    juce::ComboBox box;

    struct Case
    {
        const char* what;
        juce::Font font;
        const char* style;
        float height;
    };

    // The title is the message font enlarged by a tenth: 18 x 1.1 = 19.8.
    const Case cases[] = {
        { "text button", theme.getTextButtonFont (button, 30), "Semibold", 16.0f },
        { "combo box", theme.getComboBoxFont (box), "Semibold", 18.0f },
        { "popup menu", theme.getPopupMenuFont(), "Regular", 16.0f },
        { "alert window", theme.getAlertWindowFont(), "Regular", 18.0f },
        { "alert message", theme.getAlertWindowMessageFont(), "Regular", 18.0f },
        { "alert title", theme.getAlertWindowTitleFont(), "Bold", 19.8f },
    };

    for (const auto& testCase : cases)
    {
        EXPECT_EQ (testCase.font.getTypefaceName(), "Open Sans") << testCase.what;
        // Read from the resolved typeface rather than from the font, so that a substituted face
        // would show up here.
        EXPECT_EQ (testCase.font.getTypefacePtr()->getStyle(), testCase.style) << testCase.what;
        EXPECT_FLOAT_EQ (testCase.font.getHeight(), testCase.height) << testCase.what;
    }
}

TEST (SnowWhiteTheme, ButtonBodiesFollowTheButtonState)
{
    auto& theme = SnowWhiteTheme::getInstance();
    juce::TextButton button;
    button.setSize (60, 40);

    // Hover and press are passed as arguments, so no mouse events are needed. The red is there to
    // be ignored: if it were used, the white and grey checks would fail.
    const auto paintBody = [&] (bool over, bool down)
    {
        auto image = blankImage (60, 40);
        juce::Graphics g (image);
        theme.drawButtonBackground (g, button, juce::Colours::red, over, down);
        return image;
    };

    // Hovered and not pressed: a white body.
    EXPECT_EQ (paintBody (true, false).getPixelAt (30, 20), juce::Colours::white);

    // Pressed: from the darker grey at the top to the lighter colour at the bottom.
    const auto up = paintBody (false, false);
    const auto down = paintBody (false, true);
    // Rows 4 and 35 lie near the two ends of the 40-high body. The gradient turns round when
    // pressed: darker downwards at rest, lighter downwards when down.
    EXPECT_GT (up.getPixelAt (30, 4).getBrightness(), up.getPixelAt (30, 35).getBrightness());
    EXPECT_LT (down.getPixelAt (30, 4).getBrightness(), down.getPixelAt (30, 35).getBrightness());
    EXPECT_EQ (up.getPixelAt (30, 20).getAlpha(), 255) << "the button's own colour is not used, the body is opaque";
}

TEST (SnowWhiteTheme, ADisabledTextButtonDrawsAtFortyPercent)
{
    juce::TextButton button ("Skip this version");
    button.setSize (140, 30);

    const auto enabled = paintWithTheme (button);
    button.setEnabled (false);
    const auto disabled = paintWithTheme (button);

    // A body pixel away from the text and the outline.
    EXPECT_EQ (enabled.getPixelAt (4, 15).getAlpha(), 255);
    // 0.4 x 255 = 102, with 2 steps of room for rounding.
    EXPECT_NEAR (disabled.getPixelAt (4, 15).getAlpha(), 0.4 * 255, 2);

    // Body, highlight and text are all at 40 %: stacked, nothing gets near opaque.
    const auto strongestAlpha = [] (const juce::Image& image)
    {
        auto strongest = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                strongest = juce::jmax (strongest, image.getPixelAt (x, y).getFloatAlpha());

        return strongest;
    };

    EXPECT_EQ (strongestAlpha (enabled), 1.0f);
    // Three layers at 40 % on top of each other reach 1 - 0.6 x 0.6 x 0.6 = 0.784, just under the
    // limit. A single layer drawn at full strength would give 1.
    EXPECT_LT (strongestAlpha (disabled), 0.8f);
}

TEST (SnowWhiteTheme, TextEditorBackgrounds)
{
    // Only the background method runs, so text, caret and outline cannot disturb the pixels read.
    const auto paintEditor = [] (bool multiLine, juce::Colour background)
    {
        juce::TextEditor editor;
        editor.setMultiLine (multiLine);
        editor.setColour (juce::TextEditor::backgroundColourId, background);
        editor.setSize (100, 40);
        auto image = blankImage (100, 40);
        juce::Graphics g (image);
        SnowWhiteTheme::getInstance().fillTextEditorBackground (g, 100, 40, editor);
        return image;
    };

    const auto opaque = juce::Colours::white;

    // A single-line editor is a sunken box: shaded at the top, white below.
    const auto singleLine = paintEditor (false, opaque);
    EXPECT_EQ (singleLine.getPixelAt (50, 30), juce::Colours::white);
    EXPECT_LT (singleLine.getPixelAt (50, 1).getBrightness(), 0.95f);

    // A multi-line one is a flat fill in the light background.
    const auto multiLine = paintEditor (true, opaque);
    EXPECT_EQ (multiLine.getPixelAt (50, 30), juce::Colour (SnowWhiteTheme::Palette::lightBackground));
    EXPECT_EQ (multiLine.getPixelAt (50, 2), juce::Colour (SnowWhiteTheme::Palette::lightBackground));

    // A transparent background draws nothing.
    const auto transparent = paintEditor (true, juce::Colours::transparentBlack);

    // ASSERT rather than EXPECT: the first painted pixel ends the test instead of reporting up to
    // 4000 of them.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ (transparent.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (SnowWhiteTheme, ATickedMenuItemWithoutAnIconShowsADot)
{
    const juce::Rectangle<int> area (0, 0, 200, 24);

    const auto paintItem = [&] (bool ticked)
    {
        auto image = blankImage (area.getWidth(), area.getHeight());
        juce::Graphics g (image);
        SnowWhiteTheme::getInstance().drawPopupMenuItem (g, area, false, true, false, ticked, false, "Item", {}, nullptr, nullptr);
        return image;
    };

    // The two rows differ in the ticked flag alone, so the pixels that differ between them are the
    // mark.
    const auto plain = paintItem (false);
    const auto ticked = paintItem (true);

    // The icon area: the row's first 5/4 of its height, 1 in and reduced by 3.
    const auto iconArea = juce::Rectangle<float> (1.0f, 1.0f, 27.0f, 22.0f).reduced (3.0f);
    // The reduced area is 21 x 16 with its centre at 14.5, 12. The smaller of 16 and 24 / 1.3 =
    // 18.5 is 16, half of that is the dot's diameter, 8, and the radius is 4.
    const auto radius = 0.5f * juce::jmin (iconArea.getHeight(), 24.0f / 1.3f) / 2.0f;
    auto changed = 0;

    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            if (plain.getPixelAt (x, y) != ticked.getPixelAt (x, y))
            {
                ++changed;
                // Half a pixel is added to measure from the pixel's centre; the extra 1 allowed
                // below leaves room for the smoothed edge.
                const auto distance = iconArea.getCentre().getDistanceFrom ({ x + 0.5f, y + 0.5f });
                EXPECT_LE (distance, radius + 1.0f) << "a tick mark reaches outside the dot at " << x << ", " << y;
            }

    // Without this the loop would also pass if ticking drew nothing. A dot of radius 4 covers
    // about 50 pixels.
    EXPECT_GT (changed, 10);
    EXPECT_EQ (ticked.getPixelAt (juce::roundToInt (iconArea.getCentreX()), juce::roundToInt (iconArea.getCentreY())).getARGB(),
               SnowWhiteTheme::Palette::darkText);
}
