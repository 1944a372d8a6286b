#pragma once

#include <cstdint>

namespace vantrix
{

/** Which take a sample layer plays next, for the layers that hold several takes of one sound
    (the 808 hats and clap, the 909 clap), so that repeated hits do not sound machine-identical.

    A layer holds its takes as stereo slots 0, 2, 4, ...; each hit moves on to the next take,
    wrapping after the last. The claps also skip one take a little less than half of the time
    (49 hits in 100), so a run of claps never settles into an audible cycle.

    Each engine owns one; its random source is its own (xorshift32 from a fixed seed), so nothing
    process-wide is touched and renders repeat exactly. Thread: the audio thread (the step
    trigger); no allocation. */
class LayerSlotRotation
{
public:
    /** The slot of the take after the one in `currentSlot`, among `takes` takes (1 or more):
        2 x ((currentSlot / 2 + 1) modulo takes). A slot outside the takes wraps into them. */
    static int NextSlot(int currentSlot, int takes) noexcept
    {
        if (takes < 1)
            return 0;
        int take = currentSlot / 2 + 1;
        take %= takes;
        if (take < 0)
            take += takes;
        return 2 * take;
    }

    /** As `NextSlot`, then one take further in 49 of 100 hits. */
    int NextSlotVaried(int currentSlot, int takes) noexcept
    {
        const int next = NextSlot(currentSlot, takes);
        // Draws 0..99 and skips on 51..99.
        static constexpr std::uint32_t kDraws = 100;
        static constexpr std::uint32_t kSkipAbove = 50;
        return NextRandom() % kDraws > kSkipAbove ? NextSlot(next, takes) : next;
    }

private:
    std::uint32_t NextRandom() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    /** Any nonzero seed works; fixed so every engine repeats the same takes. */
    std::uint32_t state = 0x6B43A9B5u;
};

} // namespace vantrix
