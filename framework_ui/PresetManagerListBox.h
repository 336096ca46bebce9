#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zt
{
class PluginPresetManagerComponent;
class PresetManager;

/** What the preset manager panel's two lists share as drop targets: the
    drop row under the pointer, its marker, and internal drags accepted only
    from the list itself. The bank and preset lists say what a drop does.
    Message thread only.
*/
class PresetManagerListBox : public juce::ListBox,
                             public juce::FileDragAndDropTarget,
                             public juce::DragAndDropTarget
{
public:
    PresetManagerListBox (const juce::String& name, juce::ListBoxModel* listModel, PluginPresetManagerComponent& panel);
    ~PresetManagerListBox() override;

    /** -1 while no marker is shown. */
    int getDropRow() const noexcept { return dropRow; }

    /** Computes the drop row for a position in the list and shows it. */
    int updateDropRow (juce::Point<int> position);

    void paintOverChildren (juce::Graphics& g) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragMove (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;

    /** The row under the position: r + 1 below a row's middle, the row count
        below the last row, 0 above the list or in an empty list; a position
        beside the rows gives -1, or the nearest row when clamped. */
    int insertionRowAt (juce::Point<int> position, bool clampToRows);

    /** The index a row dragged from source to the marker above target ends at. */
    static int moveDestination (int source, int target) noexcept { return source < target ? target - 1 : target; }

    /** Whether a drag that started in a list of the panel is running. */
    bool isInternalDragRunning() const;

protected:
    /** The drop row a position gives; the insertion rule by default. */
    virtual int computeDropRow (juce::Point<int> position);
    /** True when the marker outlines the drop row instead of a line above it. */
    virtual bool outlinesDropRow() const { return false; }

    void setDropRow (int row);

    PluginPresetManagerComponent& panel;
    PresetManager* manager;

private:
    int dropRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManagerListBox)
};

} // namespace zt
