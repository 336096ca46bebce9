#include "framework/standalone/PluginStandaloneWindow.h"

#include "framework/core/FailedAudioProcessor.h"
#include "framework/core/PluginCore.h"
#include "framework/resources/PluginResources.h"
#include "framework/standalone/JackConsoleMessages.h"
#include "framework/util/FileReplacement.h"
#include "framework/util/SafeXml.h"
#include "framework/util/StartupNotices.h"
#include "framework_ui/SmartAudioDeviceSelector.h"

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
    constexpr auto noticeTitle = "Qor Sorvalen error";

    // Far beyond any desktop, and far enough from the int limits that no
    // sum of a position and a size can overflow.
    constexpr int maxCoordinate = 1 << 24;

    /** What a start tells of settings it rejected: where the file as it was
        is kept, or, when it could be kept nowhere, that it stays unsaved. */
    juce::String rejectedSettingsNotice (const juce::String& reason, const juce::File& file, const juce::File& kept)
    {
        if (kept != juce::File())
            return reason + "\n\nThe settings file as it was has been kept as:\n" + kept.getFullPathName();

        return reason + "\n\nThe settings file is left as it was and will not be saved when Qor Sorvalen quits:\n" + file.getFullPathName();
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
      dialogBackgroundColour (backgroundColour)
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
    JackConsoleMessages::install (savedAudioSetup != nullptr && savedAudioSetup->getStringAttribute ("deviceType") == "JACK");

    // The error text is not shown: a device that cannot be opened leaves the
    // window running without audio, and the user can pick another device.
    deviceManager->initialise (numInputs, numOutputs, savedAudioSetup.get(), true, {}, nullptr);

    if (processor != nullptr)
    {
        restoreProcessorState();

        if (auto* editor = processor->createEditorIfNeeded())
            setContentOwned (editor, true);
    }

    restoreWindowPosition();

    // On the desktop only once it has its place: a window made first and
    // moved later shows at (0, 0) before it jumps.
    addToDesktop();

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
    delete audioSettingsDialog.getComponent();
    storeSettingsAndClose();
}

void PluginStandaloneWindow::closeButtonPressed()
{
    juce::JUCEApplicationBase::quit();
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
        selector->setSize (dialogWidth, dialogHeight);
}

juce::File PluginStandaloneWindow::getSettingsFile()
{
    const PluginResources::Settings defaults;
    const auto* resources = PluginResources::getInstance();
    const auto& folders = resources != nullptr && resources->isInitialised() ? resources->getSettings() : defaults;
    return folders.baseFolder.getChildFile (folders.maker).getChildFile (folders.product).getChildFile (settingsFileName);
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
                                                 "when Qor Sorvalen quits.");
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

void PluginStandaloneWindow::showStartupNotices()
{
    for (const auto& notice : StartupNotices::takeAll())
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, notice.title, notice.text, "OK", this);
}

void PluginStandaloneWindow::saveSettings()
{
    // The file opened at start: the resources that named it may be gone by now.
    const auto file = settings->getFile();

    if (! saveSettingsAtExit || ! file.getParentDirectory().createDirectory())
        return;

    if (auto document = settings->createXml ("PROPERTIES"))
        FileReplacement::writeText (file, document->toString());
}

void PluginStandaloneWindow::restoreWindowPosition()
{
    if (! (settings->containsKey (windowXKey) && settings->containsKey (windowYKey)))
    {
        centreWithSize (getWidth(), getHeight());
        return;
    }

    const juce::Rectangle<int> saved (settings->getIntValue (windowXKey, 0), settings->getIntValue (windowYKey, 0),
                                      getWidth(), getHeight());

    juce::Array<juce::Rectangle<int>> userAreas;

    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        userAreas.add (display.userArea);

    setBoundsConstrained (constrainToUserAreas (saved, userAreas));
}

void PluginStandaloneWindow::storeSettingsAndClose()
{
    if (settings != nullptr)
    {
        const auto fullScreen = isFullScreen();
        settings->setValue (windowMaximisedKey, fullScreen);

        if (! fullScreen)
        {
            settings->setValue (windowXKey, getX());
            settings->setValue (windowYKey, getY());
        }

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

    // The failed-load processor gives no state; writing it would replace the
    // last good state with nothing, and the next successful start would come
    // up at the defaults.
    if (settings != nullptr && processor != nullptr && dynamic_cast<FailedAudioProcessor*> (processor.get()) == nullptr)
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        settings->setValue (filterStateKey, state.toBase64Encoding());
    }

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

} // namespace zt
