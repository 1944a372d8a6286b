// The plug-in state as a host sees it: a fully populated instrument saved from one instance and
// restored into a fresh one gives the same state back, byte for byte, for the VST3 and the VST2.
#include "engine/EngineTypes.h"
#include "engine/ParameterTable.h"
#include "processor/PluginState.h"
#include "tests/host/PluginLoading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Format = vantrix::test::PluginFormatCase;
using vantrix::test::RestorePluginState;

/** Every pattern edited, automation in many patterns, kits with paths, names, both maps and
        every option away from its default. */
std::unique_ptr<vantrix::InstrumentState> PopulatedState()
{
    using namespace vantrix;
    auto state = std::make_unique<InstrumentState>();
    state->MidiMode = 1;
    state->SyncMode = 0;
    state->MidiOutput = 1;
    state->PatternLock = 1;
    state->Improved808 = 0;
    state->Improved606 = 0;
    state->MultioutEnabled = 1;
    state->Tempo = 133.0;
    state->CurrentPattern = 77;
    state->UseOutputLimiter = 0;
    state->UsePitchMode = 1;
    for (int i = 0; i < kNumParameters; ++i)
        state->Parameters[i] = static_cast<float>((i * 37) % 101) / 100.0f;
    for (int p = 0; p < kNumPatterns; ++p)
    {
        auto& record = state->PatternStore[p];
        record.length = static_cast<int8_t>(1 + p % 32);
        record.shuffle = static_cast<int8_t>(p % 100);
        record.prescale = static_cast<int8_t>(p % 4);
        record.shuffleEnabled = static_cast<int8_t>(p % 2);
        record.flam = static_cast<int8_t>((p * 3) % 128);
        for (int s = 0; s < kMaxSteps; ++s)
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                record.steps[s].lanes[lane] = static_cast<uint8_t>((p + s + lane) % 7);
        for (int i = 0; i < kNumParameters; ++i)
            state->PatternParameters[p][i] = static_cast<float>((p + i) % 64) / 64.0f;
        state->PatternNames[static_cast<size_t>(p)] = "/home/user/Patterns/song " + std::to_string(p) + ".vtx";
        for (int part = 0; part < kNumParts; ++part)
            std::snprintf(state->KitPaths[p][part], kPathSlotSize, "/missing/kits/%d/part%d.wav", p, part);
    }
    state->Automation.count = 0;
    for (int e = 0; e < 600; ++e)
        SetAutomation(state->Automation, e % kNumParameters, e % kNumPatterns, e % kMaxSteps,
                      static_cast<float>(e % 10) / 10.0f);
    for (int n = 0; n < 128; ++n)
    {
        state->MidiCCMap[n] = n % 3 == 0 ? n % kNumParameters : -1;
        state->MidiKeyMap[n] = n % 5 == 0 ? n : -1;
    }
    return state;
}

class StateHostTest : public ::testing::TestWithParam<Format>
{};
} // namespace

TEST_P(StateHostTest, AFullyPopulatedStateComesBackByteForByte)
{
    auto first = vantrix::test::LoadInstance(GetParam());
    auto second = vantrix::test::LoadInstance(GetParam());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    juce::MemoryBlock populated;
    vantrix::WriteInstrumentState(*PopulatedState(), populated);
    RestorePluginState(*first, GetParam().isVst3, populated);

    juce::MemoryBlock saved;
    first->getStateInformation(saved);
    ASSERT_GT(saved.getSize(), 8u);

    second->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    juce::MemoryBlock again;
    second->getStateInformation(again);
    EXPECT_TRUE(saved == again) << saved.getSize() << " vs " << again.getSize();

    // The populated values took: with pattern parameters on, the restore applies the current
    // pattern's stored set, and the host sees it in both instances (the blobs a host keeps are its
    // own containers around ours, so they are compared whole above).
    const auto expected = PopulatedState();
    for (int index : { 6, 20, 100, 150 })
    {
        const float stored = expected->PatternParameters[expected->CurrentPattern][index];
        EXPECT_NEAR(first->getParameters()[index]->getValue(), stored, 1e-6f) << index;
        EXPECT_NEAR(second->getParameters()[index]->getValue(), stored, 1e-6f) << index;
    }
}

TEST_P(StateHostTest, ADamagedStateChangesNothing)
{
    auto instance = vantrix::test::LoadInstance(GetParam());
    ASSERT_NE(instance, nullptr);
    juce::MemoryBlock before;
    instance->getStateInformation(before);

    juce::MemoryBlock damaged(before);
    const char junk[] = "not a state at all";
    instance->setStateInformation(junk, static_cast<int>(sizeof(junk)));
    instance->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize() / 2));
    damaged[0] = 'X';
    instance->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));

    juce::MemoryBlock after;
    instance->getStateInformation(after);
    EXPECT_TRUE(before == after);
}

namespace
{
/** A host transport that plays from position 0 at 120 BPM. */
class PlayingHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples(samples);
        info.setPpqPosition(static_cast<double>(samples) / 44100.0 * 2.0);
        info.setBpm(120.0);
        info.setIsPlaying(true);
        info.setTimeSignature(juce::AudioPlayHead::TimeSignature { 4, 4 });
        return info;
    }
    int64_t samples = 0;
};
} // namespace

TEST_P(StateHostTest, APatternFollowsTheHostTransportFromItsDownbeat)
{
    auto instance = vantrix::test::LoadInstance(GetParam());
    ASSERT_NE(instance, nullptr);

    // Pattern 0: the bass drum on all 16 steps; sync on, pattern mode, drum notes on MIDI out.
    auto state = std::make_unique<vantrix::InstrumentState>();
    state->SyncMode = 1;
    state->MidiMode = 0;
    state->MidiOutput = 1;
    state->CurrentPattern = 0;
    for (int step = 0; step < 16; ++step)
        state->PatternStore[0].steps[step].lanes[1] = 1;
    juce::MemoryBlock block;
    vantrix::WriteInstrumentState(*state, block);
    RestorePluginState(*instance, GetParam().isVst3, block);

    PlayingHead head;
    instance->setPlayHead(&head);
    instance->prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> buffer(juce::jmax(2, instance->getTotalNumOutputChannels()), 512);
    std::vector<int64_t> hits;
    for (int b = 0; b < 90; ++b)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        instance->processBlock(buffer, midi);
        for (const auto event : midi)
            if (event.getMessage().isNoteOn())
                hits.push_back(head.samples + event.samplePosition);
        head.samples += 512;
    }
    instance->releaseResources();

    // At 120 BPM a step is 5512.5 samples: every hit on the first sample at or after its step,
    // the downbeat included.
    ASSERT_GE(hits.size(), 8u);
    for (size_t k = 0; k < hits.size(); ++k)
        EXPECT_EQ(hits[k], static_cast<int64_t>(std::ceil(5512.5 * static_cast<double>(k)))) << k;
}

TEST_P(StateHostTest, EveryMachineTypeSoundsEachOfItsParts)
{
    auto instance = vantrix::test::LoadInstance(GetParam());
    ASSERT_NE(instance, nullptr);
    PlayingHead head;
    instance->setPlayHead(&head);
    instance->prepareToPlay(44100.0, 512);
    juce::AudioBuffer<float> buffer(juce::jmax(2, instance->getTotalNumOutputChannels()), 512);

    // The built-in machines with their default (improved) models; the 606 has no voice for the
    // MT, RS, CP and CB parts. The sampler plays only user samples, so it is not in this list.
    const int machines[] = { vantrix::Machine808, vantrix::Machine909, vantrix::Machine606,
                             vantrix::Machine505, vantrix::Machine707, vantrix::Machine727 };
    // The defaults (improved models on: sample layers; switches at 0: congas, claves, maracas),
    // then the models (improved off) with the switches at 1 (toms, rim shot, clap).
    for (const bool improved : { true, false })
        for (int machine : machines)
        {
            for (int part = 0; part < vantrix::kNumParts; ++part)
            {
                auto state = std::make_unique<vantrix::InstrumentState>();
                state->Improved606 = state->Improved808 = state->Improved909 = improved ? 1 : 0;
                state->SyncMode = 1;
                state->CurrentPattern = 0;
                for (int i = 0; i < vantrix::kNumParameters; ++i)
                    state->PatternParameters[0][i] = vantrix::kInitialParameterValues[static_cast<size_t>(i)];
                for (int sw = 0; sw <= 4; ++sw) // LT, MT, HT, RS, CP switches
                    state->Parameters[sw] = state->PatternParameters[0][sw] = improved ? 0.0f : 1.0f;
                for (int p = 0; p < vantrix::kNumParts; ++p)
                {
                    state->Parameters[47 + p] = static_cast<float>(machine) / 16.0f;
                    state->PatternParameters[0][47 + p] = static_cast<float>(machine) / 16.0f;
                }
                state->PatternStore[0].steps[0].lanes[part + 1] = 1;
                // The other parts' levels at 0, so the tails of earlier cases fall silent at once.
                static constexpr int kLevelParameter[vantrix::kNumParts] = { 6, 9, 12, 14, 16, 18, 19, 20, 22, 25, 27 };
                for (int p = 0; p < vantrix::kNumParts; ++p)
                    if (p != part)
                    {
                        state->Parameters[kLevelParameter[p]] = 0.0f;
                        state->PatternParameters[0][kLevelParameter[p]] = 0.0f;
                    }
                juce::MemoryBlock block;
                vantrix::WriteInstrumentState(*state, block);
                // Between cases the host stops audio, as it would to load a project, so the restore
                // applies at once instead of waiting for a block.
                instance->releaseResources();
                RestorePluginState(*instance, GetParam().isVst3, block);
                instance->prepareToPlay(44100.0, 512);

                head.samples = 0;
                float peak = 0.0f;
                float peakAfterSettling = 0.0f; // past the level smoothing of the silenced parts
                for (int b = 0; b < 24; ++b)
                {
                    buffer.clear();
                    juce::MidiBuffer midi;
                    instance->processBlock(buffer, midi);
                    const float blockPeak = juce::jmax(buffer.getMagnitude(0, 0, 512), buffer.getMagnitude(1, 0, 512));
                    peak = juce::jmax(peak, blockPeak);
                    if (b >= 4)
                        peakAfterSettling = juce::jmax(peakAfterSettling, blockPeak);
                    head.samples += 512;
                }
                const bool silentOn606 = machine == vantrix::Machine606
                                         && (part == vantrix::PartMT || part == vantrix::PartRS
                                             || part == vantrix::PartCP || part == vantrix::PartCB);
                if (silentOn606)
                    EXPECT_LT(peakAfterSettling, 1.0e-4f)
                        << "machine " << machine << " part " << part << " improved " << improved;
                else
                    EXPECT_GT(peak, 1.0e-2f) << "machine " << machine << " part " << part << " improved " << improved;
            }
        }
    instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Formats, StateHostTest, ::testing::ValuesIn(vantrix::test::kPluginFormats),
                         vantrix::test::PluginFormatName());
