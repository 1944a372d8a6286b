#pragma once

#include <cstdint>
#include <vector>

namespace vantrix::soundgen
{

/** Building blocks shared by the sound recipes. All of them are deterministic. */

/** A small seeded random generator (xorshift64*), so recipes that need noise repeat exactly. */
class DeterministicRandom
{
public:
    explicit DeterministicRandom(std::uint64_t seed);

    /** Uniform in [-1, 1). */
    double NextBipolar();

private:
    std::uint64_t state;
};

/** A sine whose frequency glides exponentially from `startHz` to `endHz` with time constant
    `glideSeconds`, decaying exponentially with time constant `decaySeconds`, starting at phase
    `startPhaseCycles` (0 = sine, 0.25 = cosine). Returns its value at `timeSeconds`. */
double GlidingDampedSine(double timeSeconds, double startHz, double endHz, double glideSeconds, double decaySeconds,
                         double startPhaseCycles);

/** Rise 1 - exp(-t / riseSeconds): a soft onset that removes the step at time 0. */
double SoftOnset(double timeSeconds, double riseSeconds);

/** Fades the last `fadeSamples` samples to exactly 0 along a half cosine. */
void FadeOutTail(std::vector<float>& samples, int fadeSamples);

/** Largest absolute sample. */
double PeakOf(const std::vector<float>& samples);

/** Scales the samples so their largest absolute value is `peak`. Silence stays silent. */
void NormaliseTo(std::vector<float>& samples, double peak);

/** Sign changes between successive non-zero samples. */
int CountZeroCrossings(const std::vector<float>& samples);

/** Index of the first sample after which the signal never again reaches `fraction` of its peak;
    the length of the audible part of a decaying sound. */
int AudibleLength(const std::vector<float>& samples, double fraction);

} // namespace vantrix::soundgen
