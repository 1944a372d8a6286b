// Every thread a host and a user bring at once: the audio thread renders blocks with MIDI in
// them, a host thread restores and saves, and the message thread imports songs and dumps, loads
// kit samples and moves knobs; and a host that stops calling blocks (a VST3 host's
// setProcessing(false), which reaches the processor as reset(), on its audio thread) leaves the
// message thread's edits and reads waiting for none. Run in the ThreadSanitizer build too, which
// reports any memory the threads share without ordering.

#include "ProcessorRig.h"
#include "WavFixture.h"

#include "engine/ParameterTable.h"
#include "processor/PatternImportCommands.h"
#include "processor/PluginState.h"
#include "tests/engine/TempDirectory.h"
#include "tests/files/RebirthSongBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

using namespace vantrix;
using namespace vantrix::test;
using vantrix::enginetest::TempDirectory;

namespace
{

/** Patterns from here on are left alone by the imports below (which write 0..63). */
constexpr int kFirstPatternNoImportTouches = 64;

/** A state whose tempo and patterns 64..127 carry `generation`, with a kit of real samples in
    pattern 70. */
juce::MemoryBlock StateOfGeneration(int generation, const std::string& sample)
{
    auto state = std::make_unique<InstrumentState>();
    state->Tempo = 100.0 + generation;
    for (int p = 0; p < kNumPatterns; ++p)
    {
        state->PatternStore[p].length = static_cast<int8_t>(1 + generation % kMaxSteps);
        for (auto& step : state->PatternStore[p].steps)
            step.lanes[1] = static_cast<uint8_t>(generation % 3);
    }
    for (int part = 0; part < kNumParts; ++part)
        std::snprintf(state->KitPaths[70][part], kPathSlotSize, "%s", sample.c_str());
    juce::MemoryBlock block;
    WriteInstrumentState(*state, block);
    return block;
}

/** The generation a saved state carries, or -1 when it mixes generations. */
int GenerationOf(const juce::MemoryBlock& saved)
{
    auto state = std::make_unique<InstrumentState>();
    if (!ReadInstrumentState(saved.getData(), static_cast<int>(saved.getSize()), *state))
        return -2;
    const int generation = static_cast<int>(state->Tempo) - 100;
    for (int p = kFirstPatternNoImportTouches; p < kNumPatterns; ++p)
        for (const auto& step : state->PatternStore[p].steps)
            if (step.lanes[1] != generation % 3 || state->PatternStore[p].length != 1 + generation % kMaxSteps)
                return -1;
    return generation;
}

/** A TR-909 dump of 16 data messages, each followed by a short message. */
std::string SysExDump()
{
    std::string dump;
    for (int message = 0; message < 16; ++message)
    {
        dump += std::string { '\xF0', '\x41', '\x52', '\x01', '\x00' };
        for (int i = 0; i < 256; ++i)
            dump += std::string { static_cast<char>((message + i) & 0x0F), static_cast<char>(i & 0x03) };
        dump += std::string { '\x00', '\xF7', '\xF0', '\x41', '\x54', '\xF7' };
    }
    return dump;
}

/** Blocks of `samples` samples with drum notes, pattern notes and controllers, until stopped. */
class AudioThread
{
public:
    AudioThread(ProcessorRig& rig)
        : thread([this, &rig] {
            int n = 0;
            while (!stop.load())
            {
                juce::MidiBuffer midi;
                AddNote(midi, n % rig.block, 36 + n % 16, 100);
                if (n % 5 == 0)
                    midi.addEvent(juce::MidiMessage::controllerEvent(1, 20 + n % 8, n % 128), 3);
                if (n % 9 == 0)
                    AddNote(midi, 7, 60 + n % 4, 90); // selects a pattern
                rig.Block(midi);
                rig.Forget();
                blocks.fetch_add(1);
                ++n;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        })
    {}

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    std::atomic<int> blocks { 0 };

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};

} // namespace

TEST(HostThreadsWhileRendering, RestoresSavesImportsAndSampleLoadsAtOnce)
{
    TempDirectory folder;
    const std::string sample = folder.Write("kit.wav", ToneWav(600, 2));
    const std::string other = folder.Write("other.wav", ToneWav(800, 1));
    const vantrix::testing::Bytes song =
        vantrix::testing::Song(vantrix::testing::Busy808(), vantrix::testing::Busy909());
    const std::string songFile = folder.Write("song.rbs", std::string(song.begin(), song.end()));
    const std::string dumpFile = folder.Write("dump.syx", SysExDump());

    ProcessorRig rig(44100.0, 64);
    rig.head.hasTempo = false; // the tempo is the state's
    rig.Block();
    {
        AudioThread audio(rig);
        std::atomic<bool> hostDone { false };
        std::thread host([&] {
            for (int generation = 1; generation <= 10; ++generation)
            {
                const juce::MemoryBlock state = StateOfGeneration(generation, sample);
                rig->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                juce::MemoryBlock saved;
                rig->getStateInformation(saved);
                EXPECT_EQ(GenerationOf(saved), generation);
            }
            hostDone = true;
        });
        for (int i = 0; !hostDone.load(); ++i)
        {
            if (i % 3 == 0)
                EXPECT_TRUE(ImportRebirthSongFile(*rig, songFile));
            if (i % 3 == 1)
                EXPECT_TRUE(ImportSysExDumpFile(*rig, dumpFile));
            EXPECT_TRUE(rig->LoadSampleForPart(i % kNumParts, 70 + i % 2, juce::String(i % 2 == 0 ? other : sample)));
            rig->SetParameterFromEditor(ParamBdDecay, 0.01f * static_cast<float>(i % 100), true);
        }
        host.join();
        EXPECT_GT(audio.blocks.load(), 10);
    }
    rig.Block();
    EXPECT_EQ(GenerationOf([&] {
                  juce::MemoryBlock saved;
                  rig->getStateInformation(saved);
                  return saved;
              }()),
              10);
}

TEST(HostThreadsWhileRendering, ImportsWithBlocksBackToBackLeaveThePatternThatWasCurrentAlone)
{
    TempDirectory folder;
    const vantrix::testing::Bytes song =
        vantrix::testing::Song(vantrix::testing::Busy808(), vantrix::testing::Busy909());
    const std::string songFile = folder.Write("song.rbs", std::string(song.begin(), song.end()));

    ProcessorRig rig(44100.0, 32);
    rig.Block();
    std::atomic<bool> stop { false };
    std::thread audio([&] {
        while (!stop.load())
        {
            rig.Block();
            rig.Forget();
        }
    });
    int changed = 0;
    constexpr int kImports = 200;
    for (int i = 0; i < kImports; ++i)
    {
        // Pattern 100 current, with the 808 in its stored set; the song selects pattern 37 and
        // ends with the 909 on every part.
        rig->SelectPattern(100);
        rig->bridge.Post(EngineCommand::SetStoredPatternParameter(ParamFirstSelect, 100, 0.0f));
        EXPECT_TRUE(ImportRebirthSongFile(*rig, songFile));
        rig->bridge.ReadConsistent([&changed](const EngineSnapshot& snapshot) {
            if (snapshot.PatternParameters[100][ParamFirstSelect] != 0.0f)
                ++changed;
        });
    }
    stop = true;
    audio.join();
    EXPECT_EQ(changed, 0) << "of " << kImports << " imports";
}

TEST(HostThreadsWhileRendering, AfterTheHostsResetEditsAndReadsReachTheEngineAtOnce)
{
    // The bridge tells the time by the rig's clock, which moves on only with the rig's blocks:
    // after the last one, nothing but the reset can make audio stop counting as running.
    ProcessorRig rig(44100.0, 64);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio([&] {
        while (!stop.load())
        {
            rig.Block();
            rig.Forget();
            blocks.fetch_add(1);
        }
        rig->reset();
    });
    while (blocks.load() < 3)
        std::this_thread::yield();
    stop = true;
    audio.join();

    EXPECT_FALSE(rig->bridge.IsAudioRunning());
    rig->SelectPattern(3);
    EXPECT_EQ(rig.Engine().CurrentPattern, 3) << "on the engine at once, without a block";
    EXPECT_EQ(rig->ReadCurrentPattern(), 3);

    rig.Block();
    EXPECT_TRUE(rig->bridge.IsAudioRunning()) << "the next block makes audio run again";
}
