#include "tools/CassetteArt.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"

#include <cmath>

namespace qs::tools
{

namespace
{
    using juce::Colour;

    void drawShell (juce::Graphics& g, juce::Rectangle<float> shell)
    {
        juce::Path outline;
        outline.addRoundedRectangle (shell, 5.0f);
        art::drawShadow (g, outline, juce::Colours::black.withAlpha (0.55f), 4, { 0, 2 });

        // Smoked black plastic with a soft sheen across the top.
        juce::ColourGradient plastic (Colour (0xff3a3b3e), 0.0f, shell.getY(), Colour (0xff101112), 0.0f, shell.getBottom(), false);
        plastic.addColour (0.35, Colour (0xff232427));
        g.setGradientFill (plastic);
        g.fillPath (outline);

        // The moulded lip around the edge.
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.drawRoundedRectangle (shell.reduced (2.2f), 3.5f, 0.7f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawRoundedRectangle (shell.reduced (0.3f), 5.0f, 0.6f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), 0.0f, shell.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), 0.0f, shell.getY() + 4.0f, false));
        g.drawRoundedRectangle (shell.reduced (0.6f), 5.0f, 0.8f);

        // Four small screws hold the halves together.
        for (const auto& corner : { shell.getTopLeft() + juce::Point<float> (5.5f, 5.5f),
                                    shell.getTopRight() + juce::Point<float> (-5.5f, 5.5f),
                                    shell.getBottomLeft() + juce::Point<float> (5.5f, -5.5f),
                                    shell.getBottomRight() + juce::Point<float> (-5.5f, -5.5f) })
            art::drawScrew (g, corner, 2.1f, 0.5f, true);
    }

    void drawReel (juce::Graphics& g, juce::Point<float> centre, float packRadius, float turn)
    {
        const auto window = juce::Rectangle<float> (32.0f, 32.0f).withCentre (centre);

        // The window: a dark hole seen through clear plastic.
        g.setGradientFill (juce::ColourGradient (Colour (0xff050505), centre.x, window.getY(), Colour (0xff1d1e20), centre.x, window.getBottom(), false));
        g.fillEllipse (window);

        // The wound tape: brown oxide with fine winding rings.
        const auto pack = juce::Rectangle<float> (packRadius * 2.0f, packRadius * 2.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (Colour (0xff6b4630), pack.getX(), pack.getY(), Colour (0xff2e1c12), pack.getRight(), pack.getBottom(), false));
        g.fillEllipse (pack);

        for (float r = 7.5f; r < packRadius; r += 1.1f)
        {
            g.setColour (juce::Colours::black.withAlpha (0.18f + 0.1f * art::noise ((int) (r * 10.0f), 3, 0x77u)));
            g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre), 0.35f);
        }

        // The hub with its six drive teeth, turned by the animation.
        const auto hub = juce::Rectangle<float> (15.0f, 15.0f).withCentre (centre);
        g.setGradientFill (juce::ColourGradient (Colour (0xfffbfaf6), hub.getX(), hub.getY(), Colour (0xffa9a7a0), hub.getRight(), hub.getBottom(), false));
        g.fillEllipse (hub);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (hub, 0.5f);

        const auto bore = juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre);
        g.setColour (Colour (0xff0b0b0c));
        g.fillEllipse (bore);

        for (int i = 0; i < 6; ++i)
        {
            const auto a = turn + juce::MathConstants<float>::twoPi * (float) i / 6.0f;
            juce::Path tooth;
            tooth.addRectangle (-0.9f, -4.6f, 1.8f, 1.8f);
            tooth.applyTransform (juce::AffineTransform::rotation (a).translated (centre));
            g.setColour (Colour (0xffe9e6dc));
            g.fillPath (tooth);
        }

        // Clear plastic over it all: a reflection and a rim.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), window.getX(), window.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), centre.x, centre.y, false));
        g.fillEllipse (window.reduced (1.0f));
        g.setColour (juce::Colours::white.withAlpha (0.25f));
        g.drawEllipse (window.translated (0.0f, 0.6f), 0.6f);
        g.setColour (juce::Colours::black);
        g.drawEllipse (window, 0.7f);
    }

    // The raised trapezoid along the bottom edge, where the tape runs past the
    // head opening between two guide rollers.
    void drawHeadOpening (juce::Graphics& g, juce::Rectangle<float> shell, float progress)
    {
        const auto cx = shell.getCentreX(), bottom = shell.getBottom() - 0.8f, top = bottom - 11.0f;
        juce::Path trapezoid;
        trapezoid.startNewSubPath (cx - 58.0f, bottom);
        trapezoid.lineTo (cx - 47.0f, top);
        trapezoid.lineTo (cx + 47.0f, top);
        trapezoid.lineTo (cx + 58.0f, bottom);
        trapezoid.closeSubPath();

        g.setGradientFill (juce::ColourGradient (Colour (0xff4a4b4f), 0.0f, top, Colour (0xff1e1f21), 0.0f, bottom, false));
        g.fillPath (trapezoid);
        g.setColour (juce::Colours::white.withAlpha (0.22f));
        g.strokePath (trapezoid, juce::PathStrokeType (0.6f), juce::AffineTransform::translation (0.0f, 0.5f));

        // The tape itself, seen through the opening.
        g.setColour (Colour (0xff4a3020));
        g.fillRect (juce::Rectangle<float> (cx - 44.0f, bottom - 3.2f, 88.0f, 1.6f));

        // Two rollers (they turn with the reels) and the openings for the pinch roller and head.
        for (const auto side : { -1.0f, 1.0f })
        {
            const juce::Point<float> roller (cx + side * 38.0f, bottom - 4.5f);
            const auto body = juce::Rectangle<float> (5.0f, 5.0f).withCentre (roller);
            g.setColour (Colour (0xffd9d5ca));
            g.fillEllipse (body);
            g.setColour (Colour (0xff6b6860));
            g.drawLine (juce::Line<float> (art::pointOnCircle (roller, 2.4f, progress * 6.0f), art::pointOnCircle (roller, 0.6f, progress * 6.0f)), 0.6f);

            g.setColour (Colour (0xff060606));
            g.fillRoundedRectangle (juce::Rectangle<float> (7.0f, 4.0f).withCentre ({ cx + side * 22.0f, bottom - 6.0f }), 0.8f);
        }

        g.setColour (Colour (0xff060606));
        g.fillRoundedRectangle (juce::Rectangle<float> (12.0f, 4.5f).withCentre ({ cx, bottom - 6.0f }), 0.8f);
    }

    void drawLabel (juce::Graphics& g, const ArtFonts& fonts, juce::Rectangle<float> label, float progress)
    {
        // Cream paper with the classic stripes.
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (label.translated (0.0f, 0.7f), 2.0f);
        g.setGradientFill (juce::ColourGradient (Colour (0xfff4eedb), 0.0f, label.getY(), Colour (0xffe2d9bf), 0.0f, label.getBottom(), false));
        g.fillRoundedRectangle (label, 2.0f);

        const auto stripeTop = label.getBottom() - 7.0f;
        const Colour stripes[] { Colour (0xffe8552a), Colour (0xfff29a2e), Colour (0xfff6c94a) };

        for (int i = 0; i < 3; ++i)
        {
            g.setColour (stripes[i]);
            g.fillRect (juce::Rectangle<float> (label.getX(), stripeTop + 1.9f * (float) i, label.getWidth(), 1.5f));
        }

        // The rolling title: the old one leaves upwards as the new one comes in.
        const auto titleArea = juce::Rectangle<float> (label.getX() + 4.0f, label.getY() + 2.0f, label.getWidth() - 8.0f, stripeTop - label.getY() - 3.0f);
        const auto font = fonts.bold (14.0f);
        const auto travel = titleArea.getHeight();
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (titleArea.toNearestInt());

        art::drawSpacedText (g, "A-TYPE", font, 0.12f, titleArea.translated (0.0f, -travel * progress),
                             juce::Justification::centred, Colour (0xff2a2622));
        // The "on" title is printed in red, so the state reads at a glance.
        art::drawSpacedText (g, "NOISE STRESSOR", font, 0.04f, titleArea.translated (0.0f, travel * (1.0f - progress)),
                             juce::Justification::centred, Colour (0xffb3261a));
    }
}

juce::Image CassetteArt::drawFrame (const ArtFonts& fonts, int frame)
{
    const auto progress = (float) frame / (float) (frameCount - 1);
    const auto shell = getShell().toFloat();

    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();
    drawShell (g, shell);

    // Tape runs from the left reel to the right one as the switch turns on.
    const auto turn = progress * juce::MathConstants<float>::twoPi * 1.5f;
    drawReel (g, { shell.getX() + 30.0f, shell.getCentreY() }, 15.0f - 4.5f * progress, turn);
    drawReel (g, { shell.getRight() - 30.0f, shell.getCentreY() }, 10.5f + 4.5f * progress, turn);

    drawHeadOpening (g, shell, progress);
    const juce::Rectangle<float> label (shell.getX() + 52.0f, shell.getY() + 5.0f, shell.getWidth() - 104.0f, 28.0f);
    drawLabel (g, fonts, label, progress);
    return canvas.release();
}

std::vector<juce::Image> CassetteArt::drawFrames (const ArtFonts& fonts)
{
    std::vector<juce::Image> frames;

    for (int i = 0; i < frameCount; ++i)
        frames.push_back (drawFrame (fonts, i));

    return frames;
}

juce::Image CassetteArt::drawHitMask()
{
    ArtCanvas canvas (width, height);
    canvas.graphics().setColour (juce::Colours::black);
    canvas.graphics().fillRect (getShell());
    return canvas.release();
}

} // namespace qs::tools
