#include "engine/voices/PCF.h"
#include "engine/voices/VoiceContext.h"
#include "tests/engine/AudioMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

struct Settings
{
    float cutoff = 0.5f;
    float resonance = 0.0f;
    float amount = 0.0f;
    float drive = 0.0f;
    float attack = 0.0f;
    float decay = 0.0f;
    int type = PCF::kLowPass;
};

/** One filter on its own context, driven the way the renderer drives it: every control set
    every sample, then one sample filtered. */
struct FilterRig
{
    explicit FilterRig(double rate, const Settings& s = {})
        : settings(s)
    {
        context.SetVoiceSampleRate(rate);
    }

    double Rate() const { return context.VoiceSampleRate(); }

    float Step(float x)
    {
        context.AdvanceNoise();
        filter.SetCutoff(settings.cutoff);
        filter.SetResonance(settings.resonance);
        filter.SetFilterType(settings.type);
        filter.SetAttackTime(settings.attack);
        filter.SetDecayTime(settings.decay);
        filter.SetDrive(settings.drive);
        filter.SetEnvelopeAmount(settings.amount);
        return filter.FilterSample(x);
    }

    /** Lets the smoothed cutoff and drive settle on their controls (23 ms time constant). */
    void Settle() { Silence(0.3); }

    void Silence(double seconds)
    {
        for (long i = 0; i < static_cast<long>(seconds * Rate()); ++i)
            Step(0.0f);
    }

    std::vector<float> Sine(double hz, double seconds, float amplitude = 0.1f)
    {
        std::vector<float> out(static_cast<std::size_t>(seconds * Rate()));
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] =
                Step(amplitude
                     * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / Rate())));
        return out;
    }

    Settings settings;
    VoiceContext context;
    PCF filter { context };
};

/** Steady-state gain in dB of a settled filter for a sine of `hz` (amplitude 0.1, linear range). */
double GainDb(double rate, const Settings& s, double hz)
{
    FilterRig rig(rate, s);
    rig.Settle();
    const std::vector<float> out = rig.Sine(hz, 0.15);
    return ToDb(RmsBetween(out, rate, 0.05, 0.15) / (0.1 / std::sqrt(2.0)));
}

/** The curve value a settled cutoff position reads (resonance 1 uses the whole curve). */
double CurveValue(double position)
{
    const double g = position * 1024.0;
    const int n = static_cast<int>(g);
    return PCF::CurveAt(n) * (1.0 - (g - n)) + PCF::CurveAt(n + 1) * (g - n);
}

TEST(PCF, CurveRisesExponentiallyFromItsFloorToOne)
{
    EXPECT_FLOAT_EQ(PCF::CurveAt(0), 0.00001f);
    EXPECT_NEAR(PCF::CurveAt(256), 0.0168, 0.0001);
    EXPECT_NEAR(PCF::CurveAt(512), 0.0753, 0.0001);
    EXPECT_NEAR(PCF::CurveAt(768), 0.280, 0.001);
    EXPECT_NEAR(PCF::CurveAt(1024), 0.993, 0.001);
    EXPECT_FLOAT_EQ(PCF::CurveAt(1026), 1.0f);
    EXPECT_FLOAT_EQ(PCF::CurveAt(2047), 1.0f);
}

TEST(PCF, DriveZeroPassesTheInputScaledByTheOutputGain)
{
    // Type 3 returns the driven input times 2 - k; with drive 0 that is the raw input.
    for (float cutoff : { 0.0f, 0.5f, 1.0f })
    {
        Settings s;
        s.type = 3;
        s.cutoff = cutoff;
        s.resonance = 1.0f; // k is the curve value itself
        FilterRig rig(44100.0, s);
        rig.Settle();
        const double gain = 2.0 - CurveValue(cutoff);
        for (int i = 0; i < 500; ++i)
        {
            const float x = 0.3f * static_cast<float>(std::sin(0.05 * i)) + 0.2f; // with DC
            ASSERT_NEAR(rig.Step(x), x * gain, 1e-5) << cutoff << " at " << i;
        }
    }
}

TEST(PCF, DcReachesTheFilterWithoutDriveAndIsRemovedWithIt)
{
    Settings s;
    s.cutoff = 1.0f;
    FilterRig clean(44100.0, s);
    s.drive = 1.0f;
    FilterRig driven(44100.0, s);
    float cleanOut = 0.0f;
    float drivenOut = 0.0f;
    for (int i = 0; i < 44100; ++i)
    {
        cleanOut = clean.Step(0.25f);
        drivenOut = driven.Step(0.25f);
    }
    EXPECT_NEAR(cleanOut, 0.25f * (2.0 - 0.7 * CurveValue(1.0)), 1e-3);
    EXPECT_NEAR(drivenOut, 0.0f, 1e-4);
}

TEST(PCF, HighDriveSoftClipsAtHalfLevel)
{
    // Drive 1: only the clipped copy, gain 101 into a clipper that saturates at 1, then halved.
    Settings s;
    s.type = 3;
    s.drive = 1.0f;
    s.resonance = 1.0f;
    s.cutoff = 0.5f;
    FilterRig rig(44100.0, s);
    rig.Settle();
    const std::vector<float> out = rig.Sine(200.0, 0.3, 0.5f);
    EXPECT_NEAR(Peak(out, out.size() / 2), 0.5 * (2.0 - CurveValue(0.5)), 0.01);
}

TEST(PCF, TypesShapeTheSpectrumAroundTheCutoff)
{
    // Cutoff 0.5 at resonance 0: a factor 1.4 x 0.7 x 0.0753, about 1 kHz.
    Settings s;
    s.cutoff = 0.5f;
    const double passGainDb = ToDb(2.0 - 0.7 * CurveValue(0.5)); // a nearly closed filter gains 6 dB

    s.type = PCF::kLowPass;
    EXPECT_NEAR(GainDb(44100.0, s, 100.0), passGainDb, 0.3);
    EXPECT_LT(GainDb(44100.0, s, 8000.0), passGainDb - 30.0);

    s.type = PCF::kHighPass;
    EXPECT_NEAR(GainDb(44100.0, s, 10000.0), passGainDb, 1.0);
    EXPECT_LT(GainDb(44100.0, s, 100.0), passGainDb - 30.0);

    s.type = PCF::kBandPass;
    const double centre = GainDb(44100.0, s, 1000.0);
    EXPECT_GT(centre, GainDb(44100.0, s, 100.0) + 12.0);
    EXPECT_GT(centre, GainDb(44100.0, s, 10000.0) + 12.0);

    // Resonance narrows the band and lifts its peak.
    s.resonance = 0.8f;
    s.type = PCF::kLowPass;
    const double resonantPeak =
        std::max({ GainDb(44100.0, s, 1000.0), GainDb(44100.0, s, 1100.0), GainDb(44100.0, s, 1200.0) });
    EXPECT_GT(resonantPeak, GainDb(44100.0, s, 100.0) + 6.0);
}

TEST(PCF, BandPassReadsResonanceAsAtLeast012ForItsDamping)
{
    Settings s;
    s.type = PCF::kBandPass;
    s.resonance = 0.0f;
    const double atZero = GainDb(44100.0, s, 1000.0);
    s.resonance = 0.12f;
    const double atMinimum = GainDb(44100.0, s, 1000.0);
    // Same damping, but 0.12 also raises the cutoff mix and lowers the output gain a little.
    EXPECT_NEAR(atZero, atMinimum, 1.0);
    s.resonance = 0.0f;
    s.type = PCF::kLowPass;
    EXPECT_LT(GainDb(44100.0, s, 1000.0), atZero);
}

/** Samples from a trigger until the envelope first exceeds 0.9, and from then until it falls to
    a tenth of that value. */
struct EnvelopeTimes
{
    double attackSeconds;
    double decaySeconds;
};

EnvelopeTimes MeasureEnvelope(double rate, float attack, float decay)
{
    Settings s;
    s.attack = attack;
    s.decay = decay;
    FilterRig rig(rate, s);
    rig.filter.Trigger(1);
    long i = 0;
    for (; i < static_cast<long>(3.0 * rate); ++i)
    {
        rig.Step(0.0f);
        if (rig.filter.GetStage() == 1)
            break;
    }
    const double attackSeconds = static_cast<double>(i + 1) / rate;
    const float start = rig.filter.GetEnvelope();
    long j = 0;
    for (; j < static_cast<long>(3.0 * rate); ++j)
    {
        rig.Step(0.0f);
        if (rig.filter.GetEnvelope() <= 0.1f * start)
            break;
    }
    return { attackSeconds, static_cast<double>(j + 1) / rate };
}

TEST(PCF, AttackAndDecayTimesHoldAtEveryRate)
{
    // Attack 0: the coefficient ln 10 / 220.5 passes 0.9 after about 220 samples at 44.1 kHz.
    // Decay 1: a tenth in 44,100 samples. The times in seconds are the same at every rate.
    const EnvelopeTimes fast = MeasureEnvelope(44100.0, 0.0f, 0.0f);
    EXPECT_NEAR(fast.attackSeconds * 44100.0, 220.0, 1.0);
    EXPECT_NEAR(fast.decaySeconds, 0.005, 0.0001);
    const EnvelopeTimes slow = MeasureEnvelope(44100.0, 1.0f, 1.0f);
    EXPECT_NEAR(slow.attackSeconds, 1.0, 0.01);
    EXPECT_NEAR(slow.decaySeconds, 1.0, 0.001);

    for (double rate : { 22050.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        for (const float time : { 0.0f, 0.5f, 1.0f })
        {
            const EnvelopeTimes reference = MeasureEnvelope(44100.0, time, time);
            const EnvelopeTimes m = MeasureEnvelope(rate, time, time);
            // Within a sample of either rate, plus the float envelope's rounding over long times.
            const double tolerance = 1.0 / 44100.0 + 1.0 / rate + 2e-4 * reference.attackSeconds;
            EXPECT_NEAR(m.attackSeconds, reference.attackSeconds, tolerance) << rate << " time " << time;
            EXPECT_NEAR(m.decaySeconds, reference.decaySeconds, tolerance + 2e-4 * reference.decaySeconds)
                << rate << " time " << time;
        }
}

TEST(PCF, ATriggerRestartsTheEnvelopeFromZero)
{
    Settings s;
    s.attack = 0.2f;
    s.decay = 0.5f;
    FilterRig rig(44100.0, s);
    EXPECT_EQ(rig.filter.GetStage(), -1); // idle: the envelope stays at 0
    rig.Silence(0.1);
    EXPECT_EQ(rig.filter.GetEnvelope(), 0.0f);

    rig.filter.Trigger(1);
    rig.Silence(0.3); // through the attack into the decay
    ASSERT_EQ(rig.filter.GetStage(), 1);
    const float decaying = rig.filter.GetEnvelope();
    EXPECT_GT(decaying, 0.1f);

    rig.filter.Trigger(2);
    rig.Step(0.0f);
    EXPECT_EQ(rig.filter.GetStage(), 0);
    EXPECT_NEAR(rig.filter.GetEnvelope(), rig.filter.GetAttackCoefficient(), 1e-6); // from zero
    rig.Silence(0.02);
    EXPECT_GT(rig.filter.GetEnvelope(), 0.2f);
    EXPECT_EQ(rig.filter.GetStage(), 0); // rising again
}

TEST(PCF, TheEnvelopeOpensTheCutoff)
{
    // Cutoff 0 with amount 1: an 8 kHz tone only gets through while the envelope is up.
    Settings s;
    s.cutoff = 0.0f;
    s.amount = 1.0f;
    s.attack = 0.0f;
    s.decay = 0.3f;
    FilterRig rig(44100.0, s);
    rig.Settle();
    const std::vector<float> before = rig.Sine(8000.0, 0.05);
    rig.filter.Trigger(1);
    const std::vector<float> after = rig.Sine(8000.0, 0.05);
    EXPECT_GT(RmsBetween(after, 44100.0, 0.005, 0.02), 100.0 * RmsBetween(before, 44100.0, 0.03, 0.05));
}

/** Frequency, between `fromHz` and `toHz`, where the settled response first falls to `levelDb`
    (scanning upwards when `rising` is false, downwards when it is true), in 1/24-octave probes
    and interpolated in log frequency. 0 when it never does. */
double CrossingHz(double rate, const Settings& s, double fromHz, double toHz, double levelDb, bool rising)
{
    constexpr double kStep = 1.0 / 24.0; // octaves
    const int steps = static_cast<int>(std::log2(toHz / fromHz) / kStep);
    auto probe = [&](int i) {
        const double octaves = rising ? std::log2(toHz / fromHz) - i * kStep : i * kStep;
        return fromHz * std::exp2(octaves);
    };
    double previousHz = probe(0);
    double previousDb = GainDb(rate, s, previousHz);
    for (int i = 1; i <= steps; ++i)
    {
        const double hz = probe(i);
        const double db = GainDb(rate, s, hz);
        if (db <= levelDb)
        {
            const double fraction = (previousDb - levelDb) / (previousDb - db);
            return previousHz * std::pow(hz / previousHz, fraction);
        }
        previousHz = hz;
        previousDb = db;
    }
    return 0.0;
}

/** Frequency of the largest gain between `fromHz` and `toHz`: 1/8-octave probes, then 1/64-octave
    probes around the best, refined by a parabola in log frequency. */
double PeakHz(double rate, const Settings& s, double fromHz, double toHz)
{
    auto bestOf = [&](double lowHz, double stepOctaves, int steps, bool refine) {
        std::vector<double> db(static_cast<std::size_t>(steps + 1));
        for (int i = 0; i <= steps; ++i)
            db[static_cast<std::size_t>(i)] = GainDb(rate, s, lowHz * std::exp2(i * stepOctaves));
        const auto best = static_cast<int>(std::max_element(db.begin(), db.end()) - db.begin());
        double offset = 0.0;
        if (refine && best > 0 && best < steps)
        {
            const double l = db[static_cast<std::size_t>(best - 1)];
            const double c = db[static_cast<std::size_t>(best)];
            const double r = db[static_cast<std::size_t>(best + 1)];
            offset = 0.5 * (l - r) / (l - 2.0 * c + r);
        }
        return lowHz * std::exp2((best + offset) * stepOctaves);
    };
    constexpr double kCoarse = 1.0 / 8.0;
    constexpr double kFine = 1.0 / 64.0;
    const double coarse = bestOf(fromHz, kCoarse, static_cast<int>(std::log2(toHz / fromHz) / kCoarse), false);
    return bestOf(coarse * std::exp2(-kCoarse), kFine, 16, true);
}

TEST(PCF, CutoffAndResonanceAreTheSameAt44And88And96Kilohertz)
{
    const double rates[] = { 88200.0, 96000.0 };

    // Low-pass at resonance 0 (damping 2): the -3 dB point, about 670 Hz at cutoff 0.5, and the
    // passband.
    Settings lowPass;
    lowPass.cutoff = 0.5f;
    const double pass = GainDb(44100.0, lowPass, 100.0);
    const double edge = CrossingHz(44100.0, lowPass, 200.0, 8000.0, pass - 3.0, false);
    EXPECT_GT(edge, 500.0);
    EXPECT_LT(edge, 1000.0);
    for (double rate : rates)
    {
        EXPECT_NEAR(GainDb(rate, lowPass, 100.0), pass, 0.05) << rate;
        EXPECT_NEAR(CrossingHz(rate, lowPass, 200.0, 8000.0, pass - 3.0, false), edge, edge * 0.02) << rate;
    }

    // The peak of a resonant low-pass, a band-pass and a resonant high-pass: where the filter's
    // resonance sits. (Far below a high-pass's cutoff, 30 dB and more down, its 44.1 kHz
    // response flattens a little, as the two passes per sample leave a small first-order term
    // that shrinks at higher rates.)
    Settings resonant;
    resonant.cutoff = 0.6f;
    resonant.resonance = 0.8f;
    Settings bandPass;
    bandPass.type = PCF::kBandPass;
    bandPass.cutoff = 0.45f;
    bandPass.resonance = 0.5f;
    Settings highPass;
    highPass.type = PCF::kHighPass;
    highPass.cutoff = 0.7f;
    highPass.resonance = 0.8f;
    for (const Settings& s : { resonant, bandPass, highPass })
    {
        const double peak = PeakHz(44100.0, s, 300.0, 8000.0);
        const double peakDb = GainDb(44100.0, s, peak);
        for (double rate : rates)
        {
            EXPECT_NEAR(PeakHz(rate, s, 300.0, 8000.0), peak, peak * 0.02) << "type " << s.type << " at " << rate;
            EXPECT_NEAR(GainDb(rate, s, peak), peakDb, 0.5) << "type " << s.type << " at " << rate;
        }
    }
}

TEST(PCF, WhiteNoiseThroughEverySettingStaysFiniteAndBounded)
{
    const float values[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    double largest = 0.0;
    for (double rate : { 22050.0, 44100.0, 96000.0 })
        for (int type : { -1, 0, 1, 2, 3 })
            for (float cutoff : values)
                for (float resonance : values)
                    for (float drive : { 0.0f, 0.3f, 1.0f })
                    {
                        Settings s { cutoff, resonance, 1.0f, drive, 0.0f, 0.5f, type };
                        FilterRig rig(rate, s);
                        const auto count = static_cast<long>(0.05 * rate);
                        for (long i = 0; i < count; ++i)
                        {
                            if (i % 400 == 0)
                                rig.filter.Trigger(1); // keep the envelope sweeping
                            const float y = rig.Step(rig.context.NoiseSample());
                            ASSERT_TRUE(std::isfinite(y))
                                << rate << " type " << type << " c " << cutoff << " r " << resonance;
                            largest = std::max(largest, static_cast<double>(std::fabs(y)));
                        }
                    }
    // Resonance peaks at a damping of 0.1 (a gain near 10), the output gain adds up to 2 and the
    // band-pass another 2.
    EXPECT_LT(largest, 64.0);
}

TEST(PCF, SoundDiesAwayAfterTheCutoffSweptTheTopOfItsRange)
{
    // At resonance 0 with the cutoff at the top, a damping on the filter's stability bound would
    // leave a pole on the unit circle: once the moving cutoff has fed it, the output would hold
    // a value for ever after the input stops. The damping stays inside the bound instead.
    for (double rate : { 22050.0, 44100.0, 96000.0 })
        for (int type : { PCF::kLowPass, PCF::kBandPass, PCF::kHighPass })
            for (float resonance : { 0.0f, 0.2f, 1.0f })
            {
                Settings s;
                s.type = type;
                s.cutoff = 1.0f;
                s.amount = 1.0f;
                s.resonance = resonance;
                FilterRig rig(rate, s);
                const auto half = static_cast<long>(1.0 * rate);
                for (long i = 0; i < half; ++i)
                {
                    if (i % static_cast<long>(0.007 * rate) == 0)
                        rig.filter.Trigger(1); // the envelope keeps moving the cutoff
                    rig.Step(rig.context.NoiseSample());
                }
                std::vector<float> tail(static_cast<std::size_t>(half));
                for (float& y : tail)
                    y = rig.Step(0.0f);
                EXPECT_LT(Peak(tail, tail.size() / 2), 1e-6) << rate << " type " << type << " resonance " << resonance;
            }
}

TEST(PCF, SettingsThatAreNotNumbersOrOutOfRangeAreHeld)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float value : { nan, inf, -inf, -5.0f, 5.0f, 1e30f })
    {
        VoiceContext context;
        PCF filter(context);
        filter.Trigger(1);
        for (int i = 0; i < 20000; ++i)
        {
            context.AdvanceNoise();
            filter.SetCutoff(value);
            filter.SetResonance(value);
            filter.SetEnvelopeAmount(value);
            filter.SetDrive(value);
            filter.SetAttackTime(value);
            filter.SetDecayTime(value);
            filter.SetFilterType(i % 5);
            // Inputs that are not finite read as 0.
            const float input = (i % 100 == 0 && !std::isfinite(value)) ? value : context.NoiseSample();
            const float y = filter.FilterSample(input);
            ASSERT_TRUE(std::isfinite(y)) << value << " at " << i;
            ASSERT_LT(std::fabs(y), 64.0f) << value << " at " << i;
        }
    }
}

} // namespace
} // namespace vantrix
