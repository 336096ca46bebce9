/*
 * Paints a segmented level meter, one image per number of lit segments, and maps a level in dB to
 * a horizontal place on it. Drawing and mapping share the same margin, gap and pitch, so a change
 * to those moves both together. Each image is built as dark window, segments, then glass on top.
 */
#include "tools/MeterArt.h"

#include "tools/ArtCanvas.h"

namespace qs::tools
{

namespace
{
    using juce::Colour;

    constexpr float margin = 3.0f, gap = 1.8f;
    // The last segment has no gap after it, so one gap is added before dividing; the row then ends
    // exactly one margin from the right edge.
    constexpr float pitch = (MeterArt::width - 2.0f * margin + gap) / MeterArt::segments;

    juce::Rectangle<float> segmentBounds (int index)
    {
        return { margin + pitch * (float) index, 4.0f, pitch - gap, (float) MeterArt::height - 8.0f };
    }

    // Green up to -12 dB, amber to -3 dB, red above.
    Colour segmentColour (int index)
    {
        // The level at the segment's upper end, so the last one stands for 0 dB. If the range were
        // -40 dB in 20 segments, index 13 would end at -12 and stay green, and index 14 at -10
        // would be amber.
        const auto dB = MeterArt::lowestDb + (float) (index + 1) * -MeterArt::lowestDb / (float) MeterArt::segments;

        if (dB > -3.0f)
            return Colour (0xffff3b2a);
        if (dB > -12.0f)
            return Colour (0xffffb21c);
        return Colour (0xff59e34a);
    }
}

float MeterArt::xForDb (float dB) noexcept
{
    // Levels above 0 dB stop at the centre of the last segment. At lowestDb or below the frame is
    // 0, which lands one pitch left of the first segment's centre.
    const auto frame = juce::jlimit (0.0f, (float) segments, (dB - lowestDb) * (float) segments / -lowestDb);
    // Frame n lights segment n - 1 last.
    return margin + pitch * (frame - 1.0f) + (pitch - gap) * 0.5f;
}

juce::Image MeterArt::drawFrame (int litSegments)
{
    ArtCanvas canvas (width, height);
    auto& g = canvas.graphics();
    const juce::Rectangle<float> window (0.0f, 0.0f, (float) width, (float) height);

    // The smoked glass window, deepest at the top where the bezel shades it.
    g.setGradientFill (juce::ColourGradient (Colour (0xff030303), 0.0f, 0.0f, Colour (0xff141516), 0.0f, (float) height, false));
    g.fillRoundedRectangle (window, 2.5f);

    for (int i = 0; i < segments; ++i)
    {
        const auto bounds = segmentBounds (i);
        const auto colour = segmentColour (i);

        if (i < litSegments)
        {
            g.setColour (colour.withAlpha (0.28f));
            // The glow spreads 1.3 sideways into a gap of 1.8, so it does not tint the
            // neighbouring segments.
            g.fillRoundedRectangle (bounds.expanded (1.3f, 1.6f), 1.6f);
            g.setGradientFill (juce::ColourGradient (colour.brighter (0.55f), 0.0f, bounds.getY(), colour, 0.0f, bounds.getBottom(), false));
            g.fillRoundedRectangle (bounds, 0.9f);
            g.setColour (juce::Colours::white.withAlpha (0.45f));
            g.fillRect (bounds.withHeight (1.0f).reduced (1.0f, 0.0f).translated (0.0f, 0.6f));
        }
        else
        {
            g.setColour (colour.withMultipliedSaturation (0.55f).withMultipliedBrightness (0.2f));
            g.fillRoundedRectangle (bounds, 0.9f);
        }
    }

    // Glass: a faint reflection over the upper half, a rim of shade.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.1f), 0.0f, 0.0f,
                                             juce::Colours::white.withAlpha (0.0f), 0.0f, (float) height * 0.55f, false));
    // Drawn after the segments so that the reflection lies over them. The fade ends slightly below
    // the filled area, leaving a very faint lower edge.
    g.fillRoundedRectangle (window.withHeight ((float) height * 0.5f).reduced (1.0f, 0.5f), 2.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (window.reduced (0.25f), 2.5f, 0.5f);
    return canvas.release();
}

std::vector<juce::Image> MeterArt::drawFrames()
{
    std::vector<juce::Image> frames;

    // The index is the number of lit segments, so frame 0 is dark.
    for (int i = 0; i < frameCount; ++i)
        frames.push_back (drawFrame (i));

    return frames;
}

} // namespace qs::tools
