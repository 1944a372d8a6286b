// Cost of each drum voice per rendered sample, idle and sounding, at 44.1 and 96 kHz.
//
// Every sample runs what the engine's renderer runs for the voice: its per-sample setters, then
// RenderInto into a cleared pair ("IdleRenderOnly" leaves the setters out, to show what resting
// costs by itself). "time_per_sample" is the time per rendered sample (printed like 13.3ns).
// The context's noise draw, which the engine pays once per sample for all voices together, has
// its own line.

#include "engine/voices/BassDrum808.h"
#include "engine/voices/Snare808.h"
#include "engine/voices/VoiceContext.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using namespace vantrix;

/** Samples rendered per benchmark iteration (a typical host block). */
constexpr int kBlockSamples = 512;
/** A sounding voice is hit again every this many blocks (about 0.19 s at 44.1 kHz), so it is
    always in the middle of a sound and the hit path is included now and then. */
constexpr int kBlocksPerHit = 16;

void SetUp(BassDrum808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTune(0.5f);
    voice.SetTone(0.5f);
    voice.SetDecay(0.7f);
}

void SetUp(Snare808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTune(0.4f);
    voice.SetSnappy(5.0f);
    voice.SetTone(0.5f);
}

/** What a benchmark renders: a voice that rests or sounds, with or without the renderer's
    per-sample set-up calls. */
enum class Load
{
    IdleRenderOnly,
    Idle,
    Sounding
};

template <typename Voice>
void RenderVoice(benchmark::State& state, Load load)
{
    const bool sounding = load == Load::Sounding;
    const bool withSetUp = load != Load::IdleRenderOnly;
    VoiceContext context;
    context.SetVoiceSampleRate(static_cast<double>(state.range(0)));
    Voice voice(context);
    std::int64_t block = 0;
    for (auto _ : state)
    {
        if (sounding && block % kBlocksPerHit == 0)
            voice.Trigger(2);
        ++block;
        float sum = 0.0f;
        for (int i = 0; i < kBlockSamples; ++i)
        {
            if (withSetUp)
                SetUp(voice);
            float pair[2] = { 0.0f, 0.0f };
            sum += voice.RenderInto(pair);
        }
        benchmark::DoNotOptimize(sum);
    }
    const auto samples = static_cast<double>(state.iterations()) * kBlockSamples;
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
    state.counters["time_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BassDrum808_IdleRenderOnly(benchmark::State& state) { RenderVoice<BassDrum808>(state, Load::IdleRenderOnly); }
void BM_BassDrum808_Idle(benchmark::State& state) { RenderVoice<BassDrum808>(state, Load::Idle); }
void BM_BassDrum808_Sounding(benchmark::State& state) { RenderVoice<BassDrum808>(state, Load::Sounding); }
void BM_Snare808_IdleRenderOnly(benchmark::State& state) { RenderVoice<Snare808>(state, Load::IdleRenderOnly); }
void BM_Snare808_Idle(benchmark::State& state) { RenderVoice<Snare808>(state, Load::Idle); }
void BM_Snare808_Sounding(benchmark::State& state) { RenderVoice<Snare808>(state, Load::Sounding); }

void BM_VoiceContext_Noise(benchmark::State& state)
{
    VoiceContext context;
    context.SetVoiceSampleRate(static_cast<double>(state.range(0)));
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kBlockSamples; ++i)
        {
            context.AdvanceNoise();
            sum += context.NoiseSample();
        }
        benchmark::DoNotOptimize(sum);
    }
    const auto samples = static_cast<double>(state.iterations()) * kBlockSamples;
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
    state.counters["time_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_BassDrum808_IdleRenderOnly)->Arg(44100);
BENCHMARK(BM_BassDrum808_Idle)->Arg(44100)->Arg(96000);
BENCHMARK(BM_BassDrum808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Snare808_IdleRenderOnly)->Arg(44100);
BENCHMARK(BM_Snare808_Idle)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Snare808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_VoiceContext_Noise)->Arg(22050)->Arg(44100);
