#include "soundgen/Sounds808Percussion.h"

#include "soundgen/Synthesis.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace vantrix::soundgen
{

namespace
{

constexpr int kTableRateHz = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// --- Rim shot attack -------------------------------------------------------------------------

constexpr int kRimAttackLength = 161;
constexpr double kRimAttackPeak = 1.0;
/** The rim's three modes (the voice's resonators ring at the same frequencies), their weights
    and decay time constants in seconds. */
constexpr double kRimModeHz[] = { 450.0, 861.0, 1744.0 };
constexpr double kRimModeWeight[] = { 0.5, 0.6, 1.0 };
constexpr double kRimModeDecaySeconds[] = { 0.008, 0.006, 0.004 };
/** The stick's crack: differentiated noise (bright) of this weight and decay. */
constexpr double kCrackWeight = 0.8;
constexpr double kCrackDecaySeconds = 0.0004;
constexpr std::uint64_t kCrackSeed = 0x808D;
constexpr double kRimRiseSeconds = 0.00005;
constexpr int kRimFadeSamples = 40;

// --- Cowbell ---------------------------------------------------------------------------------

constexpr int kCowBellLength = 66152;
constexpr double kCowBellPeak = 1.0;
/** The two square oscillators and the weight of the higher one. */
constexpr double kCowBellLowHz = 540.0;
constexpr double kCowBellHighHz = 800.0;
constexpr double kCowBellHighWeight = 0.9;
/** Harmonics are summed up to this frequency, well below Nyquist: no aliasing. */
constexpr double kCowBellHarmonicLimitHz = 15000.0;
/** The shaping band-pass (centre, quality) and the share of the unfiltered square kept beside it. */
constexpr double kCowBellBandHz = 2200.0;
constexpr double kCowBellBandQ = 1.2;
constexpr double kCowBellDryShare = 0.3;
/** Envelope: a fast drop and a long tail, weights and time constants in seconds. The tail's time
    constant puts the end of the recording about 70 dB below its peak. */
constexpr double kCowBellFastWeight = 0.72;
constexpr double kCowBellFastSeconds = 0.018;
constexpr double kCowBellTailWeight = 0.28;
constexpr double kCowBellTailSeconds = 0.21;
constexpr double kCowBellRiseSeconds = 0.0003;
constexpr int kCowBellFadeSamples = 441; // 10 ms

// --- Cymbal loop -----------------------------------------------------------------------------

constexpr int kCymbalLength = 63078;
constexpr double kCymbalPeak = 0.5;
constexpr int kCymbalPartials = 48;
constexpr double kCymbalLowestHz = 3000.0;
constexpr double kCymbalHighestHz = 11000.0;
/** Each partial's level wobbles by this much, a whole number of times per loop (1 to 7). */
constexpr double kCymbalShimmerDepth = 0.3;
constexpr int kCymbalMaxShimmerCycles = 7;
constexpr std::uint64_t kCymbalPartialSeed = 0x808C1;
constexpr std::uint64_t kCymbalNoiseSeed = 0x808C2;
/** High-pass of the noise (Butterworth) and the mix of partials and noise by RMS. */
constexpr double kCymbalNoiseHighPassHz = 6000.0;
constexpr double kButterworthQ = 0.70710678118654752;
constexpr double kCymbalPartialShare = 0.6;
constexpr double kCymbalNoiseShare = 0.4;
/** Passes of the noise filter over the repeated noise: the first ones only let its start-up die
    away (its time constant is a few samples), the last one is kept. */
constexpr int kCymbalFilterPasses = 3;

/** A sine at a whole number `cycles` of periods per `length` samples, exactly periodic over the
    length: the phase is computed from the integer product, never accumulated. */
double PeriodicSine(std::int64_t cycles, std::int64_t index, std::int64_t length, double phaseRadians)
{
    const std::int64_t wrapped = (cycles * index) % length;
    return std::sin(kTwoPi * static_cast<double>(wrapped) / static_cast<double>(length) + phaseRadians);
}

double RmsOf(const std::vector<double>& samples)
{
    double sum = 0.0;
    for (double s : samples)
        sum += s * s;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

/** Gain of a second-order band-pass (peak 1) at `hz`. */
double BandPassGain(double hz, double centreHz, double quality)
{
    const double detune = hz / centreHz - centreHz / hz;
    return 1.0 / std::sqrt(1.0 + quality * quality * detune * detune);
}

/** A band-limited square wave with its harmonics weighted by the cowbell's band-pass. */
double ShapedSquare(double timeSeconds, double fundamentalHz)
{
    double sum = 0.0;
    for (int k = 1; k * fundamentalHz < kCowBellHarmonicLimitHz; k += 2)
    {
        const double hz = k * fundamentalHz;
        const double weight = (kCowBellDryShare + BandPassGain(hz, kCowBellBandHz, kCowBellBandQ)) / k;
        sum += weight * std::sin(kTwoPi * hz * timeSeconds);
    }
    return sum * (4.0 / std::numbers::pi);
}

/** White noise that repeats every `length` samples, high-passed so that the result repeats too. */
std::vector<double> PeriodicHighPassedNoise(int length)
{
    DeterministicRandom random(kCymbalNoiseSeed);
    std::vector<double> white(static_cast<std::size_t>(length));
    for (double& w : white)
        w = random.NextBipolar();

    // Audio-EQ cookbook high-pass, direct form I.
    const double w0 = kTwoPi * kCymbalNoiseHighPassHz / kTableRateHz;
    const double alpha = std::sin(w0) / (2.0 * kButterworthQ);
    const double c = std::cos(w0);
    const double norm = 1.0 / (1.0 + alpha);
    const double b0 = (1.0 + c) * 0.5 * norm;
    const double b1 = -(1.0 + c) * norm;
    const double b2 = b0;
    const double a1 = -2.0 * c * norm;
    const double a2 = (1.0 - alpha) * norm;

    std::vector<double> out(static_cast<std::size_t>(length));
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (int pass = 0; pass < kCymbalFilterPasses; ++pass)
        for (int i = 0; i < length; ++i)
        {
            const double x = white[static_cast<std::size_t>(i)];
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            out[static_cast<std::size_t>(i)] = y;
        }
    return out;
}

} // namespace

std::vector<float> Rimshot808Attack()
{
    DeterministicRandom random(kCrackSeed);
    std::vector<float> samples(kRimAttackLength);
    double previousNoise = 0.0;
    for (int i = 0; i < kRimAttackLength; ++i)
    {
        const double t = static_cast<double>(i) / kTableRateHz;
        double modes = 0.0;
        for (int m = 0; m < 3; ++m)
            modes += kRimModeWeight[m]
                     * GlidingDampedSine(t, kRimModeHz[m], kRimModeHz[m], 0.0, kRimModeDecaySeconds[m], 0.0);
        const double noise = random.NextBipolar();
        const double crack = kCrackWeight * (noise - previousNoise) * std::exp(-t / kCrackDecaySeconds);
        previousNoise = noise;
        samples[static_cast<std::size_t>(i)] = static_cast<float>((modes + crack) * SoftOnset(t, kRimRiseSeconds));
    }
    FadeOutTail(samples, kRimFadeSamples);
    NormaliseTo(samples, kRimAttackPeak);
    return samples;
}

std::vector<float> CowBell808Recording()
{
    std::vector<float> samples(kCowBellLength);
    for (int i = 0; i < kCowBellLength; ++i)
    {
        const double t = static_cast<double>(i) / kTableRateHz;
        const double tone = ShapedSquare(t, kCowBellLowHz) + kCowBellHighWeight * ShapedSquare(t, kCowBellHighHz);
        const double envelope = kCowBellFastWeight * std::exp(-t / kCowBellFastSeconds)
                                + kCowBellTailWeight * std::exp(-t / kCowBellTailSeconds);
        samples[static_cast<std::size_t>(i)] = static_cast<float>(tone * envelope * SoftOnset(t, kCowBellRiseSeconds));
    }
    FadeOutTail(samples, kCowBellFadeSamples);
    NormaliseTo(samples, kCowBellPeak);
    return samples;
}

std::vector<float> Cymbal808Loop()
{
    const auto length = static_cast<std::int64_t>(kCymbalLength);
    const double loopHz = static_cast<double>(kTableRateHz) / kCymbalLength;

    // Partials: random frequencies in the band, each moved to the nearest whole number of cycles
    // per loop, with random phase, level and shimmer.
    struct Partial
    {
        std::int64_t cycles;
        double phase;
        double level;
        std::int64_t shimmerCycles;
        double shimmerPhase;
    };
    DeterministicRandom random(kCymbalPartialSeed);
    auto unit = [&random] { return 0.5 * (random.NextBipolar() + 1.0); }; // 0..1
    Partial partials[kCymbalPartials];
    for (Partial& p : partials)
    {
        const double hz = kCymbalLowestHz + (kCymbalHighestHz - kCymbalLowestHz) * unit();
        p.cycles = static_cast<std::int64_t>(std::llround(hz / loopHz));
        p.phase = kTwoPi * unit();
        p.level = 0.3 + 0.7 * unit();
        p.shimmerCycles = 1 + static_cast<std::int64_t>(unit() * (kCymbalMaxShimmerCycles - 1) + 0.5);
        p.shimmerPhase = kTwoPi * unit();
    }

    std::vector<double> tonal(static_cast<std::size_t>(length));
    for (std::int64_t i = 0; i < length; ++i)
    {
        double sum = 0.0;
        for (const Partial& p : partials)
        {
            const double shimmer = 1.0 + kCymbalShimmerDepth * PeriodicSine(p.shimmerCycles, i, length, p.shimmerPhase);
            sum += p.level * shimmer * PeriodicSine(p.cycles, i, length, p.phase);
        }
        tonal[static_cast<std::size_t>(i)] = sum;
    }
    const std::vector<double> noise = PeriodicHighPassedNoise(kCymbalLength);

    const double tonalScale = kCymbalPartialShare / RmsOf(tonal);
    const double noiseScale = kCymbalNoiseShare / RmsOf(noise);
    std::vector<float> samples(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(tonal[i] * tonalScale + noise[i] * noiseScale);
    NormaliseTo(samples, kCymbalPeak);
    return samples;
}

void AddSounds808Percussion(std::vector<SoundRecipe>& registry)
{
    registry.push_back({ "rs808_attack", "kRimshot808Attack", "808", SoundOutput::Table, kTableRateHz,
                         "808 rim shot attack: 3.7 ms stick crack over modes at 450, 861 and 1744 Hz",
                         &Rimshot808Attack });
    registry.push_back({ "cb808_recording", "kCowBell808Recording", "808", SoundOutput::Table, kTableRateHz,
                         "808 cowbell: 1.5 s, squares at 540 and 800 Hz through a 2.2 kHz band-pass",
                         &CowBell808Recording });
    registry.push_back(
        { "cy808_loop", "kCymbal808Loop", "808", SoundOutput::Table, kTableRateHz,
          "808 cymbal loop: 1.43 s of seamless metallic noise, 3 to 11 kHz partials over high-passed noise",
          &Cymbal808Loop });
}

} // namespace vantrix::soundgen
