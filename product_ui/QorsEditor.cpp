#include "product_ui/QorsEditor.h"

#include "engine/product/QorsCore.h"
#include "engine/product/QorsResources.h"
#include "engine/product/QorsSetup.h"
#include "framework/resources/PluginResources.h"
#include "framework/standalone/WindowFrame.h"
#include "product_ui/QorsDocumentWindowLookAndFeel.h"
#include "product_ui/QorsLookAndFeelPalette.h"
#include "product_ui/QorsScribbleComponent.h"

namespace
{
    zt::PreferencesSet* getPreferences()
    {
        auto* resources = zt::PluginResources::getInstance();
        return resources != nullptr ? resources->getPreferences() : nullptr;
    }

    zt::PluginSimpleEditorContent::Options contentOptions()
    {
        zt::PluginSimpleEditorContent::Options contentOptions;
        contentOptions.updateFromFactory = false;
        return contentOptions;
    }
} // namespace

//==============================================================================
QorsEditor::Options QorsEditor::Options::withPresetMenuButtonWidth (int width) const
{
    // The with-functions change a copy, so calls can be chained and the options they start from
    // stay as they were.
    auto copy = *this;
    copy.presetMenuButtonWidth = width;
    return copy;
}

QorsEditor::Options QorsEditor::Options::withManualFile (const juce::File& file) const
{
    auto copy = *this;
    copy.manualFile = file;
    return copy;
}

QorsEditor::Options QorsEditor::Options::withImportExport (bool shouldOffer) const
{
    auto copy = *this;
    copy.importExport = shouldOffer;
    return copy;
}

//==============================================================================
QorsEditor::PreferencesWindow::PreferencesWindow()
    : juce::DocumentWindow ("Preferences", QorsLookAndFeelPalette::background, juce::DocumentWindow::closeButton, false)
{
    // The base constructor is told not to add the window to the desktop, which leaves the product
    // free to make it a child of the editor.
    setLookAndFeel (&QorsDocumentWindowLookAndFeel::getInstance());
}

QorsEditor::PreferencesWindow::~PreferencesWindow()
{
    setLookAndFeel (nullptr);
}

juce::BorderSize<int> QorsEditor::PreferencesWindow::getBorderThickness()
{
    return juce::BorderSize<int> (2);
}

void QorsEditor::PreferencesWindow::closeButtonPressed()
{
    // Kept for the next time the burger menu shows it.
    setVisible (false);
}

//==============================================================================
QorsEditor::QorsEditor (QorsCore* coreToFollow, const Options& editorOptions)
    : juce::Component ("content"),
      zt::PluginSimpleEditorContent (coreToFollow, contentOptions()),
      qorsCore (coreToFollow),
      options (editorOptions)
{
    setAccessible (false);

    if (auto* preferences = getPreferences())
    {
        // The lambda captures this editor, so the carer must not outlive it; the destructor resets
        // it for that reason.
        zoomCarer = std::make_unique<zt::PreferencesSet::LambdaPreferenceCarer> (
            *preferences, QorsResources::userScalePercentId, [this] { applyZoom(); });
        zoomCarer->refresh();
        preferences->addListener (this);
    }

    if (qorsCore != nullptr)
        qorsCore->addQorsListener (this);

    // No notes are built here: a note's constructor calls getScribbleBox, which is pure virtual
    // until the product's own class is constructed. The first rebuild comes with contentStarted or
    // a state load.
    showScribbles (areScribblesShown());
}

QorsEditor::~QorsEditor()
{
    if (qorsCore != nullptr)
        qorsCore->removeQorsListener (this);

    if (auto* preferences = getPreferences())
        preferences->removeListener (this);

    zoomCarer.reset();
    watchWindow (nullptr);
    deleteScribbles();
}

juce::Rectangle<int> QorsEditor::getContentArea()
{
    return getLocalBounds();
}

QorsEditor::PreferencesWindow* QorsEditor::getPreferencesWindow()
{
    return nullptr;
}

// A stored 125 gives 1.25, 400 is limited to 200 and gives 2.0, and an empty var converts to 0 and
// gives 0.5.
float QorsEditor::getZoomScale (const juce::var& percent)
{
    // Only the applied scale is limited; the stored preference keeps what it holds.
    return (float) juce::jlimit (minimumZoomPercent, maximumZoomPercent, (int) percent) / 100.0f;
}

int QorsEditor::getFittingZoomPercent (const juce::var& wantedPercent, juce::Point<int> unscaledSize,
                                       juce::Rectangle<int> usableArea, juce::BorderSize<int> frame)
{
    const auto wanted = juce::jlimit (minimumZoomPercent, maximumZoomPercent, (int) wantedPercent);

    if (usableArea.isEmpty())
        return wanted;

    const auto fits = [&] (int percent)
    {
        const auto width = (unscaledSize.x * percent + 99) / 100 + frame.getLeftAndRight();
        const auto height = (unscaledSize.y * percent + 99) / 100 + frame.getTopAndBottom();
        return width <= usableArea.getWidth() && height <= usableArea.getHeight();
    };

    if (fits (wanted))
        return wanted;

    // The steps the preferences offer, from the one below the wanted zoom down.
    for (auto percent = (wanted - 1) / zoomStepPercent * zoomStepPercent; percent > minimumZoomPercent; percent -= zoomStepPercent)
        if (fits (percent))
            return percent;

    return minimumZoomPercent;
}

void QorsEditor::applyZoom()
{
    auto* preferences = getPreferences();

    if (preferences == nullptr)
        return;

    // A zoom too large for the screen would put the toolbar, and with it the
    // way back to the preferences, out of reach: the editor shows at the
    // largest zoom that fits, and the preference keeps what the user chose.
    juce::Rectangle<int> usableArea;
    juce::BorderSize<int> frame;
    auto* window = getTopLevelComponent();
    zoomFitsReportedFrame = false;

    // Off the desktop there is no screen to fit yet; the window's arrival
    // there applies the zoom again. The whole frame counts, also the one a
    // window manager is still to put around a window not yet shown.
    if (auto* peer = window != nullptr ? window->getPeer() : nullptr)
    {
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds()))
            usableArea = display->userArea;

        frame = zt::WindowFrame::expectedFor (*window);
        zoomFitsReportedFrame = static_cast<bool> (peer->getFrameSizeIfPresent());
    }

    const auto percent = getFittingZoomPercent (preferences->get (QorsResources::userScalePercentId), { getWidth(), getHeight() },
                                                usableArea, frame);
    setTransform (juce::AffineTransform::scale ((float) percent / 100.0f));
    shownZoomPercent = percent;
    zoomShown (percent);
}

void QorsEditor::zoomShown (int)
{
}

juce::String QorsEditor::describeShownZoom (const juce::var& chosenPercent, int shownPercent)
{
    if (juce::jlimit (minimumZoomPercent, maximumZoomPercent, (int) chosenPercent) == shownPercent)
        return {};

    return "Shows at " + juce::String (shownPercent) + "% on this screen";
}

void QorsEditor::FrameWatch::componentMovedOrResized (juce::Component& window, bool, bool)
{
    if (! editor.zoomFitsReportedFrame && ! isTimerRunning())
        if (auto* peer = window.getPeer(); peer != nullptr && peer->getFrameSizeIfPresent())
        {
            checksLeft = framedChecks;
            timerCallback();
        }
}

void QorsEditor::FrameWatch::timerCallback()
{
    // A new size goes out with the place JUCE knows, which lags the window
    // manager's while it frames the window: the zoom is fitted again once
    // the two agree.
    if (editor.watchedWindow != nullptr && ! zt::WindowFrame::isFramedAsKnown (*editor.watchedWindow) && --checksLeft > 0)
    {
        startTimer (framedCheckMs);
        return;
    }

    stopTimer();
    editor.applyZoom();
}

void QorsEditor::watchWindow (juce::Component* window)
{
    if (watchedWindow == window)
        return;

    if (watchedWindow != nullptr)
        watchedWindow->removeComponentListener (&frameWatch);

    watchedWindow = window;

    if (window != nullptr && window != this)
        window->addComponentListener (&frameWatch);
}

void QorsEditor::parentHierarchyChanged()
{
    // On the desktop, or in another window: the screen may be another one.
    watchWindow (getTopLevelComponent());
    applyZoom();
}

bool QorsEditor::areScribblesShown() const
{
    auto* preferences = getPreferences();
    return preferences == nullptr || (bool) preferences->get (QorsResources::showScribblesId);
}

void QorsEditor::showScribbles (bool shouldShow)
{
    for (auto& [id, note] : scribbles)
        note->setVisible (shouldShow);
}

void QorsEditor::deleteScribbles()
{
    // Emptied before the components go, so nothing they trigger finds them half deleted.
    auto old = std::move (scribbles);
    // A moved-from map is only guaranteed to be valid, not empty, hence the explicit clear.
    scribbles.clear();
    old.clear();
}

QorsScribbleComponent* QorsEditor::getScribbleComponent (int id) const
{
    const auto found = scribbles.find (id);
    return found != scribbles.end() ? found->second.get() : nullptr;
}

void QorsEditor::rebuildScribbles_()
{
    deleteScribbles();

    auto* setup = qorsCore != nullptr ? qorsCore->getCurrentQorsSetup() : nullptr;

    if (setup == nullptr)
        return;

    const auto order = setup->getScribbles().getOrder();

    for (const auto id : order)
    {
        // An id listed twice gets one component; an id without a record none.
        if (scribbles.count (id) > 0 || setup->findScribble (id) == nullptr)
            continue;

        auto note = std::make_unique<QorsScribbleComponent> (*this, id);

        // Later notes lie on earlier ones, and all of them below the preferences window.
        auto* window = getPreferencesWindow();
        // Asked anew for each note, since every insertion pushes the window up by one: with the
        // window at index 3, the first note takes 3 and the next takes 4. An index of -1 puts the
        // note on top.
        const auto index = window != nullptr && window->getParentComponent() == this ? getIndexOfChildComponent (window) : -1;
        addAndMakeVisible (*note, index);

        // The note is in the map and has its parent before it lays itself out; moving the pointer
        // into the map leaves the component's address unchanged.
        auto& added = *scribbles.emplace (id, std::move (note)).first->second;
        added.updateFromModel();
    }

    // addAndMakeVisible has shown every new note whatever the preference says, so the preference
    // is applied again at the end.
    showScribbles (areScribblesShown());
}

//==============================================================================
void QorsEditor::stateLoaded (zt::PluginCore* loadedCore, int stateMode)
{
    // The base class handles the load first; the notes are then rebuilt from the setup that is
    // current afterwards.
    zt::PluginSimpleEditorContent::stateLoaded (loadedCore, stateMode);
    rebuildScribbles_();
}

void QorsEditor::scribbleAdded (QorsCore*, int)
{
    rebuildScribbles_();
}

void QorsEditor::scribbleRemoved (QorsCore*, int)
{
    rebuildScribbles_();
}

void QorsEditor::contentStarted()
{
    rebuildScribbles_();
}

void QorsEditor::preferenceChanged (zt::PreferencesSet& set, int id)
{
    if (id == QorsResources::showScribblesId)
        showScribbles ((bool) set.get (id));
}

void QorsEditor::timerCallback (int)
{
}
