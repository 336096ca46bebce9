#pragma once

#include "framework_ui/PluginWidgetCarer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{

/** Binds an undo or a redo button to the core's history: enabled while
    there is an entry to go to, and a click loads that entry. */
class UndoRedoButtonCarer : public PluginWidgetCarer,
                            public juce::Button::Listener
{
public:
    UndoRedoButtonCarer (PluginCore* core, juce::Button* button, bool redo);
    ~UndoRedoButtonCarer() override;

    void historyChanged (PluginCore*) override;
    void stateLoaded (PluginCore*, int stateMode) override;
    void updateWidget() override;
    void buttonClicked (juce::Button* clicked) override;

    /** The index a click would go to, or -1 when there is none. */
    int getTargetIndex() const;

private:
    juce::Button* button;
    const bool redo;

    JUCE_DECLARE_NON_COPYABLE (UndoRedoButtonCarer)
};

} // namespace zt
