#include "tools/SwitchArt.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"

#include <cmath>

namespace qs::tools
{

namespace
{
    using juce::Colour;

    constexpr float centreX = SwitchArt::width * 0.5f, centreY = SwitchArt::height * 0.5f;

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
        art::addGrain (canvas.getPixels(), plate.toNearestInt() * s, 0.05f, 0.85f, 0x5317u);

        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.strokePath (outline, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (0.0f, 0.4f));
        g.setColour (Colour (0xff4a4c50));
        g.strokePath (outline, juce::PathStrokeType (0.7f));

        if (highlighted)
        {
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.fillPath (outline);
        }

        // Engraved model numbers: dark cut with a light lower lip.
        const auto font = fonts.bold (13.0f);
        const juce::Rectangle<float> top (6.0f, 3.0f, 34.0f, 15.0f), bottom (6.0f, 83.0f, 34.0f, 15.0f);

        for (const auto& [text, area] : { std::pair { "361", top }, std::pair { "180", bottom } })
        {
            art::drawSpacedText (g, text, font, 0.06f, area.translated (0.0f, 0.6f), juce::Justification::centred,
                                 juce::Colours::white.withAlpha (0.75f));
            art::drawSpacedText (g, text, font, 0.06f, area, juce::Justification::centred, Colour (0xff2a2b2e));
        }

        // A lamp beside each number; the chosen model's is lit.
        for (const auto isTop : { true, false })
        {
            const juce::Point<float> lamp (47.5f, isTop ? 10.5f : 90.5f);
            const bool lit = (lever == SwitchArt::Lever::up && isTop) || (lever == SwitchArt::Lever::down && ! isTop);
            const auto bezel = juce::Rectangle<float> (8.0f, 8.0f).withCentre (lamp);

            g.setColour (Colour (0xff2a2b2d));
            g.fillEllipse (bezel);

            if (lit)
            {
                g.setGradientFill (juce::ColourGradient (Colour (0xffffe3a0), lamp.x - 1.0f, lamp.y - 1.2f,
                                                         Colour (0xffff7a10), lamp.x + 3.0f, lamp.y + 3.0f, true));
                g.fillEllipse (bezel.reduced (1.2f));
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

        // Hex nut: each flat a plane lit by the way it faces the light, with a
        // chamfered crown where the flats meet the top face.
        juce::Path hex;
        hex.addPolygon (centre, 6, 12.5f, 0.0f);
        art::drawShadow (g, hex, juce::Colours::black.withAlpha (0.5f), 2, { 1, 1 });

        for (int i = 0; i < 6; ++i)
        {
            const auto a0 = juce::MathConstants<float>::twoPi * (float) i / 6.0f;
            const auto a1 = a0 + juce::MathConstants<float>::twoPi / 6.0f;
            juce::Path flat;
            flat.startNewSubPath (centre);
            flat.lineTo (art::pointOnCircle (centre, 12.5f, a0));
            flat.lineTo (art::pointOnCircle (centre, 12.5f, a1));
            flat.closeSubPath();
            const auto light = 0.5f + 0.5f * std::cos ((a0 + a1) * 0.5f + juce::MathConstants<float>::pi * 0.25f);
            g.setColour (Colour (0xff5c5f64).interpolatedWith (Colour (0xfff2f3f4), light));
            g.fillPath (flat);
        }

        const auto crown = juce::Rectangle<float> (21.0f, 21.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (Colour (0xffe9eaec), crown.getX(), crown.getY(), Colour (0xff7d8085), crown.getRight(), crown.getBottom(), false));
        g.fillEllipse (crown);
        g.setColour (juce::Colours::black.withAlpha (0.3f));
        g.strokePath (hex, juce::PathStrokeType (0.5f));

        const auto bore = juce::Rectangle<float> (17.0f, 17.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (Colour (0xff2b2d30), bore.getX(), bore.getY(), Colour (0xffc8cbce), bore.getRight(), bore.getBottom(), false));
        g.fillEllipse (bore);
    }

    void drawLever (juce::Graphics& g, SwitchArt::Lever lever)
    {
        const juce::Point<float> base (centreX, centreY);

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

        const auto direction = lever == SwitchArt::Lever::up ? -1.0f : 1.0f;
        const auto tipY = base.y + direction * 25.0f;

        // Tapered bat: wide at the bushing, narrow before the ball.
        juce::Path bat;
        bat.startNewSubPath (base.x - 6.0f, base.y);
        bat.lineTo (base.x - 3.4f, tipY - direction * 3.0f);
        bat.lineTo (base.x + 3.4f, tipY - direction * 3.0f);
        bat.lineTo (base.x + 6.0f, base.y);
        bat.closeSubPath();

        const auto ball = juce::Rectangle<float> (12.0f, 12.0f).withCentre ({ base.x, tipY });
        juce::Path whole (bat);
        whole.addEllipse (ball);
        art::drawShadow (g, whole, juce::Colours::black.withAlpha (0.6f), 3, { 3, 4 });

        // The collar the bat leaves the bushing through.
        const auto collar = juce::Rectangle<float> (14.0f, 14.0f).withCentre (base);
        g.setGradientFill (juce::ColourGradient (Colour (0xfff5f5f5), collar.getX(), collar.getY(), Colour (0xff44474b), collar.getRight(), collar.getBottom(), false));
        g.fillEllipse (collar);

        g.setGradientFill (chromeAcross (base.x - 6.0f, base.x + 6.0f, base.y));
        g.fillPath (bat);

        // Depth along the lever: darker towards the bushing.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.35f), base.x, base.y,
                                                 juce::Colours::transparentBlack, base.x, base.y + direction * 14.0f, false));
        g.fillPath (bat);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.strokePath (bat, juce::PathStrokeType (0.5f));

        g.setGradientFill (juce::ColourGradient (Colour (0xffffffff), ball.getX() + 3.8f, ball.getY() + 3.2f,
                                                 Colour (0xff2f3236), ball.getRight() + 1.0f, ball.getBottom() + 1.0f, true));
        g.fillEllipse (ball);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.drawEllipse (ball, 0.5f);
    }
}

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
