// The state calls, imports and sample loads as hosts and users make them while the instrument
// plays: a restore never waits for the audio thread and lands whole in one block, a save holds
// every edit made before it whether or not a block ran since, and nothing a state, a host or a
// MIDI buffer carries is lost on the way.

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
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;
using vantrix::enginetest::TempDirectory;

namespace
{

juce::MemoryBlock Save(PluginProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    return saved;
}

void Restore(PluginProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
}

std::unique_ptr<InstrumentState> Read(const juce::MemoryBlock& block)
{
    auto state = std::make_unique<InstrumentState>();
    EXPECT_TRUE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state));
    return state;
}

juce::MemoryBlock Write(const InstrumentState& state)
{
    juce::MemoryBlock block;
    WriteInstrumentState(state, block);
    return block;
}

juce::MemoryBlock DocumentBlock(const char* text)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(text), block);
    return block;
}

/** Sets every host parameter to a random value, as a validator does (no host notification). */
void RandomiseHostParameters(PluginProcessor& processor, std::mt19937& random)
{
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (auto* parameter : processor.getParameters())
        parameter->setValue(value(random));
}

std::vector<float> HostValues(PluginProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back(parameter->getValue());
    return values;
}

/** How long a call that must not wait for the audio thread may take before it counts as waiting:
    only a guard against a hang. A restore takes milliseconds on an idle machine and seconds on a
    loaded one; one that waited for the block a test holds would never finish. */
constexpr std::chrono::seconds kHangGuard { 60 };

/** Runs `work` on a thread of its own; true when it finished within `limit` (the thread is joined
    either way before returning). `whileWaiting` runs on this thread once `work` has finished or
    the limit has passed, before the join. */
template <typename Work, typename Then>
bool FinishesWithin(std::chrono::milliseconds limit, Work work, Then whileWaiting)
{
    std::atomic<bool> finished { false };
    std::thread worker([&] {
        work();
        finished = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!finished.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool inTime = finished.load();
    whileWaiting();
    worker.join();
    return inTime;
}

std::string WriteSong(const TempDirectory& folder)
{
    using namespace vantrix::testing;
    const Bytes song = Song(Busy808(), Busy909());
    return folder.Write("song.rbs", std::string(song.begin(), song.end()));
}

} // namespace

//==============================================================================
TEST(HostStateCalls, ARestoreNeverWaitsForTheAudioThreadAndLandsWholeInOneBlock)
{
    TempDirectory folder;
    const std::string sample = folder.Write("kick.wav", ToneWav(1234, 2));
    ProcessorRig rig;
    rig.head.hasTempo = false; // the tempo is the state's
    rig.Block();

    // Every kit slot named (one real sample, the others missing), every pattern edited.
    auto state = std::make_unique<InstrumentState>();
    state->CurrentPattern = 77;
    state->Tempo = 97.0;
    for (int p = 0; p < kNumPatterns; ++p)
    {
        state->PatternStore[p].length = static_cast<int8_t>(1 + p % kMaxSteps);
        for (int part = 0; part < kNumParts; ++part)
            std::snprintf(state->KitPaths[p][part], kPathSlotSize, "/missing/%d/%d.wav", p, part);
        for (int i = 0; i < kNumParameters; ++i)
            state->PatternParameters[p][i] = static_cast<float>((p + i) % 50) / 50.0f;
    }
    std::snprintf(state->KitPaths[77][PartBD], kPathSlotSize, "%s", sample.c_str());
    const juce::MemoryBlock block = Write(*state);

    // A block is in progress on the audio thread (this one) for as long as the restore takes.
    ASSERT_TRUE(rig->bridge.BeginBlock());
    const uint32_t changesBefore = rig->bridge.BulkChangesInFlight();
    bool engineUntouched = false;
    std::vector<float> hostValuesOnReturn;
    const bool inTime = FinishesWithin(
        kHangGuard, [&] { Restore(*rig, block); },
        [&] {
            engineUntouched = rig.Engine().CurrentPattern == 0 && rig.Engine().PatternStore[5].length == 16
                              && rig.Engine().KitPaths[77][PartBD][0] == '\0';
            hostValuesOnReturn = HostValues(*rig);
            rig->bridge.EndBlock();
        });
    EXPECT_TRUE(inTime) << "the restore waited for the audio thread";
    EXPECT_TRUE(engineUntouched) << "the restore reached the engine outside a block";
    EXPECT_EQ(rig->bridge.BulkChangesInFlight(), changesBefore + 1) << "one restore, one change";
    // The host sees the restored values (the current pattern's stored set) when the call returns.
    for (int i : { 6, 47, 100, 165 }) // continuous parameters (a host rounds the switches)
        EXPECT_FLOAT_EQ(hostValuesOnReturn[static_cast<size_t>(i)], state->PatternParameters[77][i]) << i;

    rig.Block();
    Synth808& engine = rig.Engine();
    EXPECT_EQ(engine.CurrentPattern, 77);
    EXPECT_EQ(engine.Tempo, 97.0);
    for (int p = 0; p < kNumPatterns; ++p)
        ASSERT_EQ(engine.PatternStore[p].length, 1 + p % kMaxSteps) << p;
    EXPECT_STREQ(engine.KitPaths[77][PartBD], sample.c_str());
    EXPECT_STREQ(engine.KitPaths[127][PartCH], "/missing/127/10.wav");
    EXPECT_EQ(engine.KitPlayers.Player(77, PartBD).GetBuffer(0)->count, 1234);
    EXPECT_TRUE(engine.KitPlayers.Player(77, PartSD).IsSampleMissing());
}

TEST(HostStateCalls, HostEditsSavedWithoutABlockComeBack)
{
    // The sequence of a validator's state test, with no block processed at any point: random
    // values into every host parameter, save, other random values, restore, compare.
    for (unsigned seed : { 1u, 22u, 333u, 4444u })
    {
        ProcessorRig rig;
        std::mt19937 random(seed);
        RandomiseHostParameters(*rig, random);
        const juce::MemoryBlock saved = Save(*rig);
        const std::vector<float> expected = HostValues(*rig);
        RandomiseHostParameters(*rig, random);
        Restore(*rig, saved);
        const std::vector<float> restored = HostValues(*rig);
        int wrong = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            if (restored[i] != expected[i])
                ++wrong;
        EXPECT_EQ(wrong, 0) << "seed " << seed;

        // A block then hands them to the engine as they are.
        rig.Block();
        EXPECT_EQ(HostValues(*rig), expected) << "seed " << seed;
    }
}

TEST(HostStateCalls, OptionsAndTempoSetWithoutABlockAreSaved)
{
    for (const bool audioRan : { false, true })
    {
        ProcessorRig rig;
        if (audioRan)
            rig.Block(); // audio counts as running: the edits wait in the queue
        rig->SetTempo(133.0);
        rig->SetOption(EngineOption::MultioutEnabled, true);
        rig->SetOption(EngineOption::UsePitchMode, true);
        rig->SetOption(EngineOption::UsePatternParameters, false);
        const auto saved = Read(Save(*rig));
        EXPECT_EQ(saved->Tempo, 133.0) << audioRan;
        EXPECT_EQ(saved->MultioutEnabled, 1) << audioRan;
        EXPECT_EQ(saved->UsePitchMode, 1) << audioRan;
        EXPECT_EQ(saved->UsePatternParameters, 0) << audioRan;
    }
}

TEST(HostStateCalls, AStateWithoutItsEngineSectionRestoresTempoAndMultiOutput)
{
    ProcessorRig rig;
    rig.head.hasTempo = false; // the tempo is the state's
    rig.Block();
    Restore(*rig, DocumentBlock("<MYPLUGINSETTINGS Tempo=\"97.5\" MultioutEnabled=\"1\" Improved808=\"0\"/>"));
    rig.Blocks(2);
    EXPECT_EQ(rig.Engine().Tempo, 97.5);
    EXPECT_EQ(rig.Engine().MultioutEnabled, 1);
    const auto saved = Read(Save(*rig));
    EXPECT_EQ(saved->Tempo, 97.5);
    EXPECT_EQ(saved->MultioutEnabled, 1);
    EXPECT_EQ(saved->Improved808, 0);
}

TEST(HostStateCalls, AfterARebirthImportKnobsAndHostAutomationReachTheEngine)
{
    TempDirectory folder;
    ProcessorRig rig;
    rig.Block();
    ASSERT_TRUE(ImportRebirthSongFile(*rig, WriteSong(folder)));
    rig.Block();
    const int current = rig.Engine().CurrentPattern;
    EXPECT_EQ(current, 32 + (0xE5 & 0x1F));

    rig->GetHostParameter(ParamBdDecay)->setValue(0.123f);
    rig.Block();
    EXPECT_FLOAT_EQ(rig.Engine().Parameters[ParamBdDecay].target, 0.123f);
    EXPECT_FLOAT_EQ(rig.Engine().PatternParameters[current][ParamBdDecay], 0.123f);
}

TEST(HostStateCalls, ARebirthImportLeavesThePatternThatWasCurrentAlone)
{
    TempDirectory folder;
    const std::string song = WriteSong(folder);
    ProcessorRig rig;
    rig->SelectPattern(100);
    rig.Block();
    const float storedBefore = rig.Engine().PatternParameters[100][ParamFirstSelect];

    // The queue of changes is full, so the import waits for room while blocks keep coming: those
    // blocks must not hand the imported machines to pattern 100.
    struct Nothing final : BulkChange
    {
        void Apply(Synth808&) noexcept override {}
    };
    for (uint32_t i = rig->bridge.BulkChangesInFlight(); i < EngineBridge::kMaxBulkChangesInFlight; ++i)
        rig->bridge.PostBulk(std::make_unique<Nothing>());
    std::atomic<bool> imported { false };
    std::thread audio([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        while (!imported.load())
        {
            rig.Block();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_TRUE(ImportRebirthSongFile(*rig, song));
    imported = true;
    audio.join();
    rig.Block();

    EXPECT_EQ(rig.Engine().PatternParameters[100][ParamFirstSelect], storedBefore);
    EXPECT_EQ(rig.Engine().PatternParameters[32][ParamFirstSelect],
              static_cast<float>(Machine909) * kMachineSelectScale);
}

TEST(HostStateCalls, TheSavedSamplesFolderIsTheOneTheUserChose)
{
    TempDirectory folder;
    ProcessorRig rig;
    rig->SetSampleFolder(juce::String(folder.File("")));
    const auto saved = Read(Save(*rig));
    EXPECT_EQ(juce::File(juce::String(saved->SamplesFolder)), juce::File(juce::String(folder.File(""))));

    ProcessorRig other;
    Restore(*other, Save(*rig));
    EXPECT_EQ(other->SamplesFolder, juce::File(juce::String(folder.File(""))));
}

TEST(HostStateCalls, KeyMapValuesComeBackAsTheStateHoldsThem)
{
    auto state = std::make_unique<InstrumentState>();
    const int values[] = { 500, -7, 165, 166, std::numeric_limits<int>::max() };
    for (int i = 0; i < 5; ++i)
        state->MidiKeyMap[i] = values[i];
    ProcessorRig rig;
    Restore(*rig, Write(*state));
    const auto saved = Read(Save(*rig));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(saved->MidiKeyMap[i], values[i]) << i;

    rig->MidiKeyMap[9] = 1000;
    EXPECT_EQ(rig->MidiKeyMap[9], 1000);
    rig->MidiCCMap[9] = 1000; // the controller map holds parameters only
    EXPECT_EQ(rig->MidiCCMap[9], -1);
}

TEST(HostStateCalls, NotesOfABlockThatFindsTheEngineHeldPlayInTheNextBlock)
{
    ProcessorRig rig; // no block yet: another thread may take the engine for a direct edit
    std::atomic<bool> holding { false };
    std::atomic<bool> release { false };
    std::thread message([&] {
        rig->bridge.RunOnIdleEngine([&](Synth808&) {
            holding = true;
            while (!release.load())
                std::this_thread::yield();
        });
    });
    while (!holding.load())
        std::this_thread::yield();

    juce::MidiBuffer midi;
    AddNote(midi, 10, 36, 120); // the bass drum, in pattern mode with note trigger on
    rig.Block(midi);
    EXPECT_EQ(FirstAbove(rig.Left(), 1.0e-3f), -1) << "the held block renders silence";
    release = true;
    message.join();

    rig.Forget();
    rig.Block();
    EXPECT_GE(FirstAbove(rig.Left(), 1.0e-3f), 0) << "the note reached the next block";
    EXPECT_NE(rig->TakeFiredLanes() & (1u << (PartBD + 1)), 0u);
}

TEST(HostStateCalls, ASaveThatCannotReadTheEngineWritesTheLastGoodState)
{
    ProcessorRig rig;
    rig->SetTempo(111.0);
    const juce::MemoryBlock good = Save(*rig);
    rig->GetHostParameter(ParamBdDecay)->setValue(0.9f);

    // A block that never ends: the engine cannot be read.
    ASSERT_TRUE(rig->bridge.BeginBlock());
    juce::MemoryBlock saved;
    FinishesWithin(
        kHangGuard, [&] { rig->getStateInformation(saved); }, [&] {});
    rig->bridge.EndBlock();
    EXPECT_TRUE(saved == good) << "a save writes the last good state, never one it did not read";
}

TEST(HostStateCalls, AbsurdHostTemposAreHeldBeforeAnythingIsCountedFromThem)
{
    const double tempos[] = { 1.0e-5,
                              1.0e-300,
                              std::numeric_limits<double>::denorm_min(),
                              1.0e300,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              0.0,
                              -5.0 };
    for (const double bpm : tempos)
    {
        ProcessorRig rig;
        rig.head.playing = true;
        rig.head.bpm = bpm;
        rig.head.ppq = 1.625; // half way through the host's step 6
        rig.Block();
        // Host tempos count from 0.001 to a million beats per minute; anything that is no tempo
        // at all keeps the one before.
        const Synth808& engine = rig.Engine();
        EXPECT_TRUE(std::isfinite(engine.Tempo) && engine.Tempo >= 0.001 && engine.Tempo <= 1.0e6)
            << bpm << ": " << engine.Tempo;
        EXPECT_GE(engine.SampleInStep, 0) << bpm;
        for (float x : rig.Left())
            ASSERT_TRUE(std::isfinite(x)) << bpm;
    }

    // A position so far out that it has no tick count is no position.
    ProcessorRig rig;
    rig.head.playing = true;
    rig.head.ppq = 1.0e306;
    rig.Blocks(2);
    EXPECT_EQ(rig.Engine().Running, 0);
}

TEST(HostStateCalls, TwoLoadingThreadsTakeTurns)
{
    // A host restoring a state with a kit on its thread while the editor loads samples into the
    // same slots: each slot ends with one file's two channels and that file's path.
    TempDirectory folder;
    const std::string shortFile = folder.Write("short.wav", ToneWav(700, 2));
    const std::string longFile = folder.Write("long.wav", ToneWav(900, 2));
    auto kitState = std::make_unique<InstrumentState>();
    kitState->KitsToLoad.fill(false);
    for (int part = 0; part < kNumParts; ++part)
        std::snprintf(kitState->KitPaths[3][part], kPathSlotSize, "%s", shortFile.c_str());
    const juce::MemoryBlock kitBlock = Write(*kitState);

    ProcessorRig rig;
    rig.Block();
    std::atomic<bool> stop { false };
    std::thread audio([&] {
        while (!stop.load())
        {
            rig.Block();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread host([&] {
        for (int i = 0; i < 20; ++i)
            Restore(*rig, kitBlock);
    });
    for (int i = 0; i < 100; ++i)
        rig->LoadSampleForPart(i % kNumParts, 3, juce::String(i % 2 == 0 ? longFile : shortFile));
    host.join();
    stop = true;
    audio.join();
    rig.Block();

    for (int part = 0; part < kNumParts; ++part)
    {
        const PCMPlayer& player = rig.Engine().KitPlayers.Player(3, part);
        const int frames = player.GetBuffer(0)->count;
        EXPECT_EQ(player.GetBuffer(1)->count, frames) << part;
        EXPECT_STREQ(rig.Engine().KitPaths[3][part], (frames == 900 ? longFile : shortFile).c_str()) << part;
        EXPECT_TRUE(frames == 700 || frames == 900) << part;
    }
}

TEST(HostStateCalls, SpareHostParametersTravelOnlyWhenAHostSetsThem)
{
    ProcessorRig untouched;
    const juce::MemoryBlock plain = Save(*untouched);
    EXPECT_FALSE(
        juce::String::fromUTF8(static_cast<const char*>(plain.getData()) + 8, static_cast<int>(plain.getSize()) - 9)
            .contains("SpareParameters"));

    ProcessorRig rig;
    rig->GetHostParameter(200)->setValue(0.25f);
    rig->GetHostParameter(kNumHostParameters - 1)->setValue(1.0f);
    const juce::MemoryBlock saved = Save(*rig);

    ProcessorRig other;
    other->GetHostParameter(170)->setValue(0.5f);
    Restore(*other, saved);
    EXPECT_EQ(other->GetHostParameterValue(200), 0.25f);
    EXPECT_EQ(other->GetHostParameterValue(kNumHostParameters - 1), 1.0f);
    EXPECT_EQ(other->GetHostParameterValue(170), 0.0f) << "a state names every spare value";

    // A state without the element leaves them all at their default.
    Restore(*other, plain);
    EXPECT_EQ(other->GetHostParameterValue(200), 0.0f);
}
