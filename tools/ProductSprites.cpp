/*
 * Collects the drawn artwork into a list of named archives, one per control or shared set. Each
 * archive has a small painter function, and the painters run one after another once the list is
 * complete. The group and image names are what the sprites are found by, so a renamed string
 * changes the product's assets and not just this code.
 */
#include "tools/ProductSprites.h"

#include "tools/CassetteArt.h"
#include "tools/KnobArt.h"
#include "tools/MeterArt.h"
#include "tools/PanelArt.h"
#include "tools/ScribbleTypeface.h"
#include "tools/SwitchArt.h"
#include "tools/TapeArt.h"

#include <functional>

namespace qs::tools
{

namespace
{
    // The model and control exist only in the group name; knobs of one style get identical frames,
    // drawn anew for each archive.
    SpriteArchive knob (const char* group, KnobArt::Style style)
    {
        SpriteArchive archive (group);
        archive.addFrames (KnobArt::drawFrames (style));
        return archive;
    }
}

std::vector<SpriteArchive> ProductSprites::draw (const ArtFonts& fonts, const juce::MemoryBlock& scribbleTypeface)
{
    // The order of this list is the order of the result. The painters capture the arguments by
    // reference, which holds because they all run before this function returns.
    const std::vector<std::function<SpriteArchive()>> painters
    {
        [&]
        {
            SpriteArchive archive ("big_switch");
            archive.addImage ("up", SwitchArt::draw (fonts, SwitchArt::Lever::up, false));
            archive.addImage ("down", SwitchArt::draw (fonts, SwitchArt::Lever::down, false));
            // The over images differ from the first two only in the last argument, which lays a
            // light film over the switch's plate.
            archive.addImage ("up_over", SwitchArt::draw (fonts, SwitchArt::Lever::up, true));
            archive.addImage ("down_over", SwitchArt::draw (fonts, SwitchArt::Lever::down, true));
            // Pressed, either way: the lever passes through the middle.
            archive.addImage ("mid", SwitchArt::draw (fonts, SwitchArt::Lever::middle, true));
            return archive;
        },
        [&]
        {
            SpriteArchive archive ("scribble");
            archive.addImage ("tape_start", TapeArt::draw (TapeArt::Piece::start));
            archive.addImage ("tape_mid", TapeArt::draw (TapeArt::Piece::middle));
            archive.addImage ("tape_end", TapeArt::draw (TapeArt::Piece::end));
            archive.addTypeface (ScribbleTypeface::name, scribbleTypeface);
            return archive;
        },
        [&]
        {
            SpriteArchive archive ("bg");
            // These names match the prefixes of the per-model groups below.
            archive.addImage ("white_361", PanelArt::draw (fonts, PanelArt::Model::white361));
            archive.addImage ("black_180", PanelArt::draw (fonts, PanelArt::Model::black180));
            return archive;
        },
        [] { return knob ("black_180/dry", KnobArt::Style::aluminium); },
        [] { return knob ("black_180/level", KnobArt::Style::aluminium); },
        [] { return knob ("black_180/wet", KnobArt::Style::aluminium); },
        []
        {
            SpriteArchive archive ("black_180/meter");
            archive.addFrames (MeterArt::drawFrames());
            return archive;
        },
        [] { return knob ("white_361/dry", KnobArt::Style::charcoal); },
        [] { return knob ("white_361/comp", KnobArt::Style::charcoalAccent); },
        [&]
        {
            SpriteArchive archive ("white_361/cassette");
            // The mask is a named image, so it stays outside the frame numbering and the first
            // cassette frame is still 0.
            archive.addImage ("_hit_test", CassetteArt::drawHitMask());
            archive.addFrames (CassetteArt::drawFrames (fonts));
            return archive;
        },
        [] { return knob ("white_361/level", KnobArt::Style::charcoal); },
        [] { return knob ("white_361/wet", KnobArt::Style::charcoal); },
    };

    std::vector<SpriteArchive> archives;

    // Painters run in sequence, so archives[i] comes from painters[i].
    for (const auto& paint : painters)
        archives.push_back (paint());

    return archives;
}

} // namespace qs::tools
