/*
 * Builds three fixed-length tables at 44.1 kHz for the "808" family and registers them: the bass
 * drum click and two tunings of the snare body. Each table is computed sample by sample from the
 * time t = i / 44100, multiplied by a short SoftOnset rise, and then scaled by NormaliseTo to a
 * fixed peak, so the peak constants set the level rather than the raw mode sums. The two snare
 * bodies share SynthesiseBody and differ only in their BodyDesign. AddSounds808 appends its own
 * three recipes before the percussion tables.
 */
#include "soundgen/Sounds808.h"

#include "soundgen/Sounds808Percussion.h"
#include "soundgen/Synthesis.h"

#include <cmath>

namespace vantrix::soundgen
{

namespace
{

// Used both to turn sample indices into seconds and as the rate declared in each recipe, so the
// two always agree.
constexpr int kTableRateHz = 44100;

// 263 / 44100 is about 5.96 ms, the "6 ms" in the recipe description.
constexpr int kClickLength = 263;
constexpr double kClickPeak = 0.70;
constexpr double kClickStartHz = 1000.0;
constexpr double kClickEndHz = 300.0;
constexpr double kClickGlideSeconds = 0.002;
constexpr double kClickDecaySeconds = 0.0015;
constexpr double kClickRiseSeconds = 0.00015;
// 60 samples is about 1.4 ms of fade at the end of the click.
constexpr int kClickFadeSamples = 60;

// 7781 / 44100 is about 176 ms.
constexpr int kBodyLength = 7781;

/** One tuning of the snare body: two resonant modes and a short noise transient. */
struct BodyDesign
{
    double lowModeHz;
    double highModeHz;
    double peak;
    std::uint64_t transientSeed;
};

constexpr double kLowModeDecaySeconds = 0.006;
constexpr double kHighModeDecaySeconds = 0.004;
constexpr double kHighModeWeight = 0.6;
/** Each mode starts this much sharp and settles with the glide time below (a struck drum head
    is briefly tighter). */
constexpr double kPitchSettleRatio = 1.08;
// For body A the low mode starts at 185 × 1.08 = 199.8 Hz and settles towards 185 Hz.
constexpr double kPitchSettleSeconds = 0.003;
constexpr double kBodyRiseSeconds = 0.0001;
/** Stick transient: noise of this weight, decaying with this time constant. */
constexpr double kTransientWeight = 0.15;
constexpr double kTransientDecaySeconds = 0.0012;

std::vector<float> SynthesiseBody(const BodyDesign& design)
{
    std::vector<float> samples(kBodyLength);
    // Seeded from the design, so each tuning draws its transient from its own seed.
    DeterministicRandom random(design.transientSeed);
    for (int i = 0; i < kBodyLength; ++i)
    {
        const double t = static_cast<double>(i) / kTableRateHz;
        const double low = GlidingDampedSine(t, design.lowModeHz * kPitchSettleRatio, design.lowModeHz,
                                             kPitchSettleSeconds, kLowModeDecaySeconds, 0.0);
        const double high = GlidingDampedSine(t, design.highModeHz * kPitchSettleRatio, design.highModeHz,
                                              kPitchSettleSeconds, kHighModeDecaySeconds, 0.0);
        // With a 1.2 ms time constant the noise is down to e^-1 after about 53 samples.
        const double transient = random.NextBipolar() * std::exp(-t / kTransientDecaySeconds);
        const double value =
            (low + kHighModeWeight * high + kTransientWeight * transient) * SoftOnset(t, kBodyRiseSeconds);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    // Normalising last lets the two tunings keep identical mode weights while ending at different
    // peaks (0.50 and 0.64).
    NormaliseTo(samples, design.peak);
    return samples;
}

} // namespace

std::vector<float> BassDrum808Click()
{
    std::vector<float> samples(kClickLength);
    for (int i = 0; i < kClickLength; ++i)
    {
        const double t = static_cast<double>(i) / kTableRateHz;
        const double value =
            GlidingDampedSine(t, kClickStartHz, kClickEndHz, kClickGlideSeconds, kClickDecaySeconds, 0.0)
            * SoftOnset(t, kClickRiseSeconds);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
    // Fading before normalising keeps the last sample at exactly 0, because NormaliseTo only
    // rescales.
    FadeOutTail(samples, kClickFadeSamples);
    NormaliseTo(samples, kClickPeak);
    return samples;
}

std::vector<float> Snare808BodyA()
{
    // Aggregate order is low mode Hz, high mode Hz, peak, transient seed.
    return SynthesiseBody({ 185.0, 340.0, 0.50, 0x808A });
}

std::vector<float> Snare808BodyB()
{
    return SynthesiseBody({ 238.0, 476.0, 0.64, 0x808B });
}

void AddSounds808(std::vector<SoundRecipe>& registry)
{
    registry.push_back({ "bd808_click", "kBassDrum808Click", "808", SoundOutput::Table, kTableRateHz,
                         "808 bass drum click: 6 ms damped sine burst, 1 kHz gliding to 300 Hz", &BassDrum808Click });
    registry.push_back({ "sd808_body_a", "kSnare808BodyA", "808", SoundOutput::Table, kTableRateHz,
                         "808 snare body, low tuning: modes at 185 and 340 Hz", &Snare808BodyA });
    registry.push_back({ "sd808_body_b", "kSnare808BodyB", "808", SoundOutput::Table, kTableRateHz,
                         "808 snare body, high tuning: modes at 238 and 476 Hz", &Snare808BodyB });
    // Called last, so the rim shot, cowbell and cymbal entries follow the three entries above in
    // the registry.
    AddSounds808Percussion(registry);
}

} // namespace vantrix::soundgen
