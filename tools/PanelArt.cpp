/*
 * Paints the front panel of either model into one canvas and returns it as an image, with the
 * printing and recesses for the moving controls but not the controls themselves. A colour set
 * picked from the model is handed to each helper, and the helpers paint in turn onto the same
 * graphics context, so later calls cover earlier ones and the opaque plate has to come first.
 * Positions come partly from the bounds in PanelArt.h and the geometry of the knob, cassette and
 * meter art, and partly from fixed panel coordinates, so a layout change usually touches both.
 */
#include "tools/PanelArt.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"
#include "tools/CassetteArt.h"
#include "tools/KnobArt.h"
#include "tools/MeterArt.h"

#include <cmath>

namespace qs::tools
{

namespace
{
    using juce::Colour;

    // The colours and the one flag that separate the two plates. The shared helpers take their
    // differences from here, so they never ask for the model.
    struct Look
    {
        Colour plateTop, plateBottom, ink, faintInk, accent, groove, shine;
        bool dark;
    };

    // Tests for black180 alone; any other value gets the light plate. The fields are filled by
    // position, so their order must match the struct.
    Look lookFor (PanelArt::Model model)
    {
        if (model == PanelArt::Model::black180)
            return { Colour (0xff1f2022), Colour (0xff111213), Colour (0xffe4e0d6), Colour (0xff8d8b86),
                     Colour (0xffff8a2a), Colour (0xff000000), Colour (0x30ffffff), true };

        return { Colour (0xffeeebe3), Colour (0xffdcd8ce), Colour (0xff2a2a2c), Colour (0xff8a8780),
                 Colour (0xffdf5a1e), Colour (0x59000000), Colour (0xccffffff), false };
    }

    enum class Scale { percent, decibels };

    struct Knob
    {
        // Left edge of the knob's sprite in panel units, not its centre; drawKnobScale adds the
        // sprite's own centre.
        int x;
        const char* label;
        Scale scale;
    };

    // Builds the plate in layers: base gradient, grain written straight into the canvas's pixels,
    // soft light, then the edges. The grain comes before the light and all printing, so text and
    // lines added later stay crisp.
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
        // The gradient is radial, centred at (465, 135.25) and reaching its dark colour at the
        // bottom corners, about 617 units away. The top corners are about 484 units away, so they
        // get roughly 78% of the way to the dark end.
        g.setGradientFill (light);
        g.fillRect (plate);

        // Bevelled edges: lit along the top, shaded along the bottom.
        g.setColour (look.shine);
        g.fillRect (plate.withHeight (1.0f));
        g.fillRect (plate.withWidth (1.0f));
        g.setColour (juce::Colours::black.withAlpha (look.dark ? 0.8f : 0.3f));
        // Trimming height - 1 from the top leaves the last row, y 540 to 541. The right edge is
        // darkened likewise, as the left edge was lit.
        g.fillRect (plate.withTrimmedTop (plate.getHeight() - 1.0f));
        g.fillRect (juce::Rectangle<float> (plate.getRight() - 1.0f, 0.0f, 1.0f, plate.getHeight()));
    }

    // A dark line with a fainter light one a unit below reads as a cut lit from above. The offset
    // is vertical, so the effect suits horizontal lines.
    void drawGroove (juce::Graphics& g, const Look& look, juce::Line<float> line)
    {
        g.setColour (look.groove);
        g.drawLine (line, 1.0f);
        g.setColour (look.shine.withMultipliedAlpha (0.7f));
        g.drawLine ({ line.getStart().translated (0.0f, 1.0f), line.getEnd().translated (0.0f, 1.0f) }, 0.8f);
    }

    void drawKnobScale (juce::Graphics& g, const ArtFonts& fonts, const Look& look, const Knob& knob)
    {
        // Knob x and knobY place the sprite's top left corner; adding the art's own centre keeps
        // the scale concentric with the knob drawn there later.
        const auto centre = KnobArt::getCentre() + juce::Point<float> ((float) knob.x, (float) PanelArt::knobY);
        const auto inner = KnobArt::skirtRadius + 3.0f;

        for (int i = 0; i <= 10; ++i)
        {
            // Eleven ticks split the knob's travel into tenths. Ticks 0, 5 and 10 are longer and
            // heavier because the numbers stand at those positions.
            const auto angle = art::rotaryAngle ((float) i / 10.0f);
            const bool major = i == 0 || i == 5 || i == 10;
            g.setColour (major ? look.ink : look.ink.withMultipliedAlpha (0.75f));
            g.drawLine (juce::Line<float> (art::pointOnCircle (centre, inner, angle),
                                           art::pointOnCircle (centre, inner + (major ? 5.5f : 3.5f), angle)),
                        major ? 1.4f : 0.9f);
        }

        const auto numbers = fonts.semibold (9.5f);
        const auto put = [&] (const char* text, float position, float radius)
        {
            const auto at = art::pointOnCircle (centre, radius, art::rotaryAngle (position));
            art::drawSpacedText (g, text, numbers, 0.0f, juce::Rectangle<float> (30.0f, 12.0f).withCentre (at),
                                 juce::Justification::centred, look.ink);
        };

        // The scale is linear, so with -15 at the start and +15 at the end each tick is worth 3 dB
        // and 0 dB falls exactly at the middle.
        if (knob.scale == Scale::decibels)
        {
            put ("-15", 0.0f, inner + 12.5f);
            put ("0", 0.5f, inner + 11.0f);
            put ("+15", 1.0f, inner + 12.5f);
        }
        else
        {
            // Wider texts sit further out, since each is centred on its point: "100" needs 13.5
            // units to clear the ticks where "0" needs 10.
            put ("0", 0.0f, inner + 10.0f);
            put ("50", 0.5f, inner + 11.0f);
            put ("100", 1.0f, inner + 13.5f);
        }

        // The height is fixed at y 134 rather than derived from the knob, which keeps these names
        // level with the switch legend.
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

    void drawScrews (juce::Graphics& g, const Look& look)
    {
        const float inset = 16.0f;
        const juce::Point<float> corners[] { { inset, inset }, { PanelArt::width - inset, inset },
                                             { inset, PanelArt::height - inset }, { PanelArt::width - inset, PanelArt::height - inset } };
        // The slot value grows by 0.55 per screw, giving 0.3, 0.85, 1.4 and 1.95, so no two screws
        // look alike while every run draws the same panel.
        float slot = 0.3f;

        for (const auto& corner : corners)
        {
            art::drawScrew (g, corner, 6.5f, slot, look.dark);
            slot += 0.55f;
        }
    }

    void drawNameplate (juce::Graphics& g, const ArtFonts& fonts, const Look& look, const char* modelNumber, const char* description)
    {
        drawGroove (g, look, { 36.0f, 158.0f, (float) PanelArt::width - 36.0f, 158.0f });

        art::drawSpacedText (g, "QOR SORVALEN", fonts.bold (30.0f), 0.28f, { 60.0f, 182.0f, 500.0f, 40.0f },
                             juce::Justification::centredLeft, look.ink);
        art::drawSpacedText (g, "STEREO DYNAMICS PROCESSOR", fonts.semibold (11.0f), 0.42f, { 62.0f, 222.0f, 500.0f, 16.0f },
                             juce::Justification::centredLeft, look.faintInk);

        // This box and the description's below both end at x 872, which lines up the two
        // right-justified texts.
        art::drawSpacedText (g, modelNumber, fonts.bold (56.0f), 0.04f, { 560.0f, 170.0f, 312.0f, 64.0f },
                             juce::Justification::centredRight, look.accent);
        art::drawSpacedText (g, description, fonts.semibold (11.0f), 0.3f, { 440.0f, 230.0f, 432.0f, 16.0f },
                             juce::Justification::centredRight, look.faintInk);
    }

    void drawVents (juce::Graphics& g, const Look& look)
    {
        for (int i = 0; i < 28; ++i)
        {
            // Subtracting 13.5, the mean of 0 to 27, centres the row on x 465, the middle of the
            // panel. Slot centres run from 289.5 to 640.5, and a pitch of 13 leaves 8 units of
            // plate between slots. A new slot count needs a new offset.
            const auto slot = juce::Rectangle<float> (5.0f, 34.0f).withCentre ({ 465.0f + ((float) i - 13.5f) * 13.0f, 488.0f });
            g.setColour (look.shine.withMultipliedAlpha (0.8f));
            // The light copy goes down first, one unit lower, so the dark slot covers all of it
            // but a thin lower lip.
            g.fillRoundedRectangle (slot.translated (0.0f, 1.0f), 2.5f);
            g.setColour (Colour (0xff050505));
            g.fillRoundedRectangle (slot, 2.5f);
        }
    }

    void drawMaker (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        art::drawSpacedText (g, "ZANTEREL", fonts.bold (12.0f), 0.45f, { 40.0f, 510.0f, 200.0f, 18.0f },
                             juce::Justification::centredLeft, look.faintInk);
        art::drawSpacedText (g, "HAND-BUILT SIGNAL PATH", fonts.regular (8.5f), 0.35f, { 690.0f, 510.0f, 200.0f, 18.0f },
                             juce::Justification::centredRight, look.faintInk);
    }

    // A log frequency axis across the panel, for the band map.
    float xForHz (float hz)
    {
        // The three decades from 20 Hz to 20 kHz share 770 units, about 257 each: 20 Hz lands on x
        // 80, 200 Hz on about 337 and 20 kHz on 850. Nothing is clamped, and hz must be above zero
        // for the logarithm.
        return 80.0f + 770.0f * (std::log10 (hz) - std::log10 (20.0f)) / 3.0f;
    }

    void drawBandMap (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        const float top = 300.0f, bottom = 420.0f;
        struct Band { float from, to; const char* name; bool upper; };
        const Band bands[] { { 20.0f, 80.0f, "LOW", false }, { 80.0f, 3000.0f, "MID", false },
                             { 3000.0f, 9000.0f, "HIGH", true }, { 9000.0f, 20000.0f, "AIR", true } };

        for (const auto& band : bands)
        {
            // Each box is drawn 2 units inside its band's limits, leaving a 4 unit gap between
            // neighbours. LOW, for example, spans about 82 to 232 and MID starts near 237.
            // Vertically the boxes run from 318 to 404, just above the axis at 408.
            const juce::Rectangle<float> area (xForHz (band.from) + 2.0f, top + 18.0f, xForHz (band.to) - xForHz (band.from) - 4.0f, bottom - top - 34.0f);
            g.setColour ((band.upper ? look.accent : look.ink).withAlpha (band.upper ? 0.16f : 0.07f));
            g.fillRoundedRectangle (area, 3.0f);
            g.setColour ((band.upper ? look.accent : look.ink).withAlpha (0.5f));
            g.drawRoundedRectangle (area, 3.0f, 0.8f);
            art::drawSpacedText (g, band.name, fonts.bold (10.0f), 0.25f, area.withHeight (18.0f).translated (0.0f, 6.0f),
                                 juce::Justification::centred, band.upper ? look.accent : look.ink);
        }

        // Axis with its frequencies.
        g.setColour (look.ink.withAlpha (0.6f));
        g.drawLine (xForHz (20.0f), bottom - 12.0f, xForHz (20000.0f), bottom - 12.0f, 0.8f);

        // Naming std::pair turns each literal into a const char pointer, so texts of different
        // lengths fit in one list. 300 and 1k are plain reading marks; the other values are band
        // limits.
        for (const auto& [hz, text] : { std::pair { 20.0f, "20" }, std::pair { 80.0f, "80" }, std::pair { 300.0f, "300" },
                                        std::pair { 1000.0f, "1k" }, std::pair { 3000.0f, "3k" }, std::pair { 9000.0f, "9k" },
                                        std::pair { 20000.0f, "20k Hz" } })
        {
            const auto x = xForHz (hz);
            g.drawLine (x, bottom - 15.0f, x, bottom - 9.0f, 0.8f);
            art::drawSpacedText (g, text, fonts.regular (9.0f), 0.05f, juce::Rectangle<float> (50.0f, 12.0f).withCentre ({ x, bottom }),
                                 juce::Justification::centred, look.faintInk);
        }

        // The two captions share a line and split at 3 kHz, so this one stands over the two
        // accented bands and the next over the others.
        art::drawSpacedText (g, "NOISE STRESSOR KEEPS HIGH + AIR", fonts.semibold (9.0f), 0.25f,
                             { xForHz (3000.0f), top - 2.0f, xForHz (20000.0f) - xForHz (3000.0f), 14.0f },
                             juce::Justification::centred, look.accent);
        art::drawSpacedText (g, "FOUR BANDS, EACH WITH ITS OWN COMPRESSOR AND SOFT CLIPPER", fonts.semibold (9.0f), 0.25f,
                             { xForHz (20.0f), top - 2.0f, xForHz (3000.0f) - xForHz (20.0f), 14.0f },
                             juce::Justification::centredLeft, look.faintInk);
    }

    void drawTransferCurve (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        // Output against input: the log-domain loop lets the output rise at half the input's rate.
        const juce::Rectangle<float> graph (80.0f, 290.0f, 770.0f, 130.0f);
        // The graph takes the same x range, 80 to 850, as the other model's band map, and both end
        // at y 420.
        g.setColour (look.ink.withAlpha (0.08f));
        g.fillRoundedRectangle (graph, 3.0f);

        g.setColour (look.ink.withAlpha (0.18f));
        // Starting at 1 and stopping short of the end draws only inner lines, 7 upright and 3
        // level. These calls take whole coordinates, so the first upright, at 176.25, is drawn at
        // 176.
        for (int i = 1; i < 8; ++i)
            g.drawVerticalLine ((int) (graph.getX() + graph.getWidth() * (float) i / 8.0f), graph.getY(), graph.getBottom());
        for (int i = 1; i < 4; ++i)
            g.drawHorizontalLine ((int) (graph.getY() + graph.getHeight() * (float) i / 4.0f), graph.getX(), graph.getRight());

        juce::Path unity, curve;
        unity.startNewSubPath (graph.getBottomLeft());
        unity.lineTo (graph.getTopRight());
        const float dashes[] { 4.0f, 3.0f };
        juce::Path dashed;
        // The dashed stroke comes back as an outline to be filled, hence fillPath below. The last
        // argument is the length of the dash array, which must be even: 4 units on, 3 off.
        juce::PathStrokeType (0.8f).createDashedStroke (dashed, unity, dashes, 2);
        g.setColour (look.faintInk);
        g.fillPath (dashed);

        curve.startNewSubPath (graph.getBottomLeft());
        // Full input reaches half the graph's height, y 355, where the unity line reaches the top
        // at 290. That slope of one half is what the 2 : 1 label, set just above the line's end,
        // states.
        curve.lineTo (graph.getRight(), graph.getBottom() - graph.getHeight() * 0.5f);
        g.setColour (look.accent);
        g.strokePath (curve, juce::PathStrokeType (2.0f));

        art::drawSpacedText (g, "2 : 1", fonts.bold (12.0f), 0.2f, { graph.getRight() - 100.0f, graph.getCentreY() - 24.0f, 90.0f, 16.0f },
                             juce::Justification::centredRight, look.accent);
        art::drawSpacedText (g, "1 : 1", fonts.semibold (9.0f), 0.2f, { graph.getRight() - 100.0f, graph.getY() + 6.0f, 90.0f, 14.0f },
                             juce::Justification::centredRight, look.faintInk);
        art::drawSpacedText (g, "LOG-DOMAIN FEEDBACK LOOP WITH PRE-EMPHASIS", fonts.semibold (9.0f), 0.25f,
                             { graph.getX(), graph.getY() - 16.0f, 500.0f, 14.0f }, juce::Justification::centredLeft, look.faintInk);
        art::drawSpacedText (g, "INPUT", fonts.regular (9.0f), 0.3f, { graph.getX(), graph.getBottom() + 2.0f, graph.getWidth(), 12.0f },
                             juce::Justification::centred, look.faintInk);
    }

    void drawCassetteBay (juce::Graphics& g, const ArtFonts& fonts, const Look& look)
    {
        // The shell is given relative to the cassette sprite, so adding the sprite's position
        // turns it into panel coordinates. The bay is 3 units larger on each side and stays
        // visible around the tape.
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

        g.setGradientFill (juce::ColourGradient (Colour (0xff000000), 0.0f, bezel.getY(), Colour (0xff3a3b3e), 0.0f, bezel.getBottom(), false));
        g.fillRoundedRectangle (bezel, 5.0f);
        g.setColour (look.shine);
        g.drawRoundedRectangle (bezel.translated (0.0f, 0.7f), 5.0f, 0.6f);

        for (const auto& [dB, text] : { std::pair { -48.0f, "-48" }, std::pair { -36.0f, "-36" }, std::pair { -24.0f, "-24" },
                                        std::pair { -12.0f, "-12" }, std::pair { -6.0f, "-6" }, std::pair { -3.0f, "-3" }, std::pair { 0.0f, "0" } })
        {
            // At -48 dB the meter is still dark, so no segment marks that level and its tick is
            // set by hand 4 units inside the left edge. The others ask MeterArt, which keeps the
            // print in line with the segments.
            const auto x = meter.getX() + (dB <= -48.0f ? 4.0f : MeterArt::xForDb (dB));
            // The threshold lies between the marks at -6 and -3, so -3 and 0 take the accent
            // colour, for the tick here and the number below.
            g.setColour (dB > -3.5f ? look.accent : look.ink);
            g.drawLine (x, bezel.getY() - 4.0f, x, bezel.getY() - 1.5f, 0.9f);
            art::drawSpacedText (g, text, fonts.semibold (9.0f), 0.0f, juce::Rectangle<float> (30.0f, 11.0f).withCentre ({ x, bezel.getY() - 10.0f }),
                                 juce::Justification::centred, dB > -3.5f ? look.accent : look.ink);
        }

        art::drawSpacedText (g, "WET SIGNAL  dB", fonts.bold (11.0f), 0.18f,
                             juce::Rectangle<float> (200.0f, 14.0f).withCentre ({ meter.getCentreX(), 104.0f }),
                             juce::Justification::centred, look.ink);
    }
}

// Plate, screws, switch legend, vents and maker's line are common to both models; the branch adds
// the controls and the diagram. The graphics reference belongs to the canvas, so all drawing has
// to be finished before release.
juce::Image PanelArt::draw (const ArtFonts& fonts, Model model)
{
    const auto look = lookFor (model);
    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();

    drawPlate (g, canvas, look);
    drawScrews (g, look);
    drawSwitchLegend (g, fonts, look);

    if (model == Model::white361)
    {
        // These x values are the sprites' left edges. PanelArt.h shares knobY but not them, so
        // changing one here moves the printing and not the knob the editor places over it.
        for (const auto& knob : { Knob { 154, "DRY", Scale::percent }, Knob { 263, "WET", Scale::percent },
                                  Knob { 372, "COMPRESSION", Scale::percent }, Knob { 478, "LEVEL", Scale::decibels } })
            drawKnobScale (g, fonts, look, knob);

        drawCassetteBay (g, fonts, look);
        drawNameplate (g, fonts, look, "361", "FOUR-BAND PARALLEL COMPRESSOR");
        drawBandMap (g, fonts, look);
    }
    else
    {
        // This model has three knobs, without COMPRESSION, and its own x positions; a level meter
        // takes the place of the cassette.
        for (const auto& knob : { Knob { 207, "DRY", Scale::percent }, Knob { 317, "WET", Scale::percent },
                                  Knob { 425, "LEVEL", Scale::decibels } })
            drawKnobScale (g, fonts, look, knob);

        drawMeterScale (g, fonts, look);
        drawNameplate (g, fonts, look, "180", "LOG-DOMAIN PARALLEL COMPRESSOR");
        drawTransferCurve (g, fonts, look);
    }

    drawVents (g, look);
    drawMaker (g, fonts, look);
    return canvas.release();
}

} // namespace qs::tools
