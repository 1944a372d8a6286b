#include "engine/dsp/AttackDecayEnvelope.h"
#include "engine/dsp/Biquad.h"
#include "engine/dsp/FloatMath.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/NoiseSource.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SoftClip.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/dsp/TableInterpolation.h"
#include "tests/engine/AudioMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

namespace vantrix
{
namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// --- Table interpolation -----------------------------------------------------------------------

TEST(Interp16, ReadsInterpolatesAndFallsSilentNearAndPastTheEnd)
{
    const std::int16_t table[] = { 32767, -32767, 16384, 100, 200 };
    constexpr int n = 5;
    EXPECT_FLOAT_EQ(Interp16(0.0f, table, n), 1.0f);
    EXPECT_FLOAT_EQ(Interp16(0.5f, table, n), 0.0f);
    EXPECT_NEAR(Interp16(1.25f, table, n), (-32767 * 0.75 + 16384 * 0.25) / 32767.0, 1e-6);
    // The last two entries are never a start point: n - 2 and beyond read silence.
    EXPECT_NEAR(Interp16(2.999f, table, n), (16384 * 0.001 + 100 * 0.999) / 32767.0, 1e-5);
    EXPECT_EQ(Interp16(3.0f, table, n), 0.0f);
    EXPECT_EQ(Interp16(1e7f, table, n), 0.0f);
}

TEST(Interp16, PositionsThatCannotBeConvertedReadSilence)
{
    const std::int16_t table[] = { 1000, 2000, 3000, 4000 };
    for (float position : { kNaN, kInf, -kInf, -0.5f, -1e30f, 1e30f, std::numeric_limits<float>::max() })
        EXPECT_EQ(Interp16(position, table, 4), 0.0f) << position;
    EXPECT_EQ(Interp16(0.0f, table, 1), 0.0f); // a table too short to interpolate
}

TEST(ToInt16Table, TruncatesTowardsZeroAndClampsWhatDoesNotFit)
{
    const float source[] = { 0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 2.0f, -2.0f, kNaN, kInf, -kInf, 0.99999f };
    std::int16_t out[std::size(source)] {};
    ToInt16Table(source, static_cast<int>(std::size(source)), out);
    const std::int16_t expected[] = { 0, 32767, -32767, 16383, -16383, 32767, -32768, 0, 32767, -32768, 32766 };
    for (std::size_t i = 0; i < std::size(source); ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

// --- Gain curve --------------------------------------------------------------------------------

TEST(GainCurve, EntriesAreQuarterTo4InHundredTwentyEighthOctaves)
{
    const auto& curve = GainCurve();
    struct Case
    {
        int index;
        double value;
    };
    for (const Case c : { Case { 0, 0.25 }, Case { 128, 0.5 }, Case { 256, 1.0 }, Case { 384, 2.0 },
                          Case { 511, std::pow(2.0, 255.0 / 128.0) } })
        EXPECT_NEAR(curve[static_cast<std::size_t>(c.index)], c.value, c.value * 1e-6) << c.index;
    for (int i = 1; i < kGainCurveSize; ++i)
        EXPECT_NEAR(curve[static_cast<std::size_t>(i)] / curve[static_cast<std::size_t>(i - 1)],
                    std::pow(2.0, 1.0 / 128.0), 1e-5);
}

TEST(GainCurve, FilledOnceWhenFirstUsedFromManyThreads)
{
    std::vector<const float*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&seen, t] { seen[t] = GainCurve().data(); });
    for (auto& thread : threads)
        thread.join();
    for (const float* table : seen)
        EXPECT_EQ(table, GainCurve().data());
}

TEST(GainAt, RoundsDownToTheCurveAndClampsBeforeConverting)
{
    struct Case
    {
        float octaves;
        double expected;
    };
    const Case cases[] = {
        { 0.0f, 1.0 },
        { -3.0f, 0.25 },                        // below the curve
        { 3.0f, std::pow(2.0, 255.0 / 128.0) }, // above it
        { 1.0f, 2.0 },
        { 1.0f / 256.0f, 1.0 }, // half a step rounds down
        { 1.0f / 128.0f, std::pow(2.0, 1.0 / 128.0) },
        { kNaN, 1.0 }, // treated as 0 octaves
        { kInf, std::pow(2.0, 255.0 / 128.0) },
        { -kInf, 0.25 },
        { 1e30f, std::pow(2.0, 255.0 / 128.0) },
        { -1e30f, 0.25 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GainAt(c.octaves), c.expected, c.expected * 1e-6) << c.octaves;
    EXPECT_EQ(GainAt(0.0f), 1.0f); // exactly
}

// --- Soft clip ---------------------------------------------------------------------------------

TEST(SoftClip, MeetsFullScaleAtThreeAndStaysMonotonicAndOdd)
{
    EXPECT_EQ(SoftClip(3.0f), 1.0f);
    EXPECT_EQ(SoftClip(3.0001f), 1.0f);
    EXPECT_EQ(SoftClip(-3.0f), -1.0f);
    EXPECT_EQ(SoftClip(0.0f), 0.0f);
    EXPECT_EQ(SoftClip(1e30f), 1.0f);
    float previous = -1.0f;
    for (float x = -3.0f; x <= 3.0f; x += 0.01f)
    {
        const float y = SoftClip(x);
        EXPECT_GE(y, previous);
        EXPECT_LE(std::fabs(y), 1.0f);
        EXPECT_FLOAT_EQ(SoftClip(-x), -y);
        previous = y;
    }
    EXPECT_NEAR(SoftClip(0.01f), 0.01f, 1e-5f); // unity slope near zero
}

// --- Envelope ----------------------------------------------------------------------------------

TEST(EnvelopeStep, RisesToTheDecayStageThenFallsAndHoldsOtherwise)
{
    AttackDecayEnvelope envelope;
    envelope.attackStep = 0.5f;
    envelope.decayCoefficient = 0.25f;
    envelope.offset = 0.0f;
    EXPECT_EQ(EnvelopeStep(envelope), 0.0f); // stage -1 holds
    envelope.Restart();
    EXPECT_FLOAT_EQ(EnvelopeStep(envelope), 0.5f);
    EXPECT_EQ(envelope.stage, AttackDecayEnvelope::kAttack);
    EXPECT_FLOAT_EQ(EnvelopeStep(envelope), 1.0f);
    EXPECT_EQ(envelope.stage, AttackDecayEnvelope::kDecay);
    EXPECT_FLOAT_EQ(EnvelopeStep(envelope), 0.75f);
    EXPECT_FLOAT_EQ(EnvelopeStep(envelope), 0.5625f);
    envelope.stage = 7;
    EXPECT_FLOAT_EQ(EnvelopeStep(envelope), 0.5625f);
}

// --- One-pole ----------------------------------------------------------------------------------

TEST(OnePoleStep, EdgeCoefficients)
{
    OnePoleState still;
    for (int i = 0; i < 10; ++i)
        OnePoleStep(still, 1.0, 0.0, 1.0);
    EXPECT_EQ(still.y, 0.0);

    OnePoleState jump;
    jump.offset = 1e-5;
    EXPECT_DOUBLE_EQ(OnePoleStep(jump, 0.5, 1.0, 1.0), 0.5 + 1e-5);
    EXPECT_DOUBLE_EQ(jump.offset, -1e-5); // flipped

    // Coefficients outside 0..1 or a bad rate never make the smoother unstable.
    for (double b : { -1.0, 2.0, std::nan("") })
        for (double c : { 1.0, -1.0, std::nan(""), 1e300 })
        {
            const double k = OnePoleCoefficient(b, c);
            EXPECT_GE(k, 0.0) << b << " " << c;
            EXPECT_LE(k, 1.0) << b << " " << c;
        }
}

TEST(OnePoleStep, TimeConstantHoldsAtEveryRateRatio)
{
    // Covering 0.01 per 44.1 kHz sample: 63.2 % of a step after about 99.5 samples at 44.1 kHz,
    // i.e. the same 2.26 ms at every rate.
    for (double ratio : { 2.0, 1.0, 0.91875, 0.459375, 0.2296875 })
    {
        OnePoleState state;
        state.offset = 0.0;
        const double k = OnePoleCoefficient(0.01, ratio);
        int steps = 0;
        while (state.y < 1.0 - std::exp(-1.0))
        {
            OnePoleStepWith(state, 1.0, k);
            ++steps;
        }
        const double milliseconds = steps * ratio / 44.1;
        EXPECT_NEAR(milliseconds, 2.2567, 0.05) << ratio;
    }
}

// --- State-variable filter and biquads -----------------------------------------------------------

/** Steady-state RMS gain of a per-sample filter for a sine at `hz` (44.1 kHz). */
template <typename Filter>
double SineGain(double hz, Filter&& filter)
{
    std::vector<float> out;
    for (int i = 0; i < 44100; ++i)
        out.push_back(filter(static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / 44100.0))));
    return test::Rms(out, 22050, 44100) / std::sqrt(0.5);
}

TEST(SvfStep, BandPassPeaksNearItsCentreAndRejectsFarFrequencies)
{
    // The snare's noise filter settings: the response must peak in the low kHz and fall well
    // away from there.
    auto gainAt = [](double hz) {
        SvfState state;
        return SineGain(hz, [&](float x) { return SvfStep(state, x, 0.319f, 0.85f); });
    };
    double bestHz = 0.0, best = 0.0;
    for (double hz = 200.0; hz < 16000.0; hz *= 1.05)
        if (gainAt(hz) > best)
        {
            best = gainAt(hz);
            bestHz = hz;
        }
    EXPECT_GT(bestHz, 3000.0);
    EXPECT_LT(bestHz, 7000.0);
    EXPECT_LT(gainAt(bestHz / 16.0), 0.2 * best);
    EXPECT_LT(gainAt(std::min(bestHz * 8.0, 20000.0)), 0.5 * best);
}

TEST(Biquad, BandPassHasUnityPeakAndHighPassBlocksDc)
{
    const float w0 = 0.3f; // radians per sample: 2105 Hz at 44.1 kHz
    const double centreHz = w0 * 44100.0 / (2.0 * std::numbers::pi);

    BiquadCoefficients band;
    DesignBandPass(band, w0, 1.0f);
    EXPECT_EQ(band.a0, 1.0f);
    BiquadState bandState;
    EXPECT_NEAR(SineGain(centreHz, [&](float x) { return BiquadStep(band, bandState, x); }), 1.0, 0.01);
    BiquadState bandState2;
    EXPECT_LT(SineGain(centreHz / 8.0, [&](float x) { return BiquadStep(band, bandState2, x); }), 0.2);

    BiquadCoefficients high;
    DesignHighPass(high, w0, 1.5f);
    BiquadState highState;
    float y = 1.0f;
    for (int i = 0; i < 44100; ++i)
        y = BiquadStep(high, highState, 1.0f); // a step settles to 0
    EXPECT_NEAR(y, 0.0f, 1e-4f);
    BiquadState highState2;
    EXPECT_NEAR(SineGain(15000.0, [&](float x) { return BiquadStep(high, highState2, x); }), 1.0, 0.05);
}

/** |H| of a biquad at `w` radians per sample, from its coefficients. */
double Magnitude(const BiquadCoefficients& c, double w)
{
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    return std::abs((double(c.b0) + double(c.b1) * z1 + double(c.b2) * z2)
                    / (double(c.a0) + double(c.a1) * z1 + double(c.a2) * z2));
}

/** Where |H| falls to half power, searched from `inside` (above it) toward `outside`. */
double HalfPowerPoint(const BiquadCoefficients& c, double inside, double outside)
{
    const double halfPower = std::sqrt(0.5);
    for (int i = 0; i < 100; ++i)
    {
        const double middle = 0.5 * (inside + outside);
        (Magnitude(c, middle) > halfPower ? inside : outside) = middle;
    }
    return 0.5 * (inside + outside);
}

TEST(Biquad, BandPassBandwidthIsTheOctavesAskedFor)
{
    // The band-pass peaks at w0 with a gain of 1 and falls to half power `bw` octaves apart:
    // within 0.5 % for narrow bands such as the 808 cymbal's resonators (0.03 octaves from 0.27
    // to 1.15 radians per sample), within a few percent for an octave or two (the form matches
    // the sampled frequency axis at the centre only).
    for (const float w0 : { 0.05f, 0.2721f, 0.42f, 1.0f, 1.148f, 2.0f })
        for (const float bw : { 0.03f, 0.3f, 1.0f, 2.0f })
        {
            SCOPED_TRACE(testing::Message() << "w0 " << w0 << ", " << bw << " octaves");
            BiquadCoefficients c;
            DesignBandPass(c, w0, bw);
            EXPECT_NEAR(Magnitude(c, w0), 1.0, 1e-3);
            const double below = HalfPowerPoint(c, w0, 0.0);
            const double above = HalfPowerPoint(c, w0, std::numbers::pi);
            if (above > 0.999 * std::numbers::pi)
                continue; // the upper edge lies beyond the Nyquist frequency
            EXPECT_NEAR(std::log2(above / below), bw, (bw <= 0.3f ? 0.005 : 0.07) * bw);
        }
}

TEST(Biquad, HighPassGainAtItsCornerFollowsTheBandwidth)
{
    // At w0 the high-pass has the gain Q = 1 / (2 sinh(ln 2 / 2 x bw x w0 / sin w0)): 1.9 octaves
    // give the flattest response, -3 dB at the corner; the cymbal's 1.5 and 0.5 octaves a
    // rounder and a peaking corner. Far below the corner it blocks; far above it passes.
    for (const float w0 : { 0.22f, 1.0f, 1.5f })
        for (const float bw : { 0.5f, 1.5f, 1.9f })
        {
            SCOPED_TRACE(testing::Message() << "w0 " << w0 << ", " << bw << " octaves");
            BiquadCoefficients c;
            DesignHighPass(c, w0, bw);
            const double q = 1.0 / (2.0 * std::sinh(std::log(2.0) / 2.0 * bw * w0 / std::sin(w0)));
            EXPECT_NEAR(Magnitude(c, w0), q, 1e-3 * q);
            EXPECT_LT(Magnitude(c, w0 / 16.0), 0.01);
            EXPECT_NEAR(Magnitude(c, std::numbers::pi), 1.0, 1e-4);
        }
}

TEST(Biquad, DegenerateDesignsStayFinite)
{
    for (float w0 : { 0.0f, -1.0f, 3.14159265f, 4.0f, kNaN, kInf })
        for (float bw : { 0.0f, -1.0f, 1.0f, 1e9f, kNaN })
        {
            BiquadCoefficients c;
            DesignBandPass(c, w0, bw);
            for (float v : { c.a1, c.a2, c.b0, c.b1, c.b2 })
                EXPECT_TRUE(std::isfinite(v)) << w0 << " " << bw;
            DesignHighPass(c, w0, bw);
            for (float v : { c.a1, c.a2, c.b0, c.b1, c.b2 })
                EXPECT_TRUE(std::isfinite(v)) << w0 << " " << bw;
        }
}

// --- Sine and power of two --------------------------------------------------------------------

/** The bits every platform must give: mostly inputs whose results C libraries round differently
    (glibc one way, MinGW-w64 the other), and a few more for each path (small arguments, reduced
    ones in every quadrant, large ones, exact powers). */
TEST(FloatMath, GiveTheSameBitsWhereCLibrariesDisagree)
{
    struct Case
    {
        float x, expected;
    };
    static constexpr Case kSines[] = {
        { 0x1.f5cf82p-5f, 0x1.f57f3p-5f },   { 0x1.a28f5cp+1f, -0x1.064192p-3f }, { 0x1.98f5c2p+2f, 0x1.b4ae54p-4f },
        { 0x1.070a3ep+4f, -0x1.5636bep-1f }, { 0x1.95999ap+4f, 0x1.b97464p-3f },  { -0x1.98p+3f, -0x1.75f68ap-3f },
        { 0x1.147ae2p+3f, 0x1.69d05ep-1f },  { 0x1.2c999ap+7f, -0x1.e7bbbep-2f }, { -0x1.d36666p+7f, -0x1.e131c4p-1f },
    };
    for (const Case& c : kSines)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(SinFloat(c.x)), std::bit_cast<std::uint32_t>(c.expected)) << c.x;
    static constexpr Case kPowers[] = {
        { 0x1.248e18p+0f, 0x1.1aa268p+1f },
        { -0x1.ep-1f, 0x1.0b5586p-1f },
        { -0x1.4cccccp+2f, 0x1.bdb8d2p-6f },
        { 0.0f, 1.0f },
        { 7.0f, 128.0f },
        { -3.0f, 0.125f },
    };
    for (const Case& c : kPowers)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(Exp2Float(c.x)), std::bit_cast<std::uint32_t>(c.expected)) << c.x;
}

/** Measured against double precision over a dense sweep: never more than one unit in the last
    place off, and odd (sin(-x) = -sin(x)). */
TEST(FloatMath, WithinOneUnitInTheLastPlace)
{
    const auto ulpsApart = [](float a, double exact) {
        const float rounded = static_cast<float>(exact);
        return std::fabs(static_cast<double>(a) - rounded)
               / (std::nextafter(std::fabs(rounded), kInf) - std::fabs(rounded));
    };
    double worstSine = 0.0, worstPower = 0.0;
    for (float x = -400.0f; x < 400.0f; x += 0.00731f)
    {
        worstSine = std::max(worstSine, ulpsApart(SinFloat(x), std::sin(static_cast<double>(x))));
        ASSERT_EQ(SinFloat(-x), -SinFloat(x)) << x;
    }
    for (float x = 1e-30f; x < 1e-3f; x *= 1.37f)
        worstSine = std::max(worstSine, ulpsApart(SinFloat(x), std::sin(static_cast<double>(x))));
    for (float x = -120.0f; x < 120.0f; x += 0.000913f)
        worstPower = std::max(worstPower, ulpsApart(Exp2Float(x), std::exp2(static_cast<double>(x))));
    EXPECT_LE(worstSine, 1.0);
    EXPECT_LE(worstPower, 1.0);
}

// --- Noise -------------------------------------------------------------------------------------

TEST(NoiseSource, UniformWhiteNoiseThatRepeatsFromTheSeed)
{
    NoiseSource a;
    NoiseSource b;
    std::vector<float> values;
    for (int i = 0; i < 200000; ++i)
    {
        values.push_back(NextNoise(a));
        ASSERT_EQ(values.back(), NextNoise(b));
        ASSERT_GE(values.back(), -0.99997f);
        ASSERT_LE(values.back(), 1.0002f);
    }
    double mean = 0.0;
    double lagOne = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        mean += values[i];
        if (i > 0)
            lagOne += static_cast<double>(values[i]) * values[i - 1];
    }
    mean /= static_cast<double>(values.size());
    const double rms = test::Rms(values, 0, values.size());
    EXPECT_NEAR(mean, 0.0, 0.01);
    EXPECT_NEAR(rms, 1.0 / std::sqrt(3.0), 0.01);                                      // uniform on -1..1
    EXPECT_NEAR(lagOne / static_cast<double>(values.size()) / (rms * rms), 0.0, 0.02); // white: uncorrelated neighbours

    a.Reset();
    NoiseSource fresh;
    EXPECT_EQ(NextNoise(a), NextNoise(fresh));
}

} // namespace
} // namespace vantrix
