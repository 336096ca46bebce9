/*
 * Builds the editor's preset and state toolbar and turns its clicks into work on the core and the
 * user preset database. The constructor joins the widgets to the core through carer objects, and
 * the destructor takes those apart before the widgets. Without banks mode, the arrow buttons step
 * through bank 0 by a slot map that the database notifications renew; in banks mode they read the
 * database directly and can cross banks. Both ways end in performPresetLoad_, which first asks
 * about unsaved changes. Questions run a modal loop in which the toolbar can be deleted, so its
 * members are used afterwards only once a SafePointer has been checked.
 */
#include "product_ui/QorsToolbar.h"

#include "engine/product/QorsCore.h"
#include "framework/core/PluginSetup.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/StuffRepository.h"
#include "framework/util/NameText.h"
#include "framework_ui/CurrentPresetDirtyIndicatorCarer.h"
#include "framework_ui/CurrentPresetNameDisplayCarer.h"
#include "framework_ui/ParameterSwitchCarer.h"
#include "framework_ui/PresetDirtyIndicator.h"
#include "framework_ui/ScreenFittingAlertWindow.h"
#include "framework_ui/UndoRedoButtonCarer.h"
#include "product_ui/QorsAlertWindowLookAndFeel.h"
#include "product_ui/QorsEditor.h"
#include "product_ui/QorsLookAndFeelPalette.h"
#include "product_ui/QorsModalResponder.h"
#include "product_ui/QorsToolbarBanksAndPresetsPanel.h"
#include "product_ui/RangeTraverser.h"

namespace
{
    constexpr float iconStrokeWidth = 3.5f;
    constexpr float toolbarTextHeightRatio = 0.6666667f;
    // JUCE applies a radio group among the children of one parent, so another group on this
    // toolbar would need a different id.
    constexpr int compareRadioGroup = 2563;
    constexpr int saveButtonWidth = 75;

    // The square in which the icon paths are drawn. It is handed over with each path because a
    // path's own bounds are smaller and would lose the margins.
    const juce::Rectangle<float> iconArea (0.0f, 0.0f, 60.0f, 60.0f);

    // Joins the points with straight lines and leaves the path open. An empty list gives an empty
    // path.
    juce::Path polyline (std::initializer_list<juce::Point<float>> points)
    {
        juce::Path path;
        auto first = true;

        for (const auto& p : points)
        {
            // The first point has to open the sub-path: JUCE starts an empty path at (0, 0) when
            // it gets a lineTo, which would add a stray line.
            if (first)
                path.startNewSubPath (p);
            else
                path.lineTo (p);

            first = false;
        }

        return path;
    }

    juce::Path powerIcon()
    {
        auto path = polyline ({ { 30.0f, 30.0f }, { 30.0f, 5.0f } });
        // JUCE measures arc angles clockwise from the top. The arc runs from 30 to 330 degrees,
        // which leaves a gap of 60 degrees around the upright stroke.
        path.addCentredArc (30.0f, 30.0f, 20.0f, 20.0f, 0.0f, 0.5235988f, 5.759587f, true);
        return path;
    }

    // The tip at x = 22 is left of the ends at x = 35. The next icon is its mirror image about x =
    // 30: 60 - 22 = 38 and 60 - 35 = 25.
    juce::Path previousIcon() { return polyline ({ { 35.0f, 12.0f }, { 22.0f, 30.0f }, { 35.0f, 48.0f } }); }
    juce::Path nextIcon()     { return polyline ({ { 25.0f, 12.0f }, { 38.0f, 30.0f }, { 25.0f, 48.0f } }); }
    juce::Path chevronIcon()  { return polyline ({ { 19.0f, 20.0f }, { 30.0f, 40.0f }, { 41.0f, 20.0f } }); }

    /** The undo and redo arcs, each ending in a closed arrow head at its end point. */
    juce::Path historyIcon (float fromAngle, float toAngle)
    {
        juce::Path path;
        path.addCentredArc (30.0f, 30.0f, 16.0f, 16.0f, 0.0f, fromAngle, toAngle, true);

        // Read before the next sub-path starts, since that moves the current position away from
        // the arc's end.
        const auto end = path.getCurrentPosition();
        // The head points down. For an end at (14, 30) its corners are (10, 30), (14, 34) and (18,
        // 30).
        path.startNewSubPath (end.translated (-4.0f, 0.0f));
        path.lineTo (end.translated (0.0f, 4.0f));
        path.lineTo (end.translated (4.0f, 0.0f));
        path.closeSubPath();
        return path;
    }

    juce::Path burgerIcon()
    {
        juce::Path path;

        for (const auto y : { 15.0f, 30.0f, 45.0f })
        {
            // A new sub-path for each bar keeps the three from being joined by slanting lines.
            path.startNewSubPath (12.0f, y);
            path.lineTo (48.0f, y);
        }

        return path;
    }

    void setIcon (QorsButtonLookAndFeel& look, const juce::Path& icon, int placement = juce::RectanglePlacement::centred)
    {
        look.setIcon (icon, juce::PathStrokeType (iconStrokeWidth), iconArea, placement);
    }

    // Null when the plugin resources do not exist, so the caller has to check before asking for a
    // typeface.
    zt::StuffRepository* getRepository()
    {
        auto* resources = zt::PluginResources::getInstance();
        return resources != nullptr ? resources->getStuffRepository() : nullptr;
    }
} // namespace

QorsToolbar::QorsToolbar (QorsEditor& owner)
    : editor (owner),
      presetMenuButtonWidth (owner.getOptions().presetMenuButtonWidth),
      manualFile (owner.getOptions().manualFile)
{
    // An opaque component promises JUCE that it covers everything behind it. paint only fills with
    // this colour, so the promise holds just when the colour has no transparency.
    setOpaque (QorsLookAndFeelPalette::background.isOpaque());
    auto* core = getCore();

    // Named buttons start with their name as text; the icon buttons show none.
    for (auto* button : { &powerSwitch, &loadPreviousPresetButton, &loadNextPresetButton, &openMenuButton,
                          &abCopyButton, &baCopyButton, &undoButton, &redoButton, &burgerButton })
        button->setButtonText ({});

    setIcon (powerLookAndFeel, powerIcon());
    powerSwitch.setLookAndFeel (&powerLookAndFeel);
    powerSwitch.setClickingTogglesState (true);
    addAndMakeVisible (powerSwitch);
    // The carer is bound to a switch that is already set up, and the refresh then shows the
    // current value at once. The later carers follow the same pattern.
    powerCarer = std::make_unique<zt::ParameterSwitchCarer> (core, zt::ParameterAddress (0, "power"), &powerSwitch);
    powerCarer->refresh();

    // Stays null without resources. Otherwise the manager must outlive the toolbar, because the
    // destructor still calls it to remove the listener.
    if (auto* resources = zt::PluginResources::getInstance())
        userPresets = resources->getUserPresetManager();

    if (userPresets != nullptr)
    {
        // Runs before the toolbar listens, so the map gets its first contents from the explicit
        // refresh below and not from a notification.
        ensurePresetBank();
        // A database that opens later (one another program held locked at
        // the start) is announced to the listener.
        userPresets->addListener (this);
        refreshPresetIndexMap_();
    }

    setIcon (previousLookAndFeel, previousIcon());
    setIcon (nextLookAndFeel, nextIcon());
    // The menu button is wider than it is high, so the chevron is placed at its right end instead
    // of in the centre, where the preset name lies.
    setIcon (menuLookAndFeel, chevronIcon(), juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid);

    for (auto [button, look] : { std::pair { &loadPreviousPresetButton, &previousLookAndFeel },
                                 std::pair { &loadNextPresetButton, &nextLookAndFeel },
                                 std::pair { &openMenuButton, &menuLookAndFeel } })
    {
        button->setLookAndFeel (look);
        // Clicks on these three arrive in buttonClicked, as do those on the two save buttons.
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    saveLookAndFeel.setTextHeightRatio (toolbarTextHeightRatio);

    for (auto [button, text] : { std::pair { &saveButton, "SAVE" }, std::pair { &saveAsButton, "SAVE AS" } })
    {
        button->setButtonText (text);
        button->setLookAndFeel (&saveLookAndFeel);
        button->addListener (this);
    }

    addAndMakeVisible (saveButton);
    addChildComponent (saveAsButton);
    // In banks mode the button stays a hidden child. resized looks at this visibility to decide
    // whether SAVE gets the full height or shares it.
    saveAsButton.setVisible (! isBanksMode());

    presetNameLabel.setBorderSize ({});
    presetNameLabel.setJustificationType (juce::Justification::centredLeft);
    // The label lies on top of the menu button, so clicks have to pass through it for the menu to
    // open.
    presetNameLabel.setInterceptsMouseClicks (false, false);
    presetNameLabel.setColour (juce::Label::textColourId, QorsLookAndFeelPalette::text);
    presetNameLabel.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    presetNameLabel.setEditable (false, false, false);

    if (auto* repository = getRepository())
        presetNameTypeface = repository->getTypeface (QorsLookAndFeelPalette::regularFace);

    // Without the typeface the label keeps its default font, and resized then leaves the font
    // height alone too.
    if (presetNameTypeface != nullptr)
        presetNameLabel.setFont (juce::Font (presetNameTypeface));

    addAndMakeVisible (presetNameLabel);
    presetNameCarer = std::make_unique<zt::CurrentPresetNameDisplayCarer> (core, &presetNameLabel, isBanksMode());
    presetNameCarer->refresh();

    dirtyIndicator = std::make_unique<zt::PresetDirtyIndicator> ("presetDirtyIndicator");
    dirtyIndicator->setJustification (juce::Justification::centred);
    dirtyIndicator->setColour (zt::PresetDirtyIndicator::dotColourId, QorsLookAndFeelPalette::text);
    // Added after the menu button, and so drawn over it.
    addAndMakeVisible (*dirtyIndicator);
    dirtyCarer = std::make_unique<zt::CurrentPresetDirtyIndicatorCarer> (core, dirtyIndicator.get());
    dirtyCarer->refresh();

    compareLookAndFeel.setTextHeightRatio (toolbarTextHeightRatio);
    aButton.setButtonText ("A");
    bButton.setButtonText ("B");

    for (auto* button : { &aButton, &bButton })
    {
        button->setLookAndFeel (&compareLookAndFeel);
        // Toggling together with the shared group id makes A and B exclusive: switching one on
        // switches the other off.
        button->setClickingTogglesState (true);
        button->setRadioGroupId (compareRadioGroup, juce::sendNotification);
        addAndMakeVisible (*button);
    }

    setIcon (abCopyLookAndFeel, nextIcon());
    setIcon (baCopyLookAndFeel, previousIcon());
    abCopyButton.setLookAndFeel (&abCopyLookAndFeel);
    baCopyButton.setLookAndFeel (&baCopyLookAndFeel);
    addAndMakeVisible (abCopyButton);
    addAndMakeVisible (baCopyButton);
    abCarer = std::make_unique<QorsABWidgetsCarer> (QorsABWidgetsCarer::Widgets { core, &aButton, &bButton, &abCopyButton, &baCopyButton });
    abCarer->updateButtons();

    // Undo runs from the bottom (pi) backwards over the right and the top to the left (-pi / 2),
    // ending at (14, 30). Redo is the mirror image and ends at (46, 30).
    constexpr auto pi = juce::MathConstants<float>::pi;
    setIcon (undoLookAndFeel, historyIcon (pi, -0.5f * pi));
    setIcon (redoLookAndFeel, historyIcon (-pi, 0.5f * pi));
    undoButton.setLookAndFeel (&undoLookAndFeel);
    redoButton.setLookAndFeel (&redoLookAndFeel);
    addAndMakeVisible (undoButton);
    undoCarer = std::make_unique<zt::UndoRedoButtonCarer> (core, &undoButton, false);
    undoCarer->refresh();
    addAndMakeVisible (redoButton);
    redoCarer = std::make_unique<zt::UndoRedoButtonCarer> (core, &redoButton, true);
    redoCarer->refresh();

    setIcon (burgerLookAndFeel, burgerIcon());
    burgerButton.setLookAndFeel (&burgerLookAndFeel);
    // Handled here and not in buttonClicked. Capturing this is sound because the button is a
    // member and goes with the toolbar.
    burgerButton.onClick = [this] { popupBurgerMenu_(); };
    addAndMakeVisible (burgerButton);
}

QorsToolbar::~QorsToolbar()
{
    if (userPresets != nullptr)
        userPresets->removeListener (this);

    // Does nothing if the panel was never opened, since the listener is only added when the panel
    // is first built.
    banksOverlay.removeMouseListener (&banksOverlayMouse);

    // Carers go before the widgets they look after.
    undoCarer.reset();
    redoCarer.reset();
    abCarer.reset();
    dirtyCarer.reset();
    presetNameCarer.reset();
    powerCarer.reset();

    // The look-and-feel objects belong to the toolbar, and JUCE expects no component to use one
    // when it is destroyed. A hidden SAVE AS is a child too and is covered.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);
}

QorsCore* QorsToolbar::getCore() const
{
    // Asked of the editor on each call, so the toolbar's own methods hold no copy of the pointer.
    return editor.getQorsCore();
}

bool QorsToolbar::isBanksMode() const
{
    return editor.getOptions().banksMode;
}

void QorsToolbar::paint (juce::Graphics& g)
{
    g.fillAll (QorsLookAndFeelPalette::background);
}

void QorsToolbar::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The margin c is an eighth of the height and d is what remains for the square buttons. A
    // height of 48 gives c = 6 and d = 36; a height of 50 gives 6 and 38, so the rounding goes to
    // the buttons.
    const auto c = h / 8;
    const auto d = h - 2 * c;

    // Placed from the right edge, the others from the left. With a height of 48, power starts at x
    // = 6, previous at 48, next at 85 and the menu button at 122.
    burgerButton.setBounds (w - c - d, c, d, d);
    powerSwitch.setBounds (c, c, d, d);
    loadPreviousPresetButton.setBounds (powerSwitch.getRight() + c, c, d, d);
    loadNextPresetButton.setBounds (loadPreviousPresetButton.getRight() + 1, c, d, d);
    openMenuButton.setBounds (loadNextPresetButton.getRight() + 1, c, presetMenuButtonWidth, d);

    const auto saveX = openMenuButton.getRight() + 1;

    if (saveAsButton.isVisible())
    {
        // SAVE hangs from the top margin and SAVE AS stands on the bottom one. With a height of
        // 45, d is 35 and half is 17: they span 5 to 22 and 23 to 40, and the odd pixel becomes
        // the gap.
        const auto half = d / 2;
        saveButton.setBounds (saveX, c, saveButtonWidth, half);
        saveAsButton.setBounds (saveX, h - c - half, saveButtonWidth, half);
    }
    else
    {
        saveButton.setBounds (saveX, c, saveButtonWidth, d);
    }

    const auto menu = openMenuButton.getBounds();
    dirtyIndicator->setBounds (menu.getX() + c, menu.getY(), juce::jmax (0, d / 3), menu.getHeight());

    // A d-wide square stays free at the menu button's right end for its chevron.
    const auto nameX = dirtyIndicator->getRight() + c;
    // With the menu button from 122 to 322 and a height of 48, the name starts at 146 and is 322 -
    // 146 - 36 = 140 wide. The clamps keep a narrow menu button from giving a negative width.
    presetNameLabel.setBounds (nameX, menu.getY(), juce::jmax (0, juce::jmax (0, menu.getRight() - nameX) - d), menu.getHeight());

    // JUCE gives the ascent as a share of the font height, so this makes the ascent 0.7 of the
    // label's height. A label 36 high with an ascent of 0.8 gets a font height of 31.5. The check
    // also prevents a division by zero.
    if (presetNameTypeface != nullptr && presetNameTypeface->getAscent() > 0.0f)
        presetNameLabel.setFont (presetNameLabel.getFont().withHeight (0.7f * (float) presetNameLabel.getHeight() / presetNameTypeface->getAscent()));

    aButton.setBounds (saveButton.getRight() + c, c, d, d);
    abCopyButton.setBounds (aButton.getRight() + 1, c, d, d);
    // Both copy buttons take the same place between A and B.
    baCopyButton.setBounds (abCopyButton.getBounds());
    bButton.setBounds (abCopyButton.getRight() + 1, c, d, d);

    if (editor.getOptions().undoRedoAtRight)
    {
        // Here redo is placed first, next to the burger button, and undo to its left. In the other
        // branch undo comes first, after B. The order on screen is undo, redo in both.
        redoButton.setBounds (burgerButton.getX() - c - d, c, d, d);
        undoButton.setBounds (redoButton.getX() - 1 - d, c, d, d);
    }
    else
    {
        undoButton.setBounds (bButton.getRight() + c, c, d, d);
        redoButton.setBounds (undoButton.getRight() + 1, c, d, d);
    }
}

void QorsToolbar::buttonClicked (juce::Button* button)
{
    // Only the buttons with this listener arrive here. The power, compare, copy, undo and redo
    // buttons are left to their carers.
    if (button == &openMenuButton)
    {
        if (isBanksMode())
            showBanksAndPresetsPanel_();
        else
            popupPresetMenu_();
    }
    else if (button == &saveAsButton)
    {
        performPresetSaveAs_();
    }
    else if (button == &saveButton)
    {
        performPresetSave_();
    }
    else if (button == &loadNextPresetButton)
    {
        performPresetLoadOfAdjacent_ (true);
    }
    else if (button == &loadPreviousPresetButton)
    {
        performPresetLoadOfAdjacent_ (false);
    }
}

//==============================================================================
void QorsToolbar::ensurePresetBank()
{
    // A failed insertion leaves a toolbar without presets to step through, nothing worse.
    if (userPresets != nullptr && userPresets->isWritable() && userPresets->getNumBanks() < 1)
        userPresets->insertBank (0, "Presets", juce::String(), true);
}

void QorsToolbar::databaseOpened (zt::PresetManager*)
{
    // The bank comes first, so that the map is read from a database that already has it.
    ensurePresetBank();
    refreshPresetIndexMap_();
}

void QorsToolbar::databaseClosed (zt::PresetManager*) { refreshPresetIndexMap_(); }
// Insertions, deletions and changes renew the map whatever the bank; the moves and bank events
// below first check that bank 0 is concerned.
void QorsToolbar::presetInserted (zt::PresetManager*, int, int) { refreshPresetIndexMap_(); }
void QorsToolbar::presetDeleted (zt::PresetManager*, int, int)  { refreshPresetIndexMap_(); }
void QorsToolbar::presetChanged (zt::PresetManager*, int, int)  { refreshPresetIndexMap_(); }

// Moving presets or banks changes what the slots of bank 0 hold: a map left
// behind would step to the wrong preset or to an empty slot.
void QorsToolbar::presetMoved (zt::PresetManager*, int bank, int, int) { refreshIfBankZero (bank); }
void QorsToolbar::bankInserted (zt::PresetManager*, int bank)          { refreshIfBankZero (bank); }
void QorsToolbar::bankDeleted (zt::PresetManager*, int bank)           { refreshIfBankZero (bank); }
void QorsToolbar::bankEmptied (zt::PresetManager*, int bank)           { refreshIfBankZero (bank); }

void QorsToolbar::bankMoved (zt::PresetManager*, int fromBank, int toBank)
{
    // Moving a bank shifts those between its two positions, so bank 0 changes only if one end is
    // 0. Moving 3 to 1 leaves it as it was, while moving 2 to 0 replaces it.
    if (fromBank == 0 || toBank == 0)
        refreshPresetIndexMap_();
}

void QorsToolbar::refreshIfBankZero (int bank)
{
    if (bank == 0)
        refreshPresetIndexMap_();
}

void QorsToolbar::refreshPresetIndexMap_()
{
    // Stepping in banks mode does not use the map, so it is not kept up there.
    if (isBanksMode() || userPresets == nullptr)
        return;

    presetIndexMap.refresh (*userPresets);
}

//==============================================================================
void QorsToolbar::performPresetLoadOfAdjacent_ (bool forward)
{
    if (isBanksMode())
    {
        loadAdjacentAcrossBanks (forward);
        return;
    }

    auto* core = getCore();
    auto* setup = core != nullptr ? core->getCurrentSetup() : nullptr;

    if (setup == nullptr || userPresets == nullptr || presetIndexMap.isEmpty())
        return;

    // The preset the state came from, by its id, tells apart names that differ only in case.
    const auto target = presetIndexMap.getAdjacentSlot (setup->getSourcePresetName(), getCurrentPresetSlot(), forward);

    // A negative slot means there is nothing to step to. The map covers bank 0 only, hence the
    // fixed bank.
    if (target >= 0)
        performPresetLoad_ (0, target);
}

void QorsToolbar::loadAdjacentAcrossBanks (bool forward)
{
    auto* core = getCore();
    auto* setup = core != nullptr ? core->getCurrentSetup() : nullptr;

    // Without a source id there is no place in the banks to step from, so the click does nothing.
    if (setup == nullptr || userPresets == nullptr || setup->getSourcePresetId().isEmpty())
        return;

    int bank = -1, slot = -1;

    // The lookup fills in bank and slot, which become the starting point. If the preset is no
    // longer in the database, the current state stays.
    if (! userPresets->findPresetById (setup->getSourcePresetId().getLargeIntValue(), bank, slot))
        return;

    auto* presets = userPresets;
    // The slots of a bank form the inner range and the banks the outer one. The slot range is
    // asked for per bank because banks can differ in size, and a negative count becomes an empty
    // range.
    const vaxo::RangeTraverser<int, int> traverser (
        [presets] (int b) { return juce::Range<int> (0, juce::jmax (0, presets->getNumPresets (b))); },
        vaxo::RangeTraverser<int> (presets->getNumBanks(), true));

    // step moves slot and bank themselves to the next place that is not empty, and nothing loads
    // if it finds none. The traverser takes the slot before the bank, the database calls the bank
    // before the slot.
    if (traverser.step (forward, slot, bank, [presets] (int s, int b) { return ! presets->isPresetEmpty (b, s); }))
        performPresetLoad_ (bank, slot);
}

void QorsToolbar::performPresetLoad_ (int bank, int slot)
{
    auto* core = getCore();

    if (core == nullptr || userPresets == nullptr)
        return;

    // The question's loop lets an editor close meanwhile.
    if (! confirmLosingChanges ("Loading a new preset will discard unsaved changes. Continue?"))
        return;

    const juce::Component::SafePointer<QorsToolbar> safe (this);
    // An empty string means success. The toolbar may be gone once the load returns, so the pointer
    // is checked before the message is shown.
    const auto error = core->loadPreset (*userPresets, bank, slot);

    if (safe != nullptr && error.isNotEmpty())
        showMessage_ ("Load error", error, "OK");
}

bool QorsToolbar::confirm (const juce::String& title, const juce::String& message, const juce::String& yesText, const juce::String& noText)
{
    const juce::Component::SafePointer<QorsToolbar> safe (this);
    // The pointer has to exist before the question starts, as the toolbar can be deleted while it
    // is open.
    const auto yes = askYesNo_ (title, message, yesText, noText);
    // A yes counts only if the toolbar still exists, so after true a caller may go on using its
    // members.
    return yes && safe != nullptr;
}

bool QorsToolbar::confirmLosingChanges (const juce::String& message)
{
    auto* core = getCore();

    // True means carry on: without a core, without unsaved changes, or when the core wants no
    // question, nothing is asked.
    if (core == nullptr || ! core->isDirty() || ! core->shouldConfirmLosingChanges())
        return true;

    return confirm ("Unsaved changes", message);
}

void QorsToolbar::showBanksAndPresetsPanel_()
{
    // The panel and its overlay are set up on the first call and kept for later ones.
    if (banksPanel == nullptr)
    {
        // A child of the editor and not of the toolbar, so that it can cover the whole editor and
        // catch clicks outside the panel.
        editor.addChildComponent (banksOverlay);
        banksPanel = std::make_unique<BanksAndPresetsPanel> (getCore());

        // A load or a store from the view closes the panel, also a failed load.
        auto& view = banksPanel->getView();
        // Hiding the overlay takes the panel, its child, off the screen as well.
        view.onPresetStored = [this] (int, int) { banksOverlay.setVisible (false); };
        view.onPresetLoaded = view.onPresetStored;

        banksOverlay.addAndMakeVisible (*banksPanel);
        banksOverlay.setInterceptsMouseClicks (true, true);
        // A press outside hides the panel, but the overlay stays until the release, so it still
        // covers the editor while the button is held.
        banksOverlayMouse.onDown = [this] (const juce::MouseEvent&) { banksPanel->setVisible (false); };
        banksOverlayMouse.onUp = [this] (const juce::MouseEvent&) { banksOverlay.setVisible (false); };
        // The false leaves out events from nested children. With true, a click inside the panel
        // would close it as well.
        banksOverlay.addMouseListener (&banksOverlayMouse, false);
    }

    // Set at every opening, because the editor may have changed size since the last one.
    banksOverlay.setBounds (editor.getLocalBounds());
    banksOverlay.setVisible (true);
    banksOverlay.toFront (true);

    // The bottom left corner of the menu button, converted to the overlay's coordinates, so the
    // panel hangs right below the button.
    banksPanel->setTopLeftPosition (banksOverlay.getLocalPoint (&openMenuButton, juce::Point<int> (0, openMenuButton.getHeight())));
    // Needed at every opening, because a press outside hides the panel itself and not just the
    // overlay.
    banksPanel->setVisible (true);

    if (const auto* setup = getCore()->getCurrentSetup())
        banksPanel->getView().selectPresetById (setup->getSourcePresetId());
}

//==============================================================================
std::unique_ptr<juce::AlertWindow> QorsToolbar::makeAlertWindow (const juce::String& title, const juce::String& message)
{
    auto window = std::make_unique<zt::ScreenFittingAlertWindow> (title, message, juce::MessageBoxIconType::NoIcon, &editor);
    window->setLookAndFeel (&QorsAlertWindowLookAndFeel::getInstance());
    window->setDescription (message);
    return window;
}

bool QorsToolbar::askYesNo_ (const juce::String& title, const juce::String& message, const juce::String& yesText, const juce::String& noText)
{
    auto window = makeAlertWindow (title, message);
    // Return gives 1 and Escape 0, and a result of 0 counts as no.
    window->addButton (yesText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton (noText, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // Blocks until there is an answer. The window belongs to this call and not to the toolbar, so
    // it outlasts a toolbar deleted meanwhile.
    return QorsModalResponder::getCurrent().runAlertWindow (*window) != 0;
}

void QorsToolbar::showMessage_ (const juce::String& title, const juce::String& message, const juce::String& buttonText)
{
    auto window = makeAlertWindow (title, message);
    // Both keys close the message, and its result is not used.
    window->addButton (buttonText, 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
    QorsModalResponder::getCurrent().runAlertWindow (*window);
}

juce::String QorsToolbar::askPresetName_ (bool renaming, const juce::String& initialText, juce::int64 renamedPresetId)
{
    // Returns the cleaned name, or an empty string after Cancel or when the toolbar has gone, so
    // callers must take empty as a stop. The preset id matters only for renaming.
    auto window = makeAlertWindow (renaming ? "Rename preset" : "New preset",
                                   renaming ? "Enter a new name for the preset" : "Enter the name for the new preset");
    window->addTextEditor ("name", initialText);
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    zt::prepareNameField (*window->getTextEditor ("name"), maxPresetNameLength);

    const juce::Component::SafePointer<QorsToolbar> safe (this);

    // The same window is used in every round, so the typed text is still there after a refusal.
    for (;;)
    {
        window->toFront (false);

        if (QorsModalResponder::getCurrent().runAlertWindow (*window) == 0 || safe == nullptr)
            return {};

        // Cleaned before the checks, so they test exactly the name that would be returned.
        const auto name = makePresetName_ (window->getTextEditorContents ("name"));

        juce::String refusal, reason;

        // Refused in any mix of upper and lower case, for new names and for renaming alike. A name
        // already in use is refused only when renaming; for a new preset it is returned to the
        // caller.
        if (name.equalsIgnoreCase (QorsCore::initialPresetName))
        {
            refusal = "Reserved name";
            reason = "\"" + name + "\" is a reserved name and it cannot be used for a regular preset";
        }
        else if (const auto other = renaming ? findOtherPresetNamed (name, renamedPresetId) : juce::String(); other.isNotEmpty())
        {
            refusal = "Name in use";
            reason = "Another preset is already named \"" + other + "\": choose another name";
        }

        if (refusal.isNotEmpty())
        {
            // The message stands alone: the name dialog would show around it.
            window->setVisible (false);
            showMessage_ (refusal, reason, "OK");

            // The message ran a loop of its own, so the toolbar has to be checked again before the
            // next round.
            if (safe == nullptr)
                return {};

            continue;
        }

        // A blank name brings the dialog back as the user left it.
        if (name.isNotEmpty())
            return name;
    }
}

juce::String QorsToolbar::makePresetName_ (const juce::String& text)
{
    // The second trim is needed because the cut can fall just after a space: with a limit of 5,
    // "abcd efg" becomes "abcd " and then "abcd".
    return zt::cleanNameText (text).trim().substring (0, maxPresetNameLength).trimEnd();
}

juce::String QorsToolbar::findOtherPresetNamed (const juce::String& name, juce::int64 presetId) const
{
    // Without a database no name is taken, and an empty result means just that.
    if (userPresets == nullptr)
        return {};

    int bank = -1, slot = -1;
    // The slot to leave out, so a preset may keep its own name. It counts only in bank 0: for a
    // preset in bank 2, slot 4, slot 4 of bank 0 must still be compared. With -1 no slot is left
    // out.
    const auto ownSlot = presetId != 0 && userPresets->findPresetById (presetId, bank, slot) && bank == 0 ? slot : -1;

    // Read from the database, not the map: the question's loop may have changed it.
    for (int s = 0; s < userPresets->getNumPresets (0); ++s)
        if (s != ownSlot && ! userPresets->isPresetEmpty (0, s)
            && QorsPresetIndexMap::compareNames (userPresets->getPresetName (0, s), name) == 0)
            return userPresets->getPresetName (0, s);

    return {};
}

bool QorsToolbar::areExtraItemsWanted()
{
    // Reads the keys as they are at the moment of the call, so it has to be asked while the user
    // still holds Alt or Shift.
    const auto modifiers = juce::ModifierKeys::getCurrentModifiers();
    return modifiers.isAltDown() || modifiers.isShiftDown();
}
