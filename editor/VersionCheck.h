#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace vantrix
{

/*  The version check: once per processor, a few seconds after an editor opens, the editor asks the
    update service whether a newer version exists and keeps its answer as the option menu's update
    item.

    The service's address is a setting ("UpdateService" in "Config.ini", a http:// or https://
    address); without one no request is made, and "CheckForUpdates = 0" makes none either. The
    request is "<address>/register.php?version=<the version text in base 64>", a plain GET that
    times out after about a second of silence. At most kMaxReplyBytes of the reply are read, as
    text; nothing in it is ever run. A reply containing "available" is kept whole; "Failed to
    connect!" (no connection) and every other reply are ignored.

    The check runs on its own thread named "Network"; the message thread never waits on it. The
    reply is handed over under a lock and read by the menu. Stopping (the editor closing) cancels
    the request in flight and waits for the thread at most kStopTimeoutMs. */
class VersionCheck final : private juce::Thread
{
public:
    /** The most of a reply that is read. */
    static constexpr int kMaxReplyBytes = 4096;
    /** The request's connection time-out. */
    static constexpr int kConnectTimeoutMs = 1000;
    /** The longest the destructor waits for the thread. */
    static constexpr int kStopTimeoutMs = 2500;

    /** `serviceAddress`: the update service's address (empty: no request). */
    VersionCheck(juce::String serviceAddress, juce::String versionText);
    ~VersionCheck() override;

    /** Starts the one check; a second call does nothing. */
    void Start();

    /** True while the check runs. */
    bool IsRunning() const { return isThreadRunning(); }

    /** The reply kept so far (empty until one containing "available" arrived). Any thread. */
    juce::String GetReply() const;

    /** The request's address for `versionText`. */
    static juce::URL MakeRequest(const juce::String& serviceAddress, const juce::String& versionText);

    /** The text `FetchUrlText` returns when no connection could be made. */
    static constexpr const char* kFailedToConnect = "Failed to connect!";

    /** Reads at most kMaxReplyBytes of `url` as text, or kFailedToConnect. Stops early when
        `shouldStop` says so. `announceStream` is told the stream before it connects and nullptr
        before it goes, so another thread may cancel it meanwhile. */
    static juce::String FetchUrlText(const juce::URL& url, const std::function<bool()>& shouldStop = {},
                                     const std::function<void(juce::WebInputStream*)>& announceStream = {});

    /** Whether a reply is kept as the update text. */
    static bool IsKeptReply(const juce::String& reply);

private:
    void run() override;

    const juce::String address;
    const juce::String version;
    bool started = false;
    mutable juce::CriticalSection replyLock;
    juce::String reply;
    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;
};

/** True for a http:// or https:// address with a host. */
bool IsWebAddress(const juce::String& address);

} // namespace vantrix
