// The bridge under load: one thread renders blocks as the audio thread does while two others post
// commands and bulk changes and ask for consistent reads. Built into every test run and meant for
// the ThreadSanitizer build, which reports any access to the engine that the bridge fails to
// order. The audio thread pauses once for longer than the idle time, so the direct path and the
// hand-over back to the audio thread are crossed too.

#include "engine/Synth808.h"
#include "processor/EngineBridge.h"
#include "tests/support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace vantrix;
using vantrix::testing::RoundsUntil;

namespace
{

constexpr int kBlockSamples = 64;
constexpr int kChannels = 2;
/** The pattern that bulk changes replace whole; every step byte of it holds one generation. */
constexpr int kSwappedPattern = 7;

/** Replaces pattern 7 with a record whose every step byte is `generation`; keeps the record it
    took out, to be freed with the change off the audio thread. */
class PatternSwap final : public BulkChange
{
public:
    explicit PatternSwap(uint8_t generationToWrite)
    {
        record.length = 16;
        record.shuffle = 0;
        record.prescale = 2;
        record.shuffleEnabled = 0;
        record.flam = 0;
        record.spare = 0;
        for (auto& step : record.steps)
            for (auto& lane : step.lanes)
                lane = generationToWrite;
    }

    void Apply(Synth808& engine) noexcept override { std::swap(record, engine.PatternStore[kSwappedPattern]); }

private:
    PatternRecord record {};
};

/** True when every step byte of the record is the same: no half-written pattern. */
bool IsWhole(const PatternRecord& record)
{
    const uint8_t first = record.steps[0].lanes[0];
    for (const auto& step : record.steps)
        for (uint8_t lane : step.lanes)
            if (lane != first)
                return false;
    return true;
}

} // namespace

TEST(EngineBridgeThreads, EditsBulkChangesAndReadsAgainstRunningBlocks)
{
    auto engine = std::make_unique<Synth808>();
    EngineBridge bridge(*engine);
    bridge.Post(EngineCommand::SetRunning(true));
    bridge.Post(EngineCommand::SetParameter(33, 0.5f));

    constexpr int kBlocks = 3000;
    constexpr int kPauseAtBlock = 1000;
    std::atomic<bool> audioDone { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> silentBlocks { 0 };
    std::atomic<int> renderedAfterPause { 0 };
    std::atomic<int> reads { 0 };
    std::atomic<int> hostPosts { 0 };

    // Paced like a device callback: a block every 100 microseconds or so, and on until the other
    // threads have done their share (a loaded machine may give them little time meanwhile).
    const RoundsUntil more(kBlocks, [&] { return reads.load() > 10 && hostPosts.load() > 1000; });
    std::thread audio([&] {
        float left[kBlockSamples];
        float right[kBlockSamples];
        float* outputs[kChannels] = { left, right };
        for (int block = 0; more.GoOn(block); ++block)
        {
            if (block == kPauseAtBlock)
                std::this_thread::sleep_for(EngineBridge::kAudioIdleAfter + std::chrono::milliseconds(50));
            if (bridge.BeginBlock())
            {
                for (int i = 0; i < kBlockSamples; ++i)
                    left[i] = right[i] = 0.0f;
                engine->Render(outputs, kChannels, kBlockSamples);
                bridge.EndBlock();
                if (block > kPauseAtBlock)
                    renderedAfterPause.fetch_add(1);
            }
            else
            {
                silentBlocks.fetch_add(1);
            }
            blocks.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        audioDone = true;
    });

    // The host's state thread: commands only, as fast as it can.
    std::thread host([&] {
        int i = 0;
        while (!audioDone.load())
        {
            bridge.Post(
                EngineCommand::SetStoredPatternParameter(20, i % kNumPatterns, 0.001f * static_cast<float>(i % 1000)));
            bridge.Post(EngineCommand::NoteOn(36 + i % 4, 100, 0));
            ++i;
            hostPosts.fetch_add(2);
            if (i % 64 == 0)
                std::this_thread::yield();
        }
    });

    // The message thread: parameter edits, pattern swaps and reads.
    int lastGeneration = 0;
    while (!audioDone.load())
    {
        for (int k = 0; k < 50; ++k)
            bridge.Post(EngineCommand::SetParameter(6, 0.01f * static_cast<float>(k)));
        bridge.Post(EngineCommand::QueuePattern(reads.load() % 3));
        lastGeneration = 1 + reads.load() % 200;
        bridge.PostBulk(std::make_unique<PatternSwap>(static_cast<uint8_t>(lastGeneration)));

        bool whole = false;
        int generation = -1;
        ASSERT_TRUE(bridge.ReadConsistent([&](const EngineSnapshot& s) {
            whole = IsWhole(s.PatternStore[kSwappedPattern]);
            generation = s.PatternStore[kSwappedPattern].steps[0].lanes[0];
        }));
        EXPECT_TRUE(whole);
        EXPECT_EQ(generation, lastGeneration) << "the read includes the change posted before it";
        reads.fetch_add(1);
        bridge.CollectGarbage();
    }
    audio.join();
    host.join();

    bridge.AudioStopped();
    EXPECT_EQ(bridge.BulkChangesInFlight(), 0u) << "every bulk change was freed";
    EXPECT_FLOAT_EQ(engine->Parameters[6].target, 0.49f) << "the last edit landed";
    EXPECT_GT(reads.load(), 10);
    EXPECT_GT(renderedAfterPause.load(), (blocks.load() - kPauseAtBlock) * 9 / 10)
        << "the audio thread gets the engine back";
    EXPECT_GT(hostPosts.load(), 1000);
    std::printf("blocks %d (silent %d), reads %d, host commands %d\n", blocks.load(), silentBlocks.load(), reads.load(),
                hostPosts.load());
}

TEST(EngineBridgeThreads, AFullQueueMakesTheProducerWaitNotTheAudioThread)
{
    auto engine = std::make_unique<Synth808>();
    EngineBridge bridge(*engine);
    std::atomic<bool> stop { false };
    std::thread audio([&] {
        while (!stop.load())
        {
            if (bridge.BeginBlock())
                bridge.EndBlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    while (!bridge.IsAudioRunning())
        std::this_thread::yield();

    // Three queues' worth: the producer waits for blocks to drain the queue; nothing is lost and
    // the order holds (each command overwrites the same value; the last one stays).
    constexpr int kCommands = 3 * static_cast<int>(EngineBridge::kQueueCapacity);
    for (int i = 0; i < kCommands; ++i)
        bridge.Post(EngineCommand::SetStoredPatternParameter(30, i % kNumPatterns, static_cast<float>(i)));
    float last = -1.0f;
    ASSERT_TRUE(bridge.ReadConsistent(
        [&](const EngineSnapshot& s) { last = s.PatternParameters[(kCommands - 1) % kNumPatterns][30]; }));
    stop = true;
    audio.join();
    EXPECT_FLOAT_EQ(last, static_cast<float>(kCommands - 1));
}
