/*
 * Runs the update query on a background thread. Start launches it at most once, and only for an
 * http or https address with a host. run builds the request with MakeRequest, reads it through
 * FetchUrlText and keeps the text under replyLock when IsKeptReply accepts it. While the request
 * is open, its stream is published into activeStream under streamLock, so the destructor can
 * cancel a blocking connect or read from the message thread before it waits for the thread.
 */
#include "editor/VersionCheck.h"

namespace vantrix
{

bool IsWebAddress(const juce::String& address)
{
    const juce::String lower = address.toLowerCase();
    const bool web = lower.startsWith("http://") || lower.startsWith("https://");
    return web && juce::URL(address).getDomain().isNotEmpty();
}

VersionCheck::VersionCheck(juce::String serviceAddress, juce::String versionText)
    : juce::Thread("Network")
    , address(std::move(serviceAddress))
    , version(std::move(versionText))
{}

VersionCheck::~VersionCheck()
{
    // The cancel happens under streamLock, so run cannot clear activeStream and destroy the stream
    // between the null test and the cancel.
    signalThreadShouldExit();
    {
        const juce::ScopedLock lock(streamLock);
        if (activeStream != nullptr)
            activeStream->cancel();
    }
    stopThread(kStopTimeoutMs);
}

void VersionCheck::Start()
{
    // started is set even when the address is rejected, so a later Start never retries.
    if (started)
        return;
    started = true;
    if (IsWebAddress(address))
        startThread(juce::Thread::Priority::low);
}

juce::String VersionCheck::GetReply() const
{
    const juce::ScopedLock lock(replyLock);
    return reply;
}

juce::URL VersionCheck::MakeRequest(const juce::String& serviceAddress, const juce::String& versionText)
{
    const juce::String encoded = juce::Base64::toBase64(versionText.toRawUTF8(), versionText.getNumBytesAsUTF8());
    // Trailing slashes are trimmed, so "x/" and "x" both give "x/register.php".
    return juce::URL(serviceAddress.trimCharactersAtEnd("/") + "/register.php").withParameter("version", encoded);
}

juce::String VersionCheck::FetchUrlText(const juce::URL& url, const std::function<bool()>& shouldStop,
                                        const std::function<void(juce::WebInputStream*)>& announceStream)
{
    juce::WebInputStream stream(url, false);
    stream.withConnectionTimeout(kConnectTimeoutMs);
    // Declared after the stream, so it is destroyed first: announce(nullptr) runs while the stream
    // still exists, on every return path.
    struct Announcement
    {
        const std::function<void(juce::WebInputStream*)>& announce;
        ~Announcement()
        {
            if (announce)
                announce(nullptr);
        }
    } announcement { announceStream };
    if (announceStream)
        announceStream(&stream);
    // A stop requested before connecting also yields kFailedToConnect, which IsKeptReply rejects.
    if ((shouldStop && shouldStop()) || !stream.connect(nullptr) || stream.isError())
        return kFailedToConnect;

    juce::MemoryBlock bytes;
    char buffer[512];
    while (static_cast<int>(bytes.getSize()) < kMaxReplyBytes && !stream.isExhausted())
    {
        if (shouldStop && shouldStop())
            break;
        // This caps the last read at the remaining room: after 4000 bytes, wanted = min(512, 96) =
        // 96, so the total never passes kMaxReplyBytes.
        const int wanted =
            std::min(static_cast<int>(sizeof buffer), kMaxReplyBytes - static_cast<int>(bytes.getSize()));
        const int got = stream.read(buffer, wanted);
        if (got <= 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return juce::String::createStringFromData(bytes.getData(), static_cast<int>(bytes.getSize()));
}

bool VersionCheck::IsKeptReply(const juce::String& reply)
{
    return !reply.contains(kFailedToConnect) && reply.contains("available");
}

void VersionCheck::run()
{
    const juce::String text = FetchUrlText(
        MakeRequest(address, version), [this] { return threadShouldExit(); },
        [this](juce::WebInputStream* stream) {
            const juce::ScopedLock lock(streamLock);
            activeStream = stream;
        });
    // A rejected reply leaves the earlier kept reply as it was.
    if (!IsKeptReply(text))
        return;
    const juce::ScopedLock lock(replyLock);
    reply = text;
}

} // namespace vantrix
