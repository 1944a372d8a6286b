#include "engine/voices/CowBell808.h"
#include "engine/dsp/TableInterpolation.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

struct Settings
{
    float tune = 0.5f;
    float tone = 0.5f;
    float decay = 1.0f; // what the engine passes
    float level = 1.0f;
    float accent = 0.0f;
};

auto Apply(const Settings& s)
{
    return [s](CowBell808& v, std::size_t) {
        v.SetTune(s.tune);
        v.SetTone(s.tone);
        v.SetDecay(s.decay);
        v.SetLevel(s.level);
        v.SetAccent(s.accent);
    };
}

std::vector<float> RenderHit(const Settings& s, double rate, double seconds, int velocity = 1)
{
    VoiceRig<CowBell808> rig(rate);
    rig.voice.Trigger(velocity);
    return rig.Render(seconds, Apply(s));
}

/** The recording read at `position` (in 44.1 kHz table samples), as the voice reads it. */
float TableAt(double position)
{
    static VoiceContext context;
    static const CowBell808 reader(context);
    return Interp16(static_cast<float>(position), reader.GetTable(), CowBell808::kTableLength);
}

TEST(CowBell808, PassesItsRecordingThroughAtTheEngineSettings)
{
    // Tune 0.5, tone 0.5 (no emphasis) and decay 1 (no envelope): the output is the recording
    // times the level, read at 44100 / rate table samples per output sample. Below 44.1 kHz the
    // voice computes on the 44.1 kHz tick: each sample holds the last table sample that fell due
    // in it.
    for (double rate : kTestRates)
    {
        Settings s;
        s.level = 0.7f;
        s.tone = 0.5f;
        const std::vector<float> x = RenderHit(s, rate, 1.6);
        const double step = 44100.0 / rate;
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            const auto n = static_cast<double>(i);
            const double position = step > 1.0 ? std::floor((n + 1.0) * step) - 1.0 : n * step;
            ASSERT_NEAR(x[i], 0.7f * TableAt(position), 2e-6f) << i << " at " << rate;
        }
        // The recording peaks at full scale early and is over after 1.5 s.
        EXPECT_NEAR(Peak(x, 0, static_cast<std::size_t>(0.19 * rate)), 0.7, 0.01) << rate;
        EXPECT_LT(Peak(x, static_cast<std::size_t>(1.5 * rate)), 1e-6) << rate;
    }
}

TEST(CowBell808, TuneChangesTheSpeed)
{
    // Tune 0 plays at half speed (3 s), tune 1 at double speed (0.75 s).
    for (const auto& [tune, speed] : { std::pair { 0.0f, 0.5 }, std::pair { 1.0f, 2.0 } })
    {
        Settings s;
        s.tune = tune;
        const std::vector<float> x = RenderHit(s, 44100.0, 1.0);
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR(x[i], TableAt(static_cast<double>(i) * speed), 2e-6f) << i << " tune " << tune;
    }
}

TEST(CowBell808, HitGainFollowsTheAccentAndRecoversAtPlainHits)
{
    // A strong hit sets the gain to 2 x accent + 1; each plain hit moves it 92 % of the way back
    // to 1: accent 1 gives 3.0, the next plain hit 3.0 + (1 - 3.0) x 0.92 = 1.16.
    VoiceRig<CowBell808> rig;
    auto hitPeak = [&](int velocity, float accent) {
        Settings s;
        s.accent = accent;
        rig.voice.Trigger(velocity);
        return Peak(rig.Render(0.1, Apply(s)));
    };
    const double plain = hitPeak(1, 0.0f);
    EXPECT_NEAR(plain, 1.0, 0.01);
    EXPECT_NEAR(hitPeak(2, 0.0f) / plain, 1.0, 1e-5);
    EXPECT_NEAR(hitPeak(2, 1.0f) / plain, 3.0, 1e-5);
    EXPECT_NEAR(hitPeak(1, 1.0f) / plain, 1.16, 1e-5);
    EXPECT_NEAR(hitPeak(1, 1.0f) / plain, 1.0128, 1e-5);
}

/** Amplitude of the component at `hz` over a whole buffer (Goertzel, Hann-windowed). */
double AmplitudeAt(const std::vector<float>& x, double rate, double hz)
{
    constexpr double kPi = 3.14159265358979323846;
    const double coefficient = 2.0 * std::cos(2.0 * kPi * hz / rate);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / static_cast<double>(x.size()));
        windowSum += w;
        const double s0 = x[i] * w + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 2.0 * std::sqrt(std::max(s1 * s1 + s2 * s2 - coefficient * s1 * s2, 0.0)) / windowSum;
}

/** What the tone's filters add to the plain recording: its level, and the power-weighted mean of
    its spectrum (on a 100 Hz grid from 0.3 to 15 kHz, where the recording has its harmonics). */
struct Resonance
{
    double rms;
    double centroidHz;
};

Resonance MeasureResonance(float tone, double rate)
{
    Settings s;
    s.tone = tone;
    const std::vector<float> added = Difference(RenderHit(s, rate, 0.3), RenderHit(Settings {}, rate, 0.3));
    double power = 0.0;
    double weighted = 0.0;
    for (double hz = 300.0; hz <= 15000.0; hz += 100.0)
    {
        const double a = AmplitudeAt(added, rate, hz);
        power += a * a;
        weighted += a * a * hz;
    }
    return { Rms(added, 0, added.size()), power > 0.0 ? weighted / power : 0.0 };
}

TEST(CowBell808, ToneAddsResonancesAtTheSameFrequenciesAtEveryRate)
{
    // Away from 0.5 the tone adds two band-passes with emphasis 5 x (1.3 x (tone - 0.5))^2; their
    // frequency coefficients are matched to the rate, so their resonances stay where they are at
    // 44.1 kHz (unmatched, the upper one would move from 8 to 17 kHz at 96 kHz). Their shape
    // cannot match exactly: at 44.1 kHz the upper filter's response leans towards the Nyquist
    // frequency, so what they add and its spectral centre differ by up to about 10 %.
    for (float tone : { 0.0f, 0.25f, 1.0f })
    {
        const Resonance reference = MeasureResonance(tone, 44100.0);
        EXPECT_GT(reference.rms, 0.01) << tone;
        for (double rate : { 48000.0, 96000.0, 192000.0 })
        {
            const Resonance r = MeasureResonance(tone, rate);
            EXPECT_LT(RelativeError(r.centroidHz, reference.centroidHz), 0.12) << tone << " at " << rate;
            EXPECT_LT(RelativeError(r.rms, reference.rms), 0.12) << tone << " at " << rate;
        }
    }
    // At tone 0.5 they add nothing.
    EXPECT_LT(MeasureResonance(0.5f, 44100.0).rms, 1e-6);
}

TEST(CowBell808, KeepsItsLevelBelowFortyFourKiloHertz)
{
    // At 22.05 kHz the upper filter's resonance (up to about 10 kHz) lies just below the Nyquist
    // frequency; the voice keeps the 44.1 kHz level there within the 12 % the other rates keep,
    // across the tone and the tune the master tune can reach.
    for (float tone : { 0.0f, 0.25f, 0.75f, 1.0f })
        for (float tune : { -0.5f, 0.5f, 1.5f })
        {
            Settings s;
            s.tone = tone;
            s.tune = tune;
            const std::vector<float> reference = RenderHit(s, 44100.0, 0.3);
            const std::vector<float> low = RenderHit(s, 22050.0, 0.3);
            EXPECT_LT(RelativeError(Rms(low, 0, low.size()), Rms(reference, 0, reference.size())), 0.12)
                << "tone " << tone << ", tune " << tune;
        }
}

TEST(CowBell808, DecayBelowOneShortensTheSoundAtEveryRate)
{
    // The envelope falls by (1 - decay) x 0.0005 per 44.1 kHz sample: at decay 0, a factor of
    // (1 - 0.0005)^44100 ~ 2.7e-10 per second relative to the recording.
    for (double rate : kTestRates)
    {
        Settings s;
        s.decay = 0.0f;
        const std::vector<float> shortened = RenderHit(s, rate, 0.05);
        const std::vector<float> full = RenderHit(Settings {}, rate, 0.05);
        for (double t : { 0.01, 0.02, 0.04 })
        {
            const auto i = static_cast<std::size_t>(t * rate);
            const double expected = std::pow(1.0 - 0.0005, 44100.0 * static_cast<double>(i + 1) / rate);
            if (std::fabs(full[i]) > 0.05f)
                EXPECT_NEAR(shortened[i] / full[i], expected, 1e-3) << t << " at " << rate;
        }
        EXPECT_LT(RmsBetween(shortened, rate, 0.03, 0.05), 0.5 * RmsBetween(full, rate, 0.03, 0.05)) << rate;
    }
}

} // namespace
} // namespace vantrix
