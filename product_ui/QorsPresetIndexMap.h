#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zt
{
class PresetManager;
}

/** The filled slots of bank 0 of a preset database in name order, for
    stepping through presets by name and finding a preset by its name.

    Names compare without regard to case (by their upper-case characters);
    names that differ only in case sort by slot, so every filled slot keeps
    its own place and stays reachable.
*/
class QorsPresetIndexMap
{
public:
    struct Entry
    {
        juce::String name;
        int slot = -1;
    };

    /** Name order: upper-case characters first, then the slot. */
    static bool comesBefore (const Entry& a, const Entry& b);
    static int compareNames (const juce::String& a, const juce::String& b);

    /** Reads bank 0; an empty slot is left out. */
    void refresh (const zt::PresetManager& presets);
    void setEntries (std::vector<Entry> entries);

    const std::vector<Entry>& getEntries() const noexcept { return entries; }
    bool isEmpty() const noexcept { return entries.empty(); }

    /** The slot of the name compared without regard to case; among names that
        differ only in case, the one spelt exactly so, else the first in name
        order. -1 when the name is not held. */
    int findSlot (const juce::String& name) const;

    /** The slot that one step forward or backward from the current preset
        reaches, wrapping at both ends. The current preset is the entry of
        currentSlot when it has one, else the one findSlot gives for
        currentName; without either a step forward reaches the first entry and
        a step backward the last. -1 when the map is empty. */
    int getAdjacentSlot (const juce::String& currentName, int currentSlot, bool forward) const;

private:
    int indexOfSlot (int slot) const;

    std::vector<Entry> entries;
};
