#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace zt
{
/** The undo and redo list: state documents (undo mode) with the names the
    undo and redo widgets show, and the index of the entry that matches the
    current state (-1 while empty). There is no limit on the entries.
*/
class StateHistory
{
public:
    StateHistory() = default;

    /** Drops every entry after the current one (the redo entries), then appends. */
    void push (std::unique_ptr<juce::XmlElement> document, const juce::String& name);

    void clear();

    int getCurrentIndex() const noexcept { return currentIndex; }

    /** Moves the index, kept within 0 .. count - 1 (-1 while empty). */
    void setCurrentIndex (int newIndex) noexcept;

    int getNumEntries() const noexcept { return (int) entries.size(); }

    /** The document at an index, or null outside the list. */
    const juce::XmlElement* getEntry (int index) const noexcept;
    juce::String getName (int index) const;

private:
    int currentIndex = -1;
    std::vector<std::unique_ptr<juce::XmlElement>> entries;
    juce::StringArray names;

    JUCE_DECLARE_NON_COPYABLE (StateHistory)
};
} // namespace zt
