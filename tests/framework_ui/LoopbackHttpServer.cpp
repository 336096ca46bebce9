/*
 * Accepts connections on a background thread, reads one request from each, records it and sends
 * back what the handler returns. The handler runs on that thread too, not on the test's. The
 * recorded requests and the connections left unanswered are shared with the test thread and
 * guarded by one lock. A request is recorded before the handler is called, so a test that sees it
 * cannot assume that the reply has gone out.
 */
#include "tests/framework_ui/LoopbackHttpServer.h"

namespace qs::test
{
namespace
{
    /** Reads up to the end of the headers and then the body they announce. */
    bool readRequest (juce::StreamingSocket& connection, juce::String& head, juce::String& body)
    {
        juce::MemoryBlock data;
        auto headEnd = -1;
        // Stays 0 when no length is announced, so such a request is complete as soon as its
        // headers are.
        auto contentLength = 0;

        for (;;)
        {
            // The headers are parsed once, on the pass that first finds the blank line; later
            // passes only wait for the rest of the body.
            if (headEnd < 0)
            {
                const auto text = data.toString();
                headEnd = text.indexOf ("\r\n\r\n");

                if (headEnd >= 0)
                {
                    head = text.substring (0, headEnd);

                    for (const auto& line : juce::StringArray::fromLines (head))
                        if (line.startsWithIgnoreCase ("Content-Length:"))
                            contentLength = line.fromFirstOccurrenceOf (":", false, false).trim().getIntValue();
                }
            }

            // The 4 is the length of the blank-line marker. With headers ending at 100 and a
            // length of 20, the request is complete at 124 bytes and the body starts at offset
            // 104.
            if (headEnd >= 0 && static_cast<int> (data.getSize()) >= headEnd + 4 + contentLength)
            {
                body = juce::String::fromUTF8 (static_cast<const char*> (data.getData()) + headEnd + 4, contentLength);
                return true;
            }

            // The five seconds apply to each wait for more data, not to the whole request.
            if (connection.waitUntilReady (true, 5000) != 1)
                return false;

            char buffer[2048];
            // Does not insist on a full buffer, which would block on a short request; zero or less
            // means that the client closed or the read failed.
            const auto got = connection.read (buffer, sizeof (buffer), false);

            if (got <= 0)
                return false;

            data.append (buffer, static_cast<size_t> (got));
        }
    }

    // A plus is turned into a space before the escapes are decoded, so an escaped plus survives:
    // "a+b%2Bc" becomes "a b+c". A pair without "=" gives a key with an empty value, and a
    // repeated key keeps its last value.
    juce::StringPairArray decodeForm (const juce::String& body)
    {
        juce::StringPairArray form;

        for (const auto& pair : juce::StringArray::fromTokens (body, "&", {}))
            form.set (juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false).replace ("+", " ")),
                      juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false).replace ("+", " ")));

        return form;
    }
} // namespace

LoopbackHttpServer::LoopbackHttpServer (Handler handlerToUse)
    : juce::Thread ("loopback http"), handler (std::move (handlerToUse))
{
    // Port 0 lets the system pick a free port. The listener is bound before the thread starts, so
    // getAddress() works as soon as the constructor returns.
    listener.createListener (0, "127.0.0.1");
    startThread();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The exit flag is set before the listener closes, so a wait cut short by the close finds the
    // flag and leaves the loop.
    signalThreadShouldExit();
    listener.close();
    stopThread (5000);
}

juce::String LoopbackHttpServer::getAddress() const
{
    return "http://127.0.0.1:" + juce::String (listener.getBoundPort());
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::getRequests() const
{
    // Returns a copy made under the lock, so the caller can read it while the server thread adds
    // more.
    const juce::ScopedLock sl (lock);
    return requests;
}

bool LoopbackHttpServer::waitForRequests (size_t count, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (getRequests().size() < count)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

bool LoopbackHttpServer::waitForStalledConnectionClosed (int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (juce::Time::getMillisecondCounter() <= end)
    {
        {
            const juce::ScopedLock sl (lock);

            // A socket that is readable but yields no byte has been closed by the other end. The
            // zero time-out keeps the lock short, and the sleep happens outside it so that run()
            // can add connections.
            for (auto& connection : stalled)
            {
                char c;

                if (connection->waitUntilReady (true, 0) == 1 && connection->read (&c, 1, false) <= 0)
                    return true;
            }
        }

        juce::Thread::sleep (10);
    }

    return false;
}

void LoopbackHttpServer::run()
{
    while (! threadShouldExit())
    {
        // Waits in steps of 50 ms so that the exit flag is looked at regularly even when nobody
        // connects.
        if (listener.waitUntilReady (true, 50) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

        // A connection that is not moved into the stalled list is closed here, when the pointer
        // goes out of scope.
        if (connection != nullptr && ! serve (*connection))
        {
            const juce::ScopedLock sl (lock);
            stalled.push_back (std::move (connection));
        }
    }
}

bool LoopbackHttpServer::serve (juce::StreamingSocket& connection)
{
    juce::String head, body;

    // An incomplete request is neither recorded nor answered; returning true lets run() drop the
    // connection.
    if (! readRequest (connection, head, body))
        return true;

    const auto requestLine = juce::StringArray::fromTokens (head.upToFirstOccurrenceOf ("\r\n", false, false), " ", {});
    const Request request { requestLine[0], requestLine[1], body, decodeForm (body) };

    {
        // The lock covers only the insertion, so a slow handler does not hold up getRequests().
        const juce::ScopedLock sl (lock);
        requests.push_back (request);
    }

    const auto response = handler (request);

    if (! response.answer)
        return false;

    // The length must count UTF-8 bytes, not characters: "é" is one character but two bytes.
    const auto bytes = response.body.toStdString();
    juce::String reply;
    reply << "HTTP/1.1 " << response.status << (response.status == 200 ? " OK" : " Error") << "\r\n"
          << "Content-Type: text/plain; charset=utf-8\r\n"
          << "Content-Length: " << static_cast<int> (bytes.size()) << "\r\n"
          << "Connection: close\r\n\r\n";
    const auto headBytes = reply.toStdString();
    connection.write (headBytes.data(), static_cast<int> (headBytes.size()));
    connection.write (bytes.data(), static_cast<int> (bytes.size()));
    return true;
}
} // namespace qs::test
