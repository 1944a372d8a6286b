// MIDI input as the processor wires it: messages reach the MIDI input inside processBlock, and
// what it asks for (parameter changes, learned maps, kit player resets, part notes, pattern
// selection) lands in the host parameters, the saved state and the rendered audio.
#include "ProcessorRig.h"
#include "engine/DrumNoteMap.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/TempDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vantrix;
using namespace vantrix::test;
using vantrix::enginetest::TempDirectory;

namespace
{

constexpr int kMasterVolume = 33;
constexpr int kBassDrumMute = 70; // a switch: a controller reaches it seven times as far
constexpr int kRate = 44100;

/** One block with a single message at `sample`. */
void Send(ProcessorRig& rig, const juce::MidiMessage& message, int sample = 0)
{
    juce::MidiBuffer midi;
    midi.addEvent(message, sample);
    rig.Block(midi);
}

/** A one-second mono 16-bit WAV of a steady 440 Hz tone at half scale. */
std::string SteadyToneWav()
{
    const auto put = [](std::string& bytes, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    constexpr int kFrames = kRate;
    std::string bytes = "RIFF";
    put(bytes, 36 + 2 * kFrames, 4);
    bytes += "WAVEfmt ";
    put(bytes, 16, 4);
    put(bytes, 1, 2); // PCM
    put(bytes, 1, 2); // mono
    put(bytes, kRate, 4);
    put(bytes, 2 * kRate, 4);
    put(bytes, 2, 2);  // block align
    put(bytes, 16, 2); // bits
    bytes += "data";
    put(bytes, 2 * kFrames, 4);
    for (int i = 0; i < kFrames; ++i)
    {
        const double x = 0.5 * std::sin(2.0 * 3.14159265358979323846 * 440.0 * i / kRate);
        put(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(x * 32767.0))), 2);
    }
    return bytes;
}

} // namespace

TEST(MidiWiring, LearnedControllerDrivesItsParameterAndIsSavedWithTheState)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    rig.Block();
    rig->MidiCCMap[1] = kMasterVolume; // the parameter's previous controller

    // Learn: the last touched control binds to the first controller moved.
    rig->MidiLearn = 1;
    engine.LastTouchedParameter = kMasterVolume;
    Send(rig, juce::MidiMessage::controllerEvent(1, 7, 127));
    EXPECT_EQ(rig->MidiCCMap[7], kMasterVolume);
    EXPECT_EQ(rig->MidiCCMap[1], -1) << "the parameter leaves its old controller";
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(kMasterVolume), 1.0f);
    EXPECT_FLOAT_EQ(engine.GetParameter(kMasterVolume), 1.0f) << "reaches the engine in the same block";
    EXPECT_EQ(rig->LastMidiNote.load(), 7);
    EXPECT_EQ(rig->MidiActivity.load(), MidiInput::kActivityBlocks - 1) << "counted down once at the block's end";

    // Learn off: the map stays and drives the parameter; other controllers do nothing.
    rig->MidiLearn = 0;
    engine.LastTouchedParameter = 5;
    Send(rig, juce::MidiMessage::controllerEvent(1, 7, 32));
    EXPECT_NEAR(rig->GetHostParameterValue(kMasterVolume), 32.0f / 127.0f, 1e-6f);
    EXPECT_NEAR(engine.GetParameter(kMasterVolume), 32.0f / 127.0f, 1e-6f);
    Send(rig, juce::MidiMessage::controllerEvent(1, 8, 0));
    EXPECT_NEAR(rig->GetHostParameterValue(kMasterVolume), 32.0f / 127.0f, 1e-6f);

    // A switch parameter rounds: value 9 stays off, 10 switches on.
    rig->MidiCCMap[20] = kBassDrumMute;
    Send(rig, juce::MidiMessage::controllerEvent(1, 20, 9));
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(kBassDrumMute), 0.0f);
    Send(rig, juce::MidiMessage::controllerEvent(1, 20, 10));
    EXPECT_FLOAT_EQ(rig->GetHostParameterValue(kBassDrumMute), 1.0f);

    // The learned map travels with the state into a fresh processor, and drives it there.
    juce::MemoryBlock saved;
    rig->getStateInformation(saved);
    ProcessorRig restored;
    restored.Block();
    restored->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    restored.Block(); // the maps arrive with the restored state, at the start of a block
    EXPECT_EQ(restored->MidiCCMap[7], kMasterVolume);
    EXPECT_EQ(restored->MidiCCMap[1], -1);
    EXPECT_EQ(restored->MidiCCMap[20], kBassDrumMute);
    Send(restored, juce::MidiMessage::controllerEvent(1, 7, 0));
    EXPECT_FLOAT_EQ(restored->GetHostParameterValue(kMasterVolume), 0.0f);
}

TEST(MidiWiring, AllNotesOffSilencesTheKitPlayersAtItsSample)
{
    TempDirectory root;
    const std::filesystem::path file(root.File("tone.wav"));
    std::ofstream(file, std::ios::binary) << SteadyToneWav();

    constexpr int kBlock = 512;
    constexpr int kStopSample = 200;
    constexpr double kAudible = 1e-2;
    constexpr double kSilent = 1e-4;
    const int bdChannel = 2 * (PartBD + 1); // the part's own output pair

    for (const int controller : { 123, 120 })
    {
        SCOPED_TRACE("controller " + std::to_string(controller));
        ProcessorRig rig(kRate, kBlock, true);
        rig->SetOption(EngineOption::MultioutEnabled, true);
        rig->SetPartMachineType(PartBD, MachineSampler);
        ASSERT_TRUE(rig->LoadSampleForPart(PartBD, 0, juce::String(file.string())));
        rig.WarmUp();

        juce::MidiBuffer note;
        AddNote(note, 0, kPartTriggerNote[PartBD], 127);
        rig.Block(note);
        rig.Blocks(2);
        ASSERT_GT(Peak(rig.Channel(bdChannel)), kAudible) << "the sample plays before the controller";

        rig.Forget();
        const int activityBefore = rig->MidiActivity.load();
        Send(rig, juce::MidiMessage::controllerEvent(1, controller, 0), kStopSample);
        EXPECT_EQ(rig->MidiActivity.load(), activityBefore - 1) << "the reset is no MIDI activity";
        rig.Blocks(4);
        const auto& out = rig.Channel(bdChannel);
        EXPECT_GT(Peak(out, 0, kStopSample), kAudible) << "plays up to the controller's sample";
        EXPECT_LT(Peak(out, kStopSample + 64), kSilent) << "silent from shortly after it on";
    }
}

TEST(MidiWiring, PatternModeNotesPlayPartsOrSelectPatterns)
{
    ProcessorRig rig;
    auto& engine = rig.Engine();
    rig->MidiMode = 0;
    rig->SyncMode = 0;
    rig.head.answers = false;
    rig.WarmUp();

    // A drum note plays its part at its sample and leaves the pattern alone.
    constexpr int kNoteSample = 300;
    juce::MidiBuffer note;
    AddNote(note, kNoteSample, kPartTriggerNote[PartSD], 110);
    rig.Block(note);
    rig.Blocks(4);
    const long onset = FirstAbove(rig.Left(), 1e-3f);
    EXPECT_GE(onset, kNoteSample);
    EXPECT_LT(onset, kNoteSample + 64);
    EXPECT_EQ(engine.CurrentPattern, 0);
    EXPECT_EQ(engine.Running, 0);

    // Any other note selects its pattern and, with sync off, starts the sequencer from step 0.
    engine.CurrentStep = 9;
    Send(rig, juce::MidiMessage::noteOn(1, 70, static_cast<juce::uint8>(100)));
    EXPECT_EQ(engine.QueuedPattern, 70);
    EXPECT_EQ(rig->Playing.load(), 1);
    EXPECT_EQ(engine.Running, 1);
}
