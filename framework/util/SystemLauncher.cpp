#include "framework/util/SystemLauncher.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt
{

bool isOpenableWebAddress (const juce::URL& url)
{
    const auto text = url.toString (true);

    // Control characters and spaces never belong in an address; a leading
    // "-" would be read by xdg-open as an option.
    for (auto c : text)
        if (c <= ' ' || c == 0x7f)
            return false;

    return url.getScheme().equalsIgnoreCase ("https") && url.getDomain().isNotEmpty();
}

namespace
{
    /** The openers still running, each waited for on the message thread as
        soon as it ends: a child nobody waits for stays defunct. */
    class Openers : private juce::Timer,
                    private juce::DeletedAtShutdown
    {
    public:
        // Gone with the other shutdown objects, while the message loop's
        // timers still exist; openers still running then are left to run.
        ~Openers() override { clearSingletonInstance(); }

        static Openers& get() { return *getInstance(); }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Openers)

        bool launch (const juce::String& argument, OpenFailedCallback onFailure)
        {
            auto process = std::make_unique<juce::ChildProcess>();

            if (! process->start (juce::StringArray { "xdg-open", argument }, 0))
            {
                if (onFailure != nullptr)
                    juce::MessageManager::callAsync (std::move (onFailure));

                return false;
            }

            running.push_back ({ std::move (process), std::move (onFailure) });
            startTimer (pollIntervalMs);
            return true;
        }

        int getNumRunning() const noexcept { return (int) running.size(); }

    private:
        static constexpr int pollIntervalMs = 200;

        struct Opener
        {
            std::unique_ptr<juce::ChildProcess> process;
            OpenFailedCallback onFailure;
        };

        void timerCallback() override
        {
            std::vector<OpenFailedCallback> failures;

            // isRunning waits for an ended child without blocking.
            running.erase (std::remove_if (running.begin(), running.end(), [&failures] (Opener& opener)
            {
                if (opener.process->isRunning())
                    return false;

                if (opener.process->getExitCode() != 0 && opener.onFailure != nullptr)
                    failures.push_back (std::move (opener.onFailure));

                return true;
            }), running.end());

            if (running.empty())
                stopTimer();

            // Called last: a callback may start another opener.
            for (auto& failure : failures)
                failure();
        }

        std::vector<Opener> running;
    };
} // namespace

JUCE_IMPLEMENT_SINGLETON (Openers)

bool openInDefaultBrowser (const juce::URL& url)
{
    return isOpenableWebAddress (url) && Openers::get().launch (url.toString (true), {});
}

bool openWithDefaultHandler (const juce::File& fileOrFolder, OpenFailedCallback onFailure)
{
    // A full path starts with "/", so xdg-open never reads it as an option.
    if (fileOrFolder == juce::File())
        return false;

    return Openers::get().launch (fileOrFolder.getFullPathName(), std::move (onFailure));
}

int getNumRunningOpeners()
{
    return Openers::get().getNumRunning();
}

} // namespace zt
