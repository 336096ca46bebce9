/*
 * Composes finished sprites into two preview images: a sheet of panels, sprite frames and notes,
 * and a mock of the editor. Archives are looked up by group name and their images placed in
 * logical units through drawAt and drawRegion, on which the panel and note painters build. The
 * sheet is a plain image, so sprites are shrunk to logical size, while the mock uses an ArtCanvas
 * and keeps their full pixels. The knob positions appear both in drawPanelWithSprites and in
 * drawSheet and have to agree.
 */
#include "tools/ContactSheet.h"

#include "tools/ArtCanvas.h"
#include "tools/ArtPainting.h"
#include "tools/PanelArt.h"

namespace qs::tools
{

namespace
{
    using juce::Colour;

    // The first archive with the name wins. The result refers into the vector, which has to
    // outlive it, or to one shared empty archive when no name matches, so callers need no test of
    // their own.
    const SpriteArchive& find (const std::vector<SpriteArchive>& archives, const char* group)
    {
        for (const auto& archive : archives)
            if (archive.getGroup() == group)
                return archive;

        static const SpriteArchive none ({});
        return none;
    }

    // Images hold pixels at the art's scale; these draw them in logical units.
    void drawAt (juce::Graphics& g, const juce::Image& image, float x, float y)
    {
        if (image.isNull())
            return;

        // On an ArtCanvas the context's scale of 2 and this half cancel out, so image pixels
        // aren't resized.
        const auto s = (float) ArtCanvas::pixelScale;
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / s).translated (x, y));
    }

    void drawRegion (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> source, float x, float y)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The whole image is shifted so that the source's corner falls on (x, y), and the clip
        // hides the rest: a source at x = 154 drawn at 20 puts the image at -134.
        g.reduceClipRegion (juce::Rectangle<float> (x, y, source.getWidth(), source.getHeight()).toNearestInt());
        drawAt (g, image, x - source.getX(), y - source.getY());
    }

    // A note as the editor lays it out: start, the middle tiled with one pixel
    // of overlap, the end, and the text at three quarters of the tape's height.
    void drawScribble (juce::Graphics& g, const SpriteArchive& scribble, juce::Typeface::Ptr typeface,
                       const juce::String& text, juce::Point<float> centre, float noteHeight)
    {
        const auto start = scribble.getImage ("tape_start"), middle = scribble.getImage ("tape_mid"), end = scribble.getImage ("tape_end");

        if (start.isNull() || middle.isNull() || end.isNull() || typeface == nullptr)
            return;

        const auto s = ArtCanvas::pixelScale;
        // H comes from the start piece alone. The note is laid out at its natural size and then
        // scaled as a whole, so W depends on the text but not on noteHeight.
        const int S = start.getWidth() / s, M = middle.getWidth() / s, E = end.getWidth() / s, H = start.getHeight() / s;
        const juce::Font font = juce::Font (typeface).withHeight ((float) H * 0.75f);
        const auto W = S + juce::roundToInt (std::ceil (font.getStringWidthFloat (text))) + E;
        const auto scale = noteHeight / (float) H;

        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::scale (scale).translated (centre.x - (float) W * scale * 0.5f, centre.y - (float) H * scale * 0.5f));
        drawAt (g, start, 0.0f, 0.0f);

        // The middle starts on the last unit of the start piece and has to advance by the text
        // width plus 2. A tile is n + 1 wide but moves x by n: for a text of 100 and M = 41, n is
        // 40, 40 and 22. M has to be at least 2, or x would never move.
        for (int x = S - 1, remaining = W - S - E + 2; remaining > 0;)
        {
            const auto n = juce::jmin (M - 1, remaining);
            drawRegion (g, middle, { 0.0f, 0.0f, (float) (n + 1), (float) H }, (float) x, 0.0f);
            x += n;
            remaining -= n;
        }

        // The end comes last so that it lies over the last tile, which reaches 2 units into it.
        drawAt (g, end, (float) (W - E), 0.0f);
        g.setColour (juce::Colours::black.withAlpha (0.8f));
        g.setFont (font);
        g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, (float) W, (float) H), juce::Justification::centred, true);
    }

    // switchOn affects only the cassette of the white model; the big switch follows blackModel.
    void drawPanelWithSprites (juce::Graphics& g, const std::vector<SpriteArchive>& archives, bool blackModel,
                               juce::Point<float> origin, bool switchOn)
    {
        const auto& bg = find (archives, "bg");
        drawAt (g, bg.getImage (blackModel ? "black_180" : "white_361"), origin.x, origin.y);

        // position picks the nearest frame: with 101 frames, 0.4 gives 100 * 0.4 = 40.
        const auto knobAt = [&] (const char* group, int x, float position)
        {
            const auto& archive = find (archives, group);
            drawAt (g, archive.getFrame (juce::roundToInt ((float) (archive.getNumFrames() - 1) * position)),
                    origin.x + (float) x, origin.y + (float) PanelArt::knobY);
        };

        if (blackModel)
        {
            knobAt ("black_180/dry", 207, 1.0f);
            knobAt ("black_180/wet", 317, 0.5f);
            knobAt ("black_180/level", 425, 0.5f);
            const auto& meter = find (archives, "black_180/meter");
            drawAt (g, meter.getFrame (17), origin.x + (float) PanelArt::getMeterBounds().getX(), origin.y + (float) PanelArt::getMeterBounds().getY());
        }
        else
        {
            knobAt ("white_361/dry", 154, 1.0f);
            knobAt ("white_361/wet", 263, 0.5f);
            knobAt ("white_361/comp", 372, 0.4f);
            knobAt ("white_361/level", 478, 0.5f);
            const auto& cassette = find (archives, "white_361/cassette");
            drawAt (g, cassette.getFrame (switchOn ? cassette.getNumFrames() - 1 : 0),
                    origin.x + (float) PanelArt::getCassetteBounds().getX(), origin.y + (float) PanelArt::getCassetteBounds().getY());
        }

        drawAt (g, find (archives, "big_switch").getImage (blackModel ? "down" : "up"),
                origin.x + (float) PanelArt::getSwitchBounds().getX(), origin.y + (float) PanelArt::getSwitchBounds().getY());
    }

    void caption (juce::Graphics& g, const ArtFonts& fonts, const juce::String& text, float x, float y)
    {
        g.setColour (Colour (0xffa9a7a1));
        g.setFont (fonts.semibold (11.0f));
        g.drawText (text, juce::Rectangle<float> (x, y, 600.0f, 14.0f), juce::Justification::centredLeft, false);
    }
}

juce::Image ContactSheet::drawSheet (const std::vector<SpriteArchive>& archives, const ArtFonts& fonts, juce::Typeface::Ptr scribble)
{
    constexpr float margin = 20.0f;
    const auto panelW = (float) PanelArt::width, panelH = (float) PanelArt::height;
    // The width follows the panels but the height is fixed, while y below grows with the panel's
    // height; a taller panel or another row needs a larger number here.
    juce::Image sheet (juce::Image::ARGB, (int) (panelW * 2.0f + margin * 3.0f), 1160, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.fillAll (Colour (0xff2b2c2f));

    // Both panels with their sprites, as the editor shows them.
    caption (g, fonts, "bg: white_361 and black_180, sprites in place", margin, 4.0f);
    drawPanelWithSprites (g, archives, false, { margin, margin }, false);
    drawPanelWithSprites (g, archives, true, { margin * 2.0f + panelW, margin }, false);
    drawScribble (g, find (archives, "scribble"), scribble, "Vocals: more air, less mud!", { margin + 300.0f, margin + 330.0f }, 29.5f);
    // The escapes are UTF-8 bytes, and juce::String's plain char constructor expects ASCII, hence
    // the wrapper.
    drawScribble (g, find (archives, "scribble"), scribble, juce::String (juce::CharPointer_UTF8 ("Drums \xc2\xbd dB hotter")), { margin * 2.0f + panelW + 620.0f, margin + 460.0f }, 23.25f);

    // Every knob at its minimum, middle and maximum over its own panel.
    float y = margin * 2.0f + panelH + 6.0f;
    caption (g, fonts, "knobs: frames 0, 50 and 100", margin, y - 16.0f);
    const struct { const char* group; int x; bool black; } knobs[]
    {
        { "white_361/dry", 154, false }, { "white_361/wet", 263, false }, { "white_361/comp", 372, false }, { "white_361/level", 478, false },
        { "black_180/dry", 207, true }, { "black_180/wet", 317, true }, { "black_180/level", 425, true },
    };

    const auto& bg = find (archives, "bg");
    float x = margin;

    for (const auto& knob : knobs)
    {
        const auto& archive = find (archives, knob.group);

        for (int frame : { 0, 50, 100 })
        {
            // The panel goes down first so that the knob sits on its own background. Cells are 109
            // wide but 85 apart, so the next background covers the last 24 units of this one.
            drawRegion (g, bg.getImage (knob.black ? "black_180" : "white_361"),
                        { (float) knob.x, (float) PanelArt::knobY, 109.0f, 104.0f }, x, y);
            drawAt (g, archive.getFrame (frame), x, y);
            x += 85.0f;
        }

        x += 10.0f;

        // Three cells at steps of 85 take 255 units; a knob whose frames would not fit starts a
        // new row, which keeps them together.
        if (x + 255.0f > (float) sheet.getWidth())
        {
            x = margin;
            y += 124.0f;
        }
    }

    // The switch in each of its images.
    y += 130.0f;
    caption (g, fonts, "big_switch: up, up_over, mid, down_over, down", margin, y - 16.0f);
    x = margin;
    for (const auto* name : { "up", "up_over", "mid", "down_over", "down" })
    {
        // The names beginning with "up" go on the white panel, the other three, "mid" included, on
        // the black one. The region is 6 units larger on each side, hence the shift by -6 that
        // leaves the switch at (x, y).
        drawRegion (g, bg.getImage (juce::String (name).startsWith ("up") ? "white_361" : "black_180"),
                    PanelArt::getSwitchBounds().toFloat().expanded (6.0f), x - 6.0f, y - 6.0f);
        drawAt (g, find (archives, "big_switch").getImage (name), x, y);
        x += 80.0f;
    }

    // Cassette frames, meter frames and a scribble.
    const auto& cassette = find (archives, "white_361/cassette");
    caption (g, fonts, "white_361/cassette: frames 0, 4, 8, last", x + 20.0f, y - 16.0f);
    // x still holds the end of the switch row, 20 + 5 * 80 = 420, so the cassettes start at 440,
    // and a wrapped row returns there.
    float cx = x + 20.0f, cy = y;
    for (int frame : { 0, 4, 8, cassette.getNumFrames() - 1 })
    {
        drawRegion (g, bg.getImage ("white_361"), PanelArt::getCassetteBounds().toFloat(), cx, cy);
        drawAt (g, cassette.getFrame (frame), cx, cy);
        cx += 290.0f;
        if (cx + 272.0f > (float) sheet.getWidth())
        {
            cx = x + 20.0f;
            cy += 62.0f;
        }
    }

    y += 140.0f;
    const auto& meter = find (archives, "black_180/meter");
    caption (g, fonts, "black_180/meter: frames 0, 6, 11, 17, 20, 22", margin, y - 16.0f);
    x = margin;
    for (int frame : { 0, 6, 11, 17, 20, 22 })
    {
        // The region is expanded by 10 units sideways and 22 up and down, so the meter goes at
        // that distance from its corner.
        drawRegion (g, bg.getImage ("black_180"), PanelArt::getMeterBounds().toFloat().expanded (10.0f, 22.0f), x, y);
        drawAt (g, meter.getFrame (frame), x + 10.0f, y + 22.0f);
        x += 290.0f;
    }

    y += 90.0f;
    caption (g, fonts, "scribble: tape and the Marker Felt Thin typeface, heights 17, 29.5 and 42", margin, y - 16.0f);
    drawScribble (g, find (archives, "scribble"), scribble, "Tiny note", { margin + 60.0f, y + 22.0f }, 17.0f);
    drawScribble (g, find (archives, "scribble"), scribble, juce::String (juce::CharPointer_UTF8 ("Mix: 3 dB more wet \xc3\x84\xc3\x96\xc3\x9c \xc3\xa9 \xc3\x9f")), { margin + 360.0f, y + 22.0f }, 29.5f);
    drawScribble (g, find (archives, "scribble"), scribble, "Big chorus lift!", { margin + 800.0f, y + 22.0f }, 42.0f);
    return sheet;
}

juce::Image ContactSheet::drawEditorMock (const std::vector<SpriteArchive>& archives, const ArtFonts& fonts,
                                          juce::Typeface::Ptr scribble, bool blackModel)
{
    // The extra 40 units hold the toolbar, so the panel starts at y = 40, and the note centred at
    // 310 lies 270 below the panel's top.
    ArtCanvas canvas (PanelArt::width, PanelArt::height + 40);
    auto& g = canvas.graphics();

    // A stand-in for the toolbar, which the program draws itself.
    g.setColour (Colour (0xff1c1c1e));
    g.fillRect (0, 0, PanelArt::width, 40);
    g.setColour (Colour (0xff3a3a3d));
    g.fillRoundedRectangle (102.0f, 5.0f, 260.0f, 30.0f, 3.0f);
    g.setColour (Colour (0xffd8d6d0));
    g.setFont (fonts.semibold (13.0f));
    g.drawText ("Gentle Glue", juce::Rectangle<float> (122.0f, 5.0f, 210.0f, 30.0f), juce::Justification::centredLeft, false);

    drawPanelWithSprites (g, archives, blackModel, { 0.0f, 40.0f }, true);
    drawScribble (g, find (archives, "scribble"), scribble, "Try 40% wet on the bus", { 465.0f, 310.0f }, 29.5f);
    return canvas.release();
}

} // namespace qs::tools
