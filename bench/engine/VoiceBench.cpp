// Cost of each drum voice per rendered sample, idle and sounding, at 44.1 and 96 kHz.
//
// Every sample runs what the engine's renderer runs for the voice: its per-sample setters, then
// RenderInto into a cleared pair ("IdleRenderOnly" leaves the setters out, to show what resting
// costs by itself). "time_per_sample" is the time per rendered sample (printed like 13.3ns).
// The context's noise draw, which the engine pays once per sample for all voices together, has
// its own line.

#include "engine/voices/BassDrum808.h"
#include "engine/voices/BassDrum909.h"
#include "engine/voices/Bd606.h"
#include "engine/voices/Clap808.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Cy606.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Metal606.h"
#include "engine/voices/Noise909.h"
#include "engine/voices/PCF.h"
#include "engine/voices/PCMPlayer.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Perc808.h"
#include "engine/voices/Rimshot808.h"
#include "engine/voices/Sd606.h"
#include "engine/voices/Snare808.h"
#include "engine/voices/VoiceContext.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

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

void SetUp(Perc808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTune(0.5f);
    voice.SetDecay(0.5f);
    voice.SetType(0); // the low tom: the type with noise
}

void SetUp(Rimshot808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTune(0.5f);
}

void SetUp(Claves808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTune(0.5f);
    voice.SetDecay(0.0f);
}

void SetUp(Clap808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTune(0.5f);
    voice.SetDecay(0.5f);
}

void SetUp(Maracas808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
}

void SetUp(CowBell808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTune(0.5f);
    voice.SetTone(0.7f); // filters in use
    voice.SetDecay(1.0f);
}

void SetUp(Cymbal808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetTone(0.5f);
    voice.SetDecay(0.5f);
    voice.SetMode(0);
}

void SetUp(Hihat808& voice) noexcept
{
    voice.SetLevel(0.8f);
    voice.SetAccent(0.5f);
    voice.SetDecay(1.0f); // the longest open hat: still sounding at every re-hit
    voice.SetType(Hihat808::kOpen);
}

/** Reports the items processed and "time_per_sample" for kBlockSamples per iteration. */
void ReportPerSample(benchmark::State& state)
{
    const auto samples = static_cast<double>(state.iterations()) * kBlockSamples;
    state.SetItemsProcessed(static_cast<std::int64_t>(samples));
    state.counters["time_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    ReportPerSample(state);
}

void BM_BassDrum808_IdleRenderOnly(benchmark::State& state)
{
    RenderVoice<BassDrum808>(state, Load::IdleRenderOnly);
}
void BM_BassDrum808_Idle(benchmark::State& state)
{
    RenderVoice<BassDrum808>(state, Load::Idle);
}
void BM_BassDrum808_Sounding(benchmark::State& state)
{
    RenderVoice<BassDrum808>(state, Load::Sounding);
}
void BM_Snare808_IdleRenderOnly(benchmark::State& state)
{
    RenderVoice<Snare808>(state, Load::IdleRenderOnly);
}
void BM_Snare808_Idle(benchmark::State& state)
{
    RenderVoice<Snare808>(state, Load::Idle);
}
void BM_Snare808_Sounding(benchmark::State& state)
{
    RenderVoice<Snare808>(state, Load::Sounding);
}

void BM_Perc808_Idle(benchmark::State& state)
{
    RenderVoice<Perc808>(state, Load::Idle);
}
void BM_Perc808_Sounding(benchmark::State& state)
{
    RenderVoice<Perc808>(state, Load::Sounding);
}
void BM_Rimshot808_Idle(benchmark::State& state)
{
    RenderVoice<Rimshot808>(state, Load::Idle);
}
void BM_Rimshot808_Sounding(benchmark::State& state)
{
    RenderVoice<Rimshot808>(state, Load::Sounding);
}
void BM_Claves808_Idle(benchmark::State& state)
{
    RenderVoice<Claves808>(state, Load::Idle);
}
void BM_Claves808_Sounding(benchmark::State& state)
{
    RenderVoice<Claves808>(state, Load::Sounding);
}
void BM_Clap808_Idle(benchmark::State& state)
{
    RenderVoice<Clap808>(state, Load::Idle);
}
void BM_Clap808_Sounding(benchmark::State& state)
{
    RenderVoice<Clap808>(state, Load::Sounding);
}
void BM_Maracas808_Idle(benchmark::State& state)
{
    RenderVoice<Maracas808>(state, Load::Idle);
}
void BM_Maracas808_Sounding(benchmark::State& state)
{
    RenderVoice<Maracas808>(state, Load::Sounding);
}
void BM_CowBell808_Idle(benchmark::State& state)
{
    RenderVoice<CowBell808>(state, Load::Idle);
}
void BM_CowBell808_Sounding(benchmark::State& state)
{
    RenderVoice<CowBell808>(state, Load::Sounding);
}
void BM_Cymbal808_Idle(benchmark::State& state)
{
    RenderVoice<Cymbal808>(state, Load::Idle);
}
void BM_Cymbal808_Sounding(benchmark::State& state)
{
    RenderVoice<Cymbal808>(state, Load::Sounding);
}
void BM_Hihat808_Idle(benchmark::State& state)
{
    RenderVoice<Hihat808>(state, Load::Idle);
}
void BM_Hihat808_Sounding(benchmark::State& state)
{
    RenderVoice<Hihat808>(state, Load::Sounding);
}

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
    ReportPerSample(state);
}

} // namespace

BENCHMARK(BM_BassDrum808_IdleRenderOnly)->Arg(44100);
BENCHMARK(BM_BassDrum808_Idle)->Arg(44100)->Arg(96000);
BENCHMARK(BM_BassDrum808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Snare808_IdleRenderOnly)->Arg(44100);
BENCHMARK(BM_Snare808_Idle)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Snare808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Perc808_Idle)->Arg(44100);
BENCHMARK(BM_Perc808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Rimshot808_Idle)->Arg(44100);
BENCHMARK(BM_Rimshot808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Claves808_Idle)->Arg(44100);
BENCHMARK(BM_Claves808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Clap808_Idle)->Arg(44100);
BENCHMARK(BM_Clap808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Maracas808_Idle)->Arg(44100);
BENCHMARK(BM_Maracas808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_CowBell808_Idle)->Arg(44100);
BENCHMARK(BM_CowBell808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Cymbal808_Idle)->Arg(44100);
BENCHMARK(BM_Cymbal808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Hihat808_Idle)->Arg(44100);
BENCHMARK(BM_Hihat808_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_VoiceContext_Noise)->Arg(22050)->Arg(44100);

// --- The 606 and 909 models and the filter -------------------------------------------------
// Each with the set-up the renderer gives it every sample. The 606 cymbal and hats also pay for
// the shared metallic source's tick (the renderer ticks it once for all three); the filter runs
// on white noise with its envelope retriggered every 16 blocks.

namespace
{

/** Every sample's set-up of a 606 or 909 model (the metallic input for the cymbal). */
void SetUpModel(Bd606& v, Metal606&) noexcept
{
    v.SetLevel(0.8f);
    v.SetAccent(0.5f);
    v.SetTune(0.5f);
    v.SetTone(0.5f);
    v.SetDecay(0.7f);
}

void SetUpModel(Sd606& v, Metal606&) noexcept
{
    v.SetLevel(0.8f);
    v.SetAccent(0.5f);
    v.SetTune(0.5f);
    v.SetTone(0.5f);
    v.SetSnappy(0.6f);
}

void SetUpModel(Perc606& v, Metal606&) noexcept
{
    v.SetLevel(0.8f);
    v.SetAccent(0.5f);
    v.SetDecay(0.5f);
    v.SetType(Perc606::kLowTom);
    v.SetTune(0.5f);
}

void SetUpModel(Cy606& v, Metal606& metal) noexcept
{
    const float m = metal.Tick();
    v.SetLevel(0.8f);
    v.SetAccent(0.5f);
    v.SetDecay(0.6f);
    v.SetTone(0.5f);
    v.SetType(Cy606::kCymbal);
    v.SetMetalInput(m);
}

void SetUpModel(Clap909& v, Metal606&) noexcept
{
    v.SetLevel(1.12f);
    v.SetAccent(0.5f);
    v.SetReverbAttack(1.0f);
}

void SetUpModel(Noise909& v, Metal606&) noexcept
{
    v.SetLevel(1.0f);
    v.SetAccent(0.5f);
    v.SetEnvelopeLevel(1.0f);
    v.SetNoiseGain(1.2f);
    v.SetDecay(0.8f);
    v.SetOutputGains(1.0f, 1.0f);
}

void SetUpModel(BassDrum909& v, Metal606&) noexcept
{
    v.SetLevel(1.2f);
    v.SetAccent(0.5f);
    v.SetDecay(0.7f);
    v.SetClickLevel(0.5f);
    v.SetPitchDecay(0.4f);
    v.SetTune(0.0f);
}

/** The bass drum's recordings: a one-cycle body and a short click, as the loaders would give. */
void Prepare(BassDrum909& v)
{
    std::vector<float> body(882);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 882.0));
    *v.GetRecording(BassDrum909::kBody) = { body, 44100, true };
    *v.GetRecording(BassDrum909::kClick) = { std::vector<float>(300, 0.5f), 44100, true };
}

template <typename Voice>
void Prepare(Voice&)
{}

template <typename Voice>
void RenderModel(benchmark::State& state, Load load)
{
    const bool sounding = load == Load::Sounding;
    const bool withSetUp = load != Load::IdleRenderOnly;
    VoiceContext context;
    context.SetVoiceSampleRate(static_cast<double>(state.range(0)));
    Metal606 metal(context);
    metal.AttachBuiltInLoops();
    Voice voice(context);
    Prepare(voice);
    std::int64_t block = 0;
    for (auto _ : state)
    {
        if (sounding && block % kBlocksPerHit == 0)
            voice.Trigger(2);
        ++block;
        float sum = 0.0f;
        for (int i = 0; i < kBlockSamples; ++i)
        {
            context.AdvanceNoise();
            if (withSetUp)
                SetUpModel(voice, metal);
            float pair[2] = { 0.0f, 0.0f };
            sum += voice.RenderInto(pair);
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerSample(state);
}

void BM_Bd606_Idle(benchmark::State& state)
{
    RenderModel<Bd606>(state, Load::Idle);
}
void BM_Bd606_Sounding(benchmark::State& state)
{
    RenderModel<Bd606>(state, Load::Sounding);
}
void BM_Sd606_Idle(benchmark::State& state)
{
    RenderModel<Sd606>(state, Load::Idle);
}
void BM_Sd606_Sounding(benchmark::State& state)
{
    RenderModel<Sd606>(state, Load::Sounding);
}
void BM_Perc606_Idle(benchmark::State& state)
{
    RenderModel<Perc606>(state, Load::Idle);
}
void BM_Perc606_Sounding(benchmark::State& state)
{
    RenderModel<Perc606>(state, Load::Sounding);
}
void BM_Cy606_Idle(benchmark::State& state)
{
    RenderModel<Cy606>(state, Load::Idle);
}
void BM_Cy606_Sounding(benchmark::State& state)
{
    RenderModel<Cy606>(state, Load::Sounding);
}
void BM_Clap909_Idle(benchmark::State& state)
{
    RenderModel<Clap909>(state, Load::Idle);
}
void BM_Clap909_Sounding(benchmark::State& state)
{
    RenderModel<Clap909>(state, Load::Sounding);
}
void BM_Noise909_Idle(benchmark::State& state)
{
    RenderModel<Noise909>(state, Load::Idle);
}
void BM_Noise909_Sounding(benchmark::State& state)
{
    RenderModel<Noise909>(state, Load::Sounding);
}
void BM_BassDrum909_Idle(benchmark::State& state)
{
    RenderModel<BassDrum909>(state, Load::Idle);
}
void BM_BassDrum909_Sounding(benchmark::State& state)
{
    RenderModel<BassDrum909>(state, Load::Sounding);
}

/** The metallic source alone: six table reads per 44.1 kHz tick. */
void BM_Metal606_Tick(benchmark::State& state)
{
    VoiceContext context;
    context.SetVoiceSampleRate(static_cast<double>(state.range(0)));
    Metal606 metal(context);
    metal.AttachBuiltInLoops();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < kBlockSamples; ++i)
            sum += metal.Tick();
        benchmark::DoNotOptimize(sum);
    }
    ReportPerSample(state);
}

/** One filter (the engine runs two) with the seven set-up calls per sample, on white noise. */
void BM_PCF_FilterSample(benchmark::State& state)
{
    VoiceContext context;
    context.SetVoiceSampleRate(static_cast<double>(state.range(0)));
    PCF filter(context);
    std::int64_t block = 0;
    for (auto _ : state)
    {
        if (block % kBlocksPerHit == 0)
            filter.Trigger(1);
        ++block;
        float sum = 0.0f;
        for (int i = 0; i < kBlockSamples; ++i)
        {
            context.AdvanceNoise();
            filter.SetCutoff(0.5f);
            filter.SetResonance(0.6f);
            filter.SetFilterType(PCF::kLowPass);
            filter.SetAttackTime(0.1f);
            filter.SetDecayTime(0.4f);
            filter.SetDrive(0.3f);
            filter.SetEnvelopeAmount(0.5f);
            sum += filter.FilterSample(context.NoiseSample());
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerSample(state);
}

} // namespace

BENCHMARK(BM_Bd606_Idle)->Arg(44100);
BENCHMARK(BM_Bd606_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Sd606_Idle)->Arg(44100);
BENCHMARK(BM_Sd606_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Perc606_Idle)->Arg(44100);
BENCHMARK(BM_Perc606_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Cy606_Idle)->Arg(44100);
BENCHMARK(BM_Cy606_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Clap909_Idle)->Arg(44100);
BENCHMARK(BM_Clap909_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Noise909_Idle)->Arg(44100);
BENCHMARK(BM_Noise909_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_BassDrum909_Idle)->Arg(44100);
BENCHMARK(BM_BassDrum909_Sounding)->Arg(44100)->Arg(96000);
BENCHMARK(BM_Metal606_Tick)->Arg(44100)->Arg(96000);
BENCHMARK(BM_PCF_FilterSample)->Arg(44100)->Arg(96000);

// --- The sample player ----------------------------------------------------------------------
// A player with a two-second stereo recording, set up every sample the way the sample machines'
// renderer does it, hit every 16 blocks (it always sounds). "Layered" cross-fades two slots and
// adds the noise burst and the brightening stage, as the improved models' layers can.

namespace
{

/** A two-second stereo recording in slots 0/1 and 2/3 (a decaying 220 Hz tone). */
void LoadTone(PCMPlayer& player)
{
    constexpr int kFrames = 88200;
    for (int record = 0; record < 4; ++record)
    {
        SampleBuffer buffer;
        float* samples = buffer.Allocate(kFrames);
        for (int i = 0; i < kFrames; ++i)
            samples[i] =
                static_cast<float>(std::sin(2.0 * std::numbers::pi * 220.0 * i / 44100.0) * std::exp(-i / 30000.0));
        player.SetBuffer(record, std::move(buffer));
    }
}

/** What the sample machines' renderer sets every sample. */
void SetUpPlayer(PCMPlayer& v, bool layered) noexcept
{
    v.SetLevel(0.8f);
    v.SetStart(0.0f);
    v.SetLength(1.0f);
    v.SetLoop(0.0f);
    v.SetAttack(0.0f);
    v.SetLatchPitch(true);
    v.SetPitch(0.1f);
    v.SetDecay(0.6f);
    v.SetLinearDecay(!layered);
    v.SetPan(0.5f);
    v.SetAccent(0.5f);
    if (layered)
    {
        v.SetLayered(true);
        v.SelectSecondSlot(2);
        v.SetLayerMix(0.3f);
        v.SetNoiseLevel(0.5f);
        v.SetFlags(PCMPlayer::kFlagBrighten);
    }
}

void RenderPlayer(benchmark::State& state, bool layered)
{
    VoiceContext context;
    context.SetVoiceSampleRate(static_cast<double>(state.range(0)));
    PCMPlayer player(context);
    LoadTone(player);
    std::int64_t block = 0;
    for (auto _ : state)
    {
        if (block % kBlocksPerHit == 0)
            player.Trigger(2);
        ++block;
        float sum = 0.0f;
        for (int i = 0; i < kBlockSamples; ++i)
        {
            context.AdvanceNoise();
            SetUpPlayer(player, layered);
            float pair[2] = { 0.0f, 0.0f };
            player.RenderInto(pair);
            sum += pair[0] + pair[1];
        }
        benchmark::DoNotOptimize(sum);
    }
    ReportPerSample(state);
}

void BM_PCMPlayer_Sounding(benchmark::State& state)
{
    RenderPlayer(state, false);
}
void BM_PCMPlayer_LayeredSounding(benchmark::State& state)
{
    RenderPlayer(state, true);
}

} // namespace

BENCHMARK(BM_PCMPlayer_Sounding)->Arg(44100)->Arg(48000);
BENCHMARK(BM_PCMPlayer_LayeredSounding)->Arg(44100)->Arg(48000);

// --- Sixteen sample players over runs -------------------------------------------------------
// A busy 909 pattern keeps some 16 players sounding. Between step fires the engine draws the noise
// of a run of up to 64 samples and then renders each player over the whole run, its settings
// given once per run. "PerSample" renders every player's run through RenderInto one sample at a
// time (stopping when it renders nothing, selecting each sample's noise); "Run" calls RenderRun.
// One player is hit every block, so each is hit again every 16 blocks and always sounds. The
// players play for a while before the timing starts, so their smoothers are where a running
// pattern keeps them. "time_per_sample" is per player-sample.

namespace
{

constexpr int kRunPlayers = 16;
/** Blocks rendered before the timing: about 0.4 s at 44.1 kHz. */
constexpr int kWarmUpBlocks = 32;

void RenderPlayerRuns(benchmark::State& state, bool asRuns, bool layered)
{
    constexpr int kRun = VoiceContext::kMaxRunSamples;
    VoiceContext context;
    context.SetVoiceSampleRate(static_cast<double>(state.range(0)));
    std::vector<std::unique_ptr<PCMPlayer>> players;
    for (int k = 0; k < kRunPlayers; ++k)
    {
        players.push_back(std::make_unique<PCMPlayer>(context));
        LoadTone(*players.back());
    }
    float buffer[2 * kRun] = {};
    std::int64_t block = 0;
    const auto renderBlock = [&]() noexcept {
        players[static_cast<std::size_t>(block % kRunPlayers)]->Trigger(block % 2 == 0 ? 2 : 1);
        ++block;
        for (int start = 0; start < kBlockSamples; start += kRun)
        {
            for (int s = 0; s < kRun; ++s)
                context.AdvanceNoiseForRun(s);
            for (int k = 0; k < kRunPlayers; ++k)
            {
                PCMPlayer& player = *players[static_cast<std::size_t>(k)];
                SetUpPlayer(player, layered);
                player.SetPitch(0.05f * static_cast<float>(k) - 0.4f);
                player.SetPan(static_cast<float>(k) / kRunPlayers);
                if (asRuns)
                {
                    player.RenderRun(buffer, 2, kRun);
                    continue;
                }
                for (int s = 0; s < kRun; ++s)
                {
                    if (player.RendersNothing())
                        break;
                    context.SelectRunSample(s);
                    player.RenderInto(buffer + 2 * s);
                }
            }
            benchmark::DoNotOptimize(buffer);
            benchmark::ClobberMemory();
        }
    };
    for (int warmUp = 0; warmUp < kWarmUpBlocks; ++warmUp)
        renderBlock();
    for (auto _ : state)
        renderBlock();
    const double playerSamples = static_cast<double>(state.iterations()) * kBlockSamples * kRunPlayers;
    state.SetItemsProcessed(static_cast<std::int64_t>(playerSamples));
    state.counters["time_per_sample"] =
        benchmark::Counter(playerSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PCMPlayer16_PerSample(benchmark::State& state)
{
    RenderPlayerRuns(state, false, false);
}
void BM_PCMPlayer16_Run(benchmark::State& state)
{
    RenderPlayerRuns(state, true, false);
}
void BM_PCMPlayer16_LayeredPerSample(benchmark::State& state)
{
    RenderPlayerRuns(state, false, true);
}
void BM_PCMPlayer16_LayeredRun(benchmark::State& state)
{
    RenderPlayerRuns(state, true, true);
}

} // namespace

BENCHMARK(BM_PCMPlayer16_PerSample)->Arg(44100)->Arg(48000);
BENCHMARK(BM_PCMPlayer16_Run)->Arg(44100)->Arg(48000);
BENCHMARK(BM_PCMPlayer16_LayeredPerSample)->Arg(44100)->Arg(48000);
BENCHMARK(BM_PCMPlayer16_LayeredRun)->Arg(44100)->Arg(48000);
