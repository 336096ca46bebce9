#include "framework_ui/NewVersionAvailableComponent.h"

#include "framework/util/LabelOptions.h"
#include "framework/util/ModalComponents.h"
#include "framework/util/SafeXml.h"
#include "framework/util/SystemLauncher.h"
#include "framework_ui/PluginDialog.h"
#include "framework_ui/SnowWhiteTheme.h"

namespace zt
{

namespace
{
    // Stored answers are found by this text, so changing it makes postponed and skipped versions
    // count as unanswered.
    constexpr auto keyPrefix = "nextUpdateFrom_1.1.9_To_";
    constexpr auto dialogTitle = "New version available";

    /** Turns the worker's stop request into a cancelled request, so that
        quitting never waits for the network. */
    class CancelOnExitSignal : public juce::Thread::Listener
    {
    public:
        // Has to be constructed on the worker itself, because it registers with whichever thread
        // is current. Outside a juce::Thread the pointer is null, nothing is registered and
        // shouldExit stays false.
        explicit CancelOnExitSignal (VersionService& serviceToCancel)
            : service (serviceToCancel), thread (juce::Thread::getCurrentThread())
        {
            if (thread != nullptr)
                thread->addListener (this);
        }

        ~CancelOnExitSignal() override
        {
            if (thread != nullptr)
                thread->removeListener (this);
        }

        // Runs on the thread that requests the stop, while the worker may still be blocked inside
        // a request.
        void exitSignalSent() override { service.cancel(); }

        bool shouldExit() const { return thread != nullptr && thread->threadShouldExit(); }

    private:
        VersionService& service;
        juce::Thread* const thread;

        JUCE_DECLARE_NON_COPYABLE (CancelOnExitSignal)
    };
} // namespace

juce::String NewVersionAvailableComponent::keyFor (const juce::String& newVersion)
{
    return keyPrefix + newVersion;
}

bool NewVersionAvailableComponent::shouldOffer (juce::int64 storedValue, juce::int64 nowMs)
{
    // A stored 1000 is refused at 999 and accepted from 1000 on; -1 fails the first test at any
    // time.
    return storedValue >= 0 && nowMs >= storedValue;
}

juce::String NewVersionAvailableComponent::describe (const juce::String& newVersion)
{
    juce::String text ("A new version of Qor Sorvalen is available");

    if (newVersion.isNotEmpty())
        text << " (" << newVersion << ")";

    return text + ".\n\nDo you want to download it?";
}

std::unique_ptr<juce::PropertiesFile> NewVersionAvailableComponent::openCheckFile (const juce::File& file)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = -1;   // written when the object goes
    // A damaged file only held postponed versions: set aside, it asks again.
    return openPropertiesFile (file, options, file.getSiblingFile (file.getFileName() + ".damaged"));
}

void NewVersionAvailableComponent::enterModalWindowIfNeeded (const EnterModalArgs& args)
{
    // A build without a service address makes no request, and nothing waits.
    if (args.serviceAddress.isEmpty())
        return;

    auto& launcher = args.launcher != nullptr ? *args.launcher : LambdaThreadLauncher::getInstance();
    // Becomes null when the component is deleted, which the raw pointer in args cannot show.
    const juce::Component::SafePointer<juce::Component> parent (args.parentComponent);

    // The job holds its own copies of both values, since it may outlive this call.
    launcher.launch ({ [args, parent] { runCheck (args, parent); }, "newVersionCheck", stopTimeoutMs });
}

void NewVersionAvailableComponent::runCheck (const EnterModalArgs& args,
                                             const juce::Component::SafePointer<juce::Component>& parent)
{
    VersionService service (args.serviceAddress);
    const CancelOnExitSignal canceller (service);

    if (canceller.shouldExit())
        return;

    VersionService::Reply serviceReply;

    if (! service.checkVersion (VersionService::describeThisProgram (args.productCode), serviceReply)
        || ! serviceReply.isNew)
        return;

    VersionReply reply { true, serviceReply.version, serviceReply.downloadUrl, {} };

    if (serviceReply.changelogUrl.isNotEmpty())
        reply.changelog = service.readText (juce::URL (serviceReply.changelogUrl));

    if (canceller.shouldExit())
        return;

    const auto stored = openCheckFile (args.checkFile)->getValue (keyFor (reply.version)).getLargeIntValue();

    if (! shouldOffer (stored, juce::Time::currentTimeMillis()) || canceller.shouldExit())
        return;

    const auto hadParent = args.parentComponent != nullptr;

    juce::MessageManager::callAsync ([checkFile = args.checkFile, parent, hadParent, reply]
    {
        // An editor closed before the reply came gets no dialog.
        if (hadParent && parent == nullptr)
            return;

        auto panel = std::make_unique<NewVersionAvailableComponent> ("newVersionAvailableComponent", reply, checkFile);
        PluginDialog::show (dialogTitle, juce::DocumentWindow::closeButton, std::move (panel), modalId, parent.getComponent(),
                            nullptr);
    });
}

NewVersionAvailableComponent::NewVersionAvailableComponent (const juce::String& name,
                                                            const VersionReply& reply, const juce::File& checkFile)
    : ComponentContainer (name, true, true),
      openDownloadPage ([] (const juce::URL& url) { return openInDefaultBrowser (url); }),
      version (reply.version),
      downloadUrl (reply.downloadUrl),
      changelog (reply.changelog),
      checkFileProperties (openCheckFile (checkFile))
{
    LabelOptions labelOptions;
    labelOptions.justification = juce::Justification::centredTop;
    labelOptions.font = SnowWhiteTheme::getInstance().getFont (SnowWhiteTheme::Face::regular, 18.0f);
    labelOptions.minimumHorizontalScale = 1.0f;
    labelOptions.interceptsMouseClicks = false;
    labelOptions.border = {};

    auto label = createLabel ("textLabel", labelOptions);
    label->setText (describe (version), juce::dontSendNotification);
    label->setBounds (20, 20, 460, 60);
    textLabel = addComponent (std::move (label), true);

    auto editor = std::make_unique<juce::TextEditor> ("changelogText");
    editor->setScrollBarThickness (15);
    editor->setMultiLine (true, true);
    editor->setReadOnly (true);
    editor->setBounds (20, textLabel->getBottom() + 20, 460, 140);
    editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::white.withAlpha (0.1f));
    editor->setColour (juce::TextEditor::textColourId, juce::Colour (SnowWhiteTheme::Palette::darkText));
    // Plain text only: the page's markup, if any, is shown as it stands.
    editor->setText (changelog, false);
    changelogEditor = addComponent (std::move (editor), changelog.isNotEmpty());

    const auto buttonsY = (changelogEditor->isVisible() ? changelogEditor->getBottom() : textLabel->getBottom()) + 20;
    auto x = 20;

    const auto addButton = [this, &x, buttonsY] (const juce::String& buttonName, const juce::String& text,
                                                 std::optional<int> shortcut)
    {
        auto button = std::make_unique<juce::TextButton> (buttonName);
        button->setButtonText (text);

        if (shortcut.has_value())
            button->addShortcut (juce::KeyPress (*shortcut));

        button->setBounds (x, buttonsY, 140, 30);
        button->addListener (this);
        x = button->getRight() + 20;

        return addComponent (std::move (button), true);
    };

    yesButton = addButton ("yesButton", "Yes", juce::KeyPress::returnKey);
    notNowButton = addButton ("notNowButton", "Not now", juce::KeyPress::escapeKey);
    skipVersionButton = addButton ("skipVersionButton", "Skip this version", std::nullopt);

    setSize (500, skipVersionButton->getBottom() + 20);
    setInterceptsMouseClicks (false, true);
}

NewVersionAvailableComponent::~NewVersionAvailableComponent()
{
    for (auto* button : { yesButton, notNowButton, skipVersionButton })
        button->removeListener (this);

    // Deleting the properties writes the check file when an answer changed it.
    checkFileProperties.reset();
}

void NewVersionAvailableComponent::buttonClicked (juce::Button* button)
{
    const auto key = keyFor (version);

    // This answer stores nothing, so a later check that still finds this version newer offers it
    // again.
    if (button == yesButton)
    {
        if (openDownloadPage != nullptr)
            openDownloadPage (downloadUrl);
    }
    else if (button == notNowButton)
    {
        // Stores the moment from which shouldOffer accepts the version again, one day from now.
        checkFileProperties->setValue (key, juce::String (juce::Time::currentTimeMillis() + postponeMs));
    }
    else if (button == skipVersionButton)
    {
        checkFileProperties->setValue (key, -1);
    }

    // All three buttons close with the same result, so the choice lives only in what was done
    // above.
    exitCurrentModalComponent (1);
}

} // namespace zt
