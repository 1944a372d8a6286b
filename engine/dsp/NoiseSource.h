#pragma once

#include <cstdint>

namespace vantrix
{

/** Deterministic white-noise generator: a 32-bit linear congruential generator scaled to about
    -1..+1.

    Every engine owns one (inside its `VoiceContext`) and starts it from the same fixed seed, so
    the noise sequence, and with it every noise-driven sound, repeats exactly from one
    construction to the next and never depends on what another engine in the process does.

    Thread: owned and advanced by one audio thread. */
struct NoiseSource
{
    /** Seed every engine starts from. Any fixed value works; this one is an arbitrary constant. */
    static constexpr std::uint32_t kSeed = 0x2545F491u;
    /** Numerical Recipes' full-period constants for a modulo-2^32 generator. */
    static constexpr std::uint32_t kMultiplier = 1664525u;
    static constexpr std::uint32_t kIncrement = 1013904223u;
    /** Spread and normaliser of the output scaling: (6 x spread x u - 3 x (spread - 1)) / 32767
        maps u in [0, 1) to roughly [-0.99997, +1.0002). */
    static constexpr double kSpread = 10923.0;
    static constexpr double kNormaliser = 1.0 / 32767.0;

    std::uint32_t state = kSeed;
    float lastOutput = 0.0f;

    /** Restarts the sequence from the fixed seed. */
    void Reset() noexcept
    {
        state = kSeed;
        lastOutput = 0.0f;
    }
};

/** Advances the source by one step and returns the next white-noise value (about -1..+1).
    Audio thread; no allocation. */
inline float NextNoise(NoiseSource& source) noexcept
{
    source.state = source.state * NoiseSource::kMultiplier + NoiseSource::kIncrement;
    // u in [0, 1): the whole 32-bit state over 2^32, so the weak low bits hardly matter.
    const double u = static_cast<double>(source.state) * (1.0 / 4294967296.0);
    const double scaled = 6.0 * NoiseSource::kSpread * u - 3.0 * (NoiseSource::kSpread - 1.0);
    source.lastOutput = static_cast<float>(scaled * NoiseSource::kNormaliser);
    return source.lastOutput;
}

} // namespace vantrix
