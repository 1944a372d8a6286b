#include "engine/dsp/RateCorrectedMemo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace vantrix
{
namespace
{

/** The memo returns exactly what the formula gives, whatever was asked before it: inputs that
    share a table slot, the same input at another rate (a new serial), and 44.1 kHz, where the
    share is the input itself. */
TEST(RateCorrectedMemo, AlwaysGivesTheFormulasValue)
{
    RateCorrectedMemo memo;
    std::vector<float> inputs;
    float smoothing = 0.0f; // the output glide's opening sequence, as the sample voice walks it
    for (int n = 0; n < 3000; ++n)
    {
        smoothing += (0.99999f - smoothing) * 0.0458f;
        inputs.push_back(smoothing);
    }
    for (const float b : { 0.0f, -0.5f, 1.0f, 2.0f, 1e-30f, 0.3f })
        inputs.push_back(b);

    struct Rate
    {
        double ratio;
        std::uint32_t serial;
    };
    for (const Rate rate : { Rate { 44100.0 / 48000.0, 2 }, Rate { 44100.0 / 96000.0, 3 }, Rate { 1.0, 4 },
                             Rate { 44100.0 / 48000.0, 5 } })
        for (int pass = 0; pass < 2; ++pass) // the second pass reads what the first one kept
            for (const float b : inputs)
            {
                const double expected = RateCorrectedShare(b, rate.ratio);
                const double got = memo.Get(b, rate.ratio, rate.serial);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
                    << "b = " << b << ", ratio " << rate.ratio << ", pass " << pass;
            }
}

} // namespace
} // namespace vantrix
