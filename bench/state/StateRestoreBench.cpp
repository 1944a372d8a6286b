// What a state restore costs a host while the instrument plays: an audio thread renders blocks at
// the pace of real time (a bass drum note at the start of every block, so every block it renders
// has sound), and a host thread restores a saved state again and again. Printed per block size:
// how long the restore call keeps the host's thread, how many blocks came out silent while
// restores were under way, and the longest block (the one that applies a restore among them).
//
// The state is what a fresh instance saves (every pattern's kit named, every kit path empty): no
// sample to read, so the figures are the instrument's own cost.
//
//   vantrix_state_bench            10 restores at 512- and 2048-sample blocks
//   vantrix_state_bench --quick    2 restores each (CI: it only has to run)
//
// Every instance reads the data folder $VANTRIX_DATA_DIR names, which must be set.

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace vantrix::bench
{
namespace
{

using Clock = std::chrono::steady_clock;

constexpr double kSampleRateHz = 44100.0;
/** Quiet enough to count as a block the engine did not render. */
constexpr float kSilentPeak = 1.0e-6f;
/** The bass drum's note in the default MIDI mode. */
constexpr int kBassDrumNote = 36;
/** Room in the MIDI buffer, in bytes, so it never grows on the audio thread. */
constexpr int kMidiBufferBytes = 8192;
/** Audio before the first restore and between two restores. */
constexpr auto kSettle = std::chrono::milliseconds(100);

/** A play head with a position that does not move (the host is stopped). */
class StoppedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setPpqPosition(0.0);
        info.setBpm(120.0);
        info.setIsPlaying(false);
        return info;
    }
};

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures
{
    int blockSamples = 0;
    int restores = 0;
    double medianRestoreMs = 0.0;
    double longestRestoreMs = 0.0;
    int blocksDuringRestores = 0;
    int silentBlocks = 0;
    double longestBlockMs = 0.0;
    double blockPeriodMs = 0.0;
};

Figures Measure(int blockSamples, int restores, const juce::MemoryBlock& state)
{
    PluginProcessor processor;
    StoppedPlayHead head;
    processor.setPlayHead(&head);
    processor.setRateAndBufferSizeDetails(kSampleRateHz, blockSamples);
    processor.prepareToPlay(kSampleRateHz, blockSamples);

    Figures figures;
    figures.blockSamples = blockSamples;
    figures.restores = restores;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(blockSamples) / kSampleRateHz));
    figures.blockPeriodMs = Milliseconds(period);

    std::atomic<bool> stop { false };
    std::atomic<bool> restoring { false };
    std::atomic<int> blocksDuringRestores { 0 };
    std::atomic<int> silentBlocks { 0 };
    std::atomic<int64_t> longestBlockNs { 0 };
    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(std::max(2, processor.getTotalNumOutputChannels()), blockSamples);
        juce::MidiBuffer midi;
        midi.ensureSize(kMidiBufferBytes);
        auto due = Clock::now();
        while (!stop.load())
        {
            midi.clear();
            midi.addEvent(juce::MidiMessage::noteOn(1, kBassDrumNote, static_cast<juce::uint8>(127)), 0);
            // A block counts for the restore it overlaps: begun while one was under way.
            const bool counted = restoring.load();
            const auto begin = Clock::now();
            processor.processBlock(buffer, midi);
            const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begin).count();
            if (counted)
            {
                blocksDuringRestores.fetch_add(1);
                if (buffer.getMagnitude(0, 0, blockSamples) < kSilentPeak)
                    silentBlocks.fetch_add(1);
                if (took > longestBlockNs.load())
                    longestBlockNs = took;
            }
            due += period;
            std::this_thread::sleep_until(due);
            if (Clock::now() > due + period)
                due = Clock::now(); // fell behind: a real host would have dropped out, keep the pace
        }
    });

    std::vector<double> took;
    std::this_thread::sleep_for(kSettle);
    for (int i = 0; i < restores; ++i)
    {
        restoring = true;
        const auto begin = Clock::now();
        processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        took.push_back(Milliseconds(Clock::now() - begin));
        // The change lands at the start of a block after the call: count up to two blocks past it.
        std::this_thread::sleep_for(2 * period);
        restoring = false;
        std::this_thread::sleep_for(kSettle);
    }
    stop = true;
    audio.join();
    processor.releaseResources();

    std::sort(took.begin(), took.end());
    figures.medianRestoreMs = took[took.size() / 2];
    figures.longestRestoreMs = took.back();
    figures.blocksDuringRestores = blocksDuringRestores.load();
    figures.silentBlocks = silentBlocks.load();
    figures.longestBlockMs = static_cast<double>(longestBlockNs.load()) / 1.0e6;
    return figures;
}

int Run(int argc, char** argv)
{
    // Every instance reads its data folder: never the user's.
    if (std::getenv("VANTRIX_DATA_DIR") == nullptr)
    {
        std::fprintf(stderr, "set VANTRIX_DATA_DIR to a data folder of its own (with CheckForUpdates = 0)\n");
        return 2;
    }
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int restores = quick ? 2 : 10;

    juce::MemoryBlock state;
    {
        PluginProcessor fresh;
        fresh.getStateInformation(state);
    }

    std::printf("%-7s %-9s %-11s %-12s %-14s %-13s %-12s %s\n", "block", "restores", "median ms", "longest ms",
                "blocks during", "silent blocks", "longest block", "block period");
    for (const int blockSamples : { 512, 2048 })
    {
        const Figures f = Measure(blockSamples, restores, state);
        std::printf("%-7d %-9d %-11.2f %-12.2f %-14d %-13d %-13.3f %.2f ms\n", f.blockSamples, f.restores,
                    f.medianRestoreMs, f.longestRestoreMs, f.blocksDuringRestores, f.silentBlocks, f.longestBlockMs,
                    f.blockPeriodMs);
    }
    return 0;
}

} // namespace
} // namespace vantrix::bench

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    return vantrix::bench::Run(argc, argv);
}
