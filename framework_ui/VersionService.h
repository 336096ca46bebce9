#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace zt
{

/** The maker's version service as the new-version check uses it: one "chve"
    call (a POST to "/api/rpc2.php") and plain text reads of the pages its
    reply names.

    Only https addresses are used, or http to a loopback address. Every
    request has its time-out; cancel (from any thread) ends the running one
    and refuses all later ones. Requests of the whole program go one at a time.
*/
class VersionService
{
public:
    static constexpr int defaultTimeoutMs = 15000;
    static constexpr int maximumTextBytes = 64 * 1024;

    /** What the call sends besides the method code. */
    struct Request
    {
        int productCode = -1;
        juce::String programVersion;
        juce::String operatingSystem;
        juce::String applicationFile;   // a file name only: a full path carries the user's name
        juce::String hostFile;
    };

    struct Reply
    {
        bool isNew = false;
        juce::String version;
        juce::URL downloadUrl;
        juce::String changelogUrl;
    };

    /** The address the program was built with; empty when it makes no requests. */
    static juce::String getConfiguredAddress();

    /** https anywhere, or http to 127.0.0.0/8, ::1 or "localhost". */
    static bool isAllowedAddress (const juce::URL& url);

    /** The request of the running program: its version, the system's name and
        the file names of the application and of its host. */
    static Request describeThisProgram (int productCode);

    explicit VersionService (juce::String serviceAddress, int timeoutMs = defaultTimeoutMs);

    /** Sends the "chve" call. False, with nothing in the reply, when the
        address is not allowed, the request fails or the answer is no JSON
        object; a reply whose "new" is not true is returned with isNew false. */
    bool checkVersion (const Request& request, Reply& reply);

    /** The text of the page, at most maximumTextBytes of it; empty when the
        address is not allowed or the page cannot be read. */
    juce::String readText (const juce::URL& url);

    /** Ends the running request and refuses later ones. Thread-safe. */
    void cancel();
    bool isCancelled() const noexcept { return cancelled; }

    /** The reply's fields from the service's JSON text. */
    static bool parseReply (const juce::String& json, Reply& reply);

private:
    /** The body of the answer with status 200, or nothing. */
    bool fetch (const juce::URL& url, bool post, juce::String& body);

    juce::String address;
    int timeoutMs;
    std::atomic<bool> cancelled { false };
    juce::CriticalSection streamLock;
    juce::WebInputStream* runningStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (VersionService)
};

} // namespace zt
