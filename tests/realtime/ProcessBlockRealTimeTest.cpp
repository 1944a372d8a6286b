// processBlock on the audio thread's terms: over thousands of blocks with MIDI in and out, host
// parameter changes, pattern changes, transport moves and a message thread posting edits, bulk
// changes and state reads at the same time, the audio thread allocates nothing and takes no lock;
// nor while a host thread saves and restores states (with kits of samples) and a message thread
// imports songs and dumps, loads samples, patterns with their kits and MIDI maps.
//
// The binary counts what the audio thread does (tests/support/AudioThreadCounters.h).

#include "processor/PatternImportCommands.h"
#include "processor/PluginProcessor.h"
#include "processor/PluginState.h"
#include "processor/ProcessorPatchTarget.h"
#include "tests/engine/TempDirectory.h"
#include "tests/files/RebirthSongBuilder.h"
#include "tests/processor/WavFixture.h"
#include "tests/support/AudioThreadCounters.h"
#include "tests/support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using namespace vantrix;
using test::AudioThreadScope;
using vantrix::testing::RoundsUntil;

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

constexpr double kRate = 44100.0;
constexpr int kBlock = 256;

/** Every output bus on, the play head, the rate and block size, prepared. */
void Prepare(PluginProcessor& processor, MovingPlayHead& head)
{
    auto layout = processor.getBusesLayout();
    for (auto& bus : layout.outputBuses)
        bus = juce::AudioChannelSet::stereo();
    ASSERT_TRUE(processor.setBusesLayout(layout));
    processor.setPlayHead(&head);
    processor.setRateAndBufferSizeDetails(kRate, kBlock);
    processor.prepareToPlay(kRate, kBlock);
}

/** Busy patterns `first`..`first` + 2: every lane, flams, shuffle, automation on the filter lane. */
void WriteBusyPatterns(Synth808& engine, int first)
{
    for (int pattern = 0; pattern < 3; ++pattern)
    {
        auto& record = engine.PatternStore[first + pattern];
        record.length = static_cast<int8_t>(16 - 3 * pattern);
        record.shuffle = 40;
        record.shuffleEnabled = 1;
        record.flam = 50;
        record.prescale = static_cast<int8_t>(pattern + 1);
        for (int step = 0; step < kMaxSteps; ++step)
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                record.steps[step].lanes[lane] = static_cast<uint8_t>((step + lane) % 3 | ((step % 4 == 0) ? 0x04 : 0));
    }
}

/** The audio thread's counts since the last reset, all zero. */
void ExpectNothingCounted()
{
    const auto counts = test::GetAudioThreadCounts();
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.frees, 0);
    EXPECT_EQ(counts.locks, 0);
}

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
    constexpr int kBlocks = 6000;

    PluginProcessor processor;
    MovingPlayHead head;
    Prepare(processor, head);
    WriteBusyPatterns(processor.GetEngine(), 0);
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

    // The blocks go on until the message thread has read the engine too: a loaded machine may
    // give it little time meanwhile.
    const RoundsUntil more(kBlocks, [&] { return reads.load() > 0; });
    test::ResetAudioThreadCounts();
    int midiOut = 0;
    int block = 0;
    for (; more.GoOn(block); ++block)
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

    ExpectNothingCounted();
    EXPECT_GT(midiOut, 1000) << "the sequencer ran and sent notes";
    EXPECT_GT(reads.load(), 0);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < kBlock; ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(channel, i)));
    std::printf("%d blocks, %d MIDI out events, %d reads served\n", block, midiOut, reads.load());
}

TEST(RealTime, ProcessBlockNeitherAllocatesNorLocksWhileStatesImportsAndSamplesArrive)
{
    // The busy patterns are past the patterns the imports write (0..63).
    constexpr int kFirstBusyPattern = 64;
    constexpr int kBlocks = 2000;

    vantrix::enginetest::TempDirectory folder;
    const std::string sample = folder.Write("kick.wav", vantrix::test::ToneWav(2000, 2));
    const vantrix::testing::Bytes songBytes =
        vantrix::testing::Song(vantrix::testing::Busy808(), vantrix::testing::Busy909());
    const std::string song = folder.Write("song.rbs", std::string(songBytes.begin(), songBytes.end()));
    std::string dumpBytes;
    for (int message = 0; message < 16; ++message)
    {
        dumpBytes += std::string { '\xF0', '\x41', '\x52', '\x01', '\x00' };
        dumpBytes += std::string(512, '\x01');
        dumpBytes += std::string { '\x00', '\xF7', '\xF0', '\x41', '\x54', '\xF7' };
    }
    const std::string dump = folder.Write("dump.syx", dumpBytes);

    PluginProcessor processor;
    MovingPlayHead head; // playing: the sequencer follows it
    Prepare(processor, head);
    WriteBusyPatterns(processor.GetEngine(), kFirstBusyPattern);
    processor.MidiOutput = 1;
    processor.SelectPattern(kFirstBusyPattern);

    // A state of this instance with a kit of real samples in the second busy pattern.
    juce::MemoryBlock kitState;
    {
        juce::MemoryBlock current;
        processor.getStateInformation(current);
        auto state = std::make_unique<InstrumentState>();
        ASSERT_TRUE(ReadInstrumentState(current.getData(), static_cast<int>(current.getSize()), *state));
        for (int part = 0; part < kNumParts; ++part)
            std::snprintf(state->KitPaths[kFirstBusyPattern + 1][part], kPathSlotSize, "%s", sample.c_str());
        WriteInstrumentState(*state, kitState);
    }

    // A host thread saving and restoring, a message thread importing, loading samples and
    // selecting the busy patterns again, while the blocks run.
    std::atomic<bool> done { false };
    std::atomic<int> restores { 0 };
    std::atomic<int> imports { 0 };
    std::atomic<int> loads { 0 };
    std::atomic<int> kitLoads { 0 };
    std::atomic<int> mapLoads { 0 };
    std::thread host([&] {
        for (int i = 0; !done.load(); ++i)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation(saved);
            const juce::MemoryBlock& restored = i % 2 == 0 ? kitState : saved;
            processor.setStateInformation(restored.getData(), static_cast<int>(restored.getSize()));
            restores.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::thread message([&] {
        for (int i = 0; !done.load(); ++i)
        {
            if (i % 2 == 0 ? ImportRebirthSongFile(processor, song) : ImportSysExDumpFile(processor, dump))
                imports.fetch_add(1);
            if (processor.LoadSampleForPart(i % kNumParts, kFirstBusyPattern + i % 3, juce::String(sample)))
                loads.fetch_add(1);
            // A pattern with its kit and its parameters, and a pair of MIDI maps, each one change.
            ProcessorPatchTarget patch(processor, kFirstBusyPattern + 2);
            if (patch.Valid())
            {
                KitPathSet kit;
                kit.fill(sample);
                patch.LoadKit(kFirstBusyPattern + 2, kit);
                patch.SetParameter(ParamBdDecay, static_cast<float>(i % 10) / 10.0f);
                patch.Commit();
                kitLoads.fetch_add(1);
            }
            MidiInput::Maps maps;
            maps.controllers.fill(i % kNumParameters);
            maps.keys.fill(i);
            processor.SetMidiMaps(maps);
            mapLoads.fetch_add(1);
            processor.SelectPattern(kFirstBusyPattern + i % 3);
            processor.bridge.CollectGarbage();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });

    juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);
    // The blocks go on until the other threads have done their share: a loaded machine may give
    // them little time meanwhile.
    constexpr int kEach = 10;
    const RoundsUntil more(kBlocks, [&] {
        return restores.load() > kEach && imports.load() > kEach && loads.load() > kEach && kitLoads.load() > kEach
               && mapLoads.load() > kEach;
    });
    test::ResetAudioThreadCounts();
    int midiOut = 0;
    int block = 0;
    for (; more.GoOn(block); ++block)
    {
        midi.clear();
        midi.addEvent(juce::MidiMessage::noteOn(1, 36 + block % 16, static_cast<juce::uint8>(100)), block % kBlock);
        if (block % 5 == 0)
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 20 + block % 8, block % 128), 3);
        processor.GetHostParameter(block % kNumParameters)->setValue(static_cast<float>(block % 10) / 10.0f);
        head.ppq += kBlock / kRate * head.bpm / 60.0;
        {
            AudioThreadScope scope;
            processor.processBlock(buffer, midi);
        }
        midiOut += midi.getNumEvents();
        // Blocks at about four times the pace of real time, so the other threads keep up.
        std::this_thread::sleep_for(std::chrono::microseconds(1500));
    }
    done = true;
    host.join();
    message.join();
    processor.releaseResources();

    ExpectNothingCounted();
    EXPECT_GT(restores.load(), kEach);
    EXPECT_GT(imports.load(), kEach);
    EXPECT_GT(loads.load(), kEach);
    EXPECT_GT(kitLoads.load(), kEach);
    EXPECT_GT(mapLoads.load(), kEach);
    EXPECT_GT(midiOut, 100) << "the sequencer ran and sent notes";
    std::printf("%d blocks, %d MIDI out events, %d restores, %d imports, %d sample loads, %d kit loads, %d map "
                "loads\n",
                block, midiOut, restores.load(), imports.load(), loads.load(), kitLoads.load(), mapLoads.load());
}
