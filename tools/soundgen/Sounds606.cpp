/*
 * Makes the 606 family's tables: a bass-drum click, two tom stick attacks and six looping metallic
 * waves, all mono at 44.1 kHz and registered as SoundOutput::Table. The click and the attacks are
 * built sample by sample from GlidingDampedSine, seeded noise and SoftOnset, then faded to zero
 * and normalised to a set peak. Each loop first picks a length holding a whole number of periods
 * in Metal606LoopShape, and Metal606Loop then sums band-limited odd harmonics over it.
 * AddSounds606 registers the nine tables in a fixed order, using MetalLoopRecipe<N> to fit
 * Metal606Loop(int) to the argument-free synthesise pointer.
 */
#include "soundgen/Sounds606.h"

#include "soundgen/Synthesis.h"

#include <cmath>
#include <numbers>

namespace vantrix::soundgen
{

namespace
{

// Every sample time is i / 44100, and each recipe records this rate, so the sample lengths below
// convert to times: 832 samples is about 18.9 ms.
constexpr int kTableRateHz = 44100;

// --- Bass drum click -------------------------------------------------------------------------
constexpr int kClickLength = 832;
// NormaliseTo scales the finished click so that its loudest sample is this value.
constexpr double kClickPeak = 0.60;
constexpr double kClickStartHz = 1800.0;
constexpr double kClickEndHz = 500.0;
constexpr double kClickGlideSeconds = 0.0015;
constexpr double kClickDecaySeconds = 0.0025;
/** The noise burst under the sine: its weight, decay and a one-pole low-pass coefficient that
    takes the hiss off it. */
constexpr double kClickNoiseWeight = 0.35;
constexpr double kClickNoiseDecaySeconds = 0.0012;
constexpr double kClickNoiseLowPass = 0.35;
constexpr double kClickRiseSeconds = 0.0001;
// FadeOutTail shapes the last 200 of the click's 832 samples, so the table ends at 0.
constexpr int kClickFadeSamples = 200;
// The seeds are fixed, so the noise, and therefore every table, is the same on every run.
constexpr std::uint64_t kClickSeed = 0x606C;

// --- Tom attacks -----------------------------------------------------------------------------
/** One tom's stick attack: a bright damped sine, a thump at the drum's start pitch and noise. */
struct AttackDesign
{
    int length;
    double sineHz;
    double thumpHz;
    std::uint64_t seed;
};

constexpr double kAttackSineDecaySeconds = 0.0012;
constexpr double kAttackThumpDecaySeconds = 0.003;
constexpr double kAttackThumpWeight = 0.8;
constexpr double kAttackNoiseWeight = 0.5;
constexpr double kAttackNoiseDecaySeconds = 0.0006;
constexpr double kAttackRiseSeconds = 0.00005;
constexpr int kAttackFadeSamples = 60;
/** "Peaks at full scale": the loudest sample is exactly 1.0. */
constexpr double kAttackPeak = 1.0;

// The sine and the thump each pass the same start and end frequency with a glide time of 0, so
// neither changes pitch. Only the noise uses the random generator, and one number is drawn per
// sample in order.
std::vector<float> SynthesiseAttack(const AttackDesign& design)
{
    std::vector<float> samples(static_cast<std::size_t>(design.length));
    DeterministicRandom random(design.seed);
    for (int i = 0; i < design.length; ++i)
    {
        const double t = static_cast<double>(i) / kTableRateHz;
        const double sine = GlidingDampedSine(t, design.sineHz, design.sineHz, 0.0, kAttackSineDecaySeconds, 0.0);
        const double thump = GlidingDampedSine(t, design.thumpHz, design.thumpHz, 0.0, kAttackThumpDecaySeconds, 0.0);
        const double noise = random.NextBipolar() * std::exp(-t / kAttackNoiseDecaySeconds);
        const double value =
            (sine + kAttackThumpWeight * thump + kAttackNoiseWeight * noise) * SoftOnset(t, kAttackRiseSeconds);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    // The fade runs before NormaliseTo, so the scale factor is taken from the final shape and the
    // loudest sample lands exactly on kAttackPeak.
    FadeOutTail(samples, kAttackFadeSamples);
    NormaliseTo(samples, kAttackPeak);
    return samples;
}

// --- Metallic loops --------------------------------------------------------------------------
constexpr int kLoopMinLength = 600;
// Loop lengths must fall between kLoopMinLength and this bound, which Metal606LoopShape enforces.
constexpr int kLoopMaxLength = 2048;
/** Partials stop below this frequency, well inside the 44.1 kHz band. */
constexpr double kLoopBandLimitHz = 16000.0;
// Each loop is normalised separately to this peak.
constexpr double kLoopPeak = 0.20;

} // namespace

std::vector<float> BassDrum606Click()
{
    std::vector<float> samples(kClickLength);
    DeterministicRandom random(kClickSeed);
    double noiseLow = 0.0;
    for (int i = 0; i < kClickLength; ++i)
    {
        const double t = static_cast<double>(i) / kTableRateHz;
        const double sine =
            GlidingDampedSine(t, kClickStartHz, kClickEndHz, kClickGlideSeconds, kClickDecaySeconds, 0.0);
        // This one-pole low-pass moves 35 % of the way toward each new noise value. noiseLow
        // carries between samples, so the noise must be generated in sample order.
        noiseLow += kClickNoiseLowPass * (random.NextBipolar() - noiseLow);
        const double noise = noiseLow * std::exp(-t / kClickNoiseDecaySeconds);
        const double value = (sine + kClickNoiseWeight * noise) * SoftOnset(t, kClickRiseSeconds);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    FadeOutTail(samples, kClickFadeSamples);
    NormaliseTo(samples, kClickPeak);
    return samples;
}

std::vector<float> LowTom606Attack()
{
    // The fields in order are length, sine Hz, thump Hz and seed: 278 samples / 44100 is about 6.3
    // ms.
    return SynthesiseAttack({ 278, 1100.0, 196.0, 0x606A });
}

std::vector<float> HighTom606Attack()
{
    return SynthesiseAttack({ 243, 1300.0, 210.0, 0x606B });
}

// Tries 1, 2, 3… periods while their length stays within kLoopMaxLength + 1. Each length is
// rounded, candidates outside 600..2048 are skipped, and the one with the smallest relative pitch
// error is kept. Because the comparison is strict, ties keep the fewer periods. For example, 271
// Hz with 4 periods gives 651 samples and a pitch of about 270.97 Hz. If no candidate fits the
// range, the result is {0, 0}. The index goes straight into kMetal606LoopHz, so it must be 0..5.
LoopShape Metal606LoopShape(int index)
{
    const double hz = kMetal606LoopHz[index];
    LoopShape best { 0, 0 };
    double bestError = 1.0;
    for (int periods = 1; periods * kTableRateHz / hz <= kLoopMaxLength + 1; ++periods)
    {
        const int length = static_cast<int>(std::lround(periods * kTableRateHz / hz));
        if (length < kLoopMinLength || length > kLoopMaxLength)
            continue;
        const double error = std::fabs(periods * static_cast<double>(kTableRateHz) / length - hz) / hz;
        if (error < bestError)
        {
            bestError = error;
            best = { periods, length };
        }
    }
    return best;
}

std::vector<float> Metal606Loop(int index)
{
    const LoopShape shape = Metal606LoopShape(index);
    // The loop is built from the pitch its length actually holds, not the nominal one, so every
    // harmonic fits whole cycles into the table.
    const double hz = shape.periods * static_cast<double>(kTableRateHz) / shape.length;
    // Only harmonics up to 16 kHz are kept. Near 271 Hz that is 16000 / 270.97, which truncates to
    // 59, so the odd harmonics 1 to 59 are summed.
    const int highestHarmonic = static_cast<int>(kLoopBandLimitHz / hz);
    std::vector<float> samples(static_cast<std::size_t>(shape.length));
    for (int i = 0; i < shape.length; ++i)
    {
        // Odd harmonics at 1/h: a square wave. Every partial completes whole cycles over the
        // table, so the loop joins without a step. The Lanczos factor tames the ringing at the
        // edges that cutting the series off would leave.
        const double cycles = static_cast<double>(shape.periods) * i / shape.length;
        double value = 0.0;
        for (int h = 1; h <= highestHarmonic; h += 2)
        {
            const double x = std::numbers::pi * h / (highestHarmonic + 1);
            const double lanczos = std::sin(x) / x;
            value += lanczos * std::sin(2.0 * std::numbers::pi * h * cycles) / h;
        }
        samples[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    NormaliseTo(samples, kLoopPeak);
    return samples;
}

namespace
{

// Binds the index as a template argument, because synthesise is a plain pointer to a function that
// takes no arguments.
template <int Index>
std::vector<float> MetalLoopRecipe()
{
    return Metal606Loop(Index);
}

} // namespace

// These recipes leave channels at its default of 1, as tables require, and leave fileName null.
// Loops 1 to 6 map to indices 0 to 5 of kMetal606LoopHz.
void AddSounds606(std::vector<SoundRecipe>& registry)
{
    registry.push_back({ "bd606_click", "kBassDrum606Click", "606", SoundOutput::Table, kTableRateHz,
                         "606 bass drum click: 19 ms damped sine burst, 1.8 kHz gliding to 500 Hz, over a noise burst",
                         &BassDrum606Click });
    registry.push_back({ "lt606_attack", "kLowTom606Attack", "606", SoundOutput::Table, kTableRateHz,
                         "606 low tom stick attack: 6.3 ms, peak at full scale", &LowTom606Attack });
    registry.push_back({ "ht606_attack", "kHighTom606Attack", "606", SoundOutput::Table, kTableRateHz,
                         "606 high tom stick attack: 5.5 ms, peak at full scale", &HighTom606Attack });
    registry.push_back({ "metal606_loop1", "kMetal606Loop1", "606", SoundOutput::Table, kTableRateHz,
                         "606 metallic source loop 1: band-limited square wave near 271 Hz", &MetalLoopRecipe<0> });
    registry.push_back({ "metal606_loop2", "kMetal606Loop2", "606", SoundOutput::Table, kTableRateHz,
                         "606 metallic source loop 2: band-limited square wave near 337 Hz", &MetalLoopRecipe<1> });
    registry.push_back({ "metal606_loop3", "kMetal606Loop3", "606", SoundOutput::Table, kTableRateHz,
                         "606 metallic source loop 3: band-limited square wave near 392.5 Hz", &MetalLoopRecipe<2> });
    registry.push_back({ "metal606_loop4", "kMetal606Loop4", "606", SoundOutput::Table, kTableRateHz,
                         "606 metallic source loop 4: band-limited square wave near 448 Hz", &MetalLoopRecipe<3> });
    registry.push_back({ "metal606_loop5", "kMetal606Loop5", "606", SoundOutput::Table, kTableRateHz,
                         "606 metallic source loop 5: band-limited square wave near 571 Hz", &MetalLoopRecipe<4> });
    registry.push_back({ "metal606_loop6", "kMetal606Loop6", "606", SoundOutput::Table, kTableRateHz,
                         "606 metallic source loop 6: band-limited square wave near 839 Hz", &MetalLoopRecipe<5> });
}

} // namespace vantrix::soundgen
