/*
 * Moves an index, or an inner and outer pair, in place to the next position the predicate accepts,
 * and puts the old values back when there is none. The single-index step scans to one end of its
 * range and then, if wrapping, from the other end back to its start. The pair step first uses up
 * the current inner range, then has the single-index traverser pick each further outer index.
 */
#include "product_ui/RangeTraverser.h"

namespace vaxo
{

RangeTraverser<int>::RangeTraverser (RangeFunction rangeFunction, bool shouldWrap)
    : range (std::move (rangeFunction)), wrap (shouldWrap)
{
}

RangeTraverser<int>::RangeTraverser (int count, bool shouldWrap)
    : RangeTraverser ([count] { return juce::Range<int> (0, juce::jmax (0, count)); }, shouldWrap)
{
}

juce::Range<int> RangeTraverser<int>::getRange() const
{
    // An unset function counts as an empty range, on which a step fails.
    return range != nullptr ? range() : juce::Range<int>();
}

bool RangeTraverser<int>::step (bool forward, int& index, const Predicate& accept) const
{
    const auto r = getRange();

    if (r.isEmpty() || ! r.contains (index))
        return false;

    const auto accepted = [&accept] (int i) { return accept == nullptr || accept (i); };
    const auto s = forward ? 1 : -1;
    const auto start = index;

    for (index = start + s; r.contains (index); index += s)
        if (accepted (index))
            return true;

    if (wrap)
    {
        if (forward)
        {
            // The start itself comes last: in [0, 4) from 2, forward tries 3, 0, 1, 2.
            for (index = r.getStart(); index <= start; ++index)
                if (accepted (index))
                    return true;
        }
        else
        {
            for (index = r.getEnd() - 1; index >= start; --index)
                if (accepted (index))
                    return true;
        }
    }

    // The scans moved the caller's index, possibly out of the range.
    index = start;
    return false;
}

RangeTraverser<int, int>::RangeTraverser (InnerRangeFunction innerRangeFunction, RangeTraverser<int> outer)
    : innerRange (std::move (innerRangeFunction)), outerTraverser (std::move (outer))
{
}

bool RangeTraverser<int, int>::step (bool forward, int& inner, int& outer, const Predicate& accept) const
{
    const auto rangeOf = [this] (int o) { return innerRange != nullptr ? innerRange (o) : juce::Range<int>(); };
    const auto first = rangeOf (outer);

    if (first.isEmpty() || ! first.contains (inner))
        return false;

    const auto startInner = inner;
    const auto startOuter = outer;
    const auto s = forward ? 1 : -1;

    // Scans [from, to] of the current outer index in the step's direction.
    const auto scan = [&] (int from, int to)
    {
        // The predicate sees the outer index already moved, while inner changes only on
        // acceptance.
        for (int i = from; forward ? i <= to : i >= to; i += s)
        {
            if (accept == nullptr || accept (i, outer))
            {
                inner = i;
                return true;
            }
        }

        return false;
    };

    if (scan (startInner + s, forward ? first.getEnd() - 1 : first.getStart()))
        return true;

    while (outerTraverser.step (forward, outer))
    {
        const auto r = rangeOf (outer);

        // Round again at the first outer index, only the places up to and including the starting
        // one are left. With a single outer index and wrapping this happens at once.
        if (outer == startOuter)
        {
            if (scan (forward ? r.getStart() : r.getEnd() - 1, startInner))
                return true;

            break;
        }

        if (! r.isEmpty() && scan (forward ? r.getStart() : r.getEnd() - 1, forward ? r.getEnd() - 1 : r.getStart()))
            return true;
    }

    inner = startInner;
    outer = startOuter;
    return false;
}

} // namespace vaxo
