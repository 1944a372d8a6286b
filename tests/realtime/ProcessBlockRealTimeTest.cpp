// processBlock on the audio thread's terms: over thousands of blocks with MIDI in and out, host
// parameter changes, pattern changes, transport moves and a message thread posting edits, bulk
// changes and state reads at the same time, the audio thread allocates nothing and takes no lock.
//
// The binary counts what the audio thread does (tests/support/AudioThreadCounters.h).

#include "processor/PluginProcessor.h"
#include "tests/support/AudioThreadCounters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using namespace vantrix;
using test::AudioThreadScope;

class MovingPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return PositionInfo {};
        PositionInfo info;
        info.setPpqPosition(ppq);
        info.setBpm(bpm);
        info.setIsPlaying(playing);
        return info;
    }

    bool hasPosition = true;
    bool playing = true;
    double ppq = 0.0;
    double bpm = 120.0;
};

/** Swaps a busy pattern into pattern 2, as a patch load would. */
class PatternSwap final : public BulkChange
{
public:
    explicit PatternSwap(uint8_t value)
    {
        record.length = 16;
        record.prescale = 2;
        for (auto& step : record.steps)
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                step.lanes[lane] = value;
    }
    void Apply(Synth808& engine) noexcept override { std::swap(record, engine.PatternStore[2]); }

private:
    PatternRecord record {};
};

} // namespace

TEST(RealTime, TheCountersSeeAllocationsAndLocks)
{
    // The counters themselves work: a vector and a mutex inside the scope are counted.
    test::ResetAudioThreadCounts();
    std::mutex mutex;
    {
        AudioThreadScope scope;
        std::vector<int> v(100);
        const std::lock_guard<std::mutex> lock(mutex);
        void* volatile raw = std::malloc(16); // volatile: the pair may not be optimised away
        std::free(raw);
    }
    const auto counts = test::GetAudioThreadCounts();
    EXPECT_EQ(counts.allocations, 2);
    EXPECT_EQ(counts.frees, 2);
    EXPECT_EQ(counts.locks, 1);
}

TEST(RealTime, ProcessBlockNeitherAllocatesNorLocks)
{
    constexpr double kRate = 44100.0;
    constexpr int kBlock = 256;
    constexpr int kBlocks = 6000;

    PluginProcessor processor;
    auto layout = processor.getBusesLayout();
    for (auto& bus : layout.outputBuses)
        bus = juce::AudioChannelSet::stereo();
    ASSERT_TRUE(processor.setBusesLayout(layout));
    MovingPlayHead head;
    processor.setPlayHead(&head);
    processor.setRateAndBufferSizeDetails(kRate, kBlock);
    processor.prepareToPlay(kRate, kBlock);

    // Busy patterns: every lane, flams, shuffle, automation on the filter lane.
    auto& engine = processor.GetEngine();
    for (int pattern = 0; pattern < 3; ++pattern)
    {
        auto& record = engine.PatternStore[pattern];
        record.length = static_cast<int8_t>(16 - 3 * pattern);
        record.shuffle = 40;
        record.shuffleEnabled = 1;
        record.flam = 50;
        record.prescale = static_cast<int8_t>(pattern + 1);
        for (int step = 0; step < kMaxSteps; ++step)
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                record.steps[step].lanes[lane] = static_cast<uint8_t>((step + lane) % 3 | ((step % 4 == 0) ? 0x04 : 0));
    }
    processor.MidiOutput = 1;
    processor.SetOption(EngineOption::MultioutEnabled, true);

    juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);

    // A message thread posting edits, bulk changes and reads while the blocks run.
    std::atomic<bool> done { false };
    std::atomic<int> reads { 0 };
    std::thread message([&] {
        int i = 0;
        while (!done.load())
        {
            processor.bridge.Post(
                EngineCommand::SetStoredPatternParameter(8, i % 3, 0.1f * static_cast<float>(i % 10)));
            processor.SetParameterFromEditor(7, 0.01f * static_cast<float>(i % 100), true);
            if (i % 20 == 0)
                processor.bridge.PostBulk(std::make_unique<PatternSwap>(static_cast<uint8_t>(i % 3)));
            if (i % 50 == 0 && processor.bridge.ReadConsistent([](const EngineSnapshot&) {}))
                reads.fetch_add(1);
            processor.bridge.CollectGarbage();
            ++i;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });

    test::ResetAudioThreadCounts();
    int midiOut = 0;
    for (int block = 0; block < kBlocks; ++block)
    {
        // MIDI in: drum notes, pattern notes, their releases, the all-notes-off controller, and
        // messages of odd sizes, at various samples.
        midi.clear();
        midi.addEvent(juce::MidiMessage::noteOn(1, 36 + block % 16, static_cast<juce::uint8>(100)), block % kBlock);
        midi.addEvent(juce::MidiMessage::noteOn(1, 36 + block % 16, static_cast<juce::uint8>(90)), block % kBlock);
        if (block % 7 == 0)
            midi.addEvent(juce::MidiMessage::noteOn(1, 60 + block % 3, static_cast<juce::uint8>(100)), 17);
        if (block % 7 == 3)
            midi.addEvent(juce::MidiMessage::noteOff(1, 60 + (block - 3) % 3), 200);
        if (block % 101 == 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 123, 0), 5);
        if (block % 13 == 0)
        {
            const juce::uint8 clock[] = { 0xF8 };
            midi.addEvent(clock, 1, 30);
        }

        // Host parameters, transport and modes, as a host and an editor move them.
        processor.GetHostParameter(block % kNumParameters)->setValue(static_cast<float>(block % 10) / 10.0f);
        processor.GetHostParameter(6)->setValue(0.5f + 0.4f * static_cast<float>(block % 2));
        head.ppq += kBlock / kRate * head.bpm / 60.0;
        if (block % 500 == 250)
            head.ppq = 4.0; // a loop jump
        if (block % 800 == 400)
            head.playing = !head.playing;
        if (block % 1000 == 999)
            head.bpm = head.bpm == 120.0 ? 133.0 : 120.0;
        if (block % 1500 == 1200)
            processor.SetSyncMode(processor.SyncMode == 1 ? 0 : 1);
        if (block % 1700 == 1600)
            head.hasPosition = !head.hasPosition;
        if (block % 300 == 0)
            processor.SelectPattern(block / 300 % 3);
        if (block % 450 == 0)
            processor.SetPlaying(block % 900 == 0);
        if (block % 2000 == 1000)
            processor.SetMidiMode(processor.MidiMode == 0 ? 1 : 0);

        {
            AudioThreadScope scope;
            processor.processBlock(buffer, midi);
        }
        midiOut += midi.getNumEvents();
    }
    done = true;
    message.join();
    processor.releaseResources();

    const auto counts = test::GetAudioThreadCounts();
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.frees, 0);
    EXPECT_EQ(counts.locks, 0);
    EXPECT_GT(midiOut, 1000) << "the sequencer ran and sent notes";
    EXPECT_GT(reads.load(), 0);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < kBlock; ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(channel, i)));
    std::printf("%d blocks, %d MIDI out events, %d reads served\n", kBlocks, midiOut, reads.load());
}
