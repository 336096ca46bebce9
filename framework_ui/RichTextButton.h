#pragma once

#include "framework/util/SettableHitArea.h"
#include "framework_ui/LeftClickOnly.h"

#include <map>

namespace zt
{

/** A text button for skinned editors: its look-and-feel draws everything
    (the text too), it answers the left button only, and its hit area can be
    narrowed to a rectangle or a circle. The product editor builds its
    switches from it. */
class RichTextButton : public LeftClickOnly<juce::TextButton>,
                       public SettableHitArea
{
public:
    struct Options
    {
        bool clickingTogglesState = false;
        juce::LookAndFeel* lookAndFeel = nullptr;
        int radioGroupId = 0;
        std::map<int, juce::Colour> colours;
        juce::NamedValueSet properties;
        bool wantsKeyboardFocus = true;
    };

    explicit RichTextButton (const juce::String& name);
    RichTextButton (const juce::String& name, const Options& options);

    bool hitTest (int x, int y) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RichTextButton)
};

} // namespace zt
