/*
 * Turns drops on the bank list into changes in the preset manager. A file drag is accepted only as
 * a uniform set of bank files or of preset files; the drop then maps the row under the mouse to a
 * bank index and hands the files to one of two imports. Bank files are inserted one by one, while
 * preset files are first parsed together and then written into one new bank. A row dragged within
 * the list goes through the same mapping and ends in a bank move. The imports can show dialogs
 * during which the list may be deleted, so they test a SafePointer before going on.
 */
#include "framework_ui/BankListBox.h"

#include "framework/presets/PresetManager.h"
#include "framework_ui/PluginPresetManagerComponent.h"

namespace zt
{
namespace
{
juce::String extensionOf (const juce::String& path)
{
    // The dot stays in the result: "a.b.kfb" gives ".kfb". A dot in a folder name counts too, so
    // "/x.d/file" gives ".d/file", which matches neither accepted extension.
    const auto dot = path.lastIndexOfChar ('.');
    return dot >= 0 ? path.substring (dot) : juce::String();
}
} // namespace

BankListBox::BankListBox (juce::ListBoxModel* listModel, PluginPresetManagerComponent& owner)
    : PresetManagerListBox ("bankListBox", listModel, owner)
{
}

BankListBox::~BankListBox() = default;

bool BankListBox::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.isEmpty())
        return false;

    const auto extension = extensionOf (files[0]);

    if (! (extension.equalsIgnoreCase (".kfb") || extension.equalsIgnoreCase (".kfp")))
        return false;

    // filesDropped picks the import by the first file alone, so a mixed set must be refused here.
    for (const auto& file : files)
        if (! file.endsWithIgnoreCase (extension))
            return false;

    return true;
}

void BankListBox::filesDropped (const juce::StringArray& files, int x, int y)
{
    juce::Component::SafePointer<BankListBox> alive (this);
    const auto row = updateDropRow ({ x, y });

    if (row >= 0 && ! files.isEmpty())
    {
        // Rows and bank indices are different numbers: with rows { 0, 2, 3 }, a drop on row 1 goes
        // to bank 2. A drop below the last row appends after all banks.
        const auto at = row < panel.getBankRows().size() ? panel.getBankRows()[row]
                                                          : juce::jmax (0, manager->getNumBanks());

        if (extensionOf (files[0]).substring (1).equalsIgnoreCase ("kfb"))
            importBankFiles (files, at);
        else
            importPresetFilesAsBank (files, at);
    }

    if (alive != nullptr)
        setDropRow (-1);
}

void BankListBox::importBankFiles (const juce::StringArray& files, int at)
{
    juce::Component::SafePointer<BankListBox> alive (this);

    for (const auto& path : files)
    {
        const juce::File file (path);

        if (manager->importBank (at, PluginPresetManagerComponent::readDocument (file), {}, true))
        {
            // Advancing only on success keeps the dropped order without gaps: if the second of
            // three files dropped at 2 is invalid, the others land at 2 and 3.
            ++at;
            continue;
        }

        if (! panel.showFailedChange ("Invalid bank", file.getFileName() + " does not contain a valid bank for this product")
             || alive == nullptr)
            return;
    }
}

void BankListBox::importPresetFilesAsBank (const juce::StringArray& files, int at)
{
    juce::Component::SafePointer<BankListBox> alive (this);
    const auto slotsPerBank = manager->getSlotsPerBank();
    // Zero or fewer slots means a bank without a fixed size, which takes every file. With 8 slots
    // and 10 files, 8 are read and 2 are listed at the end.
    const auto taken = slotsPerBank > 0 ? juce::jmin (slotsPerBank, files.size()) : files.size();

    // Every file is read and checked before the bank is made, so a drop that
    // brings no valid preset leaves no empty bank behind.
    std::vector<PresetManager::PresetDocument> documents;

    for (int i = 0; i < taken; ++i)
    {
        const juce::File file (files[i]);
        auto document = manager->parsePresetXml (PluginPresetManagerComponent::readDocument (file),
                                                 file.getFileNameWithoutExtension());

        if (document.valid)
        {
            documents.push_back (std::move (document));
            continue;
        }

        const auto next = panel.askTwoButtons ("Invalid preset",
                                               "\"" + file.getFullPathName() + "\"\n"
                                                   + "does not contain a valid preset for this product and will be skipped",
                                               "Continue with next file", "Abort", panel.dialogParent);

        if (alive == nullptr)
            return;

        // Abort only ends the reading: presets already collected still become a bank.
        if (! next)
            break;
    }

    if (! documents.empty() && manager->insertBank (at, "New bank", {}, true))
    {
        int slot = 0;

        // The slot moves on only after a successful write, so the next preset takes the slot of
        // one that failed.
        for (const auto& document : documents)
            if (manager->writePreset (slotsPerBank <= 0, at, slot, document, true))
                ++slot;
    }

    // Files beyond a fixed bank's slots would vanish without a word: name them.
    if (taken < files.size())
    {
        juce::StringArray leftOut;

        for (int i = taken; i < files.size(); ++i)
            leftOut.add (juce::File (files[i]).getFileName());

        panel.showMessage ("Presets left out",
                           "A bank holds " + juce::String (slotsPerBank) + " presets, so these files were not imported:\n"
                               + leftOut.joinIntoString ("\n"));
    }
}

void BankListBox::itemDropped (const SourceDetails& details)
{
    const auto row = updateDropRow (details.localPosition.toInt());
    // The drag description carries the dragged row's number, not its bank index. A negative source
    // or target leaves the banks as they are.
    const auto source = panel.getBankOfRow (static_cast<int> (details.description));
    const auto& rows = panel.getBankRows();
    const auto target = row < 0 ? -1 : (row < rows.size() ? rows[row] : juce::jmax (0, manager->getNumBanks()));

    if (source >= 0 && target >= 0)
        manager->moveBank (source, moveDestination (source, target), true);

    setDropRow (-1);
}

} // namespace zt
