#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qs::tools
{

/** The scribble notes' masking tape: a torn start, a middle piece that tiles
    along the text (with one pixel of overlap) and a torn end, all one height. */
class TapeArt
{
public:
    static constexpr int height = 42, endWidth = 9, middleWidth = 4;

    enum class Piece { start, middle, end };

    static juce::Image draw (Piece piece);
};

} // namespace qs::tools
