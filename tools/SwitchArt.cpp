/*
 * Paints the model switch as a steel plate with two engraved numbers and lamps, a nut in the
 * middle and a lever in one of three positions. The three helpers paint back to front on one
 * canvas, so the nut covers the plate and the lever covers the nut. The lever position shapes both
 * the lever and the lamps, while highlighting touches the plate alone.
 */
#include "tools/SwitchArt.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"

#include <cmath>

namespace qs::tools
{

namespace
{
    using juce::Colour;

    // The shared pivot, (30.5, 50.5): the nut is centred on it and the lever starts from it.
    constexpr float centreX = SwitchArt::width * 0.5f, centreY = SwitchArt::height * 0.5f;

    // Both ends have the same y, so the shading changes only across the lever. Over the bat's 10
    // units the white peak at 0.32 falls 3.2 units from the left edge.
    juce::ColourGradient chromeAcross (float left, float right, float y)
    {
        // A polished cylinder lit from the upper left: bright band left of centre, dark rims.
        juce::ColourGradient chrome (Colour (0xff3a3d42), left, y, Colour (0xff2f3236), right, y, false);
        chrome.addColour (0.18, Colour (0xffd9dcdf));
        chrome.addColour (0.32, Colour (0xffffffff));
        chrome.addColour (0.5, Colour (0xff8e9297));
        chrome.addColour (0.72, Colour (0xffd4d7da));
        chrome.addColour (0.88, Colour (0xff63676c));
        return chrome;
    }

    void drawPlate (juce::Graphics& g, ArtCanvas& canvas, const ArtFonts& fonts, SwitchArt::Lever lever, bool highlighted)
    {
        // The plate is smaller than the 61 x 101 image, which leaves a margin of 2 to 3 units for
        // its shadow.
        const juce::Rectangle<float> plate (3.0f, 2.0f, 55.0f, 97.0f);
        juce::Path outline;
        outline.addRoundedRectangle (plate, 6.0f);

        art::drawShadow (g, outline, juce::Colours::black.withAlpha (0.5f), 4, { 0, 2 });

        juce::ColourGradient steel (Colour (0xffe4e5e6), 0.0f, plate.getY(), Colour (0xff9a9c9f), 0.0f, plate.getBottom(), false);
        steel.addColour (0.45, Colour (0xffc9cacc));
        steel.addColour (0.55, Colour (0xffbdbec1));
        g.setGradientFill (steel);
        g.fillPath (outline);

        // Brushed across, then the bevel.
        const auto s = ArtCanvas::pixelScale;
        // The grain works on real pixels and not on drawing units, so the rectangle is scaled
        // first: at a scale of 2, 55 x 97 units become 110 x 194 pixels.
        art::addGrain (canvas.getPixels(), plate.toNearestInt() * s, 0.05f, 0.85f, 0x5317u);

        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.strokePath (outline, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 0.4f));
        g.setColour (Colour (0xff4a4c50));
        g.strokePath (outline, juce::PathStrokeType (0.7f));

        // Applied before the numbers, lamps, nut and lever are drawn, so those keep their colours.
        if (highlighted)
        {
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.fillPath (outline);
        }

        // Engraved model numbers: dark cut with a light lower lip.
        const auto font = fonts.bold (13.0f);
        // Both boxes end at x 47, leaving the right side to the lamps, and their middles, y 12 and
        // 89, are the lamps' heights.
        const juce::Rectangle<float> top (3.0f, 4.0f, 44.0f, 16.0f), bottom (3.0f, 81.0f, 44.0f, 16.0f);

        for (const auto& [text, area] : { std::pair { "361", top }, std::pair { "180", bottom } })
        {
            // The light copy, 0.6 units lower, has to come first so that the dark text covers all
            // but its lower rim.
            art::drawSpacedText (g, text, font, 0.06f, area.translated (0.0f, 0.6f), juce::Justification::centredRight,
                                 juce::Colours::white.withAlpha (0.75f));
            art::drawSpacedText (g, text, font, 0.06f, area, juce::Justification::centredRight, Colour (0xff2a2b2e));
        }

        // A lamp beside each number; the chosen model's is lit.
        for (const auto isTop : { true, false })
        {
            const juce::Point<float> lamp (50.5f, isTop ? 12.0f : 89.0f);
            // Up lights the lamp by 361 and down the one by 180. In the middle position neither
            // condition holds, so both stay dark.
            const bool lit = (lever == SwitchArt::Lever::up && isTop) || (lever == SwitchArt::Lever::down && ! isTop);
            const auto bezel = juce::Rectangle<float> (8.0f, 8.0f).withCentre (lamp);

            g.setColour (Colour (0xff2a2b2d));
            g.fillEllipse (bezel);

            if (lit)
            {
                g.setGradientFill (juce::ColourGradient (Colour (0xffffe3a0), lamp.x - 1.0f, lamp.y - 1.2f,
                                                         Colour (0xffff7a10), lamp.x + 3.0f, lamp.y + 3.0f, true));
                g.fillEllipse (bezel.reduced (1.2f));
                // The glow goes on after the lamp and is wider than its bezel, 11 units against 8,
                // so it tints the plate around it. Its alpha is one third, which lets the lamp
                // show through.
                g.setColour (Colour (0x55ff9a30));
                g.fillEllipse (bezel.expanded (1.5f));
            }
            else
            {
                g.setGradientFill (juce::ColourGradient (Colour (0xff6a3a1c), lamp.x - 1.0f, lamp.y - 1.2f,
                                                         Colour (0xff2a1408), lamp.x + 3.0f, lamp.y + 3.0f, true));
                g.fillEllipse (bezel.reduced (1.2f));
            }

            g.setColour (juce::Colours::white.withAlpha (0.6f));
            g.fillEllipse (juce::Rectangle<float> (1.6f, 1.2f).withCentre (lamp.translated (-1.0f, -1.2f)));
        }
    }

    // Stacks washer, hexagon, six shaded facets and bore, each covering the middle of the one
    // before.
    void drawNut (juce::Graphics& g)
    {
        const juce::Point<float> centre (centreX, centreY);

        // Washer.
        const auto washer = juce::Rectangle<float> (30.0f, 30.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (Colour (0xfff0f1f2), washer.getX(), washer.getY(),
                                                 Colour (0xff5b5e62), washer.getRight(), washer.getBottom(), false));
        g.fillEllipse (washer);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.drawEllipse (washer, 0.6f);

        // Hex nut: each flat shaded by the way it faces the light.
        juce::Path hex;
        hex.addPolygon (centre, 6, 12.0f, juce::MathConstants<float>::pi / 6.0f);
        g.setColour (Colour (0xffa8abaf));
        g.fillPath (hex);

        for (int i = 0; i < 6; ++i)
        {
            const auto a0 = juce::MathConstants<float>::twoPi * (float) i / 6.0f;
            const auto a1 = a0 + juce::MathConstants<float>::twoPi / 6.0f;
            juce::Path facet;
            facet.startNewSubPath (art::pointOnCircle (centre, 12.0f, a0));
            facet.lineTo (art::pointOnCircle (centre, 12.0f, a1));
            // The inner radius of 8.5 equals that of the bore, so the facets end where the bore
            // begins.
            facet.lineTo (art::pointOnCircle (centre, 8.5f, a1));
            facet.lineTo (art::pointOnCircle (centre, 8.5f, a0));
            facet.closeSubPath();
            // Brightness follows the angle of the facet's middle and stays within 0 to 1. Facet 5,
            // at 330 degrees, gets about 0.98 and the opposite facet 2, at 150 degrees, about
            // 0.02.
            const auto light = 0.5f + 0.5f * std::cos ((a0 + a1) * 0.5f + juce::MathConstants<float>::pi * 0.25f);
            g.setColour (Colour (0xff4d5055).interpolatedWith (Colour (0xfffafafa), light));
            g.fillPath (facet);
        }

        const auto bore = juce::Rectangle<float> (17.0f, 17.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (Colour (0xff2b2d30), bore.getX(), bore.getY(), Colour (0xffc8cbce), bore.getRight(), bore.getBottom(), false));
        g.fillEllipse (bore);
    }

    void drawLever (juce::Graphics& g, SwitchArt::Lever lever)
    {
        const juce::Point<float> base (centreX, centreY);

        // Handled apart and left early, because the code below would treat anything but up as
        // down.
        if (lever == SwitchArt::Lever::middle)
        {
            // Straight at the viewer: only the ball end shows.
            const auto ball = juce::Rectangle<float> (15.0f, 15.0f).withCentre (base);
            juce::Path shadow;
            shadow.addEllipse (ball);
            art::drawShadow (g, shadow, juce::Colours::black.withAlpha (0.6f), 3, { 1, 2 });
            g.setGradientFill (juce::ColourGradient (Colour (0xffffffff), ball.getX() + 4.0f, ball.getY() + 3.5f,
                                                     Colour (0xff3b3e42), ball.getRight(), ball.getBottom(), true));
            g.fillEllipse (ball);
            return;
        }

        // The sign mirrors the lever about the pivot: the tip lies at y 20.5 for up and 80.5 for
        // down, and the same expressions serve both.
        const auto direction = lever == SwitchArt::Lever::up ? -1.0f : 1.0f;
        const auto tipY = base.y + direction * 30.0f;

        // Tapered bat: wide at the bushing, narrow before the ball.
        juce::Path bat;
        bat.startNewSubPath (base.x - 5.0f, base.y);
        // The bat stops 3 units short of the ball's centre. The ball's radius is 6 and it is drawn
        // later, so it hides the blunt end.
        bat.lineTo (base.x - 3.2f, tipY - direction * 3.0f);
        bat.lineTo (base.x + 3.2f, tipY - direction * 3.0f);
        bat.lineTo (base.x + 5.0f, base.y);
        bat.closeSubPath();

        const auto ball = juce::Rectangle<float> (12.0f, 12.0f).withCentre ({ base.x, tipY });
        // Bat and ball are joined for the shadow, so it is cast once for the whole lever and does
        // not darken where they overlap.
        juce::Path whole (bat);
        whole.addEllipse (ball);
        art::drawShadow (g, whole, juce::Colours::black.withAlpha (0.55f), 3, { 2, 3 });

        g.setGradientFill (chromeAcross (base.x - 5.0f, base.x + 5.0f, base.y));
        g.fillPath (bat);

        // Depth along the lever: darker towards the bushing when it leans to the viewer.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.3f), base.x, base.y,
                                                 juce::Colours::transparentBlack, base.x, tipY, false));
        g.fillPath (bat);

        g.setGradientFill (juce::ColourGradient (Colour (0xffffffff), ball.getX() + 3.5f, ball.getY() + 3.0f,
                                                 Colour (0xff35383c), ball.getRight(), ball.getBottom(), true));
        g.fillEllipse (ball);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawEllipse (ball, 0.5f);
    }
}

// Each call starts from a fresh canvas, so the images for different positions do not affect each
// other.
juce::Image SwitchArt::draw (const ArtFonts& fonts, Lever lever, bool highlighted)
{
    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();
    drawPlate (g, canvas, fonts, lever, highlighted);
    drawNut (g);
    drawLever (g, lever);
    return canvas.release();
}

} // namespace qs::tools
