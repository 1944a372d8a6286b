// Cost of the whole engine per rendered sample: the step clock, the step trigger, the voices'
// set-up and render, the mix, the master chain and the buses, as the processor calls it.
//
// "Busy808" plays all eleven parts on the 808 machine on every step, with accents and flams, at
// normal and double speed ("speed" 2 and 3). "BusyMachine" plays the same pattern with every part
// on one machine type (0 808, 1 909, 2 606, 3 sampler, 5 505, 7 707, 8 727), the improved models
// on or off, and the effect path on or off; every sample player holds a 0.5 s recording. "Idle"
// is a running sequencer on an empty pattern with nothing sounding, "Sparse" one with two hits in
// a bar, silent most of the time. "FullAutomation" adds a full automation table (1024 entries)
// and short blocks, the worst case for the once-per-call and once-per-step automation scans.
// "time_per_sample" is the time per rendered sample; a real-time factor is 1 / (that x the sample
// rate).

#include "engine/ParameterTable.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"
#include "engine/SampleBuffer.h"
#include "engine/Synth808.h"

#include <benchmark/benchmark.h>

#include <cmath>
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
    engine->Start();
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

/** Every sample player of the banks, the layers and pattern 0's kit holds a 0.5 s recording
    (a sine), so the sample machines and the improved models' layers play real notes. */
void FillSamplePlayers(Synth808& engine)
{
    static constexpr int kCount = 22050;
    SampleBuffer record;
    float* samples = record.Allocate(kCount);
    for (int i = 0; i < kCount; ++i)
        samples[i] = 0.5f * std::sin(0.094f * static_cast<float>(i)); // about 660 Hz at 44.1 kHz
    const auto fill = [&record](PCMPlayer& player) {
        for (int index = 0; index < PCMPlayer::kRecordCount; ++index)
            player.SetBuffer(index, record);
    };
    for (auto& player : engine.Bank909)
        fill(player);
    for (auto& player : engine.SampleLayers)
        fill(player);
    for (auto& player : engine.Bank505)
        fill(player);
    for (auto& player : engine.Bank505Alternates)
        fill(player);
    for (auto& player : engine.Bank707)
        fill(player);
    for (auto& player : engine.Bank727)
        fill(player);
    for (int part = 0; part < kNumParts; ++part)
        fill(engine.KitPlayers.Player(0, part));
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

/** Args: machine code, improved models (0/1), effect path (0/1). 44.1 kHz, normal speed,
    blocks of 512, multi-output on. */
void BM_Engine_BusyMachine(benchmark::State& state)
{
    auto engine = MakeEngine(44100.0);
    const float select = static_cast<float>(state.range(0)) / 16.0f;
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
        for (int part = 0; part < kNumParts; ++part)
            engine->PatternParameters[pattern][ParamFirstSelect + part] = select;
    engine->Improved606 = engine->Improved808 = engine->Improved909 = static_cast<int>(state.range(1));
    FillSamplePlayers(*engine);
    if (state.range(2) != 0)
        for (int pattern = 0; pattern < kNumPatterns; ++pattern)
            engine->PatternParameters[pattern][ParamPcfSwitch] = 1.0f; // every part's fx is on by default
    WriteBusyPattern(*engine, 2);
    RenderBlocks(state, *engine, 512, true);
}

/** Args: sample rate. A running sequencer with nothing to play. */
void BM_Engine_Idle(benchmark::State& state)
{
    auto engine = MakeEngine(static_cast<double>(state.range(0)));
    RenderBlocks(state, *engine, 512, false);
}

/** Args: sample rate, block size. A bass drum on the first step of the bar and a closed hat on
    the ninth, on the 808 machine; the other steps are empty, so most of the bar the engine waits
    for the next hit once the two have rung out. */
void BM_Engine_Sparse(benchmark::State& state)
{
    auto engine = MakeEngine(static_cast<double>(state.range(0)));
    static constexpr int kHatStep = 8;
    engine->PatternStore[0].steps[0].lanes[PartBD + 1] = 2;
    engine->PatternStore[0].steps[kHatStep].lanes[PartCH + 1] = 1;
    RenderBlocks(state, *engine, static_cast<int>(state.range(1)), false);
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
BENCHMARK(BM_Engine_Sparse)->Args({ 44100, 512 })->Args({ 48000, 512 })->Args({ 48000, 64 });
BENCHMARK(BM_Engine_Busy808)
    ->Args({ 44100, 2, 0 })
    ->Args({ 44100, 3, 0 })
    ->Args({ 44100, 2, 1 })
    ->Args({ 96000, 2, 0 });
BENCHMARK(BM_Engine_Busy808FullAutomation)->Arg(512)->Arg(64)->Arg(16);
BENCHMARK(BM_Engine_BusyMachine)
    ->ArgNames({ "machine", "improved", "fx" })
    ->ArgsProduct({ { 0, 1, 2, 3, 5, 7, 8 }, { 0, 1 }, { 0 } })
    ->Args({ 0, 0, 1 })
    ->Args({ 2, 0, 1 });
