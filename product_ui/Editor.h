#pragma once

#include "framework/resources/PreferencesSet.h"
#include "framework/resources/ScaledImage.h"
#include "framework_ui/NewVersionAvailableComponent.h"
#include "framework_ui/PaintableComponent.h"
#include "framework_ui/SingleParameterWidgetCarer.h"
#include "product_ui/MeterFollower.h"
#include "product_ui/QorsEditor.h"

#include <functional>
#include <memory>

class Core;
class QorsToolbar;

namespace zt
{
class ParameterSliderCarer;
class ParameterSwitchCarer;
class ProSlider;
class RichTextButton;
} // namespace zt

namespace zt::box
{
class SpriteComponent;
}

/** The product's editor content: the family toolbar over two model panels
    drawn as whole images, the white "361" panel with four knobs and the
    cassette "Vocal Mod" switch, the black "180" panel with three knobs and the
    level meter, the big model switch that chooses which panel shows, and the
    content of the family preferences window.

    Every picture comes from the product's sprite archives. The meter reads
    the engine's level every 20 ms, and falls while no audio runs. The first editor of the process to start
    asks for a newer version. Message thread only.
*/
class Editor : public QorsEditor,
               public zt::PaintableWithDelegate::Delegate
{
public:
    static constexpr int meterTimerId = 0;
    static constexpr int meterIntervalMs = 20;
    static constexpr int cassetteAnimationMs = 500;
    static constexpr int versionCheckProductCode = 3004;
    static constexpr int toolbarHeight = 40;

    /** The meter's highest frame: 23 frames cover -48 to 0 dB. */
    static constexpr int meterTopFrame = 22;

    explicit Editor (Core& core);
    ~Editor() override;

    /** The editor content the product core shows: this editor on the core. */
    static std::unique_ptr<juce::Component> create (Core& core);

    /** Makes the product core build this editor, after checking its graphics. */
    static void installAsProductEditor();

    /** The meter frame for a level in dB: -48 dB and below (and no signal at
        -10000) give 0, 0 dB and above give the top frame, rounded to the
        nearest frame with halves to even. A level that is not a finite number
        gives 0. */
    static int getMeterFrame (float levelDb) noexcept;

    /** The cassette frame for a "vocal_mod" value: the last frame above 0.5,
        else the first. */
    static int getCassetteFrame (float normalisedValue, int numFrames) noexcept;

    void paint (juce::Graphics& g) override;
    juce::Rectangle<int> getContentArea() override;
    PreferencesWindow* getPreferencesWindow() override;
    zt::box::Box* getScribbleBox() override;
    void contentStarted() override;
    void timerCallback (int timerId) override;
    void refreshWidgets (void* unused) override;
    void paintPaintable (juce::Component& component, juce::Graphics& g) override;

    /** The line under the zoom box; empty and hidden while the chosen zoom shows. */
    const juce::Label& getZoomNote_() const noexcept { return zoomNote; }

    /** How the new-version check is started; replaced by tests. Setting it
        also forgets that the process has started a check. */
    using VersionCheckStarter = std::function<void (const zt::NewVersionAvailableComponent::EnterModalArgs&)>;
    static void setVersionCheckStarter_ (VersionCheckStarter starter);

    QorsToolbar& getToolbar_() const noexcept { return *toolbar; }
    juce::Component& getWhitePanel_() noexcept { return whitePanel; }
    juce::Component& getBlackPanel_() noexcept { return blackPanel; }
    zt::box::SpriteComponent& getCassetteSprite_() const noexcept { return *cassetteSprite; }
    zt::box::SpriteComponent& getMeterSprite_() const noexcept { return *meterSprite; }
    juce::Component& getPreferencesPanel_() noexcept { return preferencesPanel; }

private:
    struct Knob
    {
        std::unique_ptr<zt::ProSlider> slider;
        std::unique_ptr<zt::ParameterSliderCarer> carer;
    };

    struct Switch
    {
        std::unique_ptr<zt::RichTextButton> button;
        std::unique_ptr<zt::ParameterSwitchCarer> carer;
    };

    struct PreferenceToggle
    {
        std::unique_ptr<juce::ToggleButton> button;
        std::unique_ptr<zt::PreferencesSet::SwitchCarer> carer;
    };

    /** Shows the panel of the current model and hides the other. */
    class ModelSelector : public zt::SingleParameterWidgetCarer
    {
    public:
        ModelSelector (Core& core, Editor& owner);
        void updateWidget() override;

    private:
        Editor& editor;
    };

    /** Animates the cassette to its first or last frame as "vocal_mod" turns off or on. */
    class CassetteSpriteCarer : public zt::SingleParameterWidgetCarer
    {
    public:
        CassetteSpriteCarer (zt::PluginCore* core, zt::box::SpriteComponent& sprite);
        void updateWidget() override;

    private:
        zt::box::SpriteComponent& sprite;
    };

    void makeSwitch (juce::Component& parent, Switch& item, const juce::String& parameterId,
                     juce::Rectangle<int> bounds, juce::LookAndFeel& look);
    void makeKnob (juce::Component& parent, Knob& item, const juce::String& parameterId,
                   juce::Rectangle<int> bounds, juce::LookAndFeel& look);
    void makePreferenceToggle (juce::Component& parent, PreferenceToggle& item, const juce::String& text,
                               int preferenceId, juce::Rectangle<int> bounds);
    void buildPreferences();
    void updateMeter();

    std::unique_ptr<QorsToolbar> toolbar;

    zt::ScaledImage whitePanelImage;
    zt::PaintableComponent whitePanel { "background" };
    Knob whiteDry, whiteWet, whiteCompression, whiteLevel;
    std::unique_ptr<zt::box::SpriteComponent> cassetteSprite;
    std::unique_ptr<CassetteSpriteCarer> cassetteCarer;
    Switch cassetteClickArea;

    zt::ScaledImage blackPanelImage;
    zt::PaintableComponent blackPanel { "background" };
    Knob blackDry, blackWet, blackLevel;
    std::unique_ptr<zt::box::SpriteComponent> meterSprite;
    MeterFollower meterFollower;

    Switch modelSwitch;
    std::unique_ptr<ModelSelector> modelSelector;

    juce::Component preferencesPanel { "preferencesPanel" };
    std::unique_ptr<PreferencesWindow> preferencesWindow;
    juce::ComponentBoundsConstrainer preferencesConstrainer;
    PreferenceToggle confirmLosingChangesToggle, confirmOverwritingPresetToggle, showScribblesToggle;
    juce::Label zoomLabel { "Zoom percentage", "Zoom:" };
    juce::ComboBox zoomCombo { "Choose scale percent" };
    std::unique_ptr<zt::PreferencesSet::ComboBoxCarer> zoomCarer;
    juce::Label zoomNote { "Shown zoom" };

    void zoomShown (int shownPercent) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
