/*
 * Checks how a list of preset names and slots is ordered, searched and stepped through. The tests
 * fill a map in one go and then read it. The order comes from the names without regard to case,
 * with the slot breaking ties, and stepping follows that order and wraps at both ends. -1 stands
 * for no slot, as an argument and as a result.
 */
#include "product_ui/QorsPresetIndexMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Entries = std::vector<QorsPresetIndexMap::Entry>;

QorsPresetIndexMap makeMap (Entries entries)
{
    QorsPresetIndexMap map;
    map.setEntries (std::move (entries));
    return map;
}

std::vector<int> slotsInOrder (const QorsPresetIndexMap& map)
{
    std::vector<int> slots;

    for (const auto& entry : map.getEntries())
        slots.push_back (entry.slot);

    return slots;
}

TEST (QorsPresetIndexMap, OrdersByNameWithoutCaseThenBySlot)
{
    // drums (7) is listed before Drums (3) but comes out after it, so the tie goes by slot and not
    // by the order given. Compared in lower case, _x would come first.
    const auto map = makeMap ({ { "b", 0 }, { "A", 1 }, { "c", 2 }, { "drums", 7 }, { "Drums", 3 }, { "_x", 4 } });

    // Upper-case forms: "A" < "B" < "C" < "DRUMS" < "_X" ('_' is above the capitals).
    EXPECT_EQ (slotsInOrder (map), (std::vector<int> { 1, 0, 2, 3, 7, 4 }));
}

struct StepCase
{
    const char* name;
    juce::String currentName;
    int currentSlot;
    bool forward;
    int expectedSlot;
};

TEST (QorsPresetIndexMap, StepsByNameOrderAndWraps)
{
    // b (0), A (1), c (2), Drums (3), drums (7): order A, b, c, Drums, drums.
    const auto map = makeMap ({ { "b", 0 }, { "A", 1 }, { "c", 2 }, { "Drums", 3 }, { "drums", 7 } });

    // The row for drums with slot 3 steps from Drums to 7, so the slot outweighs the exact
    // spelling. DRUMS without a slot matches neither twin exactly, starts at the first of them (3)
    // and reaches 7. c with slot 9 starts at c and reaches Drums (3).
    const StepCase cases[] = {
        { "next after b",                          "b",              0, true,  2 },
        { "previous before b",                     "b",              0, false, 1 },
        { "next after the last wraps",             "drums",          7, true,  1 },
        { "previous before the first wraps",       "A",              1, false, 7 },
        { "name not held: next is the first",      "Initial Preset", -1, true, 1 },
        { "name not held: previous is the last",   "Initial Preset", -1, false, 7 },
        { "empty name: next is the first",         "",               -1, true, 1 },
        { "Drums reaches drums",                   "Drums",          3, true,  7 },
        { "drums steps back to Drums",             "drums",          7, false, 3 },
        { "the slot decides between case twins",   "drums",          3, true,  7 },
        { "without a slot the exact spelling",     "drums",          -1, true, 1 },
        { "without a slot, another case",          "DRUMS",          -1, true, 7 },
        { "a slot not held falls back to the name", "c",             9, true,  3 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (map.getAdjacentSlot (c.currentName, c.currentSlot, c.forward), c.expectedSlot) << c.name;
}

TEST (QorsPresetIndexMap, FindsNamesWithoutRegardToCase)
{
    const auto map = makeMap ({ { "Drums", 3 }, { "drums", 7 }, { "Bass", 1 } });

    EXPECT_EQ (map.findSlot ("drums"), 7) << "the exact spelling first";
    EXPECT_EQ (map.findSlot ("Drums"), 3);
    EXPECT_EQ (map.findSlot ("DRUMS"), 3) << "else the first in name order";
    EXPECT_EQ (map.findSlot ("bass"), 1);
    EXPECT_EQ (map.findSlot ("Keys"), -1);
    EXPECT_EQ (QorsPresetIndexMap().getAdjacentSlot ("Bass", 1, true), -1) << "an empty map steps nowhere";
}
} // namespace
