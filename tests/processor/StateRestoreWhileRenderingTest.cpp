// A host restoring and saving the instrument on its own thread while the audio thread renders
// blocks, as hosts do when a preset is picked during playback. Run in the ThreadSanitizer build
// too, which reports any field the two threads share without ordering.

#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "processor/PluginProcessor.h"
#include "processor/PluginState.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace vantrix;

namespace
{

constexpr double kRenderRate = 44100.0;
constexpr int kRenderBlock = 64;

/** A state whose patterns, parameters and options all carry `generation`, so a restore that
    lands half-way would show as a mix of two generations. */
juce::MemoryBlock StateOfGeneration(int generation)
{
    auto state = std::make_unique<InstrumentState>();
    state->Tempo = 100.0 + generation;
    state->MultioutEnabled = generation % 2;
    state->UseMidiNoteTrigger = 1;
    for (int i = 0; i < kNumParameters; ++i)
        state->Parameters[i] = static_cast<float>((i + generation) % 10) / 10.0f;
    for (int p = 0; p < kNumPatterns; ++p)
    {
        PatternRecord& record = state->PatternStore[p];
        InitPattern(record);
        record.length = static_cast<int8_t>(1 + generation % kMaxSteps);
        for (auto& step : record.steps)
            for (int lane = 0; lane < 12; ++lane)
                step.lanes[lane] = static_cast<uint8_t>(generation % 3);
        state->PatternNames[static_cast<std::size_t>(p)] = "generation " + std::to_string(generation);
    }
    for (int n = 0; n < InstrumentState::kMidiMapSize; ++n)
        state->MidiCCMap[n] = (n + generation) % kNumParameters;
    juce::MemoryBlock block;
    WriteInstrumentState(*state, block);
    return block;
}

/** The generation a saved state carries, or -1 when its patterns mix generations. */
int RestoredGeneration(const juce::MemoryBlock& saved)
{
    auto state = std::make_unique<InstrumentState>();
    if (!ReadInstrumentState(saved.getData(), static_cast<int>(saved.getSize()), *state))
        return -2;
    const int generation = static_cast<int>(state->Tempo) - 100;
    for (const auto& record : state->PatternStore)
        for (const auto& step : record.steps)
            for (int lane = 0; lane < 12; ++lane)
                if (step.lanes[lane] != generation % 3 || record.length != 1 + generation % kMaxSteps)
                    return -1;
    return generation;
}

} // namespace

TEST(StateRestoreWhileRendering, RestoresAndSavesAreWholeWhileBlocksRun)
{
    PluginProcessor processor;
    processor.setRateAndBufferSizeDetails(kRenderRate, kRenderBlock);
    processor.prepareToPlay(kRenderRate, kRenderBlock);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(processor.getTotalNumOutputChannels(), kRenderBlock);
        int n = 0;
        while (!stop.load())
        {
            juce::MidiBuffer midi;
            if (n % 8 == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 36 + n % 12, static_cast<juce::uint8>(100)),
                              n % kRenderBlock);
            if (n % 16 == 0)
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 20 + n % 8, n % 128), 3);
            buffer.clear();
            processor.processBlock(buffer, midi);
            blocks.fetch_add(1);
            ++n;
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    while (blocks.load() < 10)
        std::this_thread::yield();

    // The host's thread: restore a generation, save, and check the save holds exactly that
    // generation, whole.
    constexpr int kRounds = 12;
    for (int generation = 1; generation <= kRounds; ++generation)
    {
        const juce::MemoryBlock state = StateOfGeneration(generation);
        processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
        EXPECT_EQ(RestoredGeneration(saved), generation);
    }
    const int blocksDuringRestores = blocks.load();

    stop = true;
    audio.join();
    processor.releaseResources();
    EXPECT_GT(blocksDuringRestores, 10);
    EXPECT_EQ(processor.engine->PatternStore[5].length, 1 + kRounds % kMaxSteps);
}
