// The 606 bass drum, snare and toms rendered a run at a time against the same voice rendered
// sample by sample. Two fresh voices on two contexts get the same settings and hits; before every
// run each context draws the run's noise as the engine does. One voice then renders the run
// through the plain loop (stop once it rests, select the sample's noise, RenderInto), the other
// through RenderRun. Every output sample must match bit for bit, and so must the voice's
// observable state after every run: through hits, setting changes and a rate change between runs,
// and through the end of the sound, which falls inside a run (the voices count their limit in
// output samples), at rates below, at and above the 44.1 kHz tick.

#include "engine/voices/Bd606.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Sd606.h"
#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantrix::test
{
namespace
{

/** Floats between two output pairs, one more than a pair: the float after each pair must stay. */
constexpr std::ptrdiff_t kStride = 3;

/** Something done to both voices before the first run that starts at or after `seconds`. */
template <typename Voice>
struct Event
{
    double seconds;
    std::function<void(Voice&)> action;
};

/** One set-up of a voice: its settings, what happens while it plays, and for how long. */
template <typename Voice>
struct Case
{
    const char* name;
    /** The settings, once before the first run. */
    std::function<void(Voice&)> setUp;
    std::vector<Event<Voice>> events;
    double seconds;
    /** Above 0: the engine changes to this rate half-way (at a run boundary). */
    double laterEngineRateHz = 0.0;
};

/** The bits of `value`, so that state compares exactly. */
std::string Bits(float value)
{
    return std::to_string(std::bit_cast<std::uint32_t>(value));
}

/** What each voice shows of its sound (besides the output). */
std::string Describe(const Perc606& v)
{
    return "amplitude " + Bits(v.GetAmplitudeEnvelope()) + " type " + std::to_string(v.GetType());
}

std::string Describe(const Bd606& v)
{
    return "low " + Bits(v.GetLowEnvelope()) + " high " + Bits(v.GetHighEnvelope());
}

std::string Describe(const Sd606& v)
{
    return "noise " + Bits(v.GetNoiseEnvelope()) + " pitch " + Bits(v.GetPitchEnvelope());
}

template <typename Voice>
struct Side
{
    explicit Side(double rateHz) { context.SetVoiceSampleRate(rateHz); }

    /** What can be seen of the voice after a run. */
    std::string State() const
    {
        return Describe(voice) + " active " + std::to_string(voice.IsActive()) + " counter "
               + std::to_string(voice.GetCounter()) + " pending " + std::to_string(voice.GetPendingVelocity());
    }

    VoiceContext context;
    Voice voice { context };
};

/** The meaning of RenderRun, spelled out. Returns the sample at which the sound ended, -1 when
    it did not end in this run. */
template <typename Voice>
int RenderSampleBySample(Side<Voice>& side, float* firstPair, int count)
{
    for (int s = 0; s < count; ++s)
    {
        if (side.voice.IsResting())
            return -1;
        const bool sounding = side.voice.IsActive();
        side.context.SelectRunSample(s);
        side.voice.RenderInto(firstPair + s * kStride);
        if (sounding && !side.voice.IsActive())
            return s;
    }
    return -1;
}

template <typename Voice>
void ExpectRunsMatchSampleBySample(const Case<Voice>& c, double rateHz, const std::vector<int>& runLengths)
{
    Side<Voice> plain(rateHz);
    Side<Voice> runs(rateHz);
    c.setUp(plain.voice);
    c.setUp(runs.voice);

    double rate = rateHz;
    const int total = static_cast<int>(c.seconds * rateHz);
    std::vector<bool> fired(c.events.size(), false);
    float loudest = 0.0f;
    bool endedInsideARun = false;
    int start = 0;
    for (int run = 0; start < total; ++run)
    {
        if (c.laterEngineRateHz > 0.0 && rate == rateHz && start >= total / 2)
        {
            rate = c.laterEngineRateHz;
            plain.context.SetVoiceSampleRate(rate);
            runs.context.SetVoiceSampleRate(rate);
        }
        const int count = std::min(runLengths[static_cast<std::size_t>(run) % runLengths.size()], total - start);
        for (std::size_t e = 0; e < c.events.size(); ++e)
        {
            if (fired[e] || static_cast<double>(start) < c.events[e].seconds * rateHz)
                continue;
            fired[e] = true;
            c.events[e].action(plain.voice);
            c.events[e].action(runs.voice);
        }
        for (Side<Voice>* side : { &plain, &runs })
            for (int s = 0; s < count; ++s)
                side->context.AdvanceNoiseForRun(s);

        // Both add into the same non-zero contents; the third float of each triple is not theirs.
        std::vector<float> expected(static_cast<std::size_t>(count * kStride));
        for (std::size_t k = 0; k < expected.size(); ++k)
            expected[k] = 0.125f * static_cast<float>(k % 7) - 0.25f;
        std::vector<float> actual = expected;
        const int endedAt = RenderSampleBySample(plain, expected.data(), count);
        runs.voice.RenderRun(actual.data(), kStride, count);

        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(actual[k]))
                << "sample " << start + static_cast<int>(k) / kStride << " float " << k % kStride << ": "
                << expected[k] << " sample by sample, " << actual[k] << " in a run of " << count << " (run " << run
                << ")";
        }
        ASSERT_EQ(plain.State(), runs.State())
            << "after run " << run << " (samples " << start << ".." << start + count << ")";
        for (std::size_t k = 0; k < expected.size(); k += kStride)
            loudest = std::max(loudest, std::fabs(expected[k] - (0.125f * static_cast<float>(k % 7) - 0.25f)));
        // Past its first sample, the end comes in the middle of a whole-run render.
        if (endedAt > 0)
            endedInsideARun = true;
        start += count;
    }
    EXPECT_GT(loudest, 0.01f) << "the voice must sound, or the comparison proves little";
    if (c.seconds > Voice::kActiveSeconds)
        EXPECT_TRUE(endedInsideARun) << "the sound rings out: its end must fall inside a run";
}

struct RunPattern
{
    const char* name;
    std::vector<int> lengths;
};

const std::vector<RunPattern>& Patterns()
{
    static const std::vector<RunPattern> patterns {
        { "runs of 64", { VoiceContext::kMaxRunSamples } },
        { "mixed runs", { 64, 1, 7, 33, 64, 2, 64, 13, 50, 64, 3 } },
    };
    return patterns;
}

constexpr double kEngineRates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };

/** When the ringing-out cases hit: late enough into the runs that each sound's end falls inside a
    run, not on a run's first sample, at every rate and in every pattern above. */
constexpr double kRingOutHit = 0.003;

template <typename Voice>
void ExpectEveryCaseMatches(const std::vector<Case<Voice>>& cases)
{
    for (const Case<Voice>& c : cases)
        for (const double rate : kEngineRates)
            for (const RunPattern& pattern : Patterns())
            {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " Hz, " + pattern.name);
                ExpectRunsMatchSampleBySample(c, rate, pattern.lengths);
                if (testing::Test::HasFatalFailure())
                    return;
            }
}

template <typename Voice>
void Hit(Voice& v)
{
    v.Trigger(1);
}

template <typename Voice>
void StrongHit(Voice& v)
{
    v.Trigger(2);
}

TEST(Voices606Run, TomsMatchTheSampleBySampleRenderBitForBit)
{
    using V = Perc606;
    const auto tom = [](int type, float tune, float decay) {
        return [=](V& v) {
            v.SetLevel(0.8f);
            v.SetAccent(0.6f);
            v.SetType(type);
            v.SetTune(tune);
            v.SetDecay(decay);
        };
    };
    ExpectEveryCaseMatches<V>({
        { "low tom ringing out", tom(V::kLowTom, 0.3f, 0.8f), { { kRingOutHit, StrongHit<V> } }, V::kActiveSeconds + 0.02 },
        { "high tom hit again, retuned and switched while sounding", tom(V::kHighTom, 0.7f, 0.2f),
          { { 0.0, Hit<V> },
            { 0.02, [](V& v) { v.SetTune(0.9f); } },
            { 0.05, [](V& v) { v.SetDecay(0.6f); } },
            { 0.07, StrongHit<V> },
            { 0.1, [](V& v) { v.SetType(V::kLowTom); } },
            { 0.12, [](V& v) { v.SetLevel(0.3f); } } },
          0.16 },
        { "engine rate changing while sounding", tom(V::kLowTom, 0.5f, 0.9f), { { 0.0, Hit<V> }, { 0.01, Hit<V> } },
          0.2, 32000.0 },
    });
}

TEST(Voices606Run, BassDrumMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Bd606;
    const auto drum = [](float tune, float decay, float tone) {
        return [=](V& v) {
            v.SetLevel(0.8f);
            v.SetAccent(0.6f);
            v.SetTune(tune);
            v.SetDecay(decay);
            v.SetTone(tone);
        };
    };
    ExpectEveryCaseMatches<V>({
        { "ringing out", drum(0.4f, 1.0f, 0.7f), { { kRingOutHit, StrongHit<V> } }, V::kActiveSeconds + 0.02 },
        { "hit again, retuned and its tune range changed while sounding", drum(0.6f, 0.3f, 1.0f),
          { { 0.0, Hit<V> },
            { 0.01, [](V& v) { v.SetTone(0.2f); } },
            { 0.03, [](V& v) { v.SetTune(0.1f); } },
            { 0.05, StrongHit<V> },
            { 0.08, [](V& v) { v.SetTuneRange(24.0f); } },
            { 0.1, [](V& v) { v.SetDecay(0.9f); } } },
          0.14 },
        { "engine rate changing while sounding", drum(0.5f, 0.8f, 0.5f), { { 0.0, Hit<V> }, { 0.01, Hit<V> } }, 0.2,
          32000.0 },
    });
}

TEST(Voices606Run, SnareMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Sd606;
    const auto snare = [](float tune, float tone, float snappy) {
        return [=](V& v) {
            v.SetLevel(0.8f);
            v.SetAccent(0.6f);
            v.SetTune(tune);
            v.SetTone(tone);
            v.SetSnappy(snappy);
        };
    };
    ExpectEveryCaseMatches<V>({
        { "ringing out", snare(0.7f, 1.0f, 0.9f), { { kRingOutHit, StrongHit<V> } }, V::kActiveSeconds + 0.02 },
        { "hit again and retuned while sounding", snare(0.3f, 0.2f, 0.5f),
          { { 0.0, Hit<V> },
            { 0.01, [](V& v) { v.SetSnappy(1.0f); } },
            { 0.03, [](V& v) { v.SetTune(0.8f); } },
            { 0.05, StrongHit<V> },
            { 0.08, [](V& v) { v.SetTone(0.6f); } } },
          0.12 },
        { "engine rate changing while sounding", snare(0.5f, 0.5f, 0.7f), { { 0.0, Hit<V> }, { 0.01, Hit<V> } }, 0.2,
          32000.0 },
    });
}

} // namespace
} // namespace vantrix::test
