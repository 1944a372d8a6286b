// Cost of the whole engine per rendered sample: the step clock, the step trigger, the voices'
// set-up and render, the mix, the master chain and the buses, as the processor calls it.
//
// "Busy808" plays all eleven parts on the 808 machine on every step, with accents and flams, at
// normal and double speed ("speed" 2 and 3); parts whose voices are not built yet cost only their
// place in the mix. "Idle" is a running sequencer on an empty pattern with nothing sounding.
// "FullAutomation" adds a full automation table (1024 entries) and short blocks, the worst case
// for the once-per-call and once-per-step automation scans. "time_per_sample" is the time per
// rendered sample; a real-time factor is 1 / (that x the sample rate).

#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "processor/HostParameterTable.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using namespace vantrix;

constexpr int kChannels = 24; // 12 stereo buses

std::unique_ptr<Synth808> MakeEngine(double sampleRate)
{
    auto engine = std::make_unique<Synth808>();
    engine->SetSampleRate(static_cast<float>(sampleRate));
    engine->SetTempo(120.0);
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
        for (int index = 0; index < kNumParameters; ++index)
            engine->PatternParameters[pattern][index] = kInitialParameterValues[static_cast<std::size_t>(index)];
    engine->Running = 1;
    return engine;
}

/** All parts on every step, strong on the even steps, accents on every fourth, flams on the odd. */
void WriteBusyPattern(Synth808& engine, int speed)
{
    PatternRecord& pattern = engine.PatternStore[0];
    pattern.prescale = static_cast<int8_t>(speed);
    pattern.flam = 40;
    for (int step = 0; step < 16; ++step)
    {
        const bool flam = step % 2 == 1;
        pattern.steps[step].lanes[0] = step % 4 == 0 ? 1 : 0;
        for (int part = 0; part < kNumParts; ++part)
            pattern.steps[step].lanes[part + 1] =
                static_cast<uint8_t>((step % 2 == 0 ? 2 : 1) | (flam ? kLaneFlamBit : 0));
    }
}

void RenderBlocks(benchmark::State& state, Synth808& engine, int blockSamples, bool multiOutput)
{
    engine.MultioutEnabled = multiOutput ? 1 : 0;
    std::vector<std::vector<float>> channels(kChannels, std::vector<float>(static_cast<std::size_t>(blockSamples)));
    std::vector<float*> pointers;
    for (auto& channel : channels)
        pointers.push_back(channel.data());
    for (auto _ : state)
    {
        // The processor clears the buses before every block; that cost is the processor's.
        engine.Render(pointers.data(), multiOutput ? kChannels : 2, blockSamples);
        benchmark::DoNotOptimize(channels[0].data());
    }
    const auto samples = static_cast<double>(state.iterations()) * blockSamples;
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
    state.counters["time_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/** Args: sample rate, speed code, multi-output (0/1). Blocks of 512. */
void BM_Engine_Busy808(benchmark::State& state)
{
    auto engine = MakeEngine(static_cast<double>(state.range(0)));
    WriteBusyPattern(*engine, static_cast<int>(state.range(1)));
    RenderBlocks(state, *engine, 512, state.range(2) != 0);
}

/** Args: sample rate. A running sequencer with nothing to play. */
void BM_Engine_Idle(benchmark::State& state)
{
    auto engine = MakeEngine(static_cast<double>(state.range(0)));
    RenderBlocks(state, *engine, 512, false);
}

/** Args: block size. The busy pattern with a full automation table. */
void BM_Engine_Busy808FullAutomation(benchmark::State& state)
{
    auto engine = MakeEngine(44100.0);
    WriteBusyPattern(*engine, 2);
    for (int entry = 0; entry < kAutomationCapacity; ++entry)
        SetAutomation(engine->Automation, entry % kNumParameters, entry / kNumParameters, entry % kMaxSteps, 0.5f);
    RenderBlocks(state, *engine, static_cast<int>(state.range(0)), false);
}

} // namespace

BENCHMARK(BM_Engine_Idle)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Engine_Busy808)->Args({ 44100, 2, 0 })->Args({ 44100, 3, 0 })->Args({ 44100, 2, 1 })->Args({ 96000, 2, 0 });
BENCHMARK(BM_Engine_Busy808FullAutomation)->Arg(512)->Arg(64)->Arg(16);
