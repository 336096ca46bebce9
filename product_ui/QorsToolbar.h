#pragma once

#include "framework/presets/PresetManager.h"
#include "product_ui/QorsABWidgetsCarer.h"
#include "product_ui/LambdaMouseListener.h"
#include "product_ui/QorsButtonLookAndFeel.h"
#include "product_ui/QorsPresetIndexMap.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class QorsCore;
class QorsEditor;

namespace zt
{
class CurrentPresetDirtyIndicatorCarer;
class CurrentPresetNameDisplayCarer;
class ParameterSwitchCarer;
class PresetDirtyIndicator;
class UndoRedoButtonCarer;
} // namespace zt

/** The family's top bar: power, previous and next preset, the preset menu
    button with the current preset's name and dirty dot, SAVE and SAVE AS, the
    A/B compare buttons with the copy arrow, undo and redo, and the burger
    menu at the right edge. Every icon is a vector path.

    In the simple mode presets are the filled slots of bank 0 of the user
    database, stepped in name order; in banks mode stepping walks every bank.
    Message thread only.
*/
class QorsToolbar : public juce::Component,
                    public juce::Button::Listener,
                    public zt::PresetManager::Listener
{
public:
    class BanksAndPresetsPanel;
    class PresetManagerComponent;

    explicit QorsToolbar (QorsEditor& editor);
    ~QorsToolbar() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    void databaseOpened (zt::PresetManager*) override;
    void databaseClosed (zt::PresetManager*) override;
    void presetInserted (zt::PresetManager*, int bank, int slot) override;
    void presetDeleted (zt::PresetManager*, int bank, int slot) override;
    void presetChanged (zt::PresetManager*, int bank, int slot) override;
    void presetMoved (zt::PresetManager*, int bank, int fromSlot, int toSlot) override;
    void bankInserted (zt::PresetManager*, int bank) override;
    void bankDeleted (zt::PresetManager*, int bank) override;
    void bankEmptied (zt::PresetManager*, int bank) override;
    void bankMoved (zt::PresetManager*, int fromBank, int toBank) override;

    /** Reads bank 0 of the user presets again (simple mode only). */
    void refreshPresetIndexMap_();
    const QorsPresetIndexMap& getPresetIndexMap() const noexcept { return presetIndexMap; }

    /** Loads the next or previous preset; nothing when there is none to load. */
    void performPresetLoadOfAdjacent_ (bool forward);

    /** Loads a preset of the user database, asking first when unsaved changes would be lost. */
    void performPresetLoad_ (int bank, int slot);

    //==============================================================================
    // The preset menu and the save flows (simple mode); every dialog is modal.

    /** Rename, Delete, the Initial Preset items and the presets of bank 0. */
    void popupPresetMenu_();
    /** SAVE: into the preset the state came from, else as SAVE AS. */
    void performPresetSave_();
    /** SAVE AS: a name asked for, then a new slot or the slot of that name. */
    void performPresetSaveAs_();

    /** Asks for a new name of bank 0's preset at the slot and renames it; the
        new name, or empty when cancelled or when the preset has gone meanwhile. */
    juce::String renameCurrentPreset_ (int slot);
    /** Asks, then removes bank 0's preset at the slot; true only when it was removed. */
    bool performPresetDelete_ (int slot);

    void performInitialPresetSave_();
    void performInitialPresetRestore_();
    void performInitialPresetLoad_();

    /** The most characters a preset name holds. */
    static constexpr int maxPresetNameLength = 63;

    /** A text as a preset name holds it, typed or imported: cleaned as
        zt::cleanNameText does, trimmed and cut at maxPresetNameLength. */
    static juce::String makePresetName_ (const juce::String& text);

    /** The name dialog: trimmed, neither blank nor reserved; empty when
        cancelled or when the toolbar closed meanwhile. Renaming the preset of
        renamedPresetId, a name that another preset of bank 0 has, without
        regard to case, is refused too: the toolbar could not tell the two
        apart. A change of case of the preset's own name is a rename. */
    juce::String askPresetName_ (bool renaming, const juce::String& initialText, juce::int64 renamedPresetId = 0);

    /** The slot of bank 0 holding the preset the current state came from, by its id; -1 when none. */
    int getCurrentPresetSlot() const;
    /** The preset the current state came from: the one of its id, while that
        preset still carries the state's name and bank. */
    bool findSourcePreset (int& bank, int& slot) const;

    //==============================================================================
    // The burger menu: shown without waiting, its actions run later.
    void popupBurgerMenu_();
    void showBanksAndPresetsPanel_();

    /** The state on the clipboard when it is a state of this product, else none. */
    static std::unique_ptr<juce::XmlElement> readPasteableState();

    /** The banks panel; null until it first opened. */
    BanksAndPresetsPanel* getBanksPanel_() const noexcept { return banksPanel.get(); }
    /** The click-catching layer the banks panel lies on; visible while the panel is open. */
    juce::Component& getBanksOverlay_() noexcept { return banksOverlay; }

    /** Modal questions and messages over the editor, in the family's look. The
        message is also the window's description, for screen readers. */
    bool askYesNo_ (const juce::String& title, const juce::String& message, const juce::String& yesText, const juce::String& noText);
    void showMessage_ (const juce::String& title, const juce::String& message, const juce::String& buttonText);

    /** Alt, or Shift for window managers that take Alt-clicks: the menus' extra items. */
    static bool areExtraItemsWanted();

private:
    QorsCore* getCore() const;
    bool isBanksMode() const;
    void refreshIfBankZero (int bank);
    /** The toolbar works with bank 0: a database without banks gets one. */
    void ensurePresetBank();
    void loadAdjacentAcrossBanks (bool forward);
    std::unique_ptr<juce::AlertWindow> makeAlertWindow (const juce::String& title, const juce::String& message);
    /** A Yes/No question; true when the answer was yes and the toolbar is still
        there, so a flow stops at false without touching a closed toolbar. */
    bool confirm (const juce::String& title, const juce::String& message,
                  const juce::String& yesText = "Yes", const juce::String& noText = "No");
    /** The unsaved-changes question when it applies, as confirm. */
    bool confirmLosingChanges (const juce::String& message);
    void storeAndReport (int bank, int slot, const juce::String& name);
    /** The name of a preset of bank 0, other than the one of this id, that is
        the name without regard to case; empty when there is none. */
    juce::String findOtherPresetNamed (const juce::String& name, juce::int64 presetId) const;

    void copyVersion();
    /** Tells that the desktop could not open the file or folder, and where it is. */
    void tellOpenFailed (const juce::File& place, const juce::String& what);
    void togglePreferences();
    void showAudioSettings();
    void addScribble();
    void copyState();
    void pasteState (const juce::XmlElement& state);
    void exportCurrentState();
    void exportAllPresets();
    void importPresets();
    juce::File getImportExportFolder() const;
    void rememberImportExportFolder (const juce::File& folder);
    void launchFileChooser (const juce::String& title, const juce::File& start, const juce::String& filters, int chooserFlags,
                            std::function<void (const juce::Array<juce::File>&)> onChosen);

    QorsEditor& editor;
    const int presetMenuButtonWidth;
    const juce::File manualFile;

    QorsButtonLookAndFeel powerLookAndFeel;
    juce::TextButton powerSwitch { "powerSwitch" };
    std::unique_ptr<zt::ParameterSwitchCarer> powerCarer;

    QorsButtonLookAndFeel previousLookAndFeel, nextLookAndFeel, menuLookAndFeel, saveLookAndFeel;
    juce::TextButton loadPreviousPresetButton { "loadPreviousPresetButton" };
    juce::TextButton loadNextPresetButton { "loadNextPresetButton" };
    juce::TextButton openMenuButton { "openMenuButton" };
    juce::TextButton saveButton { "saveButton" };
    juce::TextButton saveAsButton { "saveAsButton" };

    zt::PresetManager* userPresets = nullptr;
    QorsPresetIndexMap presetIndexMap;
    std::unique_ptr<BanksAndPresetsPanel> banksPanel;
    juce::Component banksOverlay;
    vaxo::LambdaMouseListener banksOverlayMouse;

    juce::Label presetNameLabel { "presetName" };
    juce::Typeface::Ptr presetNameTypeface;
    std::unique_ptr<zt::CurrentPresetNameDisplayCarer> presetNameCarer;

    std::unique_ptr<zt::PresetDirtyIndicator> dirtyIndicator;
    std::unique_ptr<zt::CurrentPresetDirtyIndicatorCarer> dirtyCarer;

    QorsButtonLookAndFeel compareLookAndFeel, abCopyLookAndFeel, baCopyLookAndFeel;
    juce::TextButton aButton { "aButton" }, bButton { "bButton" };
    juce::TextButton abCopyButton { "abCopyButton" }, baCopyButton { "baCopyButton" };
    std::unique_ptr<QorsABWidgetsCarer> abCarer;

    QorsButtonLookAndFeel undoLookAndFeel, redoLookAndFeel;
    juce::TextButton undoButton { "undoButton" }, redoButton { "redoButton" };
    std::unique_ptr<zt::UndoRedoButtonCarer> undoCarer, redoCarer;

    QorsButtonLookAndFeel burgerLookAndFeel;
    juce::TextButton burgerButton { "burger menu" };

    // The open file chooser of an export or import; one at a time.
    std::unique_ptr<juce::FileChooser> fileChooser;
    bool choosingFiles = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsToolbar)
};
