#pragma once

#include <cstdint>

namespace vantrix
{

/** The bit source of the randomise commands: xorshift64* with one 64-bit state.

    Each engine owns its own, so there is no hidden process-wide state (unlike the C library's
    rand()), no lock and no allocation: safe to call from any one thread at a time, the audio thread
    included. A given seed always gives the same sequence, which keeps tests repeatable. */
class PatternRandom
{
public:
    static constexpr uint64_t kDefaultSeed = 0x9E3779B97F4A7C15ull; // any nonzero value works

    /** A zero seed (the one state xorshift never leaves) is replaced by the default seed. */
    explicit constexpr PatternRandom(uint64_t seed = kDefaultSeed) noexcept
        : state(seed != 0 ? seed : kDefaultSeed)
    {}

    /** The next bit, 0 or 1, taken from the top of the scrambled output (its best bit). */
    int NextBit() noexcept
    {
        static constexpr uint64_t kScramble = 0x2545F4914F6CDD1Dull;
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<int>((state * kScramble) >> 63);
    }

private:
    uint64_t state;
};

} // namespace vantrix
