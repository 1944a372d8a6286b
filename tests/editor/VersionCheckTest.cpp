// The version check against a small HTTP server on 127.0.0.1 (never anything beyond loopback):
// what it asks, which replies it keeps, a refused connection, a server whose reply never ends, and
// the editor that starts it and closes while it runs. Waits are for what the test can see happen
// (a request served, a reply kept, a connection closed), never for a time.

#include "editor/VersionCheck.h"
#include "editor/EditorMenus.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

/** Answers connections on 127.0.0.1 with a fixed body, or with a reply that never ends: a byte at a
    time, until the client hangs up. */
class LoopbackServer final : private juce::Thread
{
public:
    enum class Mode
    {
        Answer,
        Trickle
    };

    /** Milliseconds between two bytes of a reply that never ends: often enough that the client
        never sees the silence its request times out after. */
    static constexpr int kTrickleMs = 20;

    LoopbackServer(Mode serverMode, std::string replyBody)
        : juce::Thread("Loopback server")
        , mode(serverMode)
        , body(std::move(replyBody))
    {
        listening = socket.createListener(0, "127.0.0.1");
        startThread();
    }

    ~LoopbackServer() override
    {
        signalThreadShouldExit();
        socket.close();
        stopThread(4000);
    }

    bool Listening() const { return listening; }
    juce::String Address() const { return "http://127.0.0.1:" + juce::String(socket.getBoundPort()); }
    int Requests() const { return requests.load(); }
    /** Bytes of a never-ending reply sent so far. */
    int BytesTrickled() const { return trickled.load(); }
    /** The client closed the connection while the never-ending reply was being sent. */
    bool ClientHungUp() const { return hungUp.load(); }
    std::string LastRequestLine() const
    {
        const juce::ScopedLock lock(requestLock);
        return lastRequestLine;
    }

private:
    void run() override
    {
        while (!threadShouldExit())
        {
            if (socket.waitUntilReady(true, 50) != 1)
                continue;
            std::unique_ptr<juce::StreamingSocket> client(socket.waitForNextConnection());
            if (client == nullptr)
                continue;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos && client->waitUntilReady(true, 1000) == 1)
            {
                const int got = client->read(buffer, sizeof buffer, false);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            {
                const juce::ScopedLock lock(requestLock);
                lastRequestLine = request.substr(0, request.find("\r\n"));
            }
            ++requests;
            if (mode == Mode::Trickle)
            {
                Trickle(*client);
                return;
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                                      + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            client->write(reply.data(), static_cast<int>(reply.size()));
        }
    }

    /** Sends a reply whose announced length it never reaches, a byte at a time, until the client
        hangs up or the server stops. */
    void Trickle(juce::StreamingSocket& client)
    {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000000000\r\n\r\n";
        // A client that has gone makes the write fail, not the process end (no SIGPIPE).
        const auto send = [&](const char* data, std::size_t size) {
            return ::send(client.getRawSocketHandle(), data, size, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
        };
        if (!send(head.data(), head.size()))
            return;
        while (!threadShouldExit())
        {
            if (!send("x", 1))
            {
                hungUp = true;
                return;
            }
            ++trickled;
            sleep(kTrickleMs);
        }
    }

    const Mode mode;
    const std::string body;
    juce::StreamingSocket socket;
    bool listening = false;
    std::atomic<int> requests { 0 };
    std::atomic<int> trickled { 0 };
    std::atomic<bool> hungUp { false };
    juce::CriticalSection requestLock;
    std::string lastRequestLine;
};

/** A port on 127.0.0.1 that nobody listens on: bound here and never listening, so connections to
    it are refused and no other program can take it while it lives. */
class RefusingPort
{
public:
    RefusingPort()
        : socketHandle(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (socketHandle >= 0 && ::bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            number = ntohs(address.sin_port);
    }
    ~RefusingPort()
    {
        if (socketHandle >= 0)
            ::close(socketHandle);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    /** The port, or 0 when none could be bound. */
    int Number() const { return number; }

private:
    int socketHandle;
    int number = 0;
};

/** Runs one check against `address` to its end and returns the kept reply. */
juce::String CheckAgainst(const juce::String& address)
{
    VersionCheck check(address, kVersionText);
    check.Start();
    EXPECT_TRUE(WaitUntil([&] { return !check.IsRunning(); })) << "the check against " << address << " never ended";
    return check.GetReply();
}

TEST(VersionCheckTest, AsksForItsVersionInBase64)
{
    const juce::String encoded = juce::Base64::toBase64(kVersionText, std::strlen(kVersionText));
    EXPECT_EQ(encoded.length(), 36);
    EXPECT_TRUE(encoded.endsWith("=") && !encoded.endsWith("=="));

    LoopbackServer server(LoopbackServer::Mode::Answer, "Up to date");
    ASSERT_TRUE(server.Listening());
    CheckAgainst(server.Address());
    ASSERT_EQ(server.Requests(), 1);
    const std::string line = server.LastRequestLine();
    const std::string prefix = "GET /register.php?version=";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const juce::String query =
        juce::URL::removeEscapeChars(juce::String(line.substr(prefix.size())).upToFirstOccurrenceOf(" ", false, false));
    juce::MemoryOutputStream decoded;
    ASSERT_TRUE(juce::Base64::convertFromBase64(decoded, query));
    EXPECT_EQ(decoded.toString(), kVersionText);
}

TEST(VersionCheckTest, KeepsRepliesThatSayAvailableWhole)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Update available: Vantrix 1.7 is out", "Update available: Vantrix 1.7 is out" },
        { "not available", "not available" },
        { "", "" },
        { "You are up to date", "" },
        { "Failed to connect! available", "" },
    };
    for (const auto& [body, kept] : cases)
    {
        LoopbackServer server(LoopbackServer::Mode::Answer, body);
        ASSERT_TRUE(server.Listening());
        EXPECT_EQ(CheckAgainst(server.Address()), kept) << body;
    }
}

TEST(VersionCheckTest, ReadsAtMostTheReplyLimit)
{
    LoopbackServer server(LoopbackServer::Mode::Answer, "available " + std::string(100000, 'x'));
    EXPECT_EQ(CheckAgainst(server.Address()).length(), VersionCheck::kMaxReplyBytes);
}

TEST(VersionCheckTest, NoAddressOrARefusedConnectionKeepsNothing)
{
    const RefusingPort port;
    ASSERT_NE(port.Number(), 0);
    const juce::String refused = "http://127.0.0.1:" + juce::String(port.Number());
    EXPECT_EQ(CheckAgainst(refused), "");
    EXPECT_EQ(CheckAgainst(""), "");
    EXPECT_EQ(CheckAgainst("file:///etc/passwd"), "");
    EXPECT_EQ(VersionCheck::FetchUrlText(juce::URL(refused + "/x")), VersionCheck::kFailedToConnect);
}

class VersionCheckEditorTest : public ::testing::Test
{
protected:
    void Open(const juce::String& address, int checkForUpdates)
    {
        ProcessSkinSettings() = SkinSettings {};
        data.Write("Config.ini", "CheckForUpdates = " + std::to_string(checkForUpdates)
                                     + "\nUpdateService = " + address.toStdString() + "\n");
        rig = std::make_unique<test::ProcessorRig>();
        (*rig)->releaseResources();
        editor = std::make_unique<PluginEditor>(**rig);
    }

    /** The display ticks until the check may start, and one more. */
    void TickPastTheDelay()
    {
        for (int i = 0; i <= PluginEditor::kVersionCheckDelayTicks; ++i)
            editor->timerCallback();
    }

    juce::String UpdateItem()
    {
        const juce::PopupMenu menu = editor->BuildOptionMenu();
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            if (it.getItem().itemID == OptionUpdate)
                return it.getItem().text;
        return {};
    }

    void TearDown() override
    {
        editor.reset();
        rig.reset();
    }

    TempDataFolder data;
    std::unique_ptr<test::ProcessorRig> rig;
    std::unique_ptr<PluginEditor> editor;
};

TEST_F(VersionCheckEditorTest, TheTimerStartsOneCheckWhoseReplyBecomesTheUpdateItem)
{
    LoopbackServer server(LoopbackServer::Mode::Answer, "Update available (1.7)");
    Open(server.Address(), 1);
    EXPECT_EQ(UpdateItem(), "Check for update");
    TickPastTheDelay();
    EXPECT_TRUE(PumpUntil([&] { return UpdateItem() != "Check for update"; }));
    EXPECT_EQ(UpdateItem(), "Update available (1.7)");
    EXPECT_EQ(server.Requests(), 1);

    // Once per processor: a second editor asks nobody.
    editor = std::make_unique<PluginEditor>(**rig);
    TickPastTheDelay();
    PumpMessages(200);
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(VersionCheckEditorTest, CheckForUpdatesOffAsksNobody)
{
    LoopbackServer server(LoopbackServer::Mode::Answer, "Update available");
    Open(server.Address(), 0);
    TickPastTheDelay();
    PumpMessages(300);
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(UpdateItem(), "Check for update");
}

TEST_F(VersionCheckEditorTest, ClosingTheEditorEndsARequestWhoseReplyNeverEnds)
{
    // The reply never ends and never falls silent: the editor's close has to end the request. A
    // close that waited for the reply would never return; one that left the thread behind, or
    // killed it, would leave the connection open. How long the close took is printed, not judged.
    LoopbackServer server(LoopbackServer::Mode::Trickle, "");
    Open(server.Address(), 1);
    TickPastTheDelay();
    ASSERT_TRUE(PumpUntil([&] { return server.BytesTrickled() > 0; })) << "the check never reached the server";
    ASSERT_EQ(server.Requests(), 1);
    const auto start = std::chrono::steady_clock::now();
    editor.reset();
    const auto closeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(WaitUntil([&] { return server.ClientHungUp(); })) << "the close did not cancel the request";
    std::printf("editor closed in %lld ms while the version check read a reply that never ends\n",
                static_cast<long long>(closeMs));
}

} // namespace
