/*
 * Tracks where a drag would land in a list and paints the marker there. Each move event goes
 * through updateDropRow, which asks the virtual computeDropRow for a row and stores it with
 * setDropRow; paintOverChildren reads that stored row. Leaving the list sets it back to -1, which
 * hides the marker.
 */
#include "framework_ui/PresetManagerListBox.h"

#include "framework_ui/PluginPresetManagerComponent.h"

namespace zt
{

PresetManagerListBox::PresetManagerListBox (const juce::String& name, juce::ListBoxModel* listModel, PluginPresetManagerComponent& owner)
    : juce::ListBox (name, listModel), panel (owner), manager (owner.getUserManager())
{
}

PresetManagerListBox::~PresetManagerListBox() = default;

void PresetManagerListBox::setDropRow (int row)
{
    // Move events arrive far more often than the row changes, so an unchanged row costs no
    // repaint.
    if (row == dropRow)
        return;

    dropRow = row;
    repaint();
}

int PresetManagerListBox::updateDropRow (juce::Point<int> position)
{
    setDropRow (computeDropRow (position));
    return dropRow;
}

int PresetManagerListBox::computeDropRow (juce::Point<int> position)
{
    return insertionRowAt (position, false);
}

int PresetManagerListBox::insertionRowAt (juce::Point<int> position, bool clampToRows)
{
    // A list without a model is treated as an empty one.
    const auto numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;

    if (position.y < 0 || numRows == 0)
        return 0;

    // This has to come before the row lookup, which gives -1 below the last row.
    if (position.y >= getRowPosition (numRows - 1, true).getBottom())
        return numRows;

    auto row = getRowContainingPosition (position.x, position.y);

    if (row < 0)
    {
        if (! clampToRows)
            return -1;

        // Beside the rows: the row at that height.
        row = juce::jlimit (0, numRows - 1, getRowContainingPosition (0, position.y));
    }

    const auto area = getRowPosition (row, true);
    // The exact middle still belongs to the upper half: for row 2 from y = 40 with a height of 20,
    // y = 50 gives 2 and y = 51 gives 3.
    return position.y > area.getY() + area.getHeight() / 2 ? row + 1 : row;
}

bool PresetManagerListBox::isInternalDragRunning() const
{
    // The search starts at the panel, so a drag begun in either of its lists counts.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (&panel);
    return container != nullptr && container->isDragAndDropActive();
}

void PresetManagerListBox::paintOverChildren (juce::Graphics& g)
{
    juce::ListBox::paintOverChildren (g);

    if (dropRow < 0)
        return;

    g.setColour (findColour (PluginPresetManagerComponent::dropMarkerColourId, true));

    if (outlinesDropRow())
    {
        g.drawRect (getRowPosition (dropRow, true), 1);
        return;
    }

    const auto numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;
    int y = 0;

    // The line lies on the top edge of the drop row, or on the bottom edge of the last row when
    // the drop row equals the row count. An empty list keeps y = 0.
    if (dropRow < numRows)
        y = getRowPosition (dropRow, true).getY();
    else if (numRows > 0)
        y = getRowPosition (numRows - 1, true).getBottom();

    // Three pixels centred on the row boundary; at y = 0 the uppermost one falls outside the list.
    g.fillRect (0, y - 1, getWidth(), 3);
}

void PresetManagerListBox::fileDragMove (const juce::StringArray&, int x, int y)
{
    updateDropRow ({ x, y });
}

void PresetManagerListBox::fileDragExit (const juce::StringArray&)
{
    setDropRow (-1);
}

bool PresetManagerListBox::isInterestedInDragSource (const SourceDetails& details)
{
    // Comparing with this very list refuses rows dragged from the panel's other list, whose row
    // numbers would mean something else here.
    return details.sourceComponent.get() == this;
}

void PresetManagerListBox::itemDragMove (const SourceDetails& details)
{
    updateDropRow (details.localPosition.toInt());
}

void PresetManagerListBox::itemDragExit (const SourceDetails&)
{
    setDropRow (-1);
}

} // namespace zt
