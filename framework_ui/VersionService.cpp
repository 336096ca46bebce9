#include "framework_ui/VersionService.h"

#include "framework/resources/PluginResources.h"
#include "framework/util/SafeJson.h"

#include "ProductIdentity.h"

#ifndef QS_VERSION_SERVICE_URL
 #define QS_VERSION_SERVICE_URL ""
#endif

namespace zt
{

namespace
{
    constexpr auto servicePath = "/api/rpc2.php";

    // One request of the program at a time.
    juce::CriticalSection& requestLock()
    {
        // A function-local static is shared by all instances and built thread-safely on first use.
        static juce::CriticalSection lock;
        return lock;
    }

    bool isLoopbackHost (const juce::String& host)
    {
        if (host.equalsIgnoreCase ("localhost") || host == "::1" || host == "[::1]")
            return true;

        const auto parts = juce::StringArray::fromTokens (host, ".", {});

        if (parts.size() != 4 || parts[0] != "127")
            return false;

        for (const auto& part : parts)
            if (part.isEmpty() || ! part.containsOnly ("0123456789") || part.getIntValue() > 255)
                return false;

        return true;
    }

    bool isTrue (const juce::var& value)
    {
        // Only a real true or an integer 1 counts; the strings "true" and "1" do not.
        return value.isBool() ? static_cast<bool> (value) : (value.isInt() || value.isInt64()) && static_cast<int> (value) == 1;
    }
} // namespace

juce::String VersionService::getConfiguredAddress()
{
    return QS_VERSION_SERVICE_URL;
}

bool VersionService::isAllowedAddress (const juce::URL& url)
{
    const auto scheme = url.getScheme().toLowerCase();
    const auto host = url.getDomain();

    if (host.isEmpty())
        return false;

    return scheme == "https" || (scheme == "http" && isLoopbackHost (host));
}

VersionService::Request VersionService::describeThisProgram (int productCode)
{
    Request request;
    request.productCode = productCode;
    request.programVersion = PluginResources::programVersion;
    request.operatingSystem = juce::SystemStats::getOperatingSystemName();
    request.applicationFile = juce::File::getSpecialLocation (juce::File::currentApplicationFile).getFileName();
    request.hostFile = juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName();
    return request;
}

VersionService::VersionService (juce::String serviceAddress, int requestTimeoutMs)
    : address (serviceAddress.trimCharactersAtEnd ("/")), timeoutMs (requestTimeoutMs)
{
}

bool VersionService::checkVersion (const Request& request, Reply& reply)
{
    reply = {};

    if (address.isEmpty())
        return false;

    const auto url = juce::URL (address + servicePath)
                         .withParameter ("zt_m", "chve")
                         .withParameter ("i", juce::String (request.productCode))
                         .withParameter ("v", request.programVersion)
                         .withParameter ("w", "0")
                         .withParameter ("b", "1")
                         .withParameter ("o", request.operatingSystem)
                         .withParameter ("pp", request.applicationFile)
                         .withParameter ("hp", request.hostFile);

    juce::String body;
    // parseReply runs only after a successful fetch; otherwise the reply stays as cleared above.
    return fetch (url, true, body) && parseReply (body, reply);
}

juce::String VersionService::readText (const juce::URL& url)
{
    juce::String body;
    return fetch (url, false, body) ? body : juce::String();
}

bool VersionService::parseReply (const juce::String& json, Reply& reply)
{
    reply = {};
    const auto parsed = parseJsonSafely (json);

    if (! parsed.isObject())
        return false;

    reply.isNew = isTrue (parsed["new"]);

    if (reply.isNew)
    {
        reply.version = parsed["version"].toString();
        reply.downloadUrl = juce::URL (parsed["url"].toString());
        reply.changelogUrl = parsed["changelogUrl"].toString();
    }

    return true;
}

void VersionService::cancel()
{
    // Only streamLock is taken: waiting for requestLock would block until the very request to be
    // ended had finished.
    const juce::ScopedLock sl (streamLock);
    cancelled = true;

    if (runningStream != nullptr)
        runningStream->cancel();
}

bool VersionService::fetch (const juce::URL& url, bool post, juce::String& body)
{
    if (! isAllowedAddress (url) || cancelled)
        return false;

    const juce::ScopedLock oneAtATime (requestLock());

    // A time-out of 0 would let a stalled server block for ever; with one,
    // curl gives up on a connection and on a transfer slower than 100 bytes
    // a second after that long.
    juce::WebInputStream stream (url, post);
    stream.withConnectionTimeout (timeoutMs)
          .withExtraHeaders ("User-Agent: " QS_PRODUCT_NAME "/" + juce::String (PluginResources::programVersion));

    {
        const juce::ScopedLock sl (streamLock);

        if (cancelled)
            return false;

        runningStream = &stream;
    }

    auto ok = stream.connect (nullptr) && stream.getStatusCode() == 200;
    juce::MemoryBlock data;

    while (ok && ! cancelled && ! stream.isExhausted() && data.getSize() < static_cast<size_t> (maximumTextBytes))
    {
        char buffer[4096];
        const auto wanted = juce::jmin (static_cast<int> (sizeof (buffer)),
                                        maximumTextBytes - static_cast<int> (data.getSize()));
        const auto got = stream.read (buffer, wanted);

        if (got <= 0)
            break;

        data.append (buffer, static_cast<size_t> (got));
    }

    ok = ok && ! cancelled && ! stream.isError();

    {
        const juce::ScopedLock sl (streamLock);
        runningStream = nullptr;
    }

    if (ok)
        body = juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize()));

    return ok;
}

} // namespace zt
