#include "framework/standalone/PluginStandaloneWindow.h"

#include "framework/core/FailedAudioProcessor.h"
#include "framework/core/PluginCore.h"
#include "framework/resources/PluginResources.h"
#include "framework/resources/PreferencesSet.h"
#include "framework/standalone/DeviceStateWatch.h"
#include "framework/standalone/JackConsoleMessages.h"
#include "framework/standalone/WindowFrame.h"
#include "framework/standalone/WindowPlaceFollower.h"
#include "framework/util/FileReplacement.h"
#include "framework/util/SafeXml.h"
#include "framework/util/StartupNotices.h"
#include "framework_ui/SmartAudioDeviceSelector.h"

#include "ProductIdentity.h"

#include <algorithm>
#include <cstdio>

namespace zt
{

namespace
{
    constexpr auto settingsFileName = "standalone.xml";
    constexpr auto audioSetupKey = "audioSetup";
    constexpr auto filterStateKey = "filterState";
    constexpr auto windowXKey = "windowX";
    constexpr auto windowYKey = "windowY";
    constexpr auto windowMaximisedKey = "windowMaximised";
    constexpr auto noticeTitle = QS_PRODUCT_NAME " error";
    constexpr auto deviceTitle = "Audio device";
    constexpr auto writeTitle = "Not saved";
    constexpr auto deviceKey = "device";
    constexpr auto writeKey = "writing";

    // Device watch, settings check and retries of a lost device share one beat.
    constexpr int checkIntervalMs = 1000;
    // A change that keeps changing is written after this many checks at the latest.
    constexpr int maxChecksPending = 4;

    // Far beyond any desktop, and far enough from the int limits that no
    // sum of a position and a size can overflow.
    constexpr int maxCoordinate = 1 << 24;

    /** What a start tells of settings it rejected: where the file as it was
        is kept, or, when it could be kept nowhere, that it stays unsaved. */
    juce::String rejectedSettingsNotice (const juce::String& reason, const juce::File& file, const juce::File& kept)
    {
        if (kept != juce::File())
            return reason + "\n\nThe settings file as it was has been kept as:\n" + kept.getFullPathName();

        return reason + "\n\nThe settings file is left as it was and will not be saved when " QS_PRODUCT_NAME " quits:\n" + file.getFullPathName();
    }

    /** Why a file could not be written, as the user can act on it. */
    juce::String describeWriteOutcome (FileReplacement::Outcome outcome)
    {
        switch (outcome)
        {
            case FileReplacement::Outcome::writeFailed:   return "the disk is full";
            case FileReplacement::Outcome::cannotCreate:  return "its folder cannot be written";
            case FileReplacement::Outcome::cannotReplace: return "the file or its folder cannot be written";
            case FileReplacement::Outcome::replaced:      break;
        }

        return {};
    }

    PreferencesSet* getPreferences()
    {
        auto* resources = PluginResources::getInstance();
        return resources != nullptr ? resources->getPreferences() : nullptr;
    }

    /** The "byte count.base-64" text of a stored state. The writer puts
        exactly the characters that the count needs after the dot, so a count
        that disagrees with them (claiming 2 GB, or nothing over real data)
        is damage: it would size the block to anything, or drop the state. */
    bool decodeStoredState (const juce::String& stored, juce::MemoryBlock& state)
    {
        const auto dot = stored.indexOfChar ('.');
        const auto count = stored.substring (0, dot);
        const auto numChars = static_cast<juce::int64> (stored.length() - dot - 1);

        if (dot <= 0 || ! count.containsOnly ("0123456789") || count.length() > 12
             || (count.getLargeIntValue() * 8 + 5) / 6 != numChars)
            return false;

        return state.fromBase64Encoding (stored);
    }
}

PluginStandaloneWindow::PluginStandaloneWindow (const juce::String& title, juce::Colour backgroundColour)
    : PluginStandaloneWindow (title, backgroundColour, [] { return createPluginFilter(); })
{
}

PluginStandaloneWindow::PluginStandaloneWindow (const juce::String& title, juce::Colour backgroundColour,
                                                const ProcessorFactory& createProcessor)
    : juce::DocumentWindow (title, backgroundColour,
                            juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      dialogBackgroundColour (backgroundColour),
      messages (std::make_unique<WindowMessages> (*this)),
      placeFollower (std::make_unique<WindowPlaceFollower> (*this))
{
    setTitleBarButtonsRequired (juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false);
    setUsingNativeTitleBar (true);

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    processor.reset (createProcessor != nullptr ? createProcessor() : nullptr);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    if (processor == nullptr)
        juce::JUCEApplicationBase::quit();

    openSettings();

    // Without a processor the window still runs its device so that the
    // shutdown keeps the device setup; nothing below touches the processor.
    if (processor != nullptr)
        processor->setPlayConfigDetails (2, 2, 44100.0, 512);

    deviceManager = std::make_unique<juce::AudioDeviceManager>();
    deviceManager->addAudioCallback (&player);
    deviceManager->addMidiInputDeviceCallback ({}, &player);
    player.setProcessor (processor.get());

    const auto numInputs = processor != nullptr ? processor->getChannelCountOfBus (true, 0) : 0;
    const auto numOutputs = processor != nullptr ? processor->getChannelCountOfBus (false, 0) : 0;
    const auto savedAudioSetup = parseXmlSafely (settings->getValue (audioSetupKey));
    // libjack's own lines about a server that is not there say nothing the
    // one line of reportStartDevice does not.
    JackConsoleMessages::install (false);

    // The error text is not shown: a device that cannot be opened leaves the
    // window running without audio, and the user can pick another device.
    deviceManager->initialise (numInputs, numOutputs, savedAudioSetup.get(), true, {}, nullptr);
    deviceInputs = numInputs;
    deviceOutputs = numOutputs;
    reportStartDevice (savedAudioSetup.get());

    if (processor != nullptr)
    {
        restoreProcessorState();

        if (auto* editor = processor->createEditorIfNeeded())
            setContentOwned (editor, true);
    }

    // On the desktop, still hidden, before it is placed: the editor fits its
    // zoom to the screen and the frame there, and the place counts the size
    // it then has. Nothing shows before it is made visible in its place.
    addToDesktop();
    paintBeforeShowing();
    restoreWindowPosition();

    // The file as it is now counts as written: the first check writes only a change.
    if (settings != nullptr && saveSettingsAtExit)
        if (auto document = settings->createXml ("PROPERTIES"))
            writtenSettings = document->toString();

    startTimer (checkIntervalMs);

    // What the start found that no editor content has shown by then.
    juce::MessageManager::callAsync ([window = juce::Component::SafePointer<PluginStandaloneWindow> (this)]
    {
        if (window != nullptr)
            window->showStartupNotices();
    });
}

PluginStandaloneWindow::~PluginStandaloneWindow()
{
    // JUCE deletes dismissed dialogs later, after the application and with it
    // this window and its device manager are gone: the dialog goes now.
    stopTimer();
    dialogDeviceWatch.reset();

    if (audioSettingsDialog != nullptr)
        audioSettingsDialog->removeComponentListener (dialogRepainter.get());

    delete audioSettingsDialog.getComponent();
    messages.reset();
    storeSettingsAndClose();
}

void PluginStandaloneWindow::closeButtonPressed()
{
    requestQuit();
}

void PluginStandaloneWindow::showAudioSettingsDialog (juce::Component* componentToCentreAround,
                                                      juce::LookAndFeel* contentLookAndFeel)
{
    if (audioSettingsDialog != nullptr)
    {
        audioSettingsDialog->toFront (true);
        return;
    }

    if (deviceManager == nullptr)
        return;

    // The dialog shows the device as it is: the lost one again when it is back.
    if (isDeviceLost())
        reopenLostDevice();

    const auto acceptsMidi = processor != nullptr && processor->acceptsMidi();
    const auto producesMidi = processor != nullptr && processor->producesMidi();
    auto content = std::make_unique<SmartAudioDeviceSelector> (*deviceManager, 1, 2, 1, 2, acceptsMidi, producesMidi,
                                                               false, false);
    content->setSize (dialogWidth, dialogHeight);

    if (contentLookAndFeel != nullptr)
        content->setLookAndFeel (contentLookAndFeel);

    content->fitHeightToChildren();
    auto* selector = content.get();

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "Audio Settings";
    options.dialogBackgroundColour = dialogBackgroundColour;
    options.content.setOwned (content.release());
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = dialogResizable;
    audioSettingsDialog = options.launchAsync();

    // JUCE's dialog takes its content before it turns to the native title
    // bar, and the frame it then drops widens the content: the size again.
    if (audioSettingsDialog != nullptr)
    {
        selector->setSize (dialogWidth, dialogHeight);
        followDeviceWhileDialogIsOpen();
    }
}

namespace
{
    /** Paints the window again wherever the dialog over it has been: the
        exposure a dialog leaves when it shrinks or goes may reach JUCE only
        with the next event (a pointer move), and until then its picture
        stays on the window. */
    struct RepaintUnderDialog : public juce::ComponentListener
    {
        explicit RepaintUnderDialog (juce::Component& windowUnder) : window (&windowUnder) {}

        void componentMovedOrResized (juce::Component&, bool, bool) override
        {
            repaintSoon (window);
        }

        // After the dialog's own window is gone, and once more after the
        // window manager, a process of its own, has taken its frame away.
        static void repaintSoon (juce::Component::SafePointer<juce::Component> target)
        {
            const auto repaint = [target]
            {
                if (target != nullptr)
                    target->repaint();
            };

            juce::MessageManager::callAsync (repaint);
            juce::Timer::callAfterDelay (frameRemovalMs, repaint);
        }

        static constexpr int frameRemovalMs = 300;

        juce::Component::SafePointer<juce::Component> window;
    };
} // namespace

void PluginStandaloneWindow::followDeviceWhileDialogIsOpen()
{
    // The dialog shows the device's rate and buffer as they are, also when
    // the server changes them while it is open.
    dialogDeviceWatch = std::make_unique<DeviceStateWatch> (*deviceManager);
    dialogRepainter = std::make_unique<RepaintUnderDialog> (*this);
    audioSettingsDialog->addComponentListener (dialogRepainter.get());

    const juce::Component::SafePointer<PluginStandaloneWindow> window (this);
    juce::ModalComponentManager::getInstance()->attachCallback (audioSettingsDialog, juce::ModalCallbackFunction::create ([window] (int)
    {
        if (window == nullptr)
            return;

        if (window->audioSettingsDialog != nullptr)
            window->audioSettingsDialog->removeComponentListener (window->dialogRepainter.get());

        window->dialogRepainter.reset();
        window->dialogDeviceWatch.reset();
        RepaintUnderDialog::repaintSoon (window.getComponent());
    }));
}

juce::File PluginStandaloneWindow::getSettingsFile()
{
    const PluginResources::Settings defaults;
    const auto* resources = PluginResources::getInstance();
    const auto& folders = resources != nullptr && resources->isInitialised() ? resources->getSettings() : defaults;
    return folders.baseFolder.getChildFile (folders.maker).getChildFile (folders.product).getChildFile (settingsFileName);
}

juce::Point<int> PluginStandaloneWindow::getFramePosition (juce::Point<int> contentPosition, juce::BorderSize<int> frame)
{
    return { contentPosition.x - frame.getLeft(), contentPosition.y - frame.getTop() };
}

juce::Rectangle<int> PluginStandaloneWindow::constrainToUserAreas (juce::Rectangle<int> bounds,
                                                                   const juce::Array<juce::Rectangle<int>>& userAreas)
{
    // A window is never smaller than nothing, and a hand-edited position near
    // the int limits is brought into range before any sum is formed.
    bounds = { juce::jlimit (-maxCoordinate, maxCoordinate, bounds.getX()),
               juce::jlimit (-maxCoordinate, maxCoordinate, bounds.getY()),
               juce::jlimit (0, maxCoordinate, bounds.getWidth()),
               juce::jlimit (0, maxCoordinate, bounds.getHeight()) };

    juce::RectangleList<int> allUserAreas;

    for (const auto& userArea : userAreas)
        allUserAreas.add (userArea);

    if (allUserAreas.containsRectangle (bounds))
        return bounds;

    const auto area = allUserAreas.getBounds();
    const auto width = bounds.getWidth();
    const auto height = bounds.getHeight();

    const auto x = bounds.getX() < area.getX() ? area.getX()
                                                : juce::jmin (bounds.getX(), area.getX() + juce::jmax (0, area.getWidth() - width));
    const auto y = bounds.getY() < area.getY() ? area.getY()
                                                : juce::jmin (bounds.getY(), area.getY() + juce::jmax (0, area.getHeight() - height));

    return { x, y, width, height };
}

void PluginStandaloneWindow::openSettings()
{
    const auto file = getSettingsFile();

    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Written once at shutdown by saveSettings, never by the properties file itself.
    options.doNotSave = true;
    // A file the properties file may not parse is moved aside whole first.
    const auto aside = FileReplacement::findAsideName (file, "rejected");
    settings = openPropertiesFile (file, options, aside);
    const juce::String unreadable ("The settings of the last session could not be read, so the window position, "
                                   "the audio setup and the last session start afresh.");

    if (settings->getFile() != file || aside.existsAsFile())
    {
        // Moved aside, or left where it is when it could not be moved.
        const auto moved = settings->getFile() == file;
        saveSettingsAtExit = moved;
        StartupNotices::post (noticeTitle, rejectedSettingsNotice (unreadable, file, moved ? aside : juce::File()));
    }
    else if (! settings->isValidFile() && file.getSize() > 0)
    {
        keepRejectedSettings (unreadable);
    }
    else if (file.existsAsFile() && ! FileReplacement::canReplace (file))
    {
        saveSettingsAtExit = false;
        StartupNotices::post (noticeTitle, "The settings file is read-only:\n" + file.getFullPathName()
                                               + "\n\nThe window position, the audio setup and the session will not be saved "
                                                 "when " QS_PRODUCT_NAME " quits.");
    }
}

void PluginStandaloneWindow::keepRejectedSettings (const juce::String& reason)
{
    const auto file = settings->getFile();
    const auto copy = FileReplacement::findAsideName (file, "rejected");
    const auto kept = FileReplacement::copy (file, copy) == FileReplacement::Outcome::replaced;

    // No copy could be made: the file is left as it is for a later start.
    if (! kept)
        saveSettingsAtExit = false;

    StartupNotices::post (noticeTitle, rejectedSettingsNotice (reason, file, kept ? copy : juce::File()));
}

void PluginStandaloneWindow::restoreProcessorState()
{
    const auto stored = settings->getValue (filterStateKey);

    if (stored.isEmpty())
        return;

    juce::MemoryBlock state;

    if (! decodeStoredState (stored, state))
    {
        keepRejectedSettings ("The last session could not be restored: its saved data is damaged.");
        return;
    }

    if (state.getSize() == 0)
        return;

    // The core says why a state does not load; any other processor has no
    // channel for it.
    if (auto* core = dynamic_cast<PluginCore*> (processor.get()))
    {
        const auto error = core->loadStateFromBinary (state.getData(), state.getSize(), PluginCore::hostStateMode);

        if (error.isNotEmpty())
            keepRejectedSettings ("The last session could not be restored:\n" + error);

        return;
    }

    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

void PluginStandaloneWindow::reportStartDevice (const juce::XmlElement* savedSetup)
{
    auto* device = deviceManager->getCurrentAudioDevice();
    const auto running = device != nullptr && device->isOpen();
    const auto savedJack = savedSetup != nullptr && savedSetup->getStringAttribute ("deviceType") == "JACK";

    // Without any device, the saved one is waited for as a lost one is
    // (a JACK server started after the program, say).
    if (! running && savedSetup != nullptr && savedSetup->getStringAttribute ("audioOutputDeviceName").isNotEmpty())
    {
        unopenedSetup = std::make_unique<juce::XmlElement> (*savedSetup);
        lostDevice = "\"" + savedSetup->getStringAttribute ("audioOutputDeviceName") + "\" ("
                     + savedSetup->getStringAttribute ("deviceType") + ")";
    }

    if (savedJack && (device == nullptr || device->getTypeName() != "JACK"))
    {
        const auto instead = running ? "using the " + device->getTypeName() + " device \"" + device->getName() + "\" instead"
                                     : juce::String ("no other audio device could be opened either");
        std::fprintf (stderr, QS_PRODUCT_NAME ": the JACK server is not running; %s.\n", instead.toRawUTF8());
    }

    if (running)
        runningDevice = device;
}

void PluginStandaloneWindow::showDeviceMessage (const juce::String& text)
{
    messages->show (deviceKey, deviceTitle, text);
}

void PluginStandaloneWindow::timerCallback()
{
    watchDevice();
    watchWrites();

    // A change is written once it has held for one check (a knob let go, a
    // window put down), or after a few checks while it keeps changing.
    const auto text = collectSettings();

    if (text.isEmpty() || text == writtenSettings)
    {
        // The file holds what there is to hold (or is not ours to write).
        settingsWriteOutcome = FileReplacement::Outcome::replaced;
        pendingSettings = {};
        checksPending = 0;
        return;
    }

    if (text == pendingSettings || ++checksPending >= maxChecksPending)
    {
        writeSettingsText (text);
        return;
    }

    pendingSettings = text;
}

juce::String PluginStandaloneWindow::collectSettings()
{
    if (settings == nullptr || ! saveSettingsAtExit)
        return {};

    storeWindowPlace();
    storeSessionState();

    if (deviceManager != nullptr)
        settings->setValue (audioSetupKey, deviceManager->createStateXml().get());

    const auto document = settings->createXml ("PROPERTIES");
    return document != nullptr ? document->toString() : juce::String();
}

bool PluginStandaloneWindow::writeSettingsText (const juce::String& text)
{
    pendingSettings = {};
    checksPending = 0;

    if (text.isEmpty() || text == writtenSettings)
        return false;

    // Through the one writer: a sudden end leaves the old file or the new one whole.
    const auto file = settings->getFile();

    settingsWriteOutcome = file.getParentDirectory().createDirectory().wasOk() ? FileReplacement::writeText (file, text)
                                                                               : FileReplacement::Outcome::cannotCreate;

    if (settingsWriteOutcome != FileReplacement::Outcome::replaced)
        return false;

    writtenSettings = text;
    return true;
}

bool PluginStandaloneWindow::writeSettingsIfChanged()
{
    return writeSettingsText (collectSettings());
}

void PluginStandaloneWindow::watchDevice()
{
    if (deviceManager == nullptr)
        return;

    auto* device = deviceManager->getCurrentAudioDevice();
    const auto running = device != nullptr && device->isOpen() && device->isPlaying();

    if (isDeviceLost())
    {
        // Back, or the user chose another device meanwhile.
        if (running || reopenLostDevice())
        {
            lostDevice = {};
            unopenedSetup.reset();
            runningDevice = deviceManager->getCurrentAudioDevice();
            messages->withdraw (deviceKey);
        }

        return;
    }

    // A device the user replaced or that failed to open is gone from the
    // manager; one that stops while it is still the current one was lost.
    if (device == nullptr || device != runningDevice || running)
    {
        runningDevice = running ? device : nullptr;
        return;
    }

    lostDevice = "\"" + device->getName() + "\" (" + device->getTypeName() + ")";
    runningDevice = nullptr;

    // Closed, so the settings show no device instead of a dead one's zeros;
    // the manager keeps its setup, which the retries open again.
    deviceManager->closeAudioDevice();
    deviceManager->sendChangeMessage();

    showDeviceMessage ("The audio device " + lostDevice + " has stopped, so " QS_PRODUCT_NAME " has no sound.\n\n"
                       "It is opened again as soon as it is back; \"Audio settings\" in the menu chooses another one.");
}

bool PluginStandaloneWindow::reopenLostDevice()
{
    if (deviceManager == nullptr)
        return false;

    if (auto* device = deviceManager->getCurrentAudioDevice(); device != nullptr && device->isOpen())
        return true;

    if (unopenedSetup != nullptr)
        return openUnopenedSetup();

    const auto setup = deviceManager->getAudioDeviceSetup();
    auto* type = deviceManager->getCurrentDeviceTypeObject();

    if (type == nullptr || (setup.outputDeviceName.isEmpty() && setup.inputDeviceName.isEmpty()))
        return false;

    // Opened only once the device is listed again, so that a retry without
    // it changes nothing in the manager.
    type->scanForDevices();
    const auto listed = [type] (const juce::String& name, bool input)
    {
        return name.isEmpty() || type->getDeviceNames (input).contains (name);
    };

    if (! listed (setup.outputDeviceName, false) || ! listed (setup.inputDeviceName, true))
        return false;

    deviceManager->restartLastAudioDevice();
    auto* device = deviceManager->getCurrentAudioDevice();
    return device != nullptr && device->isOpen();
}

bool PluginStandaloneWindow::openUnopenedSetup()
{
    // The saved setup that did not open at the start, opened from its XML as
    // the start would have once its device is listed.
    const auto typeName = unopenedSetup->getStringAttribute ("deviceType");
    const auto output = unopenedSetup->getStringAttribute ("audioOutputDeviceName");
    const auto input = unopenedSetup->getStringAttribute ("audioInputDeviceName");

    for (auto* type : deviceManager->getAvailableDeviceTypes())
    {
        if (type->getTypeName() != typeName)
            continue;

        type->scanForDevices();

        if (! type->getDeviceNames (false).contains (output) || (input.isNotEmpty() && ! type->getDeviceNames (true).contains (input)))
            return false;

        deviceManager->initialise (deviceInputs, deviceOutputs, unopenedSetup.get(), false, {}, nullptr);
        auto* device = deviceManager->getCurrentAudioDevice();

        if (device == nullptr || ! device->isOpen())
            return false;

        unopenedSetup.reset();
        return true;
    }

    return false;
}

void PluginStandaloneWindow::showStartupNotices()
{
    // Each after the editor's own start-up messages, one at a time.
    int number = 0;

    for (const auto& notice : StartupNotices::takeAll())
        messages->show ("notice " + juce::String (++number), notice.title, notice.text);

    // Said in the window, not only by an empty settings box when asked.
    if (deviceManager == nullptr || runningDevice != nullptr)
        return;

    if (isDeviceLost())
        showDeviceMessage ("The audio device " + lostDevice + " could not be opened, so " QS_PRODUCT_NAME " runs without sound.\n\n"
                           "It is opened as soon as it is there; \"Audio settings\" in the menu chooses another one.");
    else
        showDeviceMessage ("No audio device could be opened, so " QS_PRODUCT_NAME " runs without sound.\n\n"
                           "Choose a device under \"Audio settings\" in the menu once one is there.");
}

void PluginStandaloneWindow::saveSettings()
{
    // The file opened at start: the resources that named it may be gone by now.
    if (! saveSettingsAtExit)
        return;

    if (auto document = settings->createXml ("PROPERTIES"))
        writeSettingsText (document->toString());
}

juce::BorderSize<int> PluginStandaloneWindow::getFrameSize() const
{
    // Nothing without a window manager, or before it has framed the window.
    return WindowFrame::knownBy (*this);
}

juce::Rectangle<int> PluginStandaloneWindow::getExpectedFrameBounds() const
{
    // Until the window manager has framed the window, JUCE takes a position
    // as the frame's corner, and after that as the content's.
    const auto corner = getFramePosition (getPosition(), getFrameSize());
    return WindowFrame::expectedFor (*this).addedTo (getLocalBounds()).withPosition (corner);
}

void PluginStandaloneWindow::placeFrameAt (juce::Point<int> corner)
{
    const auto known = getFrameSize();
    setBoundsConstrained (getBounds().withPosition (corner.x + known.getLeft(), corner.y + known.getTop()));
}

void PluginStandaloneWindow::storeWindowPlace()
{
    if (settings == nullptr)
        return;

    const auto fullScreen = isFullScreen();
    settings->setValue (windowMaximisedKey, fullScreen);

    if (fullScreen)
        return;

    // The frame's corner: a window manager places the frame where the
    // content was asked to go, so storing the content's would move the
    // window down by its title bar at every start.
    const auto frame = getFrameSize();
    const auto place = getFramePosition (getPosition(), frame);
    settings->setValue (windowXKey, place.x);
    settings->setValue (windowYKey, place.y);
}

bool PluginStandaloneWindow::storeSessionState()
{
    // The failed-load processor gives no state; writing it would replace the
    // last good state with nothing, and the next successful start would come
    // up at the defaults.
    if (settings == nullptr || processor == nullptr || dynamic_cast<FailedAudioProcessor*> (processor.get()) != nullptr)
        return false;

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    settings->setValue (filterStateKey, state.toBase64Encoding());
    return true;
}

void PluginStandaloneWindow::childBoundsChanged (juce::Component* child)
{
    juce::DocumentWindow::childBoundsChanged (child);

    // A content that grows (a larger zoom) keeps the window on the screen.
    if (child == getContentComponent() && isOnDesktop() && ! isFullScreen())
        keepOnScreen();
}

void PluginStandaloneWindow::keepOnScreen()
{
    keepFrameOnScreen (getExpectedFrameBounds(), {});
}

void PluginStandaloneWindow::keepFrameOnScreen (juce::Rectangle<int> outer, std::optional<juce::Point<int>> contentShown)
{
    const auto userAreas = getUserAreas();

    if (userAreas.isEmpty())
        return;

    const auto placed = constrainToUserAreas (outer, userAreas);

    if (placed == outer)
        return;

    // Moved from the place shown, whatever JUCE last heard.
    if (contentShown)
        WindowPlaceFollower::takePlaceShown (*this, *contentShown);

    placeFrameAt (placed.getPosition());
}

void PluginStandaloneWindow::broughtToFront()
{
    juce::DocumentWindow::broughtToFront();

    // Also back from the task bar, where the window manager may have
    // animated the frame's return.
    placeFollower->followShownPlace();
}

juce::Array<juce::Rectangle<int>> PluginStandaloneWindow::getUserAreas()
{
    juce::Array<juce::Rectangle<int>> userAreas;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        userAreas.add (display.userArea);

    return userAreas;
}

void PluginStandaloneWindow::paintBeforeShowing()
{
    // JUCE puts a window back at the place it knows when it first paints it,
    // and once the window manager has taken the window that place may be
    // one JUCE has not yet heard of: the first paint comes while nothing is
    // placed or shown.
    if (auto* peer = getPeer())
    {
        peer->repaint (getLocalBounds());
        peer->performAnyPendingRepaintsNow();
    }
}

void PluginStandaloneWindow::restoreWindowPosition()
{
    // The frame's corner is what is kept and what a window manager places;
    // the whole frame is what must be on the screen.
    auto outer = getExpectedFrameBounds();
    const auto userAreas = getUserAreas();

    if (settings->containsKey (windowXKey) && settings->containsKey (windowYKey))
    {
        outer.setPosition (settings->getIntValue (windowXKey, 0), settings->getIntValue (windowYKey, 0));
    }
    else
    {
        const auto* main = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        outer.setCentre (main != nullptr ? main->userArea.getCentre() : juce::Point<int>());
    }

    const auto corner = constrainToUserAreas (outer, userAreas).getPosition();
    placeFrameAt (corner);

    // What JUCE hears of the window's place while the window manager frames
    // it can lag what the display server shows, and JUCE sends the place it
    // knows with its next paint or resize; the follower watches the server
    // until the window shows framed. Content then at the frame's corner was
    // moved by the frame's size, and the frame counted so far may have been a
    // guess: the whole real one is brought on the screen.
    placeFollower->followFraming ([this, corner] (juce::Point<int> content, juce::BorderSize<int> frame)
    {
        if (content == corner)
            mendShiftedPlace (corner);
        else
            keepFrameOnScreen (frame.addedTo (getLocalBounds()).withPosition (getFramePosition (content, frame)), content);
    });
}

void PluginStandaloneWindow::mendShiftedPlace (juce::Point<int> corner)
{
    // What the server shows becomes what JUCE knows first, so that the place
    // asked for next is a change to JUCE and reaches the window manager.
    WindowPlaceFollower::takePlaceShown (*this, corner);
    placeFrameAt (corner);
}

void PluginStandaloneWindow::storeSettingsAndClose()
{
    if (settings != nullptr)
    {
        storeWindowPlace();

        if (deviceManager != nullptr)
            settings->setValue (audioSetupKey, deviceManager->createStateXml().get());
    }

    // Closing the device first: no audio callback runs while the state is
    // taken and while the processor is deleted.
    if (deviceManager != nullptr)
    {
        deviceManager->removeMidiInputDeviceCallback ({}, &player);
        deviceManager->removeAudioCallback (&player);
        deviceManager.reset();
    }

    storeSessionState();

    player.setProcessor (nullptr);

    if (processor != nullptr)
    {
        if (auto* editor = dynamic_cast<juce::AudioProcessorEditor*> (getContentComponent()))
        {
            processor->editorBeingDeleted (editor);
            clearContentComponent();
        }

        processor.reset();
    }

    if (settings != nullptr)
        saveSettings();

    settings.reset();
}

juce::String PluginStandaloneWindow::describeWriteFailures() const
{
    juce::StringArray paragraphs;

    if (settings != nullptr && settingsWriteOutcome != FileReplacement::Outcome::replaced)
        paragraphs.add ("The session, the window position and the audio setup cannot be saved in \"" + settings->getFile().getFileName()
                        + "\": " + describeWriteOutcome (settingsWriteOutcome) + ".\n" + settings->getFile().getFullPathName());

    if (auto* preferences = getPreferences();
        preferences != nullptr && preferences->getLastWriteOutcome() != FileReplacement::Outcome::replaced)
        paragraphs.add ("The preferences cannot be saved in \"" + preferences->getStorageFile().getFileName() + "\": "
                        + describeWriteOutcome (preferences->getLastWriteOutcome()) + ".\n"
                        + preferences->getStorageFile().getFullPathName());

    return paragraphs.joinIntoString ("\n\n");
}

void PluginStandaloneWindow::watchWrites()
{
    if (quitting)
        return;

    juce::StringArray failing;

    if (settingsWriteOutcome != FileReplacement::Outcome::replaced)
        failing.add (settingsFileName);

    if (auto* preferences = getPreferences(); preferences != nullptr && preferences->getLastWriteOutcome() != FileReplacement::Outcome::replaced)
        failing.add (preferences->getStorageFile().getFileName());

    // Writing works again: the message has nothing more to say.
    if (failing.isEmpty())
    {
        toldWriteFailures.clear();
        messages->withdraw (writeKey);
        return;
    }

    // Told once for each file that fails, not at every retry.
    const auto news = std::any_of (failing.begin(), failing.end(), [this] (const juce::String& name)
    {
        return ! toldWriteFailures.contains (name);
    });

    if (! news)
        return;

    toldWriteFailures.addArray (failing);
    toldWriteFailures.removeDuplicates (false);
    messages->show (writeKey, writeTitle, describeWriteFailures() + "\n\n" QS_PRODUCT_NAME " tries again every few seconds "
                                          "and saves everything as soon as it can.");
}

void PluginStandaloneWindow::requestQuit()
{
    // Asked again while the message is up: the user means it.
    if (quitting)
    {
        juce::JUCEApplicationBase::quit();
        return;
    }

    // The last word before the quit, while the message loop can still show one.
    writeSettingsIfChanged();

    if (auto* preferences = getPreferences())
        preferences->save();

    const auto failures = describeWriteFailures();

    if (failures.isEmpty())
    {
        juce::JUCEApplicationBase::quit();
        return;
    }

    quitting = true;
    messages->withdrawAll();
    messages->showNow (writeKey, writeTitle, failures + "\n\nThe changes since the last save are lost when " QS_PRODUCT_NAME " quits.",
                       [] { juce::JUCEApplicationBase::quit(); });
}

} // namespace zt
