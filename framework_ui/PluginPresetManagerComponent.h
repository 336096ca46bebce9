#pragma once

#include "framework/presets/PresetManager.h"
#include "framework_ui/ComponentContainer.h"
#include "framework_ui/ListBoxModelProxy.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zt
{
class BankListBox;
class PluginCore;
class PresetDirtyIndicator;
class PresetListBox;
class PresetListBoxModel;
class PresetManagerResponder;

/** The panel for browsing and editing the user preset database: a bank list
    above a preset list, each with a row of buttons, the name of the last
    loaded preset and a dirty dot.

    Every change goes through the user preset manager with notification on;
    the lists follow the database only through its notifications. The slot
    remembered as selected in each bank and the selected bank are kept in the
    core's properties, so a panel built again shows the same rows.

    Message boxes, menus and file choosers go through a responder; each of
    them runs a modal loop (or, for the bank row menu, answers later), during
    which a state load or a closed editor can delete the panel: every
    operation checks that the panel is still there before it goes on.
    Message thread only.
*/
class PluginPresetManagerComponent : public ComponentContainer,
                                     public PresetManager::Listener,
                                     public juce::Button::Listener,
                                     public ListBoxModelProxy::Delegate
{
public:
    /** Construction flags: which buttons are drawable buttons (images left to the host). */
    enum Flags
    {
        drawablePresetClearButton = 1,
        drawableBankAddButton = 2,
        drawableBankRemoveButton = 4
    };

    /** Colours set on the panel; rows and lists find them through their parents. */
    enum ColourIds
    {
        rowBackgroundColourId = 0x20002310,
        rowNameColourId = 0x20002320,
        rowNumberColourId = 0x20002328,
        selectedRowBackgroundColourId = 0x20002330,
        selectedRowNameColourId = 0x20002340,
        selectedRowNumberColourId = 0x20002348,
        flagClearColourId = 0x20002389,
        flagSetColourId = 0x2000238a,
        dropMarkerColourId = 0x20002400
    };

    /** The selected form of a row colour id is the plain id plus this. */
    static constexpr int selectedColourOffset = 0x20;

    /** Documents read from files or the clipboard above this size are refused unread. */
    static constexpr juce::int64 maxDocumentBytes = 16 * 1024 * 1024;

    /** Core property names of the selection memory. */
    static const juce::Identifier lastSelectedBankProperty;
    static const juce::Identifier presetsSelectedInBanksProperty;

    PluginPresetManagerComponent (const juce::String& name, PluginCore* core, int flags);
    ~PluginPresetManagerComponent() override;

    /** Called after every load attempt the panel made, also a failed one. */
    std::function<void (int bank, int slot)> onPresetLoaded;
    /** Called after the panel stored the current state into a slot. */
    std::function<void (int bank, int slot)> onPresetStored;

    /** What the dialogs are associated with; the name prompt also takes its look from it. Not owned. */
    juce::Component* dialogParent = nullptr;
    /** The look of the context menus; none means the panel's own. Not owned. */
    juce::LookAndFeel* menuLookAndFeel = nullptr;

    /** Null puts the on-screen responder back. Not owned. */
    void setResponder (PresetManagerResponder* newResponder) noexcept;
    PresetManagerResponder& getResponder() const noexcept;

    //==============================================================================
    // Hooks of a host
    virtual bool isBankShown (int bank);
    virtual bool isBankEnabled (int bank);
    virtual bool isPresetShown (int bank, int slot);
    virtual bool isPresetEnabled (int bank, int slot);
    virtual void layoutWidgets();
    virtual void paintBankRow (juce::Graphics& g, int bank, int width, int height, bool selected, bool enabled, int row);
    virtual void paintPresetRow (juce::Graphics& g, int bank, int slot, int width, int height, bool selected, bool enabled);
    virtual bool isOnPresetFlag (juce::Point<int> positionInRow, int rowWidth, int rowHeight);
    virtual void disabledBankActivated (int bank);
    virtual void disabledPresetActivated (int bank, int slot);

    void resized() override;

    //==============================================================================
    // Database notifications
    void databaseOpened (PresetManager*) override;
    void databaseClosed (PresetManager*) override;
    void bankInserted (PresetManager*, int bank) override;
    void bankDeleted (PresetManager*, int bank) override;
    void bankEmptied (PresetManager*, int bank) override;
    void bankChanged (PresetManager*, int bank) override;
    void bankMoved (PresetManager*, int fromBank, int toBank) override;
    void presetInserted (PresetManager*, int bank, int slot) override;
    void presetDeleted (PresetManager*, int bank, int slot) override;
    void presetChanged (PresetManager*, int bank, int slot) override;
    void presetMoved (PresetManager*, int bank, int fromSlot, int toSlot) override;

    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    // The lists
    int getNumRows (ListBoxModelProxy& model) override;
    void paintListBoxItem (ListBoxModelProxy& model, int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged (ListBoxModelProxy& model, int lastRowSelected) override;
    void backgroundClicked (ListBoxModelProxy& model, const juce::MouseEvent& e) override;
    void listBoxItemClicked (ListBoxModelProxy& model, int row, const juce::MouseEvent& e) override;
    void listBoxItemClickedAgain (ListBoxModelProxy& model, int row) override;
    void listBoxItemDoubleClicked (ListBoxModelProxy& model, int row, const juce::MouseEvent& e) override;
    void deleteKeyPressed (ListBoxModelProxy& model, int lastRowSelected) override;
    void returnKeyPressed (ListBoxModelProxy& model, int lastRowSelected) override;
    juce::var getDragSourceDescription (ListBoxModelProxy& model, const juce::SparseSet<int>& rows) override;

    /** Selects the bank and preset rows of a preset id (decimal text); nothing for an unknown id. */
    void selectPresetById (const juce::String& id);
    void setPresetFlagsVisible (bool shouldBeVisible);
    bool arePresetFlagsVisible() const noexcept { return presetFlagsVisible; }

    void refreshBankList();
    void refreshPresetList();
    void storeSelection();
    void restoreSelection();

    //==============================================================================
    // Bank and preset operations; an insertion index or slot of -1 means the end
    /** Mode 0 renames, 1 names a new one; kind 0 is a bank, 1 a preset. */
    bool askForName (juce::String& name, int mode, int kind);
    void newBank (int at);
    void deleteBank (int bank, bool confirm);
    void renameBank (int bank);
    void newBankFromFactory (int at, int factoryBank);
    void restoreBankFromFactory (int bank, int factoryBank);
    void copyBank (int bank, bool cut);
    void pasteBank (int at);
    void importBankFromFile (int at);
    void exportBank (int bank, bool inlineXml);
    void savePresetToSlot (int bank, int slot);
    void insertPreset (int bank, int slot);
    void loadPreset (int bank, int slot);
    void renamePreset (int bank, int slot);
    void copyPreset (int bank, int slot, bool cut);
    void pastePreset (int bank, int slot);
    void importPresetFromFile (int bank, int slot);
    void exportPreset (int bank, int slot, bool inlineXml);
    void clearPreset (int bank, int slot, bool confirm);
    void deletePreset (int bank, int slot, bool confirm);

    //==============================================================================
    // Dialog helpers the lists share; each answers false once the panel is gone
    /** "Yes" / "No" question associated with the dialog parent (or the given component). */
    bool confirm (const juce::String& title, const juce::String& message, juce::Component* associated = nullptr);
    bool askTwoButtons (const juce::String& title, const juce::String& message, const juce::String& first,
                        const juce::String& second, juce::Component* associated);
    /** An "OK" message; false when the panel went away meanwhile. */
    bool showMessage (const juce::String& title, const juce::String& message);
    /** Tells why a change of the user database failed: a database that is not
        open or read-only refuses every change, whatever the document held;
        otherwise the title and message given. False when the panel closed. */
    bool showFailedChange (const juce::String& title, const juce::String& message);

    /** Parses a document file or text as XML, refusing anything above maxDocumentBytes. */
    static std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file);
    static std::unique_ptr<juce::XmlElement> readDocument (const juce::String& text);

    //==============================================================================
    PresetManager* getUserManager() const noexcept { return userManager; }
    PresetManager* getFactoryManager() const noexcept { return factoryManager; }
    PluginCore* getCore() const noexcept { return core; }
    bool hasFixedSlotCount() const noexcept;
    bool hasFactoryBanks() const;
    int getCurrentBank() const noexcept;
    const juce::Array<int>& getBankRows() const noexcept { return bankRows; }
    const juce::Array<int>& getPresetRows() const noexcept { return presetRows; }
    const juce::Array<int>& getSelectedPresetOfBank() const noexcept { return selectedPresetOfBank; }
    /** -1 when the row is not one of the list. */
    int getBankOfRow (int row) const noexcept;
    int getSlotOfRow (int row) const noexcept;
    /** The slot remembered as selected in a bank, -1 for none. */
    int getRememberedSlot (int bank) const noexcept;

    juce::Label& getLoadedPresetLabel() const noexcept { return *loadedPresetLabel; }
    PresetDirtyIndicator& getPresetDirtyIndicator() const noexcept { return *presetDirtyIndicator; }
    BankListBox& getBankListBox() const noexcept { return *bankListBox; }
    juce::Button& getBankAddButton() const noexcept { return *bankAddButton; }
    juce::Button& getBankRemoveButton() const noexcept { return *bankRemoveButton; }
    PresetListBox& getPresetListBox() const noexcept { return *presetListBox; }
    juce::TextButton& getPresetLoadButton() const noexcept { return *presetLoadButton; }
    juce::TextButton& getPresetSaveButton() const noexcept { return *presetSaveButton; }
    /** Null with a fixed slot count. */
    juce::TextButton* getPresetAddButton() const noexcept { return presetAddButton; }
    juce::Button& getPresetClearButton() const noexcept { return *presetClearButton; }

private:
    juce::Button* makeButton (const juce::String& name, bool drawable, const juce::String& text, const juce::String& tooltip);
    juce::TextButton* makeTextButton (const juce::String& name, const juce::String& text, const juce::String& tooltip);
    juce::Colour rowColour (int colourId, bool selected) const;
    int selectedBankRowBank() const;
    int selectedPresetRowSlot() const;
    void selectBankRowOf (int bank);
    void selectPresetRowOf (int slot);
    void clampRememberedSlot (int bank);
    /** The ids of the remembered presets into the core's properties, while the database is open. */
    void storeSelectedPresetIds();
    void presetRowMenu (int bank, int slot, bool altHeld);
    void bankRowMenu (int bank, bool altHeld);
    void bankBackgroundMenu();
    void presetBackgroundMenu();
    juce::PopupMenu::Options menuOptions() const;
    juce::PopupMenu createMenu() const;
    /** A synchronous menu's choice; 0 when dismissed or when the panel went away meanwhile. */
    int runMenu (const juce::PopupMenu& menu);
    /** The background menus' "Import from file" (2) and "Paste" (1). */
    static void addImportAndPasteItems (juce::PopupMenu& menu);
    void addFactoryBankItems (juce::PopupMenu& menu, int firstId, const juce::String& prefix) const;
    /** "Create new", or with factory banks the submenu of an empty bank and every factory bank. */
    void addCreateItems (juce::PopupMenu& menu, int emptyBankId, int firstFactoryId) const;
    juce::String openFilter (bool forBanks) const;
    /** The chosen bank or preset file, with the extension added when it has none;
        none when cancelled or when the panel went away meanwhile. */
    juce::File chooseDocumentToOpen (bool forBanks);
    juce::File lastDialogFolder() const;
    void rememberDialogFolder (const juce::File& chosenFile);
    bool writeDocument (std::unique_ptr<juce::XmlElement> document, const juce::String& defaultName,
                        const juce::String& extension);
    bool putOnClipboard (const juce::XmlElement* document);
    void clearOrDeletePreset (int bank, int slot, bool confirm);
    /** Stores the current state under the name; a failure is shown, a success told to the host. */
    void storeIntoSlot (int bank, int slot, const juce::String& name);
    /** For a bank row the bank action; for a preset row the preset action when
        the preset is enabled, disabledPresetActivated otherwise. */
    template <typename BankAction, typename PresetAction>
    void actOnRow (ListBoxModelProxy& model, int row, BankAction&& onBank, PresetAction&& onPreset);
    /** A toggle flag click: plain left click on the star of a filled, shown preset. */
    bool isFlagClick (int row, const juce::MouseEvent& e);

    PresetManager* userManager = nullptr;
    PresetManager* factoryManager = nullptr;
    PluginCore* core = nullptr;
    PresetManagerResponder* responder = nullptr;

    // Children of the container, which deletes them.
    juce::Label* loadedPresetLabel = nullptr;
    PresetDirtyIndicator* presetDirtyIndicator = nullptr;
    BankListBox* bankListBox = nullptr;
    juce::Button* bankAddButton = nullptr;
    juce::Button* bankRemoveButton = nullptr;
    PresetListBox* presetListBox = nullptr;
    juce::TextButton* presetLoadButton = nullptr;
    juce::TextButton* presetSaveButton = nullptr;
    juce::TextButton* presetAddButton = nullptr;
    juce::Button* presetClearButton = nullptr;

    std::unique_ptr<ListBoxModelProxy> bankListModel;
    std::unique_ptr<PresetListBoxModel> presetListModel;

    bool presetFlagsVisible = true;
    juce::Array<int> selectedPresetOfBank;
    juce::Array<int> bankRows;
    juce::Array<int> presetRows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginPresetManagerComponent)
};

} // namespace zt
