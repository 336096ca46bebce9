#pragma once

#include "framework/util/LambdaThreadLauncher.h"
#include "framework_ui/ComponentContainer.h"
#include "framework_ui/VersionService.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <memory>

namespace zt
{

/** The content of the "New version available" dialog, and the once-per-run
    check that opens it.

    The check asks the version service on a worker thread whether a newer
    version exists; when the user has neither postponed nor skipped that
    version (the file "versioncheck.xml"), the dialog offers the download.
    "Not now" postpones the version by a day, "Skip this version" for good.
*/
class NewVersionAvailableComponent : public ComponentContainer,
                                     public juce::Button::Listener
{
public:
    static constexpr int modalId = 5;
    static constexpr juce::int64 postponeMs = 86400000;
    static constexpr int stopTimeoutMs = 60000;

    struct EnterModalArgs
    {
        int productCode = -1;
        juce::File checkFile;
        juce::Component* parentComponent = nullptr;
        LambdaThreadLauncher* launcher = nullptr;   // null: the process-wide launcher
        /** The service's address; empty makes no request at all. */
        juce::String serviceAddress = VersionService::getConfiguredAddress();
    };

    /** What the dialog offers. */
    struct VersionReply
    {
        bool isNew = false;
        juce::String version;
        juce::URL downloadUrl;
        juce::String changelog;
    };

    /** Starts the check and returns at once; does nothing without a service address. */
    static void enterModalWindowIfNeeded (const EnterModalArgs& args);

    /** The key under which the answer for that version is kept. */
    static juce::String keyFor (const juce::String& version);

    /** Whether a version with this stored value is offered at that time:
        0 (or absent) always, a time from then on, -1 never. */
    static bool shouldOffer (juce::int64 storedValue, juce::int64 nowMs);

    /** The dialog's text for the version (empty: no version in parentheses). */
    static juce::String describe (const juce::String& version);

    NewVersionAvailableComponent (const juce::String& name, const VersionReply& reply,
                                  const juce::File& checkFile);
    ~NewVersionAvailableComponent() override;

    void buttonClicked (juce::Button* button) override;

    /** Opens the download page; the default refuses anything but https. */
    std::function<bool (const juce::URL&)> openDownloadPage;

private:
    static std::unique_ptr<juce::PropertiesFile> openCheckFile (const juce::File& file);
    static void runCheck (const EnterModalArgs& args, const juce::Component::SafePointer<juce::Component>& parent);

    juce::String version;
    juce::URL downloadUrl;
    juce::String changelog;
    std::unique_ptr<juce::PropertiesFile> checkFileProperties;
    juce::Label* textLabel = nullptr;
    juce::TextEditor* changelogEditor = nullptr;
    juce::TextButton* yesButton = nullptr;
    juce::TextButton* notNowButton = nullptr;
    juce::TextButton* skipVersionButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NewVersionAvailableComponent)
};

} // namespace zt
