/*
 * Checks how a traverser moves an index to the next or previous accepted one, over a single range
 * and over slots nested in banks. The tables give a start, a direction and a predicate, and
 * compare the returned flag with the index left behind. Both matter: a failed step leaves the
 * index where it was, but so does a successful one that comes round to its start. Ranges are
 * supplied by functions where they can change or depend on the bank.
 */
#include "product_ui/RangeTraverser.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
using Single = vaxo::RangeTraverser<int>;
using Nested = vaxo::RangeTraverser<int, int>;

struct SingleCase
{
    const char* name;
    int count;
    bool wrap;
    bool forward;
    int start;
    std::set<int> accepted; // empty: no predicate
    // Needed because an empty accepted set alone means that no predicate is passed; with this flag
    // the same empty set refuses every index.
    bool acceptNothing;
    bool expectedResult;
    int expectedIndex;
    std::vector<int> expectedTries;
};

TEST (RangeTraverser, OneLevelStepsSkipsAndWraps)
{
    // The start is tried last, after a full round: from 0 backward over 5 the tries are 4, 3, 2,
    // 1, 0. If 0 is refused as well, the step fails. A start outside the range fails even with
    // wrapping on.
    const SingleCase cases[] = {
        { "forward inside",                        5, false, true,  1, {},     false, true,  2, {} },
        { "backward inside",                       5, false, false, 3, {},     false, true,  2, {} },
        { "forward past the end without wrapping", 5, false, true,  4, {},     false, false, 4, {} },
        { "backward past the start without wrap",  5, false, false, 0, {},     false, false, 0, {} },
        { "forward wraps to the start",            5, true,  true,  4, {},     false, true,  0, {} },
        { "backward wraps to the end",             5, true,  false, 0, {},     false, true,  4, {} },
        { "wrapping forward finds an early index", 5, true,  true,  4, { 2 },  false, true,  2, { 0, 1, 2 } },
        { "predicate skips indices",               5, false, true,  0, { 3 },  false, true,  3, { 1, 2, 3 } },
        { "nothing accepted, wrapping backward",   5, true,  false, 0, {},     true,  false, 0, { 4, 3, 2, 1, 0 } },
        { "only the start accepted comes round",   5, true,  true,  2, { 2 },  false, true,  2, { 3, 4, 0, 1, 2 } },
        { "start outside the range",               5, true,  true,  5, {},     false, false, 5, {} },
        { "negative start",                        5, true,  false, -1, {},    false, false, -1, {} },
        { "empty range",                           0, true,  true,  0, {},     false, false, 0, {} },
        { "negative count is empty",              -3, true,  true,  0, {},     false, false, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<int> tries;
        Single::Predicate predicate;

        // Each index is noted before it is judged, so the order of the tries and their number are
        // checked along with the result.
        if (c.acceptNothing || ! c.accepted.empty())
            predicate = [&] (int i) { tries.push_back (i); return c.accepted.count (i) > 0; };

        const Single traverser (c.count, c.wrap);
        int index = c.start;
        EXPECT_EQ (traverser.step (c.forward, index, predicate), c.expectedResult);
        EXPECT_EQ (index, c.expectedIndex);

        if (predicate != nullptr)
        {
            EXPECT_EQ (tries, c.expectedTries);
        }
    }
}

TEST (RangeTraverser, AsksForTheRangeAtEveryStep)
{
    int end = 2;
    // The lambda reads end by reference. With end 2 the last index is 1 and the step fails; after
    // end becomes 4 the same traverser moves from 1 to 2.
    const Single traverser ([&end] { return juce::Range<int> (0, end); }, false);

    int index = 1;
    EXPECT_FALSE (traverser.step (true, index));
    end = 4;
    EXPECT_TRUE (traverser.step (true, index));
    EXPECT_EQ (index, 2);
}

/** Banks of 3, 0 and 2 slots; a set of (slot, bank) pairs that hold presets. */
struct NestedFixture
{
    std::vector<int> sizes { 3, 0, 2 };
    std::set<std::pair<int, int>> filled;

    // The traverser's range function holds this fixture's address, so the fixture has to outlive
    // it. wrapOuter concerns the banks; slots run on into the next bank instead of wrapping within
    // their own.
    Nested make (bool wrapOuter) const
    {
        return Nested ([this] (int bank) { return juce::Range<int> (0, sizes[(size_t) bank]); },
                       Single ((int) sizes.size(), wrapOuter));
    }

    Nested::Predicate predicate() const
    {
        // Reads filled when called, and takes the slot first and the bank second, the same order
        // as the pairs in the set.
        return [this] (int slot, int bank) { return filled.count ({ slot, bank }) > 0; };
    }
};

struct NestedCase
{
    const char* name;
    std::set<std::pair<int, int>> filled;
    bool forward;
    int slot, bank;
    bool expectedResult;
    int expectedSlot, expectedBank;
};

TEST (RangeTraverser, NestedStepCrossesOuterIndicesAndEndsWhereItBegan)
{
    const std::set<std::pair<int, int>> all { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 2 }, { 1, 2 } };

    // With only (0, 0) filled and a start at (2, 0), a forward step passes (0, 2) and (1, 2),
    // wraps to bank 0 and finds slot 0 there, so the start bank is entered twice. Bank 0 has slots
    // 0 to 2, which makes slot 3 an invalid start, and the empty bank 1 has no valid start at all.
    const NestedCase cases[] = {
        { "within a bank",                    all,          true,  0, 0, true,  1, 0 },
        { "into the next bank, empty skipped", all,         true,  2, 0, true,  0, 2 },
        { "wraps to the first bank",          all,          true,  1, 2, true,  0, 0 },
        { "backward into the previous bank",  all,          false, 0, 2, true,  2, 0 },
        { "backward wraps to the last bank",  all,          false, 0, 0, true,  1, 2 },
        { "skips refused pairs",              { { 1, 2 } }, true,  0, 0, true,  1, 2 },
        { "earlier slot of the same bank",    { { 0, 0 } }, true,  2, 0, true,  0, 0 },
        { "only the start itself comes round", { { 1, 0 } }, true, 1, 0, true,  1, 0 },
        { "nothing accepted",                 {},           true,  1, 0, false, 1, 0 },
        { "nothing accepted backward",        {},           false, 1, 2, false, 1, 2 },
        { "slot outside its bank",            all,          true,  3, 0, false, 3, 0 },
        { "start in an empty bank",           all,          true,  0, 1, false, 0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        NestedFixture fixture;
        fixture.filled = c.filled;
        const auto traverser = fixture.make (true);

        int slot = c.slot, bank = c.bank;
        EXPECT_EQ (traverser.step (c.forward, slot, bank, fixture.predicate()), c.expectedResult);
        EXPECT_EQ (slot, c.expectedSlot);
        EXPECT_EQ (bank, c.expectedBank);
    }
}

TEST (RangeTraverser, NestedStepWithoutOuterWrappingStopsAtTheLastBank)
{
    NestedFixture fixture;
    const auto traverser = fixture.make (false);

    // This is the last slot of the last bank, so forward has nowhere to go. Both indices must stay
    // put, because the backward step below starts from them.
    int slot = 1, bank = 2;
    EXPECT_FALSE (traverser.step (true, slot, bank));
    EXPECT_EQ (slot, 1);
    EXPECT_EQ (bank, 2);

    EXPECT_TRUE (traverser.step (false, slot, bank));
    EXPECT_EQ (slot, 0);
}
} // namespace
