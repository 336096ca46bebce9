#pragma once

#include <juce_core/juce_core.h>

namespace zt
{

/** A list of text items joined by one separator, as in "pm_pm;0;3;5".

    Splitting keeps empty items, so joining what was split gives the text back.
*/
class DelimitedText
{
public:
    explicit DelimitedText (juce::juce_wchar separator);
    DelimitedText (const juce::String& text, juce::juce_wchar separator);

    void add (const juce::String& item);
    void addInt (int value);

    int size() const noexcept                       { return items.size(); }

    /** The item, or an empty text when the index is out of range. */
    juce::String get (int index) const;

    /** Empty for no items, the item itself for one, else the items joined. */
    juce::String toString() const;

private:
    juce::String separator;
    juce::StringArray items;
};

} // namespace zt
