#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace qs::test
{
/** A plain HTTP server on 127.0.0.1 and a port of its own, for one test: it
    answers each request with what the handler returns, one connection at a
    time. A response that is not to be answered leaves the connection open and
    silent, as a stalled server would.
*/
class LoopbackHttpServer : private juce::Thread
{
public:
    struct Request
    {
        juce::String method, path, body;
        juce::StringPairArray form;   // the url-encoded body, decoded
    };

    struct Response
    {
        juce::String body;
        int status = 200;
        bool answer = true;
    };

    using Handler = std::function<Response (const Request&)>;

    explicit LoopbackHttpServer (Handler handler);
    ~LoopbackHttpServer() override;

    /** "http://127.0.0.1:<port>". */
    juce::String getAddress() const;

    std::vector<Request> getRequests() const;
    bool waitForRequests (size_t count, int timeoutMs) const;

    /** Whether a client closed a connection left unanswered. */
    bool waitForStalledConnectionClosed (int timeoutMs);

private:
    void run() override;
    /** False when the connection is to stay open and unanswered. */
    bool serve (juce::StreamingSocket& connection);

    Handler handler;
    juce::StreamingSocket listener;
    juce::CriticalSection lock;
    std::vector<Request> requests;
    std::vector<std::unique_ptr<juce::StreamingSocket>> stalled;
    juce::WaitableEvent requestArrived;
};
} // namespace qs::test
