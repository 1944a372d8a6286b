// The whole audio path a host calls, on the audio thread's terms: the built VST3 and VST2 loaded
// through JUCE's hosting with all 25 stereo output buses on (50 channels), a busy pattern playing
// along the host's transport with multi-output and MIDI output on, notes coming in and host
// parameters moving. From the host's process call through the plug-in's wrapper into the processor
// and back, the plug-in allocates and frees nothing.
//
// The binary counts what the audio thread does (tests/support/AudioThreadCounters.h); the loaded
// plug-in allocates through the same counting functions, and its own calls are counted apart from
// those of the host around it (JUCE's hosting grows its own event lists and parameter queues as a
// plug-in first fills them; that is the host's business).

#include "engine/EngineTypes.h"
#include "processor/PluginState.h"
#include "tests/host/HostPlayHead.h"
#include "tests/host/PluginLoading.h"
#include "tests/support/AudioThreadCounters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

using vantrix::test::AudioThreadScope;
using vantrix::test::HostPlayHead;
using vantrix::test::PluginFormatCase;

constexpr double kRate = 44100.0;
constexpr int kBlock = 256;
constexpr int kBuses = 25;

/** Multi-output and MIDI output on, following the host; pattern 0 plays every part on every step,
    with accents and flams. */
juce::MemoryBlock BusyState()
{
    auto state = std::make_unique<vantrix::InstrumentState>();
    state->MultioutEnabled = 1;
    state->MidiOutput = 1;
    state->SyncMode = 1;
    state->MidiMode = 0;
    state->CurrentPattern = 0;
    auto& pattern = state->PatternStore[0];
    pattern.length = 16;
    pattern.flam = 40;
    for (int step = 0; step < vantrix::kMaxSteps; ++step)
        for (int lane = 0; lane < vantrix::kNumEditLanes; ++lane)
            pattern.steps[step].lanes[lane] =
                static_cast<uint8_t>((1 + (step + lane) % 2) | (step % 4 == 0 ? 0x04 : 0));
    juce::MemoryBlock block;
    vantrix::WriteInstrumentState(*state, block);
    return block;
}

/** The plug-in's binary: the VST2 file itself, or the library inside the VST3 bundle. */
juce::String PluginBinary(const PluginFormatCase& which)
{
    if (!which.isVst3)
        return which.path;
    return juce::File(which.path).getChildFile("Contents/x86_64-linux/Vantrix.so").getFullPathName();
}

class HostedRealTimeTest : public ::testing::TestWithParam<PluginFormatCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(juce::File(PluginBinary(GetParam())).existsAsFile()) << PluginBinary(GetParam());
        vantrix::test::CountLibraryApart(PluginBinary(GetParam()).toRawUTF8());
    }
};

} // namespace

TEST_P(HostedRealTimeTest, TheCountersSeeThePlugInsAllocations)
{
    // The plug-in is a library of its own: its allocations must reach our counting functions too,
    // or a count of zero below would prove nothing. Saving its state allocates.
    auto loaded = vantrix::test::LoadPlugin(GetParam(), kRate, kBlock);
    ASSERT_NE(loaded.instance, nullptr);
    juce::MemoryBlock saved;
    saved.ensureSize(1 << 22); // the host's own block allocates nothing inside the scope
    vantrix::test::ResetAudioThreadCounts();
    {
        AudioThreadScope scope;
        loaded.instance->getStateInformation(saved);
    }
    EXPECT_GT(vantrix::test::GetLibraryAudioThreadCounts().allocations, 0);
}

TEST_P(HostedRealTimeTest, TheAudioPathAllocatesNothingWithEveryBusOn)
{
    constexpr int kBlocks = 3000;

    auto loaded = vantrix::test::LoadPlugin(GetParam(), kRate, kBlock);
    ASSERT_NE(loaded.instance, nullptr);
    auto& plugin = *loaded.instance;

    // Every bus on: a VST3 host enables them; a VST2 plug-in has them all on always.
    auto layout = plugin.getBusesLayout();
    ASSERT_EQ(layout.outputBuses.size(), kBuses);
    for (auto& bus : layout.outputBuses)
        bus = juce::AudioChannelSet::stereo();
    ASSERT_TRUE(plugin.setBusesLayout(layout));
    ASSERT_EQ(plugin.getTotalNumOutputChannels(), 2 * kBuses);

    vantrix::test::RestorePluginState(plugin, GetParam().isVst3, BusyState());
    HostPlayHead head;
    head.playing = true;
    plugin.setPlayHead(&head);
    plugin.prepareToPlay(kRate, kBlock);

    juce::AudioBuffer<float> buffer(2 * kBuses, kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize(8192);
    const auto& parameters = plugin.getParameters();

    std::vector<float> busPeaks(kBuses, 0.0f);
    int midiOut = 0;
    vantrix::test::ResetAudioThreadCounts();
    for (int block = 0; block < kBlocks; ++block)
    {
        // Between blocks, as a host's other threads would: notes, parameter moves, transport jumps.
        midi.clear();
        midi.addEvent(juce::MidiMessage::noteOn(10, 36 + block % 12, static_cast<juce::uint8>(100)), block % kBlock);
        if (block % 5 == 0)
            midi.addEvent(juce::MidiMessage::noteOff(10, 36 + (block + 3) % 12), (block * 7) % kBlock);
        parameters[block % 83]->setValue(static_cast<float>(block % 10) / 10.0f);
        parameters[33]->setValue(0.5f); // master volume stays audible
        if (block % 700 == 350)
            head.ppq = 8.0; // a loop jump
        if (block % 1000 == 999)
            head.bpm = head.bpm == 120.0 ? 133.0 : 120.0;

        {
            AudioThreadScope scope;
            plugin.processBlock(buffer, midi);
        }

        midiOut += midi.getNumEvents();
        for (int bus = 0; bus < kBuses; ++bus)
            busPeaks[static_cast<size_t>(bus)] =
                juce::jmax(busPeaks[static_cast<size_t>(bus)], buffer.getMagnitude(2 * bus, 0, kBlock));
        head.Advance(kBlock);
    }
    const auto plugInCounts = vantrix::test::GetLibraryAudioThreadCounts();
    const auto allCounts = vantrix::test::GetAudioThreadCounts();
    plugin.releaseResources();

    std::printf("%s, %d blocks of %d channels: the plug-in made %d allocations, %d frees, %d locks; "
                "with the host, %d allocations, %d frees, %d locks\n",
                GetParam().name, kBlocks, 2 * kBuses, plugInCounts.allocations, plugInCounts.frees, plugInCounts.locks,
                allCounts.allocations, allCounts.frees, allCounts.locks);
    EXPECT_EQ(plugInCounts.allocations, 0);
    EXPECT_EQ(plugInCounts.frees, 0);

    // The path really ran: the mix and every part's bus sounded, and the sequencer sent notes.
    for (int bus = 0; bus <= vantrix::kNumParts; ++bus)
        EXPECT_GT(busPeaks[static_cast<size_t>(bus)], 1e-3f) << "bus " << bus + 1;
    EXPECT_GT(midiOut, 100);
}

INSTANTIATE_TEST_SUITE_P(Formats, HostedRealTimeTest, ::testing::ValuesIn(vantrix::test::kPluginFormats),
                         vantrix::test::PluginFormatName());
