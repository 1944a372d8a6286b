#pragma once

// The buses of two engines that render the same blocks, one the fast way and one on the reference
// rendering: before each block every bus of both holds a stale value (the render adds into bus 1
// and overwrites the part buses, so a bus it must write and skips shows up), and after it every
// sample of every bus must agree bit for bit.

#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vantrix::test
{

class ReferenceBuses
{
public:
    ReferenceBuses(int maxBlock, float staleValue)
        : stale(staleValue)
    {
        for (auto* buses : { &fastBuses, &referenceBuses })
            buses->assign(EngineRig::kChannels, std::vector<float>(static_cast<std::size_t>(maxBlock)));
        for (int channel = 0; channel < EngineRig::kChannels; ++channel)
        {
            fastPointers.push_back(fastBuses[static_cast<std::size_t>(channel)].data());
            referencePointers.push_back(referenceBuses[static_cast<std::size_t>(channel)].data());
        }
    }

    /** Fills every bus with the stale value and renders `n` samples on both engines, handing each
        `channels` channels. */
    void Render(Synth808& fast, Synth808& reference, int channels, int n)
    {
        for (auto* buses : { &fastBuses, &referenceBuses })
            for (auto& channel : *buses)
                std::fill(channel.begin(), channel.end(), stale);
        fast.Render(fastPointers.data(), channels, n);
        reference.Render(referencePointers.data(), channels, n);
    }

    /** Compares the `n` samples of every bus of the block that starts at session sample `at`,
        reporting the first few differences of the session, and keeps the largest distance of the
        reference's output from the stale value (how loud the session was). */
    void Compare(long at, int n)
    {
        for (int channel = 0; channel < EngineRig::kChannels && failures < kReportedFailures; ++channel)
            for (int i = 0; i < n; ++i)
            {
                const float a = fastBuses[static_cast<std::size_t>(channel)][static_cast<std::size_t>(i)];
                const float b = referenceBuses[static_cast<std::size_t>(channel)][static_cast<std::size_t>(i)];
                loudest = std::max(loudest, static_cast<double>(std::fabs(b - stale)));
                if (std::memcmp(&a, &b, sizeof a) != 0)
                {
                    ADD_FAILURE() << "channel " << channel << " sample " << at + i << ": " << a << " vs reference "
                                  << b;
                    if (++failures >= kReportedFailures)
                        break;
                }
            }
    }

    /** The fast engine's channel `channel` of the last block. */
    const float* Fast(int channel) const { return fastBuses[static_cast<std::size_t>(channel)].data(); }

    /** True once a difference was found. */
    bool Failed() const { return failures > 0; }

    /** The largest |reference - stale value| compared so far. */
    double Loudest() const { return loudest; }

private:
    static constexpr int kReportedFailures = 5;
    float stale;
    std::vector<std::vector<float>> fastBuses, referenceBuses;
    std::vector<float*> fastPointers, referencePointers;
    int failures = 0;
    double loudest = 0.0;
};

} // namespace vantrix::test
