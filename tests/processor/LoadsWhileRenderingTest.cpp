// A pattern loaded with its kit, and a pair of MIDI maps, each reach the audio thread as one change:
// while blocks run back to back, every block plays either all of the old or all of the new.
//
// The audio thread here checks what it plays between its own blocks: changes only land at the
// start of a block, on that thread, so nothing moves under the check.

#include "ProcessorRig.h"
#include "WavFixture.h"

#include "processor/ProcessorPatchTarget.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

using namespace vantrix;
using namespace vantrix::test;
using vantrix::enginetest::TempDirectory;

namespace
{

/** Blocks of 32 samples back to back on a thread of their own, `check` after each, until stopped. */
class BackToBackBlocks
{
public:
    BackToBackBlocks(ProcessorRig& rig, std::function<void()> check)
        : thread([this, &rig, check] {
            while (!stop.load())
            {
                rig.Block();
                rig.Forget();
                check();
                blocks.fetch_add(1);
            }
        })
    {}

    ~BackToBackBlocks() { Stop(); }

    /** Lets at least `count` more blocks run. */
    void WaitForBlocks(int count) const
    {
        const int target = blocks.load() + count;
        while (blocks.load() < target)
            std::this_thread::yield();
    }

    void Stop()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};

constexpr int kPattern = 9;
/** The pattern lengths the two loads below give the pattern. */
constexpr std::array<int, 2> kLoadedLengths { 2, 3 };

} // namespace

TEST(LoadsWhileRendering, APatternAndItsKitReachTheEngineInTheSameBlock)
{
    TempDirectory folder;
    // Long samples: decoding a kit of them takes many blocks' time.
    const std::array<std::string, 2> samples { folder.Write("first.wav", ToneWav(150000, 2)),
                                               folder.Write("second.wav", ToneWav(150000, 2)) };

    ProcessorRig rig(44100.0, 32);
    rig.Block();
    Synth808& engine = rig.Engine();
    ASSERT_NE(engine.CurrentPattern, kPattern);
    const float playingDecay = engine.GetParameter(ParamBdDecay);
    // Which load a block plays: from the pattern's length and from its kit paths (-1 before any).
    const auto loadOfRecord = [&engine] {
        const int length = engine.PatternStore[kPattern].length;
        for (int load = 0; load < 2; ++load)
            if (length == kLoadedLengths[static_cast<std::size_t>(load)])
                return load;
        return -1;
    };
    const auto loadOfKit = [&engine, &samples] {
        int load = -1;
        for (int part = 0; part < kNumParts; ++part)
        {
            int partLoad = -1;
            for (int l = 0; l < 2; ++l)
                if (samples[static_cast<std::size_t>(l)] == engine.KitPaths[kPattern][part])
                    partLoad = l;
            if (part > 0 && partLoad != load)
                return -2; // a kit half loaded
            load = partLoad;
        }
        return load;
    };
    std::atomic<int> mixedBlocks { 0 };
    BackToBackBlocks audio(rig, [&] {
        if (loadOfRecord() != loadOfKit())
            mixedBlocks.fetch_add(1);
    });

    constexpr int kLoads = 6;
    for (int i = 0; i < kLoads; ++i)
    {
        const int load = i % 2;
        ProcessorPatchTarget target(*rig, kPattern);
        ASSERT_TRUE(target.Valid());
        PatternRecord record = target.GetPatternRecord(kPattern);
        record.length = static_cast<int8_t>(kLoadedLengths[static_cast<std::size_t>(load)]);
        target.SetPatternRecord(kPattern, record);
        KitPathSet kit;
        kit.fill(samples[static_cast<std::size_t>(load)]);
        target.LoadKit(kPattern, kit);
        target.SetParameter(ParamBdDecay, 0.25f + 0.5f * static_cast<float>(load));
        target.Commit();
        audio.WaitForBlocks(2);
    }
    audio.Stop();

    EXPECT_EQ(mixedBlocks.load(), 0) << "blocks that played the new pattern with the old kit, or the other way";
    EXPECT_EQ(loadOfRecord(), 1);
    EXPECT_EQ(loadOfKit(), 1);
    // The loaded parameters are the pattern's own: the pattern that plays keeps its values.
    EXPECT_FLOAT_EQ(engine.GetStoredPatternParameter(ParamBdDecay, kPattern), 0.75f);
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(ParamBdDecay), playingDecay);
    EXPECT_FLOAT_EQ(engine.GetParameter(ParamBdDecay), playingDecay);
}

TEST(LoadsWhileRendering, MidiMapsChangeWholeAtTheStartOfABlock)
{
    ProcessorRig rig(44100.0, 64);
    rig.Block(); // audio runs from here on

    MidiInput::Maps maps;
    maps.controllers.fill(-1);
    maps.controllers[7] = ParamBdDecay;
    maps.keys.fill(-1);
    maps.keys[36] = 4;
    rig->SetHostParameterValue(ParamBdDecay, 1.0f);
    rig->SetMidiMaps(maps);
    EXPECT_EQ(rig->MidiCCMap[7], -1) << "nothing stored before the block";
    EXPECT_EQ(rig->MidiKeyMap[36], -1);

    // The next block stores the maps before it handles its messages.
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 0), 0);
    rig.Block(midi);
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(ParamBdDecay), 0.0f);
    const MidiInput::Maps stored = rig->GetMidiMaps();
    EXPECT_EQ(stored.controllers, maps.controllers);
    EXPECT_EQ(stored.keys, maps.keys);
}

TEST(LoadsWhileRendering, MidiMapsAreNeverSeenHalfStored)
{
    ProcessorRig rig(44100.0, 32);
    rig.Block();
    // Map pairs whose every entry is the same: any other mix is half of one and half of another.
    const auto uniformValue = [](const MidiInput::Maps& maps) {
        const int value = maps.controllers[0];
        for (std::size_t n = 0; n < maps.controllers.size(); ++n)
            if (maps.controllers[n] != value || maps.keys[n] != value)
                return -2;
        return value;
    };
    std::atomic<int> mixedBlocks { 0 };
    BackToBackBlocks audio(rig, [&] {
        MidiInput::Maps seen;
        for (std::size_t n = 0; n < seen.controllers.size(); ++n)
        {
            seen.controllers[n] = rig->MidiCCMap[n];
            seen.keys[n] = rig->MidiKeyMap[n];
        }
        if (uniformValue(seen) == -2)
            mixedBlocks.fetch_add(1);
    });
    std::atomic<bool> stopReading { false };
    std::atomic<int> mixedReads { 0 };
    std::thread reader([&] {
        while (!stopReading.load())
            if (uniformValue(rig->GetMidiMaps()) == -2)
                mixedReads.fetch_add(1);
    });

    constexpr int kMapLoads = 3000;
    for (int i = 0; i < kMapLoads; ++i)
    {
        MidiInput::Maps maps;
        maps.controllers.fill(1 + i % 2);
        maps.keys.fill(1 + i % 2);
        rig->SetMidiMaps(maps);
        if (i % 100 == 0)
            audio.WaitForBlocks(1);
    }
    audio.WaitForBlocks(2);
    stopReading = true;
    reader.join();
    audio.Stop();

    EXPECT_EQ(mixedBlocks.load(), 0) << "blocks that met half a map";
    EXPECT_EQ(mixedReads.load(), 0) << "copies that held half a map";
    EXPECT_EQ(uniformValue(rig->GetMidiMaps()), 1 + (kMapLoads - 1) % 2);
}
