/*
 * Builds the editor's widgets on top of the core's parameters and keeps the picture in step with
 * them. The constructor lays out the toolbar and panels first, then pairs each control with a
 * carer that ties it to a parameter id, and starts the meter timer last. One id can drive several
 * objects: "model" moves both the big switch and the choice of panel, and "vocal_mod" both a click
 * area and the cassette picture. The panel choice is also read back by the meter code, which works
 * differently while the black panel is hidden. Knob looks and the version check state are function
 * statics, shared by every editor in the process.
 */
#include "product_ui/Editor.h"

#include "engine/dsp/LevelMeter.h"
#include "engine/product/Core.h"
#include "engine/product/QorsResources.h"
#include "engine/product/Setup.h"
#include "framework/util/ComponentSizing.h"
#include "framework_ui/BoxKnobLaF.h"
#include "framework_ui/BoxSpriteComponent.h"
#include "framework_ui/BoxSwitchLaF.h"
#include "framework_ui/ParameterSliderCarer.h"
#include "framework_ui/ParameterSwitchCarer.h"
#include "framework_ui/PreferencesComboBoxCarer.h"
#include "framework_ui/PreferencesSwitchCarer.h"
#include "framework_ui/ProSlider.h"
#include "framework_ui/RichTextButton.h"
#include "framework_ui/TransparentLookAndFeel.h"
#include "product_ui/ProductAssets.h"
#include "product_ui/QorsCheckBoxLookAndFeel.h"
#include "product_ui/QorsComboBoxLookAndFeel.h"
#include "product_ui/QorsToolbar.h"

#include "ProductIdentity.h"

#include <atomic>
#include <cmath>

namespace
{
    // Knob positions are relative to their panel, not the editor: with the 40 pixel toolbar above,
    // y 38 here lies at y 78 in the editor.
    constexpr int knobWidth = 109, knobHeight = 89, knobY = 38;
    constexpr juce::uint32 zoomLabelColour = 0xffbcbbb5;

    // Looks shared by every editor of the process, so a second editor draws
    // from frames the first one already decoded.
    template <zt::box::Box* (*getBox)()>
    zt::box::KnobLaF& knobLook()
    {
        // The archive getter is a template argument, so each archive gets its own static look. It
        // is built on first use and outlives the editors that point to it.
        static zt::box::KnobLaF look (getBox(), zt::box::Box::preloadAfterFirstFrame, -1);
        return look;
    }

    zt::box::SwitchLaF& bigSwitchLook()
    {
        static zt::box::SwitchLaF look (getBigSwitchAssetBox(), 3, -1);
        return look;
    }

    // State for the whole process rather than for one editor, so opening a second editor does not
    // repeat the check.
    struct VersionCheck
    {
        std::atomic<bool> started { false };
        Editor::VersionCheckStarter starter = &zt::NewVersionAvailableComponent::enterModalWindowIfNeeded;
    };

    VersionCheck& versionCheck()
    {
        static VersionCheck check;
        return check;
    }

    zt::ParameterAddress addressOf (const juce::String& parameterId)
    {
        return zt::ParameterAddress (0, parameterId);
    }
} // namespace

void Editor::installAsProductEditor()
{
    Core::setEditorFactory (&verifyProductAssets, &Editor::create);
}

//==============================================================================
Editor::ModelSelector::ModelSelector (Core& coreToFollow, Editor& owner)
    : zt::SingleParameterWidgetCarer (&coreToFollow, addressOf ("model")), editor (owner)
{
}

// Any value but 1, and a missing parameter too, shows the white panel. The visibility set here is
// also what updateMeter() tests to tell which model runs.
void Editor::ModelSelector::updateWidget()
{
    auto* parameter = getParameter();
    const auto black = parameter != nullptr && parameter->getInt() == 1;

    // The black one first, so two panels never show at once.
    editor.blackPanel.setVisible (black);
    editor.whitePanel.setVisible (! black);
}

Editor::CassetteSpriteCarer::CassetteSpriteCarer (zt::PluginCore* coreToFollow, zt::box::SpriteComponent& spriteToMove)
    : zt::SingleParameterWidgetCarer (coreToFollow, addressOf ("vocal_mod")), sprite (spriteToMove)
{
}

void Editor::CassetteSpriteCarer::updateWidget()
{
    if (getParameter() == nullptr)
        return;

    const auto target = getCassetteFrame (getNormalisedValue(), sprite.getNumFrames());

    // An update that leaves the value on the same side of 0.5 would otherwise start an animation
    // towards the frame already shown.
    if (target != sprite.getCurrentFrame())
        sprite.animateToFrame (target, cassetteAnimationMs);
}

//==============================================================================
std::unique_ptr<juce::Component> Editor::create (Core& core)
{
    return std::make_unique<Editor> (core);
}

Editor::Editor (Core& productCore)
    : QorsEditor (&productCore,
                  Options()
                      .withPresetMenuButtonWidth (260)
                      .withManualFile (zt::PluginResources::getInstance() != nullptr
                                           ? zt::PluginResources::getInstance()->getSystemFolder().getChildFile (zt::identity::manualFileName)
                                           : juce::File())
                      .withImportExport (true))
{
    // The toolbar comes first: the panels are placed from its bottom edge, and getContentArea()
    // uses it without a null check.
    toolbar = std::make_unique<QorsToolbar> (*this);
    toolbar->setBounds (0, 0, 930, toolbarHeight);
    addAndMakeVisible (*toolbar);

    // The panel takes its x and size from the image, but its y from the toolbar. The image goes
    // into a member because paintPaintable() draws it long after this call.
    const auto placePanel = [this] (zt::ScaledImage& image, zt::PaintableComponent& panel, const char* name)
    {
        image = getBgAssetBox()->getImage (name);
        panel.setPaintDelegate (this);
        panel.setBounds (image.getBounds().getX(), toolbar->getBottom(), image.getWidth(), image.getHeight());
        addAndMakeVisible (panel);
    };

    placePanel (whitePanelImage, whitePanel, "white_361");
    placePanel (blackPanelImage, blackPanel, "black_180");
    // The white panel alone sets the editor's size, so a black panel reaching further right or
    // down would be clipped.
    setSize (whitePanel.getRight(), whitePanel.getBottom());

    // placePanel() made both panels visible; the selector settles which one stays.
    modelSelector = std::make_unique<ModelSelector> (productCore, *this);
    modelSelector->refresh();

    // Added to the editor itself after both panels, so it lies in front of them and stays usable
    // whichever one shows. Its bounds therefore count from the editor's top, toolbar included.
    makeSwitch (*this, modelSwitch, "model", { 73, 61, 61, 101 }, bigSwitchLook());

    const auto knobAt = [] (int x) { return juce::Rectangle<int> (x, knobY, knobWidth, knobHeight); };
    // White and black knobs with the same id work on one parameter, so dry, wet and level keep
    // their values when the model changes. Only the white panel has a compression knob.
    makeKnob (whitePanel, whiteDry, "dry", knobAt (154), knobLook<&getWhite361DryAssetBox>());
    makeKnob (whitePanel, whiteWet, "wet", knobAt (263), knobLook<&getWhite361WetAssetBox>());
    makeKnob (whitePanel, whiteCompression, "compression", knobAt (372), knobLook<&getWhite361CompAssetBox>());
    makeKnob (whitePanel, whiteLevel, "level", knobAt (478), knobLook<&getWhite361LevelAssetBox>());
    makeKnob (blackPanel, blackDry, "dry", knobAt (207), knobLook<&getBlack180DryAssetBox>());
    makeKnob (blackPanel, blackWet, "wet", knobAt (317), knobLook<&getBlack180WetAssetBox>());
    makeKnob (blackPanel, blackLevel, "level", knobAt (425), knobLook<&getBlack180LevelAssetBox>());

    cassetteSprite = std::make_unique<zt::box::SpriteComponent> (getWhite361CassetteAssetBox(), zt::box::Box::preloadAfterFirstFrame);
    cassetteSprite->setBounds (577, 43, 272, 55);
    whitePanel.addAndMakeVisible (*cassetteSprite);
    cassetteCarer = std::make_unique<CassetteSpriteCarer> (core, *cassetteSprite);
    cassetteCarer->refresh();
    // The button is an invisible child of the sprite, with bounds relative to it. A click changes
    // "vocal_mod", and the cassette carer, not the button, then moves the picture.
    makeSwitch (*cassetteSprite, cassetteClickArea, "vocal_mod", { 6, 4, 255, 45 }, zt::TransparentLookAndFeel::getSharedInstance());
    cassetteClickArea.button->setMouseCursor (juce::MouseCursor::PointingHandCursor);

    meterSprite = std::make_unique<zt::box::SpriteComponent> (getBlack180MeterAssetBox(), zt::box::Box::preloadAfterFirstFrame);
    meterSprite->setBounds (559, 62, 248, 16);
    blackPanel.addAndMakeVisible (*meterSprite);

    buildPreferences();

    setWantsKeyboardFocus (true);
    // Needs all seven knobs and the cassette switch to exist, as it uses their carers unchecked.
    refreshWidgets (nullptr);
    // Started once everything updateMeter() touches has been built.
    startTimer (meterTimerId, meterIntervalMs);
}

Editor::~Editor()
{
    // No meter tick may arrive once the sprites and the toolbar start to be destroyed.
    stopTimer (meterTimerId);
}

// Lays the panel out from top to bottom, each row placed from the one before, then wraps it in the
// hidden window. Without a preferences store the controls still appear but are tied to nothing.
void Editor::buildPreferences()
{
    const struct
    {
        PreferenceToggle& toggle;
        const char* text;
        int preferenceId;
    } toggles[] = {
        { confirmLosingChangesToggle, "Ask confirmation when losing unsaved changes", zt::PluginResources::confirmLosingChangesId },
        { confirmOverwritingPresetToggle, "Ask confirmation when overwriting another preset", zt::PluginResources::confirmOverwritingPresetId },
        { showScribblesToggle, "Show scribbles", QorsResources::showScribblesId },
    };

    auto y = 10;

    for (const auto& item : toggles)
    {
        makePreferenceToggle (preferencesPanel, item.toggle, item.text, item.preferenceId, { 10, y, 340, 20 });
        // With a height of 20 and a gap of 10 the toggles start at 10, 40 and 70, which leaves the
        // zoom row at 100.
        y = item.toggle.button->getBottom() + 10;
    }

    zoomLabel.setColour (juce::Label::textColourId, juce::Colour (zoomLabelColour));
    zoomLabel.setFont (QorsComboBoxLookAndFeel::getInstance().getPopupMenuFont());
    zoomLabel.setJustificationType (juce::Justification::centredLeft);
    zoomLabel.setBounds (10, y, 142, 26);
    preferencesPanel.addAndMakeVisible (zoomLabel);

    // The percentage serves as both text and item id. JUCE reserves id 0 for no selection, so the
    // range must stay above 0.
    for (int percent = minimumZoomPercent; percent <= maximumZoomPercent; percent += zoomStepPercent)
        zoomCombo.addItem (juce::String (percent) + "%", percent);

    zoomCombo.setBounds (zoomLabel.getRight() + 10, zoomLabel.getY(), 100, 26);
    zoomCombo.setLookAndFeel (&QorsComboBoxLookAndFeel::getInstance());
    preferencesPanel.addAndMakeVisible (zoomCombo);

    if (auto* resources = zt::PluginResources::getInstance(); resources != nullptr && resources->getPreferences() != nullptr)
    {
        zoomCarer = std::make_unique<zt::PreferencesSet::ComboBoxCarer> (*resources->getPreferences(), QorsResources::userScalePercentId, &zoomCombo);
        // Set before the refresh, so that the stored value is matched against the ids, which are
        // percentages, and not against positions in the list.
        zoomCarer->setUseItemIds (true);
        zoomCarer->refresh();
    }

    // Said where the zoom is chosen: a zoom too large for the screen shows smaller.
    zoomNote.setColour (juce::Label::textColourId, juce::Colour (zoomLabelColour));
    zoomNote.setFont (QorsComboBoxLookAndFeel::getInstance().getPopupMenuFont());
    zoomNote.setJustificationType (juce::Justification::centredLeft);
    zoomNote.setBounds (zoomLabel.getX(), zoomCombo.getBottom() + 4, zoomCombo.getRight() - zoomLabel.getX(), 20);
    // Added hidden; zoomShown() decides whether it has anything to say.
    preferencesPanel.addChildComponent (zoomNote);

    zt::resizeToFitChildren (preferencesPanel, false, true, true);

    // The window always stays wholly on screen.
    preferencesConstrainer.setMinimumOnscreenAmounts (10000, 10000, 10000, 10000);
    preferencesWindow = std::make_unique<PreferencesWindow>();
    preferencesWindow->setConstrainer (&preferencesConstrainer);
    // The panel is a member of the editor, so the window must not delete it. The second argument
    // makes the window take the panel's size.
    preferencesWindow->setContentNonOwned (&preferencesPanel, true);
    addChildComponent (*preferencesWindow);
    // Has to follow the creation of the window, since zoomShown() returns at once without one.
    zoomShown (getShownZoomPercent());
}

void Editor::zoomShown (int shownPercent)
{
    auto* resources = zt::PluginResources::getInstance();

    if (preferencesWindow == nullptr || resources == nullptr || resources->getPreferences() == nullptr)
        return;

    const auto note = describeShownZoom (resources->getPreferences()->get (QorsResources::userScalePercentId), shownPercent);

    // Both the text and the visibility must already match, so a repeated call with the same
    // outcome causes no new layout.
    if (note == zoomNote.getText() && note.isNotEmpty() == zoomNote.isVisible())
        return;

    zoomNote.setText (note, juce::dontSendNotification);
    zoomNote.setVisible (note.isNotEmpty());
    // The note has just appeared or gone, or its text has changed, so the panel is measured again.
    zt::resizeToFitChildren (preferencesPanel, false, true, true);
}

// Call once per item: the carer keeps a raw pointer to the button, and replacing the button first
// would leave an old carer pointing at a deleted one. In the struct the carer is declared after
// the button, so it is destroyed before it.
void Editor::makeSwitch (juce::Component& parent, Switch& item, const juce::String& parameterId,
                         juce::Rectangle<int> bounds, juce::LookAndFeel& look)
{
    zt::RichTextButton::Options buttonOptions;
    buttonOptions.clickingTogglesState = true;
    buttonOptions.lookAndFeel = &look;

    item.button = std::make_unique<zt::RichTextButton> (parameterId, buttonOptions);
    item.button->setBounds (bounds);
    parent.addAndMakeVisible (*item.button);
    item.carer = std::make_unique<zt::ParameterSwitchCarer> (core, addressOf (parameterId), item.button.get());
    item.carer->refresh();
}

// Follows the pattern of makeSwitch(), with the same once-per-item rule. The parameter id doubles
// as the slider's constructor argument.
void Editor::makeKnob (juce::Component& parent, Knob& item, const juce::String& parameterId,
                       juce::Rectangle<int> bounds, juce::LookAndFeel& look)
{
    zt::ProSlider::Options sliderOptions;
    sliderOptions.lookAndFeel = &look;
    sliderOptions.restoreMousePosition = true;

    item.slider = std::make_unique<zt::ProSlider> (parameterId, sliderOptions);
    item.slider->setBounds (bounds);
    parent.addAndMakeVisible (*item.slider);
    item.carer = std::make_unique<zt::ParameterSliderCarer> (core, addressOf (parameterId), item.slider.get());
    item.carer->refresh();
}

void Editor::makePreferenceToggle (juce::Component& parent, PreferenceToggle& item, const juce::String& text,
                                   int preferenceId, juce::Rectangle<int> bounds)
{
    item.button = std::make_unique<juce::ToggleButton> (text);
    item.button->setBounds (bounds);
    item.button->setLookAndFeel (&QorsCheckBoxLookAndFeel::getInstance());
    parent.addAndMakeVisible (*item.button);

    // The carer stays null without a preferences store, so unlike a knob's carer it can't be used
    // unchecked.
    if (auto* resources = zt::PluginResources::getInstance(); resources != nullptr && resources->getPreferences() != nullptr)
    {
        item.carer = std::make_unique<zt::PreferencesSet::SwitchCarer> (*resources->getPreferences(), preferenceId, item.button.get());
        item.carer->refresh();
    }
}

//==============================================================================
int Editor::getMeterFrame (float levelDb) noexcept
{
    // This catches positive infinity too, which gives 0 and not the top frame. A NaN would pass
    // through to the integer cast, whose result is then undefined.
    if (! std::isfinite (levelDb))
        return 0;

    // Single precision throughout, so the frame edges fall where the meter was drawn for.
    const float position = ((levelDb + 48.0f) * (float) meterTopFrame) / 48.0f;
    // Limited before the cast, so far-off levels stay in range. For example -24 dB gives 24 * 22 /
    // 48 = 11, and -12 dB gives 16.5, which becomes 16 under the default rounding mode, where
    // std::round would give 17.
    return (int) std::nearbyint (juce::jlimit (0.0f, (float) meterTopFrame, position));
}

int Editor::getCassetteFrame (float normalisedValue, int numFrames) noexcept
{
    // Exactly 0.5 still counts as off. With 30 frames a value of 1 gives frame 29; with no frames
    // the result is 0 instead of -1.
    return normalisedValue > 0.5f ? juce::jmax (0, numFrames - 1) : 0;
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

juce::Rectangle<int> Editor::getContentArea()
{
    // The limit matters when the editor is lower than the toolbar: at a height of 30 the area
    // starts at 30 and is empty, instead of starting below the editor's own bottom edge.
    return getLocalBounds().withTop (juce::jmin (toolbar->getBottom(), getHeight()));
}

QorsEditor::PreferencesWindow* Editor::getPreferencesWindow()
{
    return preferencesWindow.get();
}

zt::box::Box* Editor::getScribbleBox()
{
    return getScribbleAssetBox();
}

void Editor::setVersionCheckStarter_ (VersionCheckStarter starter)
{
    // The starter is replaced before the flag is cleared, so the next editor to start finds the
    // new one.
    versionCheck().starter = std::move (starter);
    versionCheck().started = false;
}

void Editor::contentStarted()
{
    QorsEditor::contentStarted();

    auto& check = versionCheck();

    // exchange() returns the old value, so only the first caller gets past this line. The flag
    // stays set even if the checks below then return, and later editors do not try again.
    if (check.started.exchange (true))
        return;

    auto* resources = dynamic_cast<QorsResources*> (zt::PluginResources::getInstance());

    if (resources == nullptr || check.starter == nullptr)
        return;

    zt::NewVersionAvailableComponent::EnterModalArgs args;
    args.productCode = versionCheckProductCode;
    args.checkFile = resources->getUserFolder().getChildFile ("versioncheck.xml");
    args.parentComponent = this;
    args.launcher = &resources->getThreadLauncher();
    check.starter (args);
}

void Editor::timerCallback (int timerId)
{
    // The base class gets every tick first, since it may run timers under other ids.
    QorsEditor::timerCallback (timerId);

    if (timerId != meterTimerId)
        return;

    updateMeter();
}

void Editor::updateMeter()
{
    // Looked up on each tick and not kept, so the meter follows whichever setup is current.
    auto* setup = dynamic_cast<Setup*> (core->getCurrentSetup());

    if (setup == nullptr)
        return;

    // While the "361" model runs, the meter is hidden and holds its reading
    // (switching to the "180" model clears it).
    if (! blackPanel.isVisible())
    {
        // The hidden sprite is kept up to date, but the follower is not fed and the engine's level
        // is not lowered in this branch.
        meterSprite->setFrame (getMeterFrame (setup->getMeterDb()));
        return;
    }

    // The engine's meter holds its last reading while no audio runs: the
    // follower lets it fall as on silence, and the engine resumes from there.
    auto& meter = setup->getMeter();
    const auto level = meterFollower.follow (setup->getMeterDb(), meter.getPublishedCount(),
                                             juce::Time::getMillisecondCounterHiRes(), meter.getReleaseDbPerSecond());

    // lowerTo() is given a linear gain, so -20 dB becomes 0.1. The power never reaches zero by
    // itself, hence the explicit 0 at the bottom of the range. While the follower is not falling,
    // the engine's reading is left alone.
    if (meterFollower.isFalling())
        meter.lowerTo (level <= MeterFollower::lowestDb ? 0.0f : std::pow (10.0f, level / 20.0f));

    meterSprite->setFrame (getMeterFrame (level));
}

// Covers the knobs of both panels, hidden or not. The model switch, the panel selector and the
// cassette picture are not refreshed here.
void Editor::refreshWidgets (void*)
{
    for (auto* knob : { &blackDry, &blackWet, &blackLevel, &whiteDry, &whiteWet, &whiteCompression, &whiteLevel })
        knob->carer->refresh();

    cassetteClickArea.carer->refresh();
}

void Editor::paintPaintable (juce::Component& component, juce::Graphics& g)
{
    // Both panels share this delegate and the name "background", so they are told apart by
    // address. The origin is the panel's own corner, which is why both images are drawn at 0, 0.
    if (&component == &whitePanel)
        whitePanelImage.drawAt (g, 0, 0);
    else if (&component == &blackPanel)
        blackPanelImage.drawAt (g, 0, 0);
}
