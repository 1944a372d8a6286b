// Every voice's cached coefficients against the reference rendering: two voices on two contexts,
// one with the reference rendering on (every coefficient recomputed every sample), are driven
// through the same hits with their setters called every sample, while the settings step to new
// values now and then and the sample rate changes half-way. Both must render the same samples
// within 1e-6. The filter and oscillator banks the voices step four lanes at a time (SSE) are
// checked against the same filters and oscillators stepped one by one: bit-identical.

#include "engine/SampleBuffer.h"
#include "engine/dsp/BiquadBank.h"
#include "engine/dsp/NoiseSource.h"
#include "engine/dsp/SquareBank.h"
#include "engine/voices/BassDrum808.h"
#include "engine/voices/BassDrum909.h"
#include "engine/voices/Bd606.h"
#include "engine/voices/Clap808.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Cy606.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Metal606.h"
#include "engine/voices/Noise909.h"
#include "engine/voices/PCF.h"
#include "engine/voices/PCMPlayer.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Perc808.h"
#include "engine/voices/Rimshot808.h"
#include "engine/voices/Sd606.h"
#include "engine/voices/Snare808.h"
#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

namespace vantrix::test
{
namespace
{

/** Largest difference allowed between the cached and the reference path, per sample. */
constexpr float kTolerance = 1e-6f;
/** Seconds rendered per rate; the rate changes once, half-way. */
constexpr double kSecondsPerRate = 0.4;
/** A hit every this many samples (strong and plain in turn), so hits land on sounding voices. */
constexpr int kHitEvery = 4000;
/** Settings step to a new value every this many samples (a prime, so steps fall between hits). */
constexpr int kStepEvery = 1543;

/** A setting that steps through five values between lo and hi, one step every kStepEvery
    samples. */
float Stepped(int sample, float lo, float hi)
{
    static constexpr int kSteps = 5;
    const int step = (sample / kStepEvery) % kSteps;
    return lo + (hi - lo) * static_cast<float>(step) / static_cast<float>(kSteps - 1);
}

/** One voice of the pair with its context and (for the 606 metal voices) the metallic source. */
template <typename Voice>
struct Side
{
    explicit Side(bool reference)
    {
        context.SetReferenceRendering(reference);
        metal.AttachBuiltInLoops();
    }

    VoiceContext context;
    Metal606 metal { context };
    Voice voice { context };
};

/** Renders both sides through hits at `firstRate` then `secondRate` and compares every sample
    of both channels. `prepare(voice)` runs once, `setUp(voice, metal, sample)` every sample. */
template <typename Voice, typename Prepare, typename SetUp>
void ExpectMatchesReference(double firstRate, double secondRate, Prepare&& prepare, SetUp&& setUp)
{
    Side<Voice> fast(false);
    Side<Voice> reference(true);
    prepare(fast.voice);
    prepare(reference.voice);

    float loudest = 0.0f;
    int sample = 0;
    for (const double rate : { firstRate, secondRate })
    {
        fast.context.SetVoiceSampleRate(rate);
        reference.context.SetVoiceSampleRate(rate);
        const int count = static_cast<int>(rate * kSecondsPerRate);
        for (int i = 0; i < count; ++i, ++sample)
        {
            if (sample % kHitEvery == 0)
            {
                const int velocity = (sample / kHitEvery) % 2 == 0 ? 2 : 1;
                fast.voice.Trigger(velocity);
                reference.voice.Trigger(velocity);
            }
            float pairs[2][2] = {};
            int side = 0;
            for (Side<Voice>* s : { &fast, &reference })
            {
                s->context.AdvanceNoise();
                setUp(s->voice, s->metal, sample);
                s->voice.RenderInto(pairs[side++]);
            }
            for (int channel = 0; channel < 2; ++channel)
            {
                ASSERT_NEAR(pairs[0][channel], pairs[1][channel], kTolerance)
                    << "sample " << sample << " channel " << channel << " at " << rate << " Hz";
                loudest = std::max(loudest, std::fabs(pairs[1][channel]));
            }
        }
    }
    EXPECT_GT(loudest, 1e-3f) << "the voice never sounded, so nothing was compared";
}

/** The rate pairs every voice runs: 44.1 to 48 kHz, and below 44.1 kHz to 96 kHz. */
const std::pair<double, double> kRatePairs[] = { { 44100.0, 48000.0 }, { 22050.0, 96000.0 } };

template <typename Voice, typename Prepare, typename SetUp>
void ExpectMatchesReferenceAtAllRates(Prepare&& prepare, SetUp&& setUp)
{
    for (const auto& [first, second] : kRatePairs)
    {
        SCOPED_TRACE(testing::Message() << first << " Hz then " << second << " Hz");
        ExpectMatchesReference<Voice>(first, second, prepare, setUp);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

const auto kNoPreparation = [](auto&) {};

TEST(VoiceReferenceTest, Voices808MatchTheReferenceRendering)
{
    ExpectMatchesReferenceAtAllRates<BassDrum808>(kNoPreparation, [](BassDrum808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, 0.3f, 0.7f));
        v.SetTone(Stepped(i, 0.0f, 1.0f));
        v.SetDecay(Stepped(i, 0.9f, 0.2f));
    });
    ExpectMatchesReferenceAtAllRates<Snare808>(kNoPreparation, [](Snare808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, 0.2f, 0.8f));
        v.SetSnappy(Stepped(i, 10.0f, 2.0f));
        v.SetTone(Stepped(i, 0.0f, 1.0f));
    });
    for (const int type : { 0, 1, 4 })
    {
        ExpectMatchesReferenceAtAllRates<Perc808>(kNoPreparation, [type](Perc808& v, Metal606&, int i) {
            v.SetLevel(0.8f);
            v.SetAccent(0.5f);
            v.SetTune(Stepped(i, 0.1f, 0.9f));
            v.SetDecay(Stepped(i, 0.8f, 0.2f));
            v.SetType(type);
        });
    }
    ExpectMatchesReferenceAtAllRates<Rimshot808>(kNoPreparation, [](Rimshot808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, 0.0f, 1.0f));
    });
    ExpectMatchesReferenceAtAllRates<Claves808>(kNoPreparation, [](Claves808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, 0.0f, 1.0f));
        v.SetDecay(Stepped(i, 0.0f, 1.0f));
    });
    ExpectMatchesReferenceAtAllRates<Clap808>(kNoPreparation, [](Clap808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, -0.1f, 1.1f));
        v.SetDecay(Stepped(i, 0.2f, 0.8f));
    });
    ExpectMatchesReferenceAtAllRates<Maracas808>(kNoPreparation, [](Maracas808& v, Metal606&, int) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
    });
    ExpectMatchesReferenceAtAllRates<CowBell808>(kNoPreparation, [](CowBell808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, 0.0f, 1.0f));
        v.SetTone(Stepped(i, 1.0f, 0.0f));
        v.SetDecay(Stepped(i, 1.0f, 0.3f));
    });
    ExpectMatchesReferenceAtAllRates<Cymbal808>(kNoPreparation, [](Cymbal808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTone(Stepped(i, 0.0f, 1.0f));
        v.SetDecay(Stepped(i, 0.8f, 0.1f));
        v.SetMode(0);
    });
    ExpectMatchesReferenceAtAllRates<Hihat808>(kNoPreparation, [](Hihat808& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetDecay(Stepped(i, 1.0f, 0.0f));
        v.SetType(Hihat808::kOpen);
    });
}

TEST(VoiceReferenceTest, Voices606MatchTheReferenceRendering)
{
    ExpectMatchesReferenceAtAllRates<Bd606>(kNoPreparation, [](Bd606& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, 0.1f, 0.9f));
        v.SetTone(Stepped(i, 0.0f, 1.0f));
        v.SetDecay(Stepped(i, 0.9f, 0.1f));
    });
    ExpectMatchesReferenceAtAllRates<Sd606>(kNoPreparation, [](Sd606& v, Metal606&, int i) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetTune(Stepped(i, 0.1f, 0.9f));
        v.SetTone(Stepped(i, 0.0f, 1.0f));
        v.SetSnappy(Stepped(i, 1.0f, 0.2f));
    });
    for (const int type : { Perc606::kLowTom, Perc606::kHighTom })
    {
        ExpectMatchesReferenceAtAllRates<Perc606>(kNoPreparation, [type](Perc606& v, Metal606&, int i) {
            v.SetLevel(0.8f);
            v.SetAccent(0.5f);
            v.SetDecay(Stepped(i, 0.8f, 0.2f));
            v.SetType(type);
            v.SetTune(Stepped(i, 0.0f, 1.0f));
        });
    }
    for (const int type : { Cy606::kClosedHat, Cy606::kOpenHat, Cy606::kCymbal })
    {
        ExpectMatchesReferenceAtAllRates<Cy606>(kNoPreparation, [type](Cy606& v, Metal606& metal, int i) {
            const float m = metal.Tick();
            v.SetLevel(0.8f);
            v.SetAccent(0.5f);
            v.SetDecay(Stepped(i, 1.0f, 0.0f));
            v.SetTone(Stepped(i, 0.0f, 1.0f));
            v.SetType(type);
            v.SetMetalInput(m);
        });
    }
}

/** The 909 bass drum's recordings: a one-cycle body and a short click. */
void PrepareBassDrum909(BassDrum909& v)
{
    std::vector<float> body(882);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 882.0));
    *v.GetRecording(BassDrum909::kBody) = { body, 44100, true };
    *v.GetRecording(BassDrum909::kClick) = { std::vector<float>(300, 0.5f), 44100, true };
}

TEST(VoiceReferenceTest, Voices909MatchTheReferenceRendering)
{
    ExpectMatchesReferenceAtAllRates<BassDrum909>(PrepareBassDrum909, [](BassDrum909& v, Metal606&, int i) {
        v.SetLevel(1.2f);
        v.SetAccent(0.5f);
        v.SetDecay(Stepped(i, 0.9f, 0.1f));
        v.SetClickLevel(0.5f);
        v.SetPitchDecay(Stepped(i, 0.0f, 1.0f));
        v.SetTune(Stepped(i, -0.5f, 0.5f));
    });
    ExpectMatchesReferenceAtAllRates<Clap909>(kNoPreparation, [](Clap909& v, Metal606&, int i) {
        v.SetLevel(1.12f);
        v.SetAccent(0.5f);
        v.SetReverbAttack(Stepped(i, 1.0f, 0.2f));
    });
    ExpectMatchesReferenceAtAllRates<Noise909>(kNoPreparation, [](Noise909& v, Metal606&, int i) {
        v.SetLevel(1.0f);
        v.SetAccent(0.5f);
        v.SetEnvelopeLevel(1.0f);
        v.SetNoiseGain(1.2f);
        v.SetDecay(Stepped(i, 1.0f, 0.0f));
        v.SetOutputGains(1.0f, 0.8f);
    });
}

/** A second of a decaying 220 Hz tone in records 0..3 (two stereo slots). */
void LoadTone(PCMPlayer& player)
{
    constexpr int kFrames = 44100;
    for (int record = 0; record < 4; ++record)
    {
        SampleBuffer buffer;
        float* samples = buffer.Allocate(kFrames);
        ASSERT_NE(samples, nullptr);
        for (int i = 0; i < kFrames; ++i)
            samples[i] =
                static_cast<float>(std::sin(2.0 * std::numbers::pi * 220.0 * i / 44100.0) * std::exp(-i / 20000.0));
        ASSERT_TRUE(player.SetBuffer(record, std::move(buffer)));
    }
}

TEST(VoiceReferenceTest, SamplePlayerMatchesTheReferenceRendering)
{
    // The sample machines' set-up (linear decay), then a layered take with the noise burst, the
    // brightening, a pitch envelope and an attack, with pitch latching off.
    for (const bool layered : { false, true })
    {
        SCOPED_TRACE(layered ? "layered" : "single pair");
        ExpectMatchesReferenceAtAllRates<PCMPlayer>(LoadTone, [layered](PCMPlayer& v, Metal606&, int i) {
            v.SetLevel(Stepped(i, 0.9f, 0.5f));
            v.SetStart(0.0f);
            v.SetLength(1.0f);
            v.SetLoop(0.0f);
            v.SetAttack(layered ? Stepped(i, 0.0f, 0.01f) : 0.0f);
            v.SetLatchPitch(!layered);
            v.SetPitch(Stepped(i, -0.5f, 0.5f));
            v.SetDecay(Stepped(i, 0.2f, 0.9f));
            v.SetLinearDecay(!layered);
            v.SetPan(Stepped(i, 0.2f, 0.8f));
            v.SetAccent(0.5f);
            if (!layered)
                return;
            v.SetLayered(true);
            v.SelectSecondSlot(2);
            v.SetLayerMix(Stepped(i, 0.0f, 1.0f));
            v.SetNoiseLevel(0.5f);
            v.SetNoiseFilter(Stepped(i, 0.1f, 0.6f));
            v.SetNoiseDecay(Stepped(i, 0.001f, 0.01f));
            v.SetPitchEnvelopeAmount(0.3f);
            v.SetPitchEnvelopeDecay(Stepped(i, 0.0f, 1.0f));
            v.SetFlags(PCMPlayer::kFlagBrighten);
        });
    }
}

/** The filter runs on the engine's noise rather than rendering a pair. */
struct FilterOnNoise
{
    explicit FilterOnNoise(VoiceContext& context) noexcept
        : context(context)
        , filter(context)
    {}

    void Trigger(int velocity) noexcept { filter.Trigger(velocity); }

    float RenderInto(float* pair) noexcept
    {
        const float y = filter.FilterSample(context.NoiseSample());
        pair[0] += y;
        pair[1] += y;
        return y;
    }

    VoiceContext& context;
    PCF filter;
};

TEST(VoiceReferenceTest, FilterMatchesTheReferenceRendering)
{
    for (const int type : { PCF::kLowPass, PCF::kBandPass, PCF::kHighPass })
    {
        SCOPED_TRACE(testing::Message() << "filter type " << type);
        ExpectMatchesReferenceAtAllRates<FilterOnNoise>(kNoPreparation, [type](FilterOnNoise& f, Metal606&, int i) {
            PCF& v = f.filter;
            v.SetCutoff(Stepped(i, 0.2f, 0.8f));
            v.SetResonance(Stepped(i, 0.9f, 0.0f));
            v.SetFilterType(type);
            v.SetAttackTime(Stepped(i, 0.0f, 0.3f));
            v.SetDecayTime(Stepped(i, 0.6f, 0.1f));
            v.SetDrive(Stepped(i, 0.0f, 0.5f));
            v.SetEnvelopeAmount(0.5f);
        });
    }
}

/** Biquads of different kinds across the band, side by side and one by one, fed white noise:
    eight lanes with one input, four lanes with an input each. */
TEST(VoiceReferenceTest, BiquadBanksMatchBiquadsSteppedOneByOne)
{
    constexpr int kLanes = 8;
    BiquadBank<kLanes> shared;
    BiquadBank<4> separate;
    BiquadCoefficients designs[kLanes];
    BiquadState states[kLanes];
    BiquadState separateStates[4];
    for (int i = 0; i < kLanes; ++i)
    {
        const float w0 = 0.05f + 0.38f * static_cast<float>(i);
        if (i % 2 == 0)
            DesignBandPass(designs[i], w0, 0.03f + 0.2f * static_cast<float>(i)); // narrow to wide
        else
            DesignHighPass(designs[i], w0, 1.5f);
        shared.Design(i, designs[i]);
        if (i < 4)
            separate.Design(i, designs[i]);
    }

    NoiseSource noise;
    alignas(16) float output[kLanes];
    for (int n = 0; n < 20000; ++n)
    {
        const float x = NextNoise(noise);
        shared.StepAll(x, output);
        for (int i = 0; i < kLanes; ++i)
            ASSERT_EQ(output[i], BiquadStep(designs[i], states[i], x)) << "shared input, lane " << i << " step " << n;

        float input[4];
        for (float& in : input)
            in = NextNoise(noise);
        separate.Step(input[0], input[1], input[2], input[3], output);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(output[i], BiquadStep(designs[i], separateStates[i], input[i]))
                << "own inputs, lane " << i << " step " << n;
    }
}

/** The 808 metal sources' oscillators, side by side and one by one, through many wraps. */
TEST(VoiceReferenceTest, SquareBankMatchesOscillatorsSteppedOneByOne)
{
    constexpr float kThreshold = 0.67f;
    SquareBank bank;
    float phases[SquareBank::kLanes] {};
    for (int i = 0; i < SquareBank::kLanes; ++i)
        bank.steps[i] = (100.0f + 37.0f * static_cast<float>(i)) * 2.0f / 44100.0f;
    alignas(16) float squares[SquareBank::kLanes];
    for (int n = 0; n < 100000; ++n)
    {
        bank.Step(kThreshold, squares);
        for (int i = 0; i < SquareBank::kLanes; ++i)
        {
            phases[i] += bank.steps[i];
            if (phases[i] > 1.0f)
                phases[i] -= 1.0f;
            ASSERT_EQ(bank.phases[i], phases[i]) << "lane " << i << " step " << n;
            ASSERT_EQ(squares[i], phases[i] > kThreshold ? 1.0f : -1.0f) << "lane " << i << " step " << n;
        }
    }
}

} // namespace
} // namespace vantrix::test
