// The editors' display view: what it shows without audio and while blocks render, the fired lanes
// that travel beside it, and that a view is always whole while the audio thread renders, MIDI
// arrives and edits are posted. The threaded test also runs under ThreadSanitizer (the processor's
// sanitizer build runs this suite).

#include "engine/KeyCode.h"
#include "engine/Synth808.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/support/Patience.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

constexpr double kSampleRate = 44100.0;
constexpr int kBlockSamples = 256;

/** Writes the current pattern's record with every byte `value`: a view that mixes two edits shows
    two values. */
class UniformPatternChange final : public BulkChange
{
public:
    explicit UniformPatternChange(uint8_t byte)
        : value(byte)
    {}

    void Apply(Synth808& engine) noexcept override
    {
        std::memset(&engine.PatternStore[engine.CurrentPattern], value, sizeof(PatternRecord));
    }

private:
    uint8_t value;
};

/** True when every byte of the view's record is the same. */
bool IsWhole(const EngineDisplayView& view)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&view.Pattern);
    for (std::size_t i = 1; i < sizeof(PatternRecord); ++i)
        if (bytes[i] != bytes[0])
            return false;
    return true;
}

} // namespace

TEST(DisplayView, ShowsEveryPostedEditAtOnceWhileNoAudioRuns)
{
    PluginProcessor processor;
    EngineDisplayView view;
    ASSERT_TRUE(processor.ReadDisplayView(view));
    EXPECT_EQ(view.EditLane, 0);
    EXPECT_EQ(view.Options.MultioutEnabled, 0);

    processor.SetOption(EngineOption::MultioutEnabled, true);
    processor.SetTempo(97.5);
    PostKeyCommand(processor.bridge, LaneKey(PartSD + 1));
    PostKeyCommand(processor.bridge, StepKey(3));
    processor.SetParameterFromEditor(ParamSdTone, 0.25f, true);
    processor.SetPartMachineType(PartCH, Machine707);
    processor.SetSyncMode(0);

    ASSERT_TRUE(processor.ReadDisplayView(view));
    EXPECT_EQ(view.Options.MultioutEnabled, 1);
    EXPECT_DOUBLE_EQ(view.Tempo, 97.5);
    EXPECT_EQ(view.EditLane, PartSD + 1);
    EXPECT_EQ(view.Pattern.steps[3].lanes[PartSD + 1], 1);
    EXPECT_FLOAT_EQ(view.Value[ParamSdTone], 0.25f);
    EXPECT_FLOAT_EQ(view.LiveTarget[ParamSdTone], 0.25f);
    EXPECT_EQ(view.LastTouchedParameter, ParamSdTone);
    EXPECT_EQ(view.Host.SyncMode, 0);
    // The machine select reaches the engine with the next block's host values.
    EXPECT_EQ(view.MachineType[PartCH], Machine808);
}

TEST(DisplayView, FollowsTheSequencerAndHandsEachFiredLaneOverOnce)
{
    ProcessorRig rig(kSampleRate, kBlockSamples);
    rig->AttachDisplayView();
    rig->SetSyncMode(0);
    rig.SetStep(0, 0, PartBD + 1, 2);
    rig.SetStep(0, 2, kFilterLane, 1);
    rig->SetPlaying(true);
    rig.Block();

    EngineDisplayView view;
    ASSERT_TRUE(rig->ReadDisplayView(view));
    EXPECT_EQ(view.Running, 1);
    EXPECT_EQ(rig->TakeFiredLanes(), 1u << (PartBD + 1));
    EXPECT_EQ(rig->TakeFiredLanes(), 0u) << "taken once";

    // Half way through step 2 the filter lane has fired, and the view has moved on with the clock.
    const double stepSamples = SamplesPerStep(120.0, kSampleRate);
    rig.Blocks(static_cast<int>(2.5 * stepSamples / kBlockSamples));
    ASSERT_TRUE(rig->ReadDisplayView(view));
    EXPECT_EQ(view.CurrentStep, 2);
    EXPECT_NE(rig->TakeFiredLanes() & (1u << kFilterLane), 0u);
    rig->DetachDisplayView();
}

TEST(DisplayView, AutomatedParametersOfTheCurrentPatternAreMarked)
{
    PluginProcessor processor;
    processor.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, kFilterLane));
    processor.SetParameterFromEditor(ParamCyDecay, 0.9f, true);
    EngineDisplayView view;
    ASSERT_TRUE(processor.ReadDisplayView(view));
    EXPECT_TRUE(view.Automated[ParamCyDecay]);
    EXPECT_FALSE(view.Automated[ParamCyTone]);

    processor.SelectPattern(1);
    ASSERT_TRUE(processor.ReadDisplayView(view));
    EXPECT_FALSE(view.Automated[ParamCyDecay]) << "the automation belongs to pattern 0";
}

TEST(DisplayView, EveryViewIsWholeWhileBlocksRenderAndEditsArrive)
{
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails(kSampleRate, kBlockSamples);
    processor.prepareToPlay(kSampleRate, kBlockSamples);
    processor.bridge.PostBulk(std::make_unique<UniformPatternChange>(0));
    processor.AttachDisplayView();

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kBlockSamples);
        int n = 0;
        while (!stop.load())
        {
            juce::MidiBuffer midi;
            if (n % 3 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 36 + n % 16, static_cast<juce::uint8>(100)), n % 200);
            if (n % 7 == 0)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, n % 128), 5);
            buffer.clear();
            processor.processBlock(buffer, midi);
            blocks.fetch_add(1);
            ++n;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread editor([&] {
        for (int generation = 1; !stop.load(); ++generation)
        {
            processor.bridge.PostBulk(std::make_unique<UniformPatternChange>(static_cast<uint8_t>(generation)));
            processor.SetTempo(100.0 + generation % 50);
            std::this_thread::sleep_for(std::chrono::microseconds(700));
        }
    });
    while (blocks.load() < 10)
        std::this_thread::yield();

    // The editor's timer, at 1 kHz, for 600 ms and on until it has read 150 views and the audio
    // thread has published more than 20: Windows sleeps in steps of its timer tick (about 16 ms),
    // and a loaded machine gives either thread little time, so either may take longer.
    int reads = 0;
    int torn = 0;
    uint64_t lastSerial = 0;
    EngineDisplayView view;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    const vantrix::testing::RoundsUntil more(0, [&] { return reads >= 150 && lastSerial > 20u; });
    while (std::chrono::steady_clock::now() < end || more.GoOn(reads))
    {
        if (processor.ReadDisplayView(view))
        {
            ++reads;
            torn += IsWhole(view) ? 0 : 1;
            EXPECT_GE(view.Serial, lastSerial);
            lastSerial = view.Serial;
        }
        processor.TakeFiredLanes();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    stop = true;
    audio.join();
    editor.join();
    processor.DetachDisplayView();
    processor.releaseResources();
    EXPECT_GT(reads, 100);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(lastSerial, 20u) << "views were published while blocks ran";
}
