/*
 * Paints the cassette sprite one frame at a time. drawFrame turns the frame number into a progress
 * from 0 to 1, and the reels, the label and the lamp derive their state from it, so a frame
 * depends on nothing drawn before. The parts go back to front onto a fresh canvas: shell, reels,
 * label, lamp. getShell() places them and also shapes the hit mask, so picture and mask move
 * together.
 */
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
        // The shell ends at y = 49; an offset of 2 and a blur radius of 4 reach 55, the height of
        // the sprite.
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
        // This light fades to nothing 4 units below the top, so the outline drawn with it shows
        // only along the upper edge.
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

    // packRadius has to stay between the hub's 7.5 and the window's 16, or the tape vanishes under
    // the hub or spills over the window; drawFrame uses 10.5 to 15. turn is in radians and moves
    // only the teeth.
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

        // Rings start at the hub's edge: a pack of 10.5 gets three, one of 15 gets seven. The
        // noise depends on r alone, so a ring keeps its darkness from frame to frame instead of
        // flickering.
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
            // The tooth spans radius 2.8 to 4.6, so its outer end overlaps the hub beyond the
            // bore's radius of 4 and looks attached.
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

    void drawLabel (juce::Graphics& g, const ArtFonts& fonts, juce::Rectangle<float> label, float progress)
    {
        // Cream paper with the classic stripes.
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.fillRoundedRectangle (label.translated (0.0f, 0.7f), 2.0f);
        g.setGradientFill (juce::ColourGradient (Colour (0xfff4eedb), 0.0f, label.getY(), Colour (0xffe2d9bf), 0.0f, label.getBottom(), false));
        g.fillRoundedRectangle (label, 2.0f);

        const auto stripeTop = label.getBottom() - 9.0f;
        const Colour stripes[] { Colour (0xffe8552a), Colour (0xfff29a2e), Colour (0xfff6c94a) };

        for (int i = 0; i < 3; ++i)
        {
            g.setColour (stripes[i]);
            g.fillRect (juce::Rectangle<float> (label.getX(), stripeTop + 2.4f * (float) i, label.getWidth(), 2.0f));
        }

        // The rolling title: the old one leaves upwards as the new one comes in.
        const auto titleArea = juce::Rectangle<float> (label.getX() + 4.0f, label.getY() + 2.0f, label.getWidth() - 8.0f, stripeTop - label.getY() - 3.0f);
        const auto font = fonts.bold (15.0f);
        // Both titles move by the height of the area, 21 units for the label drawFrame passes. At
        // progress 0 the new title lies 21 below, outside the clip; at 0.5 the old one is 10.5 up
        // and the new one 10.5 down; at 1 the old one is out of sight.
        const auto travel = titleArea.getHeight();
        // The clip must end with this function: the lamp is drawn afterwards and lies outside the
        // title area.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (titleArea.toNearestInt());

        art::drawSpacedText (g, "A-TYPE", font, 0.12f, titleArea.translated (0.0f, -travel * progress),
                             juce::Justification::centred, Colour (0xff2a2622));
        art::drawSpacedText (g, "NOISE STRESSOR", font, 0.04f, titleArea.translated (0.0f, travel * (1.0f - progress)),
                             juce::Justification::centred, Colour (0xff2a2622));
    }

    void drawLamp (juce::Graphics& g, juce::Point<float> centre, float glow)
    {
        const auto lens = juce::Rectangle<float> (6.0f, 6.0f).withCentre (centre);
        g.setColour (Colour (0xff0a0a0a));
        g.fillEllipse (lens.expanded (1.0f));
        g.setColour (Colour (0xff3d140a).interpolatedWith (Colour (0xffff5a1f), glow));
        g.fillEllipse (lens);

        if (glow > 0.0f)
        {
            g.setColour (Colour (0xffff6a2a).withAlpha (0.35f * glow));
            g.fillEllipse (lens.expanded (2.5f));
        }

        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillEllipse (juce::Rectangle<float> (1.6f, 1.2f).withCentre (centre.translated (-0.9f, -1.1f)));
    }
}

juce::Image CassetteArt::drawFrame (const ArtFonts& fonts, int frame)
{
    // frame runs from 0 to frameCount - 1. Frame 6 gives 0.5, and the last one gives exactly 1,
    // which the lamp's test below relies on.
    const auto progress = (float) frame / (float) (frameCount - 1);
    const auto shell = getShell().toFloat();

    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();
    drawShell (g, shell);

    // Tape runs from the left reel to the right one as the switch turns on.
    const auto turn = progress * juce::MathConstants<float>::twoPi * 1.5f;
    // What one reel loses the other gains: the radii go from 15 and 10.5 to 10.5 and 15, adding up
    // to 25.5 throughout.
    drawReel (g, { shell.getX() + 30.0f, shell.getCentreY() }, 15.0f - 4.5f * progress, turn);
    drawReel (g, { shell.getRight() - 30.0f, shell.getCentreY() }, 10.5f + 4.5f * progress, turn);

    const juce::Rectangle<float> label (shell.getX() + 52.0f, shell.getY() + 6.0f, shell.getWidth() - 104.0f, shell.getHeight() - 12.0f);
    drawLabel (g, fonts, label, progress);
    // The lamp comes after the right reel because its lens reaches over the top of that window. It
    // only glimmers during the roll: frame 11 gives 11 / 12 * 0.4 = 0.37, then the last frame
    // jumps to 1.
    drawLamp (g, { shell.getRight() - 30.0f, shell.getY() + 5.5f }, progress >= 1.0f ? 1.0f : progress * 0.4f);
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
    // The mask fills the whole rectangle, including the corners the rounded shell leaves open; the
    // rest stays clear because the canvas starts out cleared.
    canvas.graphics().fillRect (getShell());
    return canvas.release();
}

} // namespace qs::tools
