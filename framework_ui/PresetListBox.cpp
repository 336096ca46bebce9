/*
 * Turns drops on the preset list into changes of the preset database. Every drop takes the same
 * path: the pointer position gives a row, the panel's preset rows give the slot behind it, the
 * manager imports or moves, and the drop mark is cleared. A list with fixed slots overwrites one
 * slot per file drop, while other lists insert any number of files.
 */
#include "framework_ui/PresetListBox.h"

#include "framework/presets/PresetManager.h"
#include "framework_ui/PluginPresetManagerComponent.h"

namespace zt
{

// The mode is read once and kept, so the owner must already know whether its slot count is fixed
// when it builds the list.
PresetListBox::PresetListBox (juce::ListBoxModel* listModel, PluginPresetManagerComponent& owner)
    : PresetManagerListBox ("presetListBox", listModel, owner),
      replaceMode (owner.hasFixedSlotCount())
{
}

PresetListBox::~PresetListBox() = default;

// Outlining a row means that it will be overwritten. A drag inside the list moves a preset, so it
// gets an insertion row even with fixed slots.
bool PresetListBox::outlinesDropRow() const
{
    return replaceMode && ! isInternalDragRunning();
}

int PresetListBox::computeDropRow (juce::Point<int> position)
{
    // Without an internal drag, a fixed-slot list overwrites the slot under the pointer.
    if (outlinesDropRow())
        return getRowContainingPosition (position.x, position.y);

    return insertionRowAt (position, true);
}

bool PresetListBox::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.isEmpty() || (replaceMode && files.size() != 1))
        return false;

    // One file of another type refuses the whole drag.
    for (const auto& file : files)
        if (! file.endsWithIgnoreCase (".kfp"))
            return false;

    return true;
}

void PresetListBox::filesDropped (const juce::StringArray& files, int x, int y)
{
    // The message boxes below can outlast the list, so this pointer is checked before members are
    // used after one.
    juce::Component::SafePointer<PresetListBox> alive (this);
    const auto bank = panel.getCurrentBank();
    const auto row = updateDropRow ({ x, y });
    const auto& rows = panel.getPresetRows();

    if (bank >= 0 && row >= 0 && ! files.isEmpty())
    {
        // Below the last shown row the files go to the end of the bank, behind hidden presets too.
        // With rows {0, 2, 5} and 7 presets, row 1 is slot 2 and row 3 is slot 7.
        auto slot = row < rows.size() ? rows[row] : manager->getNumPresets (bank);

        if (panel.isPresetEnabled (bank, slot))
        {
            const auto invalid = [this] (const juce::File& file)
            {
                return panel.showFailedChange ("Invalid preset", file.getFileName() + " does not contain a valid preset for this product");
            };

            if (replaceMode)
            {
                const juce::File file (files[0]);
                // An empty slot is filled without asking.
                const auto go = manager->isPresetEmpty (bank, slot)
                             || panel.askTwoButtons ("Overwrite preset", "The preset will be overwritten. Continue?",
                                                     "Yes", "No", &panel);

                if (alive != nullptr && go
                     && ! manager->importPreset (false, bank, slot, PluginPresetManagerComponent::readDocument (file),
                                                 file.getFileNameWithoutExtension(), true))
                    invalid (file);
            }
            else
            {
                // The slot advances only after a successful import, so a bad file leaves no gap:
                // if the second of three files dropped at slot 2 fails and the user goes on, the
                // others land in slots 2 and 3.
                for (const auto& path : files)
                {
                    const juce::File file (path);

                    if (manager->importPreset (true, bank, slot, PluginPresetManagerComponent::readDocument (file),
                                               file.getFileNameWithoutExtension(), true))
                        ++slot;
                    else if (! invalid (file) || alive == nullptr)
                        return;
                }
            }
        }
    }

    if (alive != nullptr)
        setDropRow (-1);
}

void PresetListBox::itemDropped (const SourceDetails& details)
{
    const auto& rows = panel.getPresetRows();
    const auto source = panel.getSlotOfRow (static_cast<int> (details.description));
    const auto bank = panel.getCurrentBank();
    const auto row = updateDropRow (details.localPosition.toInt());
    // Below the last shown row the target is the slot after the last shown preset, not the end of
    // the bank: rows {0, 2, 5} give 6. The empty case is separate because getLast would return 0
    // there.
    const auto target = row < rows.size() ? rows[row] : (rows.isEmpty() ? manager->getNumPresets (bank) : rows.getLast() + 1);

    // The row is tested itself, because a row of -1 reads as slot 0 from the array and target
    // alone would look valid.
    if (row >= 0 && source >= 0 && target >= 0)
        manager->movePreset (bank, source, moveDestination (source, target), true);

    setDropRow (-1);
}

} // namespace zt
