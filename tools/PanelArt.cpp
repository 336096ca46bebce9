/*
 * Paints the fixed background of the editor's two panels, the light 361 and the dark 180, with the
 * scales and lettering around the controls but not the controls themselves. PanelArt::draw picks a
 * Look for the model and hands it, with one shared canvas, to the helpers. They paint over each
 * other, so the order of calls is the order of the layers: the plate must come first and the
 * control strip before the scales that lie on it. The helpers keep no state between calls.
 * Positions of knobs, switch, tape and meter come from the classes that define those parts, which
 * keeps the printing lined up with them.
 */
#include "tools/PanelArt.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"
#include "tools/CassetteArt.h"
#include "tools/KnobArt.h"
#include "tools/MeterArt.h"

#include <cmath>
#include <functional>

namespace qs::tools
{

namespace
{
    using juce::Colour;

    // ink and labelInk are for text that tells something: at least 4.5:1
    // against the plate (accentText 3:1 for the large model number, 4.5:1
    // below); faintInk is for what only decorates.
    struct Look
    {
        // lookFor fills these by position, so a colour added or moved here must be moved in both
        // of its lists. groove and shine may be translucent and are laid over what is already
        // painted.
        Colour plateTop, plateBottom, ink, faintInk, labelInk, accent, accentText, groove, shine;
        // Chooses what the colours alone do not settle, such as grain, opacities and the style of
        // the screws.
        bool dark;
    };

    // On the dark plate one orange serves as both accent and accentText. On the light plate
    // accentText is a much darker orange, because the accent itself has too little contrast there
    // for small text. Any model other than black180 gets the light look.
    Look lookFor (PanelArt::Model model)
    {
        if (model == PanelArt::Model::black180)
            return { Colour (0xff1f2022), Colour (0xff111213), Colour (0xffe4e0d6), Colour (0xff8d8b86), Colour (0xffb4b1aa),
                     Colour (0xffff8a2a), Colour (0xffff8a2a), Colour (0xff000000), Colour (0x30ffffff), true };

        return { Colour (0xffeeebe3), Colour (0xffdcd8ce), Colour (0xff2a2a2c), Colour (0xff8a8780), Colour (0xff4f4d48),
                 Colour (0xffdf5a1e), Colour (0xff953108), Colour (0x59000000), Colour (0xccffffff), false };
    }

    // Selects the three printed numbers only: 0, 50, 100 or -15, 0, +15. The ticks are the same
    // for both.
    enum class Scale { percent, decibels };

    // x is where the knob's own drawing area starts, not its centre; drawKnobScale adds
    // KnobArt::getCentre() to it. The height is PanelArt::knobY for every knob.
    struct Knob
    {
        int x;
        const char* label;
        Scale scale;
    };

    // g and canvas paint the same picture. The grain is written straight into the pixels, so it
    // has to come after the base fill, which would cover it, and before the light and the edges,
    // which lie over it.
    void drawPlate (juce::Graphics& g, ArtCanvas& canvas, const Look& look)
    {
        const juce::Rectangle<float> plate (0.0f, 0.0f, (float) PanelArt::width, (float) PanelArt::height);

        g.setGradientFill (juce::ColourGradient (look.plateTop, 0.0f, 0.0f, look.plateBottom, 0.0f, plate.getBottom(), false));
        g.fillRect (plate);

        // Powder coat on the light plate, brushed anodising on the dark one.
        art::addGrain (canvas.getPixels(), canvas.getPixels().getBounds(), look.dark ? 0.1f : 0.025f, look.dark ? 0.9f : 0.0f,
                       look.dark ? 0x180u : 0x361u);

        // A broad soft light from above, falling off towards the corners.
        juce::ColourGradient light (juce::Colours::white.withAlpha (look.dark ? 0.05f : 0.22f), plate.getCentreX(), plate.getHeight() * 0.25f,
                                    juce::Colours::black.withAlpha (look.dark ? 0.25f : 0.08f), 0.0f, plate.getBottom(), true);
        // The gradient is radial, from a point a quarter of the way down to the bottom left
        // corner. Both bottom corners therefore get the full shade, while the top corners, being
        // nearer the centre, get less.
        g.setGradientFill (light);
        g.fillRect (plate);

        // Bevelled edges: lit along the top, shaded along the bottom.
        g.setColour (look.shine);
        g.fillRect (plate.withHeight (1.0f));
        g.fillRect (plate.withWidth (1.0f));
        // The shaded edges are filled after the lit ones, so the top right and bottom left
        // corners, which belong to both, end up dark.
        g.setColour (juce::Colours::black.withAlpha (look.dark ? 0.8f : 0.3f));
        g.fillRect (plate.withTrimmedTop (plate.getHeight() - 1.0f));
        g.fillRect (juce::Rectangle<float> (plate.getRight() - 1.0f, 0.0f, 1.0f, plate.getHeight()));
    }

    // Draws eleven ticks at tenths of the knob's travel, with longer and heavier ones at 0, 5 and
    // 10 where the numbers stand. Ticks and numbers take their angle from the same
    // art::rotaryAngle, so they cannot drift apart.
    void drawKnobScale (juce::Graphics& g, const ArtFonts& fonts, const Look& look, const Knob& knob)
    {
        const auto centre = KnobArt::getCentre() + juce::Point<float> ((float) knob.x, (float) PanelArt::knobY);
        const auto inner = KnobArt::skirtRadius + 3.0f;

        for (int i = 0; i <= 10; ++i)
        {
            const auto angle = art::rotaryAngle ((float) i / 10.0f);
            const bool major = i == 0 || i == 5 || i == 10;
            g.setColour (major ? look.ink : look.ink.withMultipliedAlpha (0.75f));
            g.drawLine (juce::Line<float> (art::pointOnCircle (centre, inner, angle),
                                           art::pointOnCircle (centre, inner + (major ? 5.5f : 3.5f), angle)),
                        major ? 1.4f : 0.9f);
        }

        const auto numbers = fonts.semibold (11.5f);
        // position runs from 0 to 1 along the knob's travel, and radius is the distance of the
        // text's centre. Wider text needs a larger radius to clear its tick: "100" sits at inner +
        // 16, "0" at the other end at inner + 11, and the major ticks reach inner + 5.5.
        const auto put = [&] (const char* text, float position, float radius)
        {
            const auto at = art::pointOnCircle (centre, radius, art::rotaryAngle (position));
            art::drawSpacedText (g, text, numbers, 0.0f, juce::Rectangle<float> (30.0f, 12.0f).withCentre (at),
                                 juce::Justification::centred, look.ink);
        };

        if (knob.scale == Scale::decibels)
        {
            put ("-15", 0.0f, inner + 14.5f);
            put ("0", 0.5f, inner + 12.0f);
            put ("+15", 1.0f, inner + 14.5f);
        }
        else
        {
            put ("0", 0.0f, inner + 11.0f);
            put ("50", 0.5f, inner + 12.0f);
            put ("100", 1.0f, inner + 16.0f);
        }

        // The y of 134 is shared with the MODEL legend, so all the names under the controls stand
        // on one row, inside the strip that ends at y 150.
        art::drawSpacedText (g, knob.label, fonts.bold (11.0f), 0.18f,
                             juce::Rectangle<float> (120.0f, 14.0f).withCentre ({ centre.x, 134.0f }),
                             juce::Justification::centred, look.ink);
    }

    void drawSwitchLegend (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        const auto bounds = PanelArt::getSwitchBounds().toFloat();
        art::drawSpacedText (g, "MODEL", fonts.bold (11.0f), 0.18f,
                             juce::Rectangle<float> (100.0f, 14.0f).withCentre ({ bounds.getCentreX(), 134.0f }),
                             juce::Justification::centred, look.ink);
    }

    // Each screw's slot is turned 0.55 further than the one before, giving 0.3, 0.85, 1.4 and
    // 1.95, so the four do not all point the same way.
    void drawScrews (juce::Graphics& g, const Look& look)
    {
        const float inset = 16.0f;
        const juce::Point<float> corners[] { { inset, inset }, { PanelArt::width - inset, inset },
                                             { inset, PanelArt::height - inset }, { PanelArt::width - inset, PanelArt::height - inset } };
        float slot = 0.3f;

        for (const auto& corner : corners)
        {
            art::drawScrew (g, corner, 6.5f, slot, look.dark);
            slot += 0.55f;
        }
    }

    void drawNameplate (juce::Graphics& g, const ArtFonts& fonts, const Look& look, const char* modelNumber, const char* description)
    {
        art::drawSpacedText (g, "QOR SORVALEN", fonts.bold (30.0f), 0.28f, { 60.0f, 182.0f, 500.0f, 40.0f },
                             juce::Justification::centredLeft, look.ink);
        art::drawSpacedText (g, "STEREO DYNAMICS PROCESSOR", fonts.semibold (12.0f), 0.4f, { 62.0f, 222.0f, 500.0f, 16.0f },
                             juce::Justification::centredLeft, look.labelInk);

        // Number and description both end at x 872 (560 + 312 and 400 + 472), so they must be
        // changed together. On the light plate the accent is moved 35% towards accentText, which
        // takes its red from 223 to about 197: enough contrast for large type, yet still close to
        // the accent.
        art::drawSpacedText (g, modelNumber, fonts.bold (56.0f), 0.04f, { 560.0f, 170.0f, 312.0f, 64.0f },
                             juce::Justification::centredRight, look.dark ? look.accent : look.accent.interpolatedWith (look.accentText, 0.35f));
        art::drawSpacedText (g, description, fonts.semibold (12.0f), 0.28f, { 400.0f, 230.0f, 472.0f, 16.0f },
                             juce::Justification::centredRight, look.labelInk);
    }

    void drawVents (juce::Graphics& g, const Look& look)
    {
        for (int i = 0; i < 24; ++i)
        {
            // The offset of 11.5 centres the 24 slots on x 465: with 12 units between them, the
            // first is centred at 327 and the last at 603.
            const auto slot = juce::Rectangle<float> (4.0f, 30.0f).withCentre ({ 465.0f + ((float) i - 11.5f) * 12.0f, 486.0f });

            // A punched slot: the plate's lit lower lip, then the dark inside, deepest at the top.
            g.setColour (look.shine.withMultipliedAlpha (look.dark ? 0.5f : 0.9f));
            // Painted 0.8 lower and before the slot itself, so only a thin lit edge stays visible
            // below it.
            g.fillRoundedRectangle (slot.translated (0.0f, 0.8f), 2.0f);
            g.setGradientFill (juce::ColourGradient (look.dark ? Colour (0xff000000) : Colour (0xff37352f), 0.0f, slot.getY(),
                                                     look.dark ? Colour (0xff0b0b0c) : Colour (0xff8e8a80), 0.0f, slot.getBottom(), false));
            g.fillRoundedRectangle (slot, 2.0f);
        }
    }

    // The raised strip the controls sit on.
    void drawControlStrip (juce::Graphics& g, const Look& look)
    {
        const juce::Rectangle<float> strip (36.0f, 8.0f, (float) PanelArt::width - 72.0f, 142.0f);
        g.setColour (look.dark ? juce::Colours::white.withAlpha (0.025f) : juce::Colours::black.withAlpha (0.03f));
        g.fillRoundedRectangle (strip, 6.0f);
        g.setColour (look.groove);
        g.drawRoundedRectangle (strip, 6.0f, 0.8f);
        // A lighter outline one unit below the groove makes the strip's edge look raised. It has
        // to follow the groove, which is opaque on the dark look.
        g.setColour (look.shine.withMultipliedAlpha (0.7f));
        g.drawRoundedRectangle (strip.translated (0.0f, 1.0f).reduced (0.5f), 6.0f, 0.6f);
    }

    void drawMaker (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        art::drawSpacedText (g, "ZANTEREL", fonts.bold (12.0f), 0.45f, { 40.0f, 510.0f, 200.0f, 18.0f },
                             juce::Justification::centredLeft, look.faintInk);
        // The escapes are the UTF-8 bytes of a middle dot, so the text must go through
        // CharPointer_UTF8. The space after them also ends the hexadecimal escape; a digit or a
        // letter from A to F directly there would be read as part of it.
        art::drawSpacedText (g, juce::String (juce::CharPointer_UTF8 ("STEREO  \xc2\xb7  2 IN / 2 OUT")), fonts.semibold (12.0f), 0.28f, { 640.0f, 510.0f, 250.0f, 18.0f },
                             juce::Justification::centredRight, look.labelInk);
    }

    // A log frequency axis across the panel, for the band map.
    float xForHz (float hz)
    {
        // The axis covers three decades, from 20 Hz at x 80 to 20 kHz at x 850, so 1 kHz falls at
        // about 516. hz must be above zero, and values outside the range land outside the axis.
        return 80.0f + 770.0f * (std::log10 (hz) - std::log10 (20.0f)) / 3.0f;
    }

    // The response of each band's filters on the log axis, 0..1.
    float lowPass (float hz, float corner)  { return 1.0f / std::sqrt (1.0f + std::pow (hz / corner, 4.0f)); }
    // The mirror image of lowPass. At the corner both give 1 / sqrt (2), about 0.71; one octave
    // into the stopped side they give 1 / sqrt (17), about 0.24.
    float highPass (float hz, float corner) { return 1.0f / std::sqrt (1.0f + std::pow (corner / hz, 4.0f)); }

    void drawBandMap (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        const float top = 300.0f, bottom = 408.0f;
        // peakHz only places the name; the curve comes from response alone. For MID and HIGH it is
        // near the geometric mean of the two corners, where the product peaks: sqrt (3000 * 9000)
        // is about 5196, hence 5200. upper marks the bands that the NOISE STRESSOR caption speaks
        // of and gives them the accent colour.
        struct Band { const char* name; float peakHz; bool upper; std::function<float (float)> response; };
        const Band bands[]
        {
            { "LOW", 40.0f, false, [] (float hz) { return lowPass (hz, 80.0f); } },
            { "MID", 500.0f, false, [] (float hz) { return highPass (hz, 80.0f) * lowPass (hz, 3000.0f); } },
            { "HIGH", 5200.0f, true, [] (float hz) { return highPass (hz, 3000.0f) * lowPass (hz, 9000.0f); } },
            { "AIR", 15000.0f, true, [] (float hz) { return highPass (hz, 9000.0f); } },
        };

        // Faint decade grid.
        g.setColour (look.ink.withAlpha (0.08f));
        for (const auto hz : { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f })
            g.drawVerticalLine ((int) xForHz (hz), top, bottom);

        for (const auto& band : bands)
        {
            juce::Path curve;
            const auto colour = band.upper ? look.accent : look.ink;

            for (int i = 0; i <= 240; ++i)
            {
                // Equal steps of i are equal ratios of frequency, so the 241 points are evenly
                // spaced on the log axis, about 3.2 units apart. Step 120 gives about 632 Hz, the
                // middle of the axis at x 465.
                const auto hz = 20.0f * std::pow (1000.0f, (float) i / 240.0f);
                // A full response of 1 reaches y 314, not the top at 300. The 14 units left free
                // hold the band names, whose boxes end at y 309.
                const juce::Point<float> p (xForHz (hz), bottom - (bottom - top - 14.0f) * band.response (hz));
                if (i == 0)
                    curve.startNewSubPath (p);
                else
                    curve.lineTo (p);
            }

            // The fill uses a copy closed along the baseline, so that the stroke below follows the
            // response only. The right end is joined first because the curve stops at 20 kHz; the
            // other order would make the outline cross itself.
            juce::Path area (curve);
            area.lineTo (xForHz (20000.0f), bottom);
            area.lineTo (xForHz (20.0f), bottom);
            area.closeSubPath();
            g.setColour (colour.withAlpha (band.upper ? 0.13f : 0.045f));
            g.fillPath (area);
            g.setColour (colour.withAlpha (band.upper ? 0.85f : 0.6f));
            g.strokePath (curve, juce::PathStrokeType (1.2f));

            art::drawSpacedText (g, band.name, fonts.bold (12.5f), 0.22f,
                                 juce::Rectangle<float> (60.0f, 14.0f).withCentre ({ xForHz (band.peakHz), top + 2.0f }),
                                 juce::Justification::centred, band.upper ? look.accentText : look.ink);
        }

        // Axis with its frequencies.
        g.setColour (look.ink.withAlpha (0.6f));
        g.drawLine (xForHz (20.0f), bottom, xForHz (20000.0f), bottom, 0.8f);

        // 80, 3k and 9k are the corners used in the bands above. A corner changed there needs its
        // label changed here, as the two are not linked.
        for (const auto& [hz, text] : { std::pair { 20.0f, "20" }, std::pair { 80.0f, "80" }, std::pair { 300.0f, "300" },
                                        std::pair { 1000.0f, "1k" }, std::pair { 3000.0f, "3k" }, std::pair { 9000.0f, "9k" },
                                        std::pair { 20000.0f, "20k Hz" } })
        {
            const auto x = xForHz (hz);
            g.setColour (look.ink.withAlpha (0.6f));
            g.drawLine (x, bottom, x, bottom + 4.0f, 0.8f);
            art::drawSpacedText (g, text, fonts.semibold (12.5f), 0.05f, juce::Rectangle<float> (60.0f, 15.0f).withCentre ({ x, bottom + 13.5f }),
                                 juce::Justification::centred, look.labelInk);
        }

        // This caption and the next share the row at y 434, one set to the right and one to the
        // left, so a longer text in either may run into the other.
        art::drawSpacedText (g, "NOISE STRESSOR: HIGH + AIR ONLY", fonts.semibold (12.0f), 0.14f,
                             { xForHz (20.0f), bottom + 26.0f, xForHz (20000.0f) - xForHz (20.0f), 14.0f },
                             juce::Justification::centredRight, look.accentText);
        art::drawSpacedText (g, "FOUR BANDS, EACH WITH ITS OWN COMPRESSOR AND SOFT CLIPPER", fonts.semibold (12.0f), 0.12f,
                             { xForHz (20.0f), bottom + 26.0f, 500.0f, 14.0f },
                             juce::Justification::centredLeft, look.labelInk);
    }

    void drawTransferCurve (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        // Output against input: the log-domain loop lets the output rise at half the input's rate.
        const juce::Rectangle<float> graph (80.0f, 290.0f, 770.0f, 130.0f);
        g.setColour (look.ink.withAlpha (0.08f));
        g.fillRoundedRectangle (graph, 3.0f);

        g.setColour (look.ink.withAlpha (0.18f));
        for (int i = 1; i < 8; ++i)
            g.drawVerticalLine ((int) (graph.getX() + graph.getWidth() * (float) i / 8.0f), graph.getY(), graph.getBottom());
        for (int i = 1; i < 4; ++i)
            g.drawHorizontalLine ((int) (graph.getY() + graph.getHeight() * (float) i / 4.0f), graph.getX(), graph.getRight());

        juce::Path unity, curve;
        unity.startNewSubPath (graph.getBottomLeft());
        unity.lineTo (graph.getTopRight());
        const float dashes[] { 4.0f, 3.0f };
        juce::Path dashed;
        // createDashedStroke returns the outline of the dashes, already 0.8 wide, so the result is
        // filled and not stroked again. The 2 is the length of the dashes array: 4 drawn, 3 left
        // open.
        juce::PathStrokeType (0.8f).createDashedStroke (dashed, unity, dashes, 2);
        g.setColour (look.faintInk);
        g.fillPath (dashed);

        // Both lines meet at the reference level, four fifths up the range.
        const auto reference = 0.8f;
        // Turns an input of 0..1 into a y on a line of half the slope that meets the 1 : 1 line at
        // the reference. Input 0 gives a height of 0.4 (y 368), 0.8 gives 0.8 (y 316) and 1 gives
        // 0.9 (y 303). Being straight, the curve needs only its two end points.
        const auto yAt = [&] (float input) { return graph.getBottom() - graph.getHeight() * (reference + (input - reference) * 0.5f); };
        curve.startNewSubPath (graph.getX(), yAt (0.0f));
        curve.lineTo (graph.getRight(), yAt (1.0f));
        g.setColour (look.accent);
        g.strokePath (curve, juce::PathStrokeType (2.0f));

        // Each ratio printed just below its own line.
        const auto xAt = [&] (float input) { return graph.getX() + graph.getWidth() * input; };
        art::drawSpacedText (g, "2 : 1", fonts.bold (12.0f), 0.2f, { xAt (0.3f) - 45.0f, yAt (0.3f) + 8.0f, 90.0f, 16.0f },
                             juce::Justification::centred, look.accent);
        // Uses the plain height of 0.2 and not yAt, since this label belongs to the dashed line,
        // which stands at y 394 there.
        art::drawSpacedText (g, "1 : 1", fonts.semibold (12.5f), 0.2f,
                             { xAt (0.2f) - 20.0f, graph.getBottom() - graph.getHeight() * 0.2f + 3.0f, 90.0f, 14.0f },
                             juce::Justification::centred, look.labelInk);
        art::drawSpacedText (g, "LOG-DOMAIN FEEDBACK LOOP WITH PRE-EMPHASIS", fonts.semibold (12.0f), 0.16f,
                             { graph.getX(), graph.getY() - 17.0f, 500.0f, 14.0f }, juce::Justification::centredLeft, look.labelInk);
        art::drawSpacedText (g, "INPUT", fonts.semibold (12.0f), 0.3f, { graph.getX(), graph.getBottom() + 3.0f, graph.getWidth(), 15.0f },
                             juce::Justification::centred, look.labelInk);
    }

    void drawCassetteBay (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        // getShell is in the tape's own coordinates, so the place of the cassette on the panel is
        // added. The bay then follows the visible shell and not the whole bounds of the cassette.
        const auto shell = CassetteArt::getShell().toFloat() + PanelArt::getCassetteBounds().getPosition().toFloat();
        const auto bay = shell.expanded (3.0f);

        // A recess the tape sits in.
        g.setGradientFill (juce::ColourGradient (Colour (0xff8f8b82), 0.0f, bay.getY(), Colour (0xffd0ccc2), 0.0f, bay.getBottom(), false));
        g.fillRoundedRectangle (bay, 7.0f);
        g.setColour (juce::Colours::white.withAlpha (0.8f));
        g.drawRoundedRectangle (bay.translated (0.0f, 0.8f), 7.0f, 0.8f);
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        g.drawRoundedRectangle (bay, 7.0f, 0.8f);

        art::drawSpacedText (g, "VOCAL MOD", fonts.bold (11.0f), 0.18f,
                             juce::Rectangle<float> (200.0f, 14.0f).withCentre ({ shell.getCentreX(), 112.0f }),
                             juce::Justification::centred, look.ink);
    }

    void drawMeterScale (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        const auto meter = PanelArt::getMeterBounds().toFloat();
        const auto bezel = meter.expanded (4.0f);

        // The bezel reaches 4 units past the meter on each side and is filled solid, so the meter
        // must be painted over it later.
        g.setGradientFill (juce::ColourGradient (Colour (0xff000000), 0.0f, bezel.getY(), Colour (0xff3a3b3e), 0.0f, bezel.getBottom(), false));
        g.fillRoundedRectangle (bezel, 5.0f);
        g.setColour (look.shine);
        g.drawRoundedRectangle (bezel.translated (0.0f, 0.7f), 5.0f, 0.6f);

        for (const auto& [dB, text] : { std::pair { -48.0f, "-48" }, std::pair { -36.0f, "-36" }, std::pair { -24.0f, "-24" },
                                        std::pair { -12.0f, "-12" }, std::pair { -6.0f, "-6" }, std::pair { -3.0f, "-3" }, std::pair { 0.0f, "0" } })
        {
            // At -48 dB the meter is dark and no segment first lights there, so MeterArt::xForDb
            // has no segment to point to and the tick is set 4 units in from the left edge. The
            // other ticks stand over the segment that lights at their level.
            const auto x = meter.getX() + (dB <= -48.0f ? 4.0f : MeterArt::xForDb (dB));
            // The limit of -3.5 lies between the printed -6 and -3, so just -3 and 0 take the
            // accent colour.
            g.setColour (dB > -3.5f ? look.accent : look.ink);
            g.drawLine (x, bezel.getY() - 4.0f, x, bezel.getY() - 1.5f, 0.9f);
            art::drawSpacedText (g, text, fonts.semibold (10.5f), 0.0f, juce::Rectangle<float> (30.0f, 13.0f).withCentre ({ x, bezel.getY() - 11.0f }),
                                 juce::Justification::centred, dB > -3.5f ? look.accent : look.ink);
        }

        art::drawSpacedText (g, "WET SIGNAL  dB", fonts.bold (11.0f), 0.18f,
                             juce::Rectangle<float> (200.0f, 14.0f).withCentre ({ meter.getCentreX(), 104.0f }),
                             juce::Justification::centred, look.ink);
    }
}

// The two models differ in their knobs and in the middle of the panel; plate, screws, strip,
// switch legend, vents and maker's line are common to both. A change to a shared helper therefore
// shows on both panels.
juce::Image PanelArt::draw (const ArtFonts& fonts, Model model)
{
    const auto look = lookFor (model);
    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();

    drawPlate (g, canvas, look);
    drawScrews (g, look);
    drawControlStrip (g, look);
    drawSwitchLegend (g, fonts, look);

    if (model == Model::white361)
    {
        for (const auto& knob : { Knob { 154, "DRY", Scale::percent }, Knob { 263, "WET", Scale::percent },
                                  Knob { 372, "COMPRESSION", Scale::percent }, Knob { 478, "LEVEL", Scale::decibels } })
            drawKnobScale (g, fonts, look, knob);

        drawCassetteBay (g, fonts, look);
        drawNameplate (g, fonts, look, "361", "FOUR-BAND PARALLEL COMPRESSOR");
        drawBandMap (g, fonts, look);
    }
    else
    {
        // Three knobs, since this model has no COMPRESSION, and at other places than on the light
        // panel: LEVEL is at 425 here and at 478 there.
        for (const auto& knob : { Knob { 207, "DRY", Scale::percent }, Knob { 317, "WET", Scale::percent },
                                  Knob { 425, "LEVEL", Scale::decibels } })
            drawKnobScale (g, fonts, look, knob);

        drawMeterScale (g, fonts, look);
        drawNameplate (g, fonts, look, "180", "LOG-DOMAIN PARALLEL COMPRESSOR");
        drawTransferCurve (g, fonts, look);
    }

    drawVents (g, look);
    drawMaker (g, fonts, look);
    // Must stay the last step: the image is handed over only after every helper has painted on it.
    return canvas.release();
}

} // namespace qs::tools
