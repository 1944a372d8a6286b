/*
 * Checks how VoiceContext handles the voice sample rate and its own noise stream. A new rate gives
 * a ratio of 44100 over that rate. Zero, negative, NaN and infinite rates are rejected, and
 * extreme rates are clamped. A nonzero serial changes only when the stored rate really changes.
 * Each context draws the same seeded sequence as a fresh NoiseSource without sharing state with
 * other contexts, and each test calls AdvanceNoise before reading NoiseSample or TickNoise.
 */
#include "engine/voices/VoiceContext.h"
#include "engine/dsp/NoiseSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vantrix
{
namespace
{

TEST(VoiceContext, RateAndRatioFollowTheEngineRate)
{
    VoiceContext context;
    EXPECT_EQ(context.VoiceSampleRate(), 44100.0);
    EXPECT_EQ(context.RateRatio(), 1.0);

    context.SetVoiceSampleRate(48000.0);
    EXPECT_EQ(context.VoiceSampleRate(), 48000.0);
    // The ratio is 44100 over the rate: 44100 / 48000 = 0.91875.
    EXPECT_DOUBLE_EQ(context.RateRatio(), 0.91875);
    EXPECT_DOUBLE_EQ(context.SecondsPerSample(), 1.0 / 48000.0);

    context.SetVoiceSampleRate(22050.0);
    // 44100 / 22050 = 2, which is why later tests expect two ticks per sample at this rate.
    EXPECT_DOUBLE_EQ(context.RateRatio(), 2.0);
}

TEST(VoiceContext, UnusableRatesKeepThePreviousRateAndExtremesAreHeld)
{
    VoiceContext context;
    context.SetVoiceSampleRate(96000.0);
    // None of these is a usable rate, so each one leaves the 96 kHz setting in place.
    for (double bad : { 0.0, -44100.0, std::nan(""), std::numeric_limits<double>::infinity() })
    {
        context.SetVoiceSampleRate(bad);
        EXPECT_EQ(context.VoiceSampleRate(), 96000.0) << bad;
    }
    // 100 Hz lies below the minimum and 1e9 Hz above the maximum; both are clamped to the limit
    // rather than rejected.
    context.SetVoiceSampleRate(100.0);
    EXPECT_EQ(context.VoiceSampleRate(), VoiceContext::kMinSampleRateHz);
    context.SetVoiceSampleRate(1e9);
    EXPECT_EQ(context.VoiceSampleRate(), VoiceContext::kMaxSampleRateHz);
}

TEST(VoiceContext, SerialChangesOnlyWhenTheRateDoes)
{
    VoiceContext context;
    const auto first = context.RateSerial();
    // The serial is already nonzero on a fresh context.
    EXPECT_NE(first, 0u);
    // Setting the rate the context already has leaves the serial unchanged.
    context.SetVoiceSampleRate(44100.0);
    EXPECT_EQ(context.RateSerial(), first);
    context.SetVoiceSampleRate(48000.0);
    const auto second = context.RateSerial();
    EXPECT_NE(second, first);
    context.SetVoiceSampleRate(48000.0);
    // A repeated rate and a rejected rate both leave the serial where the 48 kHz change put it.
    context.SetVoiceSampleRate(-1.0);
    EXPECT_EQ(context.RateSerial(), second);
}

TEST(VoiceContext, EveryContextHasItsOwnNoiseFromTheSameSeed)
{
    VoiceContext a;
    VoiceContext b;
    NoiseSource reference;
    for (int i = 0; i < 1000; ++i)
    {
        a.AdvanceNoise();
        const float expected = NextNoise(reference);
        ASSERT_EQ(a.NoiseSample(), expected) << i;
        // At 44.1 kHz there is one tick per sample, so tick 0 is the sample's noise itself.
        ASSERT_EQ(a.TickNoise(0), expected);
    }
    // b was never advanced: a's use did not move it.
    b.AdvanceNoise();
    NoiseSource fresh;
    EXPECT_EQ(b.NoiseSample(), NextNoise(fresh));

    // After a reset the current sample reads 0, and the next advance restarts from the seed,
    // matching b's first value.
    a.ResetNoise();
    EXPECT_EQ(a.NoiseSample(), 0.0f);
    a.AdvanceNoise();
    EXPECT_EQ(a.NoiseSample(), b.NoiseSample());
}

TEST(VoiceContext, BelowTheTickRateEachCatchUpTickGetsFreshNoise)
{
    // At 22.05 kHz two ticks fall in each sample; together they read the same unbroken stream
    // that one tick per sample reads at 44.1 kHz.
    VoiceContext context;
    context.SetVoiceSampleRate(22050.0);
    NoiseSource reference;
    for (int i = 0; i < 1000; ++i)
    {
        context.AdvanceNoise();
        // Tick 0 and tick 1 take two consecutive values from the stream, so none is repeated or
        // skipped.
        ASSERT_EQ(context.TickNoise(0), NextNoise(reference));
        ASSERT_EQ(context.TickNoise(1), NextNoise(reference));
    }
    // Tick indices outside the range are clamped, never read out of bounds.
    EXPECT_EQ(context.TickNoise(-3), context.TickNoise(0));
    // Indices are clamped to the range 0 to kMaxTicksPerSample - 1.
    EXPECT_EQ(context.TickNoise(1000), context.TickNoise(VoiceContext::kMaxTicksPerSample - 1));
}

TEST(VoiceContext, AdvancingTheNoiseByManySamplesEqualsOneByOne)
{
    for (const double rate : { 96000.0, 44100.0, 22050.0, 8000.0 })
        for (const int samples : { 0, 1, 2, 7, 1000, 123457 })
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << samples << " samples");
            VoiceContext stepped;
            VoiceContext jumped;
            stepped.SetVoiceSampleRate(rate);
            jumped.SetVoiceSampleRate(rate);
            stepped.AdvanceNoise();
            jumped.AdvanceNoise();

            for (int i = 0; i < samples; ++i)
                stepped.AdvanceNoise();
            // The sample counts include 0, which must leave the ticks unchanged, and 123457 for a
            // long skip at every rate.
            jumped.AdvanceNoiseBy(samples);
            // All kMaxTicksPerSample slots are compared, whatever the rate.
            for (int k = 0; k < VoiceContext::kMaxTicksPerSample; ++k)
                ASSERT_EQ(stepped.TickNoise(k), jumped.TickNoise(k)) << "tick " << k;
            // And the sequence goes on the same.
            for (int i = 0; i < 3; ++i)
            {
                stepped.AdvanceNoise();
                jumped.AdvanceNoise();
                ASSERT_EQ(stepped.NoiseSample(), jumped.NoiseSample());
            }
        }
}

} // namespace
} // namespace vantrix
