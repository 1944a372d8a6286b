#include "engine/voices/BassDrum808.h"
#include "engine/voices/Snare808.h"
#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vantrix
{
namespace
{

/** The voices of one engine sharing the engine's context, driven the way the renderer drives
    them: per sample the context draws its noise, every voice gets its settings and renders into
    its part's pair. */
struct MiniEngine
{
    explicit MiniEngine(double rate) { context.SetVoiceSampleRate(rate); }

    /** Renders one sample of a fixed little pattern (hits, accents and control moves at fixed
        sample positions) and returns the mix of both parts. */
    float RenderSample(std::size_t i)
    {
        const auto rate = static_cast<std::size_t>(context.VoiceSampleRate());
        if (i % (rate / 4) == 0)
            bassDrum.Trigger(i % rate == 0 ? 2 : 1);
        if (i % (rate / 4) == rate / 8)
            snare.Trigger(i % (rate / 2) == rate / 8 ? 1 : 3);

        context.AdvanceNoise();
        const float sweep = static_cast<float>(i % rate) / static_cast<float>(rate);
        bassDrum.SetLevel(0.9f);
        bassDrum.SetAccent(0.6f);
        bassDrum.SetTune(0.3f + 0.4f * sweep);
        bassDrum.SetTone(0.7f);
        bassDrum.SetDecay(sweep);
        snare.SetLevel(0.8f);
        snare.SetAccent(0.6f);
        snare.SetTune(sweep);
        snare.SetSnappy(6.0f);
        snare.SetTone(1.0f - sweep);

        float bassPair[2] = { 0.0f, 0.0f };
        float snarePair[2] = { 0.0f, 0.0f };
        bassDrum.RenderInto(bassPair);
        snare.RenderInto(snarePair);
        return bassPair[0] + snarePair[0];
    }

    std::vector<float> Render(std::size_t count)
    {
        std::vector<float> out(count);
        for (std::size_t i = 0; i < count; ++i)
            out[i] = RenderSample(i);
        return out;
    }

    VoiceContext context;
    BassDrum808 bassDrum { context };
    Snare808 snare { context };
};

TEST(VoiceDeterminism, TwoFreshEnginesRenderBitIdenticalOutput)
{
    for (double rate : { 22050.0, 44100.0, 96000.0 })
    {
        MiniEngine first(rate);
        MiniEngine second(rate);
        const auto count = static_cast<std::size_t>(2.5 * rate);
        const std::vector<float> a = first.Render(count);
        const std::vector<float> b = second.Render(count);
        ASSERT_EQ(a, b) << rate;
        // And something was rendered.
        float peak = 0.0f;
        for (float x : a)
            peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.5f);
    }
}

TEST(VoiceDeterminism, EnginesAtDifferentRatesRenderingInTurnDoNotDisturbEachOther)
{
    const double rateA = 44100.0;
    const double rateB = 96000.0;
    const std::size_t seconds = 2;

    MiniEngine aloneA(rateA);
    MiniEngine aloneB(rateB);
    const std::vector<float> expectedA = aloneA.Render(seconds * 44100);
    const std::vector<float> expectedB = aloneB.Render(seconds * 96000);

    // Interleaved sample by sample, as two plug-in instances could be on one thread.
    MiniEngine a(rateA);
    MiniEngine b(rateB);
    std::vector<float> gotA;
    std::vector<float> gotB;
    std::size_t ia = 0;
    std::size_t ib = 0;
    while (ia < expectedA.size() || ib < expectedB.size())
    {
        if (ia < expectedA.size())
        {
            gotA.push_back(a.RenderSample(ia));
            ++ia;
        }
        for (int k = 0; k < 2 && ib < expectedB.size(); ++k, ++ib)
            gotB.push_back(b.RenderSample(ib));
    }
    EXPECT_EQ(gotA, expectedA);
    EXPECT_EQ(gotB, expectedB);
}

} // namespace
} // namespace vantrix
