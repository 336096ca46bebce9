#pragma once

#include "framework/standalone/WindowMessages.h"
#include "framework/util/FileReplacement.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <functional>
#include <memory>
#include <optional>

namespace zt
{

class DeviceStateWatch;
class WindowPlaceFollower;

/** The desktop window that hosts one processor the way a plug-in host would:
    it owns the audio device, runs the processor in the device callback, shows
    the processor's editor and keeps the window position, the device setup and
    the processor's host state in "standalone.xml" between runs.
*/
class PluginStandaloneWindow : public juce::DocumentWindow,
                               private juce::Timer
{
public:
    /** Makes the processor to host; may return nothing. The caller owns it. */
    using ProcessorFactory = std::function<juce::AudioProcessor*()>;

    /** Hosts the product's processor from createPluginFilter. */
    PluginStandaloneWindow (const juce::String& title, juce::Colour backgroundColour);

    /** Hosts the processor that the factory makes instead. */
    PluginStandaloneWindow (const juce::String& title, juce::Colour backgroundColour,
                            const ProcessorFactory& createProcessor);

    ~PluginStandaloneWindow() override;

    /** Asks to quit, as the close button does. */
    void closeButtonPressed() override;

    /** Quits once the session and the preferences are written; when either
        cannot be, says so in one message first and quits when it is closed
        (or when quitting is asked again). */
    void requestQuit();

    /** What cannot be written now ("standalone.xml", "preferences.xml"): one
        paragraph per file, naming it and why; empty when every write worked. */
    juce::String describeWriteFailures() const;

    /** The window's own messages (the device, the writes, the start's notices). */
    WindowMessages& getMessages() noexcept { return *messages; }

    /** Opens the "Audio Settings" dialog over the device manager, centred
        around the component; the look-and-feel (not owned, may be null) is set
        on its content. While one is open, that one comes to the front instead. */
    void showAudioSettingsDialog (juce::Component* componentToCentreAround, juce::LookAndFeel* contentLookAndFeel);

    /** The open audio-settings dialog, or null. */
    juce::DialogWindow* getAudioSettingsDialog() const noexcept { return audioSettingsDialog.getComponent(); }

    /** The settings file "standalone.xml" in the user folder: from the
        resources singleton when it is initialised, else from the default
        resources settings, so a failed start finds the same file.
    */
    static juce::File getSettingsFile();

    /** Where a window of this size at this position goes: unchanged when it
        lies entirely inside the union of the user areas, else its top-left
        corner is moved inside their bounding rectangle (a window larger than
        that rectangle is pinned to its left and top edges).
    */
    static juce::Rectangle<int> constrainToUserAreas (juce::Rectangle<int> bounds,
                                                      const juce::Array<juce::Rectangle<int>>& userAreas);

    /** The top-left corner of the window's frame for a content at this
        position with this frame around it: what "standalone.xml" keeps, so
        that a window manager that places the frame there puts the content
        back where it was. */
    static juce::Point<int> getFramePosition (juce::Point<int> contentPosition, juce::BorderSize<int> frame);

    /** Writes "standalone.xml" now when the window place, the device setup or
        the session differ from what the file holds; false when it was not
        written (unchanged, or the file is not to be saved). */
    bool writeSettingsIfChanged();

    /** Tries once to reopen the device that stopped under the program;
        true when the device runs (again). */
    bool reopenLostDevice();

    /** Whether the device that ran has stopped and not been reopened yet. */
    bool isDeviceLost() const noexcept { return lostDevice.isNotEmpty(); }

    juce::AudioProcessor* getProcessor() const noexcept { return processor.get(); }
    juce::AudioDeviceManager* getDeviceManager() const noexcept { return deviceManager.get(); }

    /** Background of the audio-settings dialog; callers may set it before opening it. */
    juce::Colour dialogBackgroundColour;
    bool dialogResizable = false;
    int dialogWidth = 500;
    int dialogHeight = 450;

private:
    void openSettings();
    void keepRejectedSettings (const juce::String& reason);
    void restoreProcessorState();
    void showStartupNotices();
    void saveSettings();
    void paintBeforeShowing();
    void restoreWindowPosition();
    void storeSettingsAndClose();
    juce::BorderSize<int> getFrameSize() const;
    void storeWindowPlace();
    bool storeSessionState();
    void timerCallback() override;
    juce::String collectSettings();
    bool writeSettingsText (const juce::String& text);
    void watchDevice();
    void reportStartDevice (const juce::XmlElement* savedSetup);
    bool openUnopenedSetup();
    void showDeviceMessage (const juce::String& text);
    void watchWrites();
    void childBoundsChanged (juce::Component* child) override;
    void keepOnScreen();
    void keepFrameOnScreen (juce::Rectangle<int> outer, std::optional<juce::Point<int>> contentShown);
    void followDeviceWhileDialogIsOpen();
    void broughtToFront() override;
    void mendShiftedPlace (juce::Point<int> corner);
    juce::Rectangle<int> getExpectedFrameBounds() const;
    void placeFrameAt (juce::Point<int> corner);
    static juce::Array<juce::Rectangle<int>> getUserAreas();

    // Constructed first and destroyed last: the device manager and the
    // processor both refer to it.
    juce::AudioProcessorPlayer player { false };
    std::unique_ptr<juce::PropertiesFile> settings;
    // False when the file is read-only, or unreadable and could not be kept aside.
    bool saveSettingsAtExit = true;
    std::unique_ptr<juce::AudioProcessor> processor;
    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    // Deleted before the device manager, which its selector listens to.
    juce::Component::SafePointer<juce::DialogWindow> audioSettingsDialog;
    // Announces the device's changes while the dialog is open.
    std::unique_ptr<DeviceStateWatch> dialogDeviceWatch;
    std::unique_ptr<juce::ComponentListener> dialogRepainter;

    // What "standalone.xml" holds, and what the last check found: the file is
    // written once a change has held for a check, or has waited a few.
    juce::String writtenSettings, pendingSettings;
    int checksPending = 0;

    // The device that last ran, and the one that stopped under the program
    // ("name (type)", empty while none is lost) with the message about it.
    juce::AudioIODevice* runningDevice = nullptr;
    juce::String lostDevice;
    // Shown one at a time, each once no other box is up.
    std::unique_ptr<WindowMessages> messages;
    // The last write of "standalone.xml", the files the message has named
    // since writing last worked, and whether the quit waits for its message.
    FileReplacement::Outcome settingsWriteOutcome = FileReplacement::Outcome::replaced;
    juce::StringArray toldWriteFailures;
    bool quitting = false;
    // The saved setup when nothing opened at the start, and the channels asked for.
    std::unique_ptr<juce::XmlElement> unopenedSetup;
    int deviceInputs = 0, deviceOutputs = 0;
    // Keeps JUCE's idea of the window's place true to the display server's.
    std::unique_ptr<WindowPlaceFollower> placeFollower;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginStandaloneWindow)
};

} // namespace zt
