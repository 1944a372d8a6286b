/*
 * Deterministic helpers for the recipes: a seeded xorshift generator for repeatable noise,
 * closed-form glide and onset curves evaluated at a given time, and in-place passes that fade,
 * measure and rescale finished samples. Only DeterministicRandom keeps state, and it advances on
 * every draw.
 */
#include "soundgen/Synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrix::soundgen
{

// Because of this substitution, seed 0 always maps to the same fixed state and still repeats
// exactly.
DeterministicRandom::DeterministicRandom(std::uint64_t seed)
    : state(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) // xorshift needs a non-zero state
{}

double DeterministicRandom::NextBipolar()
{
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t mixed = state * 0x2545F4914F6CDD1Dull;
    // Top 53 bits as a fraction in [0, 1), then to [-1, 1).
    const double unit = static_cast<double>(mixed >> 11) * (1.0 / 9007199254740992.0);
    // The divisor is 2^53, so unit stays below 1 and the result never reaches +1.
    return 2.0 * unit - 1.0;
}

double GlidingDampedSine(double timeSeconds, double startHz, double endHz, double glideSeconds, double decaySeconds,
                         double startPhaseCycles)
{
    // Phase is the integral of endHz + (startHz - endHz) exp(-t / glide).
    const double glidePart =
        glideSeconds > 0.0 ? (startHz - endHz) * glideSeconds * (1.0 - std::exp(-timeSeconds / glideSeconds)) : 0.0;
    // With glideSeconds 0 the tone stays at endHz throughout. A 210 to 52 Hz glide of 28 ms adds
    // 158 x 0.028 = 4.42 cycles in all.
    const double cycles = startPhaseCycles + endHz * timeSeconds + glidePart;
    return std::sin(2.0 * std::numbers::pi * cycles) * std::exp(-timeSeconds / decaySeconds);
}

double SoftOnset(double timeSeconds, double riseSeconds)
{
    // Reaches about 0.63 at t = riseSeconds and about 0.95 at three times that.
    return 1.0 - std::exp(-timeSeconds / riseSeconds);
}

void FadeOutTail(std::vector<float>& samples, int fadeSamples)
{
    const int count = static_cast<int>(samples.size());
    fadeSamples = std::clamp(fadeSamples, 0, count);
    for (int i = 0; i < fadeSamples; ++i)
    {
        // Weight 1 at the start of the fade, exactly 0 at the last sample.
        const double x = static_cast<double>(i + 1) / static_cast<double>(fadeSamples);
        // For 4 fade samples the weights are about 0.85, 0.5, 0.15 and 0.
        const double weight = 0.5 * (1.0 + std::cos(std::numbers::pi * x));
        float& sample = samples[static_cast<std::size_t>(count - fadeSamples + i)];
        sample = static_cast<float>(sample * weight);
    }
    // The guard keeps back() off an empty vector, and the store forces an exact zero.
    if (fadeSamples > 0)
        samples.back() = 0.0f;
}

double PeakOf(const std::vector<float>& samples)
{
    double peak = 0.0;
    for (float s : samples)
        peak = std::max(peak, static_cast<double>(std::fabs(s)));
    return peak;
}

void NormaliseTo(std::vector<float>& samples, double peak)
{
    const double current = PeakOf(samples);
    // Empty or all-zero input is returned unchanged instead of dividing by zero.
    if (current <= 0.0)
        return;
    const double scale = peak / current;
    for (float& s : samples)
        s = static_cast<float>(s * scale);
}

int CountZeroCrossings(const std::vector<float>& samples)
{
    int crossings = 0;
    int lastSign = 0;
    for (float s : samples)
    {
        const int sign = (s > 0.0f) - (s < 0.0f);
        // Zeros are skipped, so 0.2, 0, -0.1 counts as one crossing.
        if (sign == 0)
            continue;
        if (lastSign != 0 && sign != lastSign)
            ++crossings;
        lastSign = sign;
    }
    return crossings;
}

int AudibleLength(const std::vector<float>& samples, double fraction)
{
    const double threshold = PeakOf(samples) * fraction;
    // Returns one past the last sample at or above the threshold. Empty input gives 0. All-zero
    // input gives its full length, because the threshold is then 0.
    for (int i = static_cast<int>(samples.size()) - 1; i >= 0; --i)
        if (std::fabs(samples[static_cast<std::size_t>(i)]) >= threshold)
            return i + 1;
    return 0;
}

} // namespace vantrix::soundgen
