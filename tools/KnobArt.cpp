/*
 * Paints a rotary knob as a series of still images, layered from back to front: drop shadow,
 * ridged skirt, cap, then pointer. The style is first turned into a palette, whose metal flag
 * later decides the cap, its radius and the form of the pointer. The position, from 0 to 1,
 * becomes one angle that reaches the skirt and the pointer but not the caps, so ridges and pointer
 * turn while the light stays at the top left. No state passes from one frame to the next.
 */
#include "tools/KnobArt.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"

#include <cmath>

namespace qs::tools
{

namespace
{
    using juce::Colour;

    // Filled by position in paletteFor, so a field added or moved here shifts the values there.
    struct Palette
    {
        Colour skirtTop, skirtBottom, ridgeLight, ridgeDark, pointer;
        bool metalCap;
    };

    Palette paletteFor (KnobArt::Style style)
    {
        switch (style)
        {
            case KnobArt::Style::charcoalAccent:
                return { Colour (0xff3b3c40), Colour (0xff141517), Colour (0xff5a5c61), Colour (0xff09090a), Colour (0xffff7f24), false };
            case KnobArt::Style::aluminium:
                return { Colour (0xff2c2d30), Colour (0xff0b0b0c), Colour (0xff4e5054), Colour (0xff000000), Colour (0xff141414), true };
            // Leaves the switch for the return below it. The accent style differs from this one in
            // the pointer colour alone.
            case KnobArt::Style::charcoal:
                break;
        }

        return { Colour (0xff3b3c40), Colour (0xff141517), Colour (0xff5a5c61), Colour (0xff09090a), Colour (0xfff3efe4), false };
    }

    juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
    {
        return juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre);
    }

    // Brightness of a surface facing `angle` (radians clockwise from up) under a light from the top left.
    float facing (float angle)
    {
        // Gives 1 at -45 degrees (top left, the cosine of 0) and 0 at 135 degrees (bottom right,
        // the cosine of pi).
        return 0.5f + 0.5f * std::cos (angle + juce::MathConstants<float>::pi * 0.25f);
    }

    void drawSkirt (juce::Graphics& g, const Palette& palette, juce::Point<float> centre, float angle)
    {
        const auto radius = KnobArt::skirtRadius;
        const auto body = circle (centre, radius);

        g.setGradientFill (juce::ColourGradient (palette.skirtTop, centre.x, body.getY(), palette.skirtBottom, centre.x, body.getBottom(), false));
        g.fillEllipse (body);

        // The grip: fine ridges on the skirt's edge that turn with the knob, lit by their facing.
        constexpr int ridges = 60;
        for (int i = 0; i < ridges; ++i)
        {
            // Ridges stand 6 degrees apart, while 270 degrees over 100 steps averages 2.7 per
            // frame. That is under half the spacing, so the ridges appear to turn the same way as
            // the pointer.
            const auto a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
            const auto light = facing (a);
            g.setColour (palette.ridgeDark.interpolatedWith (palette.ridgeLight, light).withAlpha (0.9f));
            // Each ridge runs from radius 24.8 to 28.6, outside even the larger cap disc of 23, so
            // the cap painted later does not hide it.
            g.drawLine (juce::Line<float> (art::pointOnCircle (centre, radius - 4.2f, a), art::pointOnCircle (centre, radius - 0.4f, a)), 0.9f);
        }

        // The edge catches the light at the top, falls into shadow at the bottom.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), centre.x, body.getY(),
                                                 juce::Colours::black.withAlpha (0.5f), centre.x, body.getBottom(), false));
        // The inset is half the stroke's width, which keeps the outer edge of the line exactly on
        // the skirt radius.
        g.drawEllipse (body.reduced (0.4f), 0.8f);
    }

    void drawCharcoalCap (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        const auto cap = circle (centre, radius);

        // A soft step down from cap to grip.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (cap.expanded (1.2f).translated (0.0f, 0.8f));

        // Radial, with the highlight up and left of the centre. The dark colour lies about 1.65
        // radii from it and the farthest point of the cap about 1.57, so the face nears the
        // darkest tone without reaching it.
        juce::ColourGradient face (Colour (0xff48494e), centre.x - radius * 0.35f, centre.y - radius * 0.45f,
                                   Colour (0xff1c1d20), centre.x + radius * 0.6f, centre.y + radius * 0.9f, true);
        face.addColour (0.45, Colour (0xff313236));
        g.setGradientFill (face);
        g.fillEllipse (cap);

        // Rim light at the top left, rim shadow at the bottom right.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.32f), cap.getX(), cap.getY(),
                                                 juce::Colours::white.withAlpha (0.0f), cap.getCentreX(), cap.getCentreY(), false));
        g.drawEllipse (cap.reduced (0.5f), 1.0f);
        // Like the light before it, this gradient is transparent at the centre and stays so on the
        // far side, so the two strokes shade opposite halves of the same rim.
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.0f), cap.getCentreX(), cap.getCentreY(),
                                                 juce::Colours::black.withAlpha (0.5f), cap.getRight(), cap.getBottom(), false));
        g.drawEllipse (cap.reduced (0.5f), 1.0f);
    }

    void drawAluminiumCap (juce::Graphics& g, juce::Point<float> centre, float radius)
    {
        const auto cap = circle (centre, radius);

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillEllipse (cap.expanded (1.4f).translated (0.0f, 0.9f));

        // Spun metal: the highlight follows the direction of the turning
        // marks, so it sits on two opposite sectors of the disc.
        constexpr int sectors = 180;
        for (int i = 0; i < sectors; ++i)
        {
            const auto a0 = juce::MathConstants<float>::twoPi * (float) i / (float) sectors;
            // The extra 0.01 radians laps under the next sector; without it, antialiasing could
            // leave hairline gaps between neighbours.
            const auto a1 = juce::MathConstants<float>::twoPi * (float) (i + 1) / (float) sectors + 0.01f;
            const auto mid = (a0 + a1) * 0.5f;
            // Doubling the angle gives two peaks per turn, at -0.6 radians and half a turn further
            // on.
            const auto sheen = 0.5f + 0.5f * std::cos (2.0f * (mid + 0.6f));
            // Facing adds a little more light at the top left: the peak there reaches about 0.96,
            // the opposite one about 0.88. The sum stays below 0.97, so the slightly raised blue
            // cannot exceed 1.
            const auto level = 0.58f + 0.3f * sheen * sheen + 0.08f * facing (mid);
            juce::Path sector;
            sector.addPieSegment (cap, a0, a1, 0.0f);
            g.setColour (Colour::fromFloatRGBA (level, level, level * 1.01f, 1.0f));
            g.fillPath (sector);
        }

        // The turning marks: fine concentric rings of varying brightness.
        for (int ring = 0; ring < 44; ++ring)
        {
            const auto r = radius * (float) (ring + 1) / 44.0f;
            // The sign picks a light or dark ring and the size its strength. The knob's angle is
            // not an input, so the marks do not turn with the pointer.
            const auto n = art::noise (ring, 7, 0x51u);
            g.setColour ((n > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (n) * 0.16f));
            g.drawEllipse (circle (centre, r), 0.45f);
        }

        // Bevelled edge.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.9f), cap.getX(), cap.getY(),
                                                 juce::Colour (0xff303236), cap.getRight(), cap.getBottom(), false));
        g.drawEllipse (cap.reduced (0.6f), 1.2f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawEllipse (cap, 0.5f);
    }

    void drawPointer (juce::Graphics& g, const Palette& palette, juce::Point<float> centre, float angle, float capRadius)
    {
        if (palette.metalCap)
        {
            // An engraved groove on the cap, continued as a white line on the grip.
            const juce::Line<float> groove (art::pointOnCircle (centre, capRadius * 0.3f, angle), art::pointOnCircle (centre, capRadius - 2.0f, angle));
            g.setColour (juce::Colours::white.withAlpha (0.7f));
            // The negative shortening lengthens the line by 0.1. This wider white stroke goes
            // first, and the dark one, moved up and left, leaves a bright lip showing at the
            // groove's lower right.
            g.drawLine (groove.withShortenedStart (-0.1f), 2.6f);
            g.setColour (palette.pointer);
            g.drawLine (juce::Line<float> (groove.getStart().translated (-0.3f, -0.3f), groove.getEnd().translated (-0.3f, -0.3f)), 2.0f);

            // Starts 1.6 outside the cap, leaving a break between groove and mark at the bevelled
            // edge.
            const juce::Line<float> mark (art::pointOnCircle (centre, capRadius + 1.6f, angle), art::pointOnCircle (centre, KnobArt::skirtRadius - 0.6f, angle));
            g.setColour (Colour (0xfff6f3ea));
            g.drawLine (mark, 1.8f);
            return;
        }

        juce::Path line;
        line.startNewSubPath (art::pointOnCircle (centre, capRadius * 0.25f, angle));
        // The rounded end adds half the stroke width, 1.3, so the tip stops 0.1 inside the skirt's
        // edge.
        line.lineTo (art::pointOnCircle (centre, KnobArt::skirtRadius - 1.4f, angle));
        const juce::PathStrokeType stroke (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (line, stroke, juce::AffineTransform::translation (0.0f, 0.7f));
        g.setColour (palette.pointer);
        g.strokePath (line, stroke);
    }
}

juce::Image KnobArt::drawFrame (Style style, float position)
{
    const auto palette = paletteFor (style);
    const auto centre = getCentre();
    const auto angle = art::rotaryAngle (position);
    const auto capRadius = palette.metalCap ? 23.0f : 21.5f;

    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();

    juce::Path body;
    body.addEllipse (circle (centre, skirtRadius));
    art::drawShadow (g, body, juce::Colours::black.withAlpha (0.55f), 5, { 0, 3 });

    drawSkirt (g, palette, centre, angle);

    if (palette.metalCap)
        drawAluminiumCap (g, centre, capRadius);
    else
        drawCharcoalCap (g, centre, capRadius);

    drawPointer (g, palette, centre, angle, capRadius);
    return canvas.release();
}

std::vector<juce::Image> KnobArt::drawFrames (Style style)
{
    std::vector<juce::Image> frames;

    // Dividing by frameCount - 1 puts the last frame exactly at 1: frame 50 is 0.5 and frame 100
    // is 1. Dividing by frameCount would end the travel at 0.99.
    for (int i = 0; i < frameCount; ++i)
        frames.push_back (drawFrame (style, (float) i / (float) (frameCount - 1)));

    return frames;
}

} // namespace qs::tools
