#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace vaxo
{

template <typename... Index>
class RangeTraverser;

/** Steps an index through a range [begin, end) that is asked for anew at
    every step, skipping indices that a predicate refuses, optionally wrapping
    round at either end.
*/
template <>
class RangeTraverser<int>
{
public:
    using RangeFunction = std::function<juce::Range<int>()>;
    using Predicate = std::function<bool (int)>;

    RangeTraverser (RangeFunction range, bool wrap);

    /** The range [0, max (0, count)). */
    RangeTraverser (int count, bool wrap);

    /** Moves the index one accepted place forward or backward. False when the
        range is empty, the index lies outside it, or no index is accepted; the
        index is then left as it was. With wrapping the scan
        comes round to the starting index itself, which may be accepted. */
    bool step (bool forward, int& index, const Predicate& accept = {}) const;

    juce::Range<int> getRange() const;

private:
    RangeFunction range;
    bool wrap;
};

/** Steps a pair (inner, outer) through nested ranges: the inner range depends
    on the outer index, and the outer index moves (wrapping as its traverser
    says) when an inner range is used up. The scan ends where it began.
*/
template <>
class RangeTraverser<int, int>
{
public:
    using InnerRangeFunction = std::function<juce::Range<int> (int outer)>;
    using Predicate = std::function<bool (int inner, int outer)>;

    RangeTraverser (InnerRangeFunction innerRange, RangeTraverser<int> outer);

    /** True with both indices at the next accepted pair; false when the inner
        index lies outside its range or no pair is accepted. */
    bool step (bool forward, int& inner, int& outer, const Predicate& accept = {}) const;

private:
    InnerRangeFunction innerRange;
    RangeTraverser<int> outerTraverser;
};

} // namespace vaxo
