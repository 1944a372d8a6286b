#pragma once

// A processor playing as a host plays it: blocks rendered on a thread of their own while the test's
// thread, the message thread, clicks. The editors then see the engine through display views that
// lag behind the edits they post, as they do in a host.
//
// A test can hold the blocks between two of them (Hold): what it posts meanwhile waits in the
// bridge's queue, and every view it reads was published before, exactly as in the moment between
// a click and the next block. Audio still counts as running while the hold lasts less than the
// bridge's idle time; a longer hold (a slow machine) only makes the editors' views fresh again.

#include "processor/PluginProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace vantrix::testing
{

class BlocksOnAnotherThread
{
public:
    static constexpr double kSampleRate = 44100.0;
    static constexpr int kBlockSamples = 256;
    /** How long a test waits for blocks before it gives up: far beyond any loaded machine. */
    static constexpr std::chrono::seconds kPatience { 60 };

    explicit BlocksOnAnotherThread(PluginProcessor& target)
        : processor(target)
    {
        processor.setRateAndBufferSizeDetails(kSampleRate, kBlockSamples);
        processor.prepareToPlay(kSampleRate, kBlockSamples);
        thread = std::thread([this] { Run(); });
        WaitForBlocks(2);
    }

    ~BlocksOnAnotherThread()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        changed.notify_all();
        thread.join();
        processor.releaseResources();
    }

    BlocksOnAnotherThread(const BlocksOnAnotherThread&) = delete;
    BlocksOnAnotherThread& operator=(const BlocksOnAnotherThread&) = delete;

    /** Returns once no block runs and none starts until Release. */
    void Hold()
    {
        std::unique_lock<std::mutex> lock(mutex);
        held = true;
        changed.wait(lock, [this] { return !rendering; });
    }

    void Release()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            held = false;
        }
        changed.notify_all();
    }

    /** Returns once `count` more blocks have rendered (the test fails after kPatience). */
    void WaitForBlocks(int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        const long target = blocks + count;
        EXPECT_TRUE(changed.wait_for(lock, kPatience, [&] { return blocks >= target; }))
            << "the blocks stopped at " << blocks;
    }

private:
    void Run()
    {
        juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlockSamples);
        juce::MidiBuffer midi;
        for (;;)
        {
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] { return stop || !held; });
                if (stop)
                    return;
                rendering = true;
            }
            midi.clear();
            processor.processBlock(buffer, midi);
            {
                const std::lock_guard<std::mutex> lock(mutex);
                rendering = false;
                ++blocks;
            }
            changed.notify_all();
            // About the pace of a host at this block size, so the message thread gets its turns.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    PluginProcessor& processor;
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool rendering = false;
    bool stop = false;
    long blocks = 0;
    std::thread thread;
};

} // namespace vantrix::testing
