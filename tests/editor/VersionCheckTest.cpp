// The version check against a small HTTP server on 127.0.0.1 (never anything beyond loopback):
// what it asks, which replies it keeps, a refused connection, a stalled server, and the editor
// that starts it and closes while it runs.

#include "editor/VersionCheck.h"
#include "editor/EditorMenus.h"
#include "editor/PluginEditor.h"
#include "editor/SkinSettings.h"
#include "processor/PluginProcessor.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

using namespace vantrix;
using namespace vantrix::testing;

namespace
{

/** Answers connections on 127.0.0.1 with a fixed body, or holds them open without a word. */
class LoopbackServer final : private juce::Thread
{
public:
    enum class Mode
    {
        Answer,
        Stall
    };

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
            if (mode == Mode::Stall)
            {
                while (!threadShouldExit())
                    sleep(10);
                return;
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                                      + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            client->write(reply.data(), static_cast<int>(reply.size()));
        }
    }

    const Mode mode;
    const std::string body;
    juce::StreamingSocket socket;
    bool listening = false;
    std::atomic<int> requests { 0 };
    juce::CriticalSection requestLock;
    std::string lastRequestLine;
};

/** Runs one check against `address` and returns the kept reply. */
juce::String CheckAgainst(const juce::String& address)
{
    VersionCheck check(address, kVersionText);
    check.Start();
    for (int i = 0; i < 500 && check.IsRunning(); ++i)
        juce::Thread::sleep(10);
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
    // A port nobody listens on: take one from a listener and close it.
    juce::String refused;
    {
        juce::StreamingSocket probe;
        ASSERT_TRUE(probe.createListener(0, "127.0.0.1"));
        refused = "http://127.0.0.1:" + juce::String(probe.getBoundPort());
    }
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
    for (int i = 0; i < 300 && UpdateItem() == "Check for update"; ++i)
        PumpMessages(10);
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

TEST_F(VersionCheckEditorTest, AStalledServerDoesNotHoldTheEditorsClose)
{
    LoopbackServer server(LoopbackServer::Mode::Stall, "");
    Open(server.Address(), 1);
    TickPastTheDelay();
    for (int i = 0; i < 200 && server.Requests() == 0; ++i)
        PumpMessages(5);
    ASSERT_EQ(server.Requests(), 1);
    const auto start = std::chrono::steady_clock::now();
    editor.reset();
    const auto closeMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(closeMs, 2000);
    std::printf("editor closed in %lld ms while the version check waited on a stalled server\n",
                static_cast<long long>(closeMs));
}

} // namespace
