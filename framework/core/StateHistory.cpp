/*
 * Keeps documents and names in two parallel lists, so both must change together, and moves one
 * index over them.
 */
#include "framework/core/StateHistory.h"

namespace zt
{
void StateHistory::push (std::unique_ptr<juce::XmlElement> document, const juce::String& name)
{
    // With three entries and index 1, the index becomes 2, the old entry there is dropped and the
    // new one takes its place.
    ++currentIndex;

    if (currentIndex < (int) entries.size())
    {
        entries.erase (entries.begin() + currentIndex, entries.end());
        names.removeRange (currentIndex, names.size() - currentIndex);
    }

    entries.push_back (std::move (document));
    names.add (name);
}

void StateHistory::clear()
{
    entries.clear();
    names.clear();
    currentIndex = -1;
}

void StateHistory::setCurrentIndex (int newIndex) noexcept
{
    currentIndex = entries.empty() ? -1 : juce::jlimit (0, (int) entries.size() - 1, newIndex);
}

const juce::XmlElement* StateHistory::getEntry (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, (int) entries.size()) ? entries[(size_t) index].get() : nullptr;
}

juce::String StateHistory::getName (int index) const
{
    // StringArray answers an empty string out of range, so -1 needs no check.
    return names[index];
}
} // namespace zt
