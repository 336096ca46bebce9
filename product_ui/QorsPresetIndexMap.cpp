/*
 * Keeps a list of filled preset slots sorted by name and answers lookups and steps from it.
 * refresh reads the slots and setEntries sorts them; both replace the whole list, so later changes
 * to the presets show only after another refresh.
 */
#include "product_ui/QorsPresetIndexMap.h"

#include "framework/presets/PresetManager.h"

#include <algorithm>

int QorsPresetIndexMap::compareNames (const juce::String& a, const juce::String& b)
{
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();

    for (;;)
    {
        // The terminating 0 takes part in the comparison, so "Lead" sorts before "Lead 2", and the
        // loop returns before it could read past either end.
        const auto c = juce::CharacterFunctions::toUpperCase (p.getAndAdvance());
        const auto d = juce::CharacterFunctions::toUpperCase (q.getAndAdvance());

        if (c != d)
            return c < d ? -1 : 1;

        if (c == 0)
            return 0;
    }
}

bool QorsPresetIndexMap::comesBefore (const Entry& a, const Entry& b)
{
    const auto order = compareNames (a.name, b.name);
    return order != 0 ? order < 0 : a.slot < b.slot;
}

void QorsPresetIndexMap::refresh (const zt::PresetManager& presets)
{
    std::vector<Entry> fresh;
    const auto count = presets.getNumPresets (0);

    for (int slot = 0; slot < count; ++slot)
        if (! presets.isPresetEmpty (0, slot))
            fresh.push_back ({ presets.getPresetName (0, slot), slot });

    setEntries (std::move (fresh));
}

void QorsPresetIndexMap::setEntries (std::vector<Entry> newEntries)
{
    std::sort (newEntries.begin(), newEntries.end(), comesBefore);
    entries.swap (newEntries);
}

int QorsPresetIndexMap::findSlot (const juce::String& name) const
{
    int firstMatch = -1;

    for (const auto& entry : entries)
    {
        if (compareNames (entry.name, name) != 0)
            continue;

        // An exact spelling wins even when another case variant comes earlier in the list.
        if (entry.name == name)
            return entry.slot;

        if (firstMatch < 0)
            firstMatch = entry.slot;
    }

    return firstMatch;
}

int QorsPresetIndexMap::indexOfSlot (int slot) const
{
    if (slot < 0)
        return -1;

    const auto found = std::find_if (entries.begin(), entries.end(), [slot] (const Entry& e) { return e.slot == slot; });
    return found != entries.end() ? (int) std::distance (entries.begin(), found) : -1;
}

int QorsPresetIndexMap::getAdjacentSlot (const juce::String& currentName, int currentSlot, bool forward) const
{
    if (entries.empty())
        return -1;

    auto current = indexOfSlot (currentSlot);

    // A slot without an entry, such as an empty one, falls back to the name.
    if (current < 0 && currentName.isNotEmpty())
        current = indexOfSlot (findSlot (currentName));

    const auto count = (int) entries.size();
    // Stepping back adds count - 1 to keep the remainder from going negative: with 4 entries,
    // index 0 gives 3 % 4, the last entry.
    const auto target = current < 0 ? (forward ? 0 : count - 1)
                                     : (current + (forward ? 1 : count - 1)) % count;
    return entries[(size_t) target].slot;
}
