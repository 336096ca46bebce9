/*
 * Runs the version check end to end against a loopback HTTP server and drives the dialog it opens.
 * A test sets the server's reply, lets check run the job to its end while the message loop turns,
 * and then inspects the dialog, the recorded requests or the check file in a scratch folder. An
 * answer given in the dialog can land in that file and decide whether the next check offers the
 * same version, so some tests check more than once. The tests at the end need no server: they
 * cover the panel's layout and the filters for web addresses.
 */
#include "framework/util/ModalComponents.h"
#include "framework/util/SystemLauncher.h"
#include "framework_ui/NewVersionAvailableComponent.h"
#include "framework_ui/PluginDialog.h"
#include "tests/framework_ui/LoopbackHttpServer.h"
#include "tests/support/Display.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <future>

using zt::NewVersionAvailableComponent;
using qs::test::LoopbackHttpServer;

namespace
{
// The check is given just the server's base address, so this path has to be added by the code
// under test.
constexpr auto servicePath = "/api/rpc2.php";

// The JSON is joined by hand without escaping, so the arguments must hold no quotes or
// backslashes. Without a changelog address the key is still sent, with an empty value.
juce::String replyFor (const juce::String& version, const juce::String& changelogUrl = {})
{
    return "{\"new\": true, \"version\": \"" + version + "\", \"url\": \"https://example.com/get\", \"changelogUrl\": \""
           + changelogUrl + "\"}";
}

/** A loopback version service and a check file; runs the check as the editor
    would and finds the dialog it opened. */
class NewVersionCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QS_REQUIRE_DISPLAY();
    }

    // A dialog left open by a test is dismissed here. JUCE finishes closing a modal component
    // asynchronously, so the loop runs briefly before the fixture's server and folder are
    // destroyed.
    void TearDown() override
    {
        zt::exitAllModalComponents (0);
        qs::test::runMessageLoopFor (30);
    }

    // Replaces an earlier server together with its recorded requests. The handler is kept and
    // called later, so what it captures by reference must live as long as requests can arrive.
    void serve (std::function<LoopbackHttpServer::Response (const LoopbackHttpServer::Request&)> handler)
    {
        server = std::make_unique<LoopbackHttpServer> (std::move (handler));
    }

    // The text is captured by value because the handler outlives this call. The response keeps its
    // defaults: status 200, and answered.
    void serveReply (const juce::String& json)
    {
        serve ([json] (const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response { json }; });
    }

    // The launcher is passed by address and must outlive the job. Before serve has been called the
    // service address is empty, which means no check at all.
    NewVersionAvailableComponent::EnterModalArgs argsFor (zt::LambdaThreadLauncher& launcher, juce::Component* parent = nullptr)
    {
        NewVersionAvailableComponent::EnterModalArgs args;
        args.productCode = 3004;
        args.checkFile = checkFile();
        args.parentComponent = parent;
        args.launcher = &launcher;
        args.serviceAddress = server != nullptr ? server->getAddress() : juce::String();
        return args;
    }

    /** Runs one check to its end and answers the dialog's content, or null. */
    NewVersionAvailableComponent* check (juce::Component* parent = nullptr)
    {
        zt::LambdaThreadLauncher launcher;
        NewVersionAvailableComponent::enterModalWindowIfNeeded (argsFor (launcher, parent));
        // The launcher is local, so its job has to be finished before the return. Waiting this way
        // keeps the message loop turning, which a dialog opened on the message thread depends on.
        EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return launcher.getNumThreads() == 0; }, 20000));
        return openDialogContent();
    }

    // Null covers both cases: nothing is modal, or the modal component is not a dialog with this
    // content.
    static NewVersionAvailableComponent* openDialogContent()
    {
        auto* dialog = dynamic_cast<zt::PluginDialog*> (juce::Component::getCurrentlyModalComponent());
        return dialog != nullptr ? dynamic_cast<NewVersionAvailableComponent*> (dialog->getContentComponent()) : nullptr;
    }

    juce::File checkFile() const { return scratch.getChildFile ("versioncheck.xml"); }

    // Puts an answer in the file as if given earlier. The key comes from the component's own
    // keyFor, so the tests do not depend on its format. The explicit save makes a failed write
    // show up here.
    void store (const juce::String& version, const juce::String& value) const
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile file (checkFile(), options);
        file.setValue (NewVersionAvailableComponent::keyFor (version), value);
        ASSERT_TRUE (file.save());
    }

    // Opens the file afresh on each call, so it sees what is on disk. A missing file or key gives
    // an empty string.
    juce::String stored (const juce::String& version) const
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile (checkFile(), options).getValue (NewVersionAvailableComponent::keyFor (version));
    }

    static void click (const juce::String& buttonName)
    {
        auto* content = openDialogContent();
        ASSERT_NE (content, nullptr);
        auto* button = dynamic_cast<juce::Button*> (content->findComponent (buttonName));
        ASSERT_NE (button, nullptr) << buttonName;
        // triggerClick only posts the click, so the loop has to run until the dialog has gone. The
        // extra 30 ms let clean-up that is still queued finish.
        button->triggerClick();
        qs::test::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
        qs::test::runMessageLoopFor (30);
    }

    const qs::test::TemporaryFolder scratch { "qs_version_check" };
    std::unique_ptr<LoopbackHttpServer> server;
};
} // namespace

TEST_F (NewVersionCheckTest, PostsTheCheckWithFileNamesOnly)
{
    // The reply offers nothing, so no dialog gets in the way and the request alone is examined.
    serveReply ("{\"new\": false}");
    EXPECT_EQ (check(), nullptr);

    const auto requests = server->getRequests();
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].path, servicePath);

    const auto& form = requests[0].form;
    EXPECT_EQ (form["zt_m"], "chve");
    EXPECT_EQ (form["i"], "3004");
    EXPECT_EQ (form["v"], "1.1.9");
    EXPECT_EQ (form["w"], "0");
    EXPECT_EQ (form["b"], "1");
    EXPECT_EQ (form["o"], juce::SystemStats::getOperatingSystemName());
    EXPECT_EQ (form["pp"], juce::File::getSpecialLocation (juce::File::currentApplicationFile).getFileName());
    // The value of hp is not pinned down: it has to be present here and free of slashes below.
    EXPECT_TRUE (form.containsKey ("hp"));

    // A full path would carry the user's name.
    for (const auto key : { "pp", "hp" })
        EXPECT_FALSE (form[key].containsChar ('/')) << key << ": " << form[key];
}

TEST_F (NewVersionCheckTest, AnEmptyServiceAddressMakesNoRequestAndStartsNoThread)
{
    // The server is running and would offer 1.2.0, so a request sent by mistake would be recorded
    // and could open a dialog. The empty address is the only thing that prevents it.
    serveReply (replyFor ("1.2.0"));
    zt::LambdaThreadLauncher launcher;
    auto args = argsFor (launcher);
    args.serviceAddress = {};

    NewVersionAvailableComponent::enterModalWindowIfNeeded (args);

    // Read before the message loop runs, straight after the call. The 100 ms that follow give a
    // stray request time to arrive.
    EXPECT_EQ (launcher.getNumThreads(), 0);
    qs::test::runMessageLoopFor (100);
    EXPECT_TRUE (server->getRequests().empty());
    EXPECT_EQ (openDialogContent(), nullptr);
}

TEST_F (NewVersionCheckTest, TheStoredAnswerDecidesWhetherTheVersionIsOffered)
{
    // Read once, in milliseconds, for all cases. An hour ahead (3600000) stays in the future for
    // the whole test, and one second back is already over.
    const auto now = juce::Time::currentTimeMillis();

    struct Case
    {
        const char* what;
        juce::String storedValue;   // empty: no key
        bool offered;
    };

    const Case cases[] = {
        { "never answered", {}, true },
        { "answered with 0", "0", true },
        { "postponed into the future", juce::String (now + 3600000), false },
        { "postponement over", juce::String (now - 1000), true },
        { "skipped", "-1", false },
    };

    serveReply (replyFor ("1.2.0"));

    for (const auto& testCase : cases)
    {
        // Each case starts without a file, so no answer carries over from the one before.
        checkFile().deleteFile();

        // An empty value means the key is left out, which keeps "never answered" distinct from a
        // stored "0".
        if (testCase.storedValue.isNotEmpty())
            store ("1.2.0", testCase.storedValue);

        EXPECT_EQ (check() != nullptr, testCase.offered) << testCase.what;
        // An offered dialog has to be gone before the next case. Otherwise the one from
        // "postponement over" would still be found during "skipped", where none is expected.
        zt::exitAllModalComponents (0);
        qs::test::runMessageLoopFor (30);
    }

    // No answer from the close button: nothing is stored.
    checkFile().deleteFile();
    ASSERT_NE (check(), nullptr);
    zt::exitCurrentModalComponent (0);
    qs::test::runMessageLoopFor (30);
    // Passes when there is no file, and also when there is one without an entry for this version.
    EXPECT_FALSE (checkFile().existsAsFile() && stored ("1.2.0").isNotEmpty());
}

TEST_F (NewVersionCheckTest, NotNowPostponesTheVersionByADay)
{
    serveReply (replyFor ("1.2.0"));
    ASSERT_NE (check(), nullptr);

    // The clock is read on both sides of the click. If it shows 1000 before and 1050 after, the
    // stored time must lie between postponeMs + 1000 and postponeMs + 1050.
    const auto before = juce::Time::currentTimeMillis();
    click ("notNowButton");
    const auto after = juce::Time::currentTimeMillis();

    // Milliseconds since 1970 do not fit in 32 bits, hence the 64-bit read.
    const auto value = stored ("1.2.0").getLargeIntValue();
    EXPECT_GE (value, before + NewVersionAvailableComponent::postponeMs);
    EXPECT_LE (value, after + NewVersionAvailableComponent::postponeMs);
    EXPECT_EQ (check(), nullptr) << "offered again within the day";
}

TEST_F (NewVersionCheckTest, SkippingAVersionStillOffersANewerOne)
{
    juce::String offered = "1.2.0";
    // The handler refers to the local variable, so assigning to it later changes the next reply
    // from the same server. The assignment happens between checks, when no request is under way.
    serve ([&offered] (const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response { replyFor (offered) }; });

    ASSERT_NE (check(), nullptr);
    click ("skipVersionButton");
    EXPECT_EQ (stored ("1.2.0"), "-1");
    EXPECT_EQ (check(), nullptr);

    // The "-1" is stored under the key of 1.2.0. Version 1.2.1 has a key of its own with no answer
    // yet, so it is offered.
    offered = "1.2.1";
    EXPECT_NE (check(), nullptr);
}

TEST_F (NewVersionCheckTest, YesOpensTheDownloadPageAndStoresNothing)
{
    serveReply (replyFor ("1.2.0"));
    auto* content = check();
    ASSERT_NE (content, nullptr);

    juce::StringArray opened;
    // Set before the click so that the address is recorded instead of a browser being started.
    // Returning true reports that the page was opened.
    content->openDownloadPage = [&opened] (const juce::URL& url) { opened.add (url.toString (true)); return true; };
    click ("yesButton");

    EXPECT_EQ (opened, juce::StringArray ("https://example.com/get"));
    EXPECT_EQ (openDialogContent(), nullptr);
    EXPECT_TRUE (stored ("1.2.0").isEmpty());
}

TEST_F (NewVersionCheckTest, RepliesWithoutANewVersionShowNothing)
{
    // Only a JSON object whose "new" is the boolean true counts, so the text "true" does not. The
    // last body would be a valid offer, and its status 500 alone rules it out.
    const std::pair<const char*, LoopbackHttpServer::Response> cases[] = {
        { "new false", { "{\"new\": false, \"version\": \"1.2.0\"}" } },
        { "no new", { "{\"version\": \"1.2.0\"}" } },
        { "new as text", { "{\"new\": \"true\", \"version\": \"1.2.0\"}" } },
        { "garbage", { "<html>not json</html>" } },
        { "a JSON array", { "[true]" } },
        { "an error status", { replyFor ("1.2.0"), 500 } },
    };

    for (const auto& [what, response] : cases)
    {
        // Each case gets its own server. The binding is copied by name because structured bindings
        // cannot be captured directly before C++20.
        serve ([response = response] (const LoopbackHttpServer::Request&) { return response; });
        EXPECT_EQ (check(), nullptr) << what;
    }

    EXPECT_FALSE (checkFile().existsAsFile());
}

TEST_F (NewVersionCheckTest, TheChangelogIsReadWithASizeCap)
{
    // 100 * 1024 / 16 is 6400 repeats of a 16-character line, or 102400 characters. All are ASCII,
    // so characters and bytes count the same when the editor's length is compared with the cap.
    const auto longText = juce::String::repeatedString ("0123456789abcde\n", 100 * 1024 / 16);

    // One server plays both parts: "/changes" gives the long text, and other paths give a reply
    // that points there. The server pointer is already set when a request comes in, since its
    // address is known only after serve has returned.
    serve ([this, longText] (const LoopbackHttpServer::Request& request) {
        if (request.path == "/changes")
            return LoopbackHttpServer::Response { longText };

        return LoopbackHttpServer::Response { replyFor ("1.2.0", server->getAddress() + "/changes") };
    });

    auto* content = check();
    ASSERT_NE (content, nullptr);
    auto* editor = dynamic_cast<juce::TextEditor*> (content->findComponent ("changelogText"));
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->isVisible());
    EXPECT_EQ (editor->getText().length(), zt::VersionService::maximumTextBytes);
    EXPECT_EQ (content->getHeight(), 310);
}

TEST_F (NewVersionCheckTest, AnEditorClosedBeforeTheReplyGetsNoDialog)
{
    serveReply (replyFor ("1.2.0"));
    zt::LambdaThreadLauncher launcher;
    auto parent = std::make_unique<juce::Component>();
    NewVersionAvailableComponent::enterModalWindowIfNeeded (argsFor (launcher, parent.get()));
    // The parent goes before the message loop has run again, so the check has to notice that it no
    // longer exists.
    parent.reset();

    // Shows that the check really went out, so the missing dialog is not due to a request that was
    // never made.
    ASSERT_TRUE (server->waitForRequests (1, 20000));
    EXPECT_TRUE (qs::test::runMessageLoopUntil ([&] { return launcher.getNumThreads() == 0; }, 20000));
    qs::test::runMessageLoopFor (50);
    EXPECT_EQ (openDialogContent(), nullptr);
}

TEST_F (NewVersionCheckTest, AStopRequestEndsACheckThatWaitsOnASilentServer)
{
    // The last value, false, leaves the connection open without a reply, so the job is still
    // waiting when the stop request comes.
    serve ([] (const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response { {}, 200, false }; });
    auto launcher = std::make_unique<zt::LambdaThreadLauncher>();
    NewVersionAvailableComponent::enterModalWindowIfNeeded (argsFor (*launcher));
    ASSERT_TRUE (server->waitForRequests (1, 20000));

    // The launcher's destructor asks the job to stop; it would kill the
    // thread only after the job's 60 s stop time-out, and the request's own
    // time-out is 15 s: well before either, the job has let go of the server.
    auto stopped = std::async (std::launch::async, [&launcher] { launcher.reset(); });
    EXPECT_TRUE (server->waitForStalledConnectionClosed (10000));
    // The launcher must be completely gone before the loop runs and the dialog is looked for.
    stopped.wait();
    qs::test::runMessageLoopFor (50);
    EXPECT_EQ (openDialogContent(), nullptr);
}

// The panel on its own: texts, sizes, keys.
TEST (NewVersionAvailableComponent, TextsSizesAndKeys)
{
    const qs::test::TemporaryFolder scratch { "qs_version_panel" };

    struct Case
    {
        juce::String version, changelog, text;
        int height, buttonsY;
    };

    // A changelog adds 160 pixels: the height goes from 150 to 310 and the buttons from 100 to
    // 260. Both leave 20 below the 30-pixel buttons (100 + 30 + 20 = 150). Without a version the
    // text drops its brackets too.
    const Case cases[] = {
        { "1.2.0", {}, "A new version of Qor Sorvalen is available (1.2.0).\n\nDo you want to download it?", 150, 100 },
        { {}, {}, "A new version of Qor Sorvalen is available.\n\nDo you want to download it?", 150, 100 },
        { "1.2.0", "Fixes.", "A new version of Qor Sorvalen is available (1.2.0).\n\nDo you want to download it?", 310, 260 },
    };

    for (const auto& testCase : cases)
    {
        const NewVersionAvailableComponent::VersionReply reply { true, testCase.version, juce::URL ("https://example.com"),
                                                                 testCase.changelog };
        NewVersionAvailableComponent panel ("newVersionAvailableComponent", reply, scratch.getChildFile ("versioncheck.xml"));

        EXPECT_EQ (panel.getWidth(), 500);
        EXPECT_EQ (panel.getHeight(), testCase.height);

        auto* label = dynamic_cast<juce::Label*> (panel.findComponent ("textLabel"));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), testCase.text);
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (20, 20, 460, 60));
        // The changelog editor exists in every case and is merely hidden when there is no text, so
        // the lookup is used without a null check.
        EXPECT_EQ (panel.findComponent ("changelogText")->isVisible(), testCase.changelog.isNotEmpty());

        struct Button
        {
            const char* name;
            const char* text;
            int x;
            int shortcut;   // 0: none
        };

        // Three buttons of 140 with gaps of 20 fill the width of 500: 20 + 140 + 20 = 180, 180 +
        // 140 + 20 = 340, and 340 + 140 + 20 = 500.
        for (const auto& expected : { Button { "yesButton", "Yes", 20, juce::KeyPress::returnKey },
                                      Button { "notNowButton", "Not now", 180, juce::KeyPress::escapeKey },
                                      Button { "skipVersionButton", "Skip this version", 340, 0 } })
        {
            auto* button = dynamic_cast<juce::Button*> (panel.findComponent (expected.name));
            ASSERT_NE (button, nullptr) << expected.name;
            EXPECT_EQ (button->getButtonText(), expected.text);
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (expected.x, testCase.buttonsY, 140, 30));
            // Both keys are tested on each button, so a shortcut on the wrong one fails as well. A
            // shortcut of 0 expects neither.
            EXPECT_EQ (button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)), expected.shortcut == juce::KeyPress::returnKey) << expected.name;
            EXPECT_EQ (button->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)), expected.shortcut == juce::KeyPress::escapeKey) << expected.name;
        }
    }
}

TEST (VersionService, OnlyHttpsOrLoopbackHttpAddressesAreUsed)
{
    const std::pair<const char*, bool> cases[] = {
        { "https://versions.example.com/api/rpc2.php", true },
        { "http://127.0.0.1:8080/api/rpc2.php", true },
        { "http://127.1.2.3/x", true },
        { "http://localhost:9000/x", true },
        { "http://versions.example.com/api/rpc2.php", false },
        { "http://127.0.0.1.example.com/x", false },
        { "http://128.0.0.1/x", false },
        { "ftp://127.0.0.1/x", false },
        { "file:///etc/passwd", false },
        { "https://", false },
        { "", false },
    };

    for (const auto& [address, allowed] : cases)
        EXPECT_EQ (zt::VersionService::isAllowedAddress (juce::URL (address)), allowed) << address;
}

TEST (SystemLauncher, OnlyWellFormedHttpsPagesAreOpened)
{
    // A space passes when escaped, as in "touch%20x", but not when raw, as in "a b". The scheme
    // must be https from the first character, so a leading dash is refused.
    const std::pair<const char*, bool> cases[] = {
        { "https://example.com/download?v=1.2.0", true },
        { "https://example.com/$(touch%20x)", true },   // one argument to xdg-open: no shell sees it
        { "http://example.com/download", false },
        { "file:///home/user/file.pdf", false },
        { "javascript:alert(1)", false },
        { "https://example.com/a b", false },
        { "https://example.com/\"; rm -rf ~", false },
        { "-https://example.com", false },
    };

    for (const auto& [address, openable] : cases)
        EXPECT_EQ (zt::isOpenableWebAddress (juce::URL (address)), openable) << address;
}
