#pragma once

#include "engine/product/QorsCoreListener.h"
#include "framework/resources/PreferencesSet.h"
#include "framework_ui/PluginSimpleEditorContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

class QorsCore;
class QorsScribbleComponent;

namespace zt::box
{
class Box;
}

/** The editor content every product of the family derives from: the scribble
    notes of the current state laid over the panels, the show-scribbles and
    zoom preferences, the preferences window frame and the options the family
    toolbar reads. The product gives the scribble archive, the area notes move
    in and its preferences window.

    The notes mirror the current setup from the first contentStarted on: every
    state load and every note added or removed rebuilds them all. Message
    thread only.
*/
class QorsEditor : public juce::Component,
                   public zt::PluginSimpleEditorContent,
                   public QorsCoreListener,
                   public zt::PreferencesSet::Listener,
                   public juce::MultiTimer
{
public:
    /** Construction options, read by the family toolbar. */
    struct Options
    {
        /** Width of the toolbar's preset-menu button. */
        int presetMenuButtonWidth = 320;
        /** The user manual the burger menu opens; no item without one. */
        juce::File manualFile;
        /** Presets in banks, stepped across banks, with the banks panel. */
        bool banksMode = false;
        /** The burger menu offers preset export and import. */
        bool importExport = false;
        /** Undo and redo at the toolbar's right edge instead of beside A/B. */
        bool undoRedoAtRight = false;

        Options withPresetMenuButtonWidth (int width) const;
        Options withManualFile (const juce::File& file) const;
        Options withImportExport (bool shouldOffer) const;
    };

    /** The frame of the product's preferences window: only a close button,
        which hides the window; the product gives its content and size. */
    class PreferencesWindow : public juce::DocumentWindow
    {
    public:
        PreferencesWindow();
        ~PreferencesWindow() override;

        juce::BorderSize<int> getBorderThickness() override;
        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE (PreferencesWindow)
    };

    static constexpr int minimumZoomPercent = 50;
    static constexpr int maximumZoomPercent = 200;
    static constexpr int zoomStepPercent = 25;

    QorsEditor (QorsCore* coreToFollow, const Options& editorOptions);
    ~QorsEditor() override;

    /** Where notes may be moved and new ones are centred, in this editor's
        coordinates; the whole editor by default. */
    virtual juce::Rectangle<int> getContentArea();

    /** The product's preferences window, a child of this editor, or none. */
    virtual PreferencesWindow* getPreferencesWindow();

    /** The sprite archive with the tape images and the notes' typeface. */
    virtual zt::box::Box* getScribbleBox() = 0;

    void stateLoaded (zt::PluginCore* loadedCore, int stateMode) override;
    void scribbleAdded (QorsCore* core, int id) override;
    void scribbleRemoved (QorsCore* core, int id) override;
    void contentStarted() override;
    void preferenceChanged (zt::PreferencesSet& set, int id) override;
    void timerCallback (int timerId) override;

    /** The showScribbles preference. */
    bool areScribblesShown() const;

    /** Replaces every note component by new ones for the current setup's notes. */
    void rebuildScribbles_();

    QorsCore* getQorsCore() const noexcept { return qorsCore; }
    const Options& getOptions() const noexcept { return options; }

    /** The component of a note; null when the note has none. */
    QorsScribbleComponent* getScribbleComponent (int id) const;
    int getNumScribbleComponents() const noexcept { return (int) scribbles.size(); }

    /** The scale a zoom preference applies: percent clamped to 50..200, over 100. */
    static float getZoomScale (const juce::var& percent);

    /** The zoom, in percent, at which an editor of this unscaled size shows:
        the wanted one (clamped to 50..200) when the editor with its window's
        frame fits the usable area, else the largest step of 25 below it that
        fits, and 50 when none does. An empty area fits anything. */
    static int getFittingZoomPercent (const juce::var& wantedPercent, juce::Point<int> unscaledSize,
                                      juce::Rectangle<int> usableArea, juce::BorderSize<int> frame);

    void parentHierarchyChanged() override;

    /** The zoom, in percent, at which the editor shows now: the chosen one,
        or the largest that fits the screen. */
    int getShownZoomPercent() const noexcept { return shownZoomPercent; }

    /** What the preferences say beside the chosen zoom: nothing when it is
        the one shown, else the zoom it shows at on this screen. */
    static juce::String describeShownZoom (const juce::var& chosenPercent, int shownPercent);

protected:
    /** Called after every fit of the zoom, with the zoom now shown. */
    virtual void zoomShown (int shownPercent);

private:
    /** Fits the zoom again once the window manager reports the window's
        frame and JUCE knows the place the display server shows: until then
        the fit counted the frame it expected. */
    struct FrameWatch : public juce::ComponentListener,
                        private juce::Timer
    {
        explicit FrameWatch (QorsEditor& e) : editor (e) {}
        void componentMovedOrResized (juce::Component& window, bool, bool) override;
        void timerCallback() override;
        QorsEditor& editor;
        int checksLeft = 0;
        static constexpr int framedCheckMs = 20;
        static constexpr int framedChecks = 250;
    };

    void applyZoom();
    void watchWindow (juce::Component* window);
    void showScribbles (bool shouldShow);
    void deleteScribbles();

    QorsCore* const qorsCore;
    const Options options;
    std::map<int, std::unique_ptr<QorsScribbleComponent>> scribbles;
    std::unique_ptr<zt::PreferencesSet::LambdaPreferenceCarer> zoomCarer;
    int shownZoomPercent = 100;
    bool zoomFitsReportedFrame = false;
    FrameWatch frameWatch { *this };
    juce::Component::SafePointer<juce::Component> watchedWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QorsEditor)
};
