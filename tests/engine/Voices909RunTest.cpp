// The 909 models (bass drum, clap, snare noise) rendered a run at a time against the same voice
// rendered sample by sample. Two voices on two contexts get the same settings and hits; before
// every run each context draws the run's noise as the engine does. One voice then renders the run
// through the engine's plain loop (stop when it rests, select the sample's noise, RenderInto), the
// other through RenderRun. Every output sample must match bit for bit, and so must what can be
// seen of the voice after every run: at four engine rates (22.05 kHz runs several ticks in one
// sample), in runs of 1, 7 and 64 samples and a mix of lengths. The cases put the run-specific
// turns inside runs: a sound that comes to rest, a clap that passes its time limit, settings and a
// tune changed between runs, hits on a sounding voice.

#include "engine/voices/BassDrum909.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Noise909.h"
#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace vantrix::test
{
namespace
{

/** Floats between two output pairs, one more than a pair: the float after each pair must stay. */
constexpr std::ptrdiff_t kStride = 3;

struct Hit
{
    double seconds;
    int velocity;
};

/** What can be seen of each voice after a run, as bits, so signed zeros count too. */
std::vector<std::uint64_t> Observe(const BassDrum909& v)
{
    return { std::bit_cast<std::uint64_t>(v.GetEnvelope()), std::bit_cast<std::uint64_t>(v.GetPitchEnvelope()),
             static_cast<std::uint64_t>(v.GetStage()), std::bit_cast<std::uint32_t>(v.GetAccentState()),
             static_cast<std::uint64_t>(v.IsActive()) };
}

std::vector<std::uint64_t> Observe(const Clap909& v)
{
    return { std::bit_cast<std::uint32_t>(v.GetBurstA()), std::bit_cast<std::uint32_t>(v.GetTail()),
             std::bit_cast<std::uint32_t>(v.GetAccentState()), static_cast<std::uint64_t>(v.GetCounter()),
             static_cast<std::uint64_t>(v.IsActive()) };
}

std::vector<std::uint64_t> Observe(const Noise909& v)
{
    return { std::bit_cast<std::uint64_t>(v.GetEnvelope()), static_cast<std::uint64_t>(v.GetStage()),
             std::bit_cast<std::uint32_t>(v.GetAccentState()), static_cast<std::uint64_t>(v.IsActive()) };
}

/** One voice with its own context. */
template <typename Voice>
struct Side
{
    Side(double rateHz, bool reference)
    {
        context.SetVoiceSampleRate(rateHz);
        context.SetReferenceRendering(reference);
    }

    VoiceContext context;
    Voice voice { context };
};

/** The meaning of RenderRun, spelled out: the engine's loop over a run. */
template <typename Voice>
void RenderSampleBySample(Side<Voice>& side, float* firstPair, int count)
{
    for (int s = 0; s < count; ++s)
    {
        if (side.voice.IsResting())
            return;
        side.context.SelectRunSample(s);
        side.voice.RenderInto(firstPair + s * kStride);
    }
}

/** Renders `seconds` on both sides in runs of `runLengths` (in turn) and compares them after
    every run. `prepare` runs once; `setUp(voice, seconds)` before every run, at the run's start. */
template <typename Voice>
void ExpectRunsMatchSampleBySample(double seconds, const std::vector<Hit>& hits,
                                   const std::function<void(Voice&)>& prepare,
                                   const std::function<void(Voice&, double)>& setUp, double rateHz,
                                   const std::vector<int>& runLengths, bool reference)
{
    Side<Voice> plain(rateHz, reference);
    Side<Voice> runs(rateHz, reference);
    prepare(plain.voice);
    prepare(runs.voice);

    const int total = static_cast<int>(seconds * rateHz);
    std::size_t nextHit = 0;
    float loudest = 0.0f;
    bool rested = false;
    int start = 0;
    for (int run = 0; start < total; ++run)
    {
        const int count = std::min(runLengths[static_cast<std::size_t>(run) % runLengths.size()], total - start);
        // Hits land between runs, as a step fire ends a run in the engine.
        for (; nextHit < hits.size() && hits[nextHit].seconds * rateHz <= start; ++nextHit)
        {
            plain.voice.Trigger(hits[nextHit].velocity);
            runs.voice.Trigger(hits[nextHit].velocity);
        }
        for (Side<Voice>* side : { &plain, &runs })
        {
            setUp(side->voice, start / rateHz);
            for (int s = 0; s < count; ++s)
                side->context.AdvanceNoiseForRun(s);
        }

        // Both add into the same non-zero contents; the third float of each triple is not theirs.
        std::vector<float> expected(static_cast<std::size_t>(count * kStride));
        for (std::size_t k = 0; k < expected.size(); ++k)
            expected[k] = 0.125f * static_cast<float>(k % 7) - 0.25f;
        std::vector<float> actual = expected;
        const std::vector<float> before = expected;
        RenderSampleBySample(plain, expected.data(), count);
        runs.voice.RenderRun(actual.data(), kStride, count);

        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(actual[k]))
                << "sample " << start + static_cast<int>(k) / kStride << " float " << k % kStride << ": "
                << expected[k] << " sample by sample, " << actual[k] << " in a run of " << count << " (run " << run
                << ")";
            loudest = std::max(loudest, std::fabs(expected[k] - before[k]));
        }
        ASSERT_EQ(Observe(plain.voice), Observe(runs.voice))
            << "after run " << run << " (samples " << start << ".." << start + count << ")";
        rested = rested || !plain.voice.IsActive();
        start += count;
    }
    EXPECT_GT(loudest, 0.01f) << "the voice must sound, or the comparison proves little";
    EXPECT_TRUE(rested) << "the voice must come to rest within the render";
}

/** A one-cycle body and a short click for the bass drum. */
void LoadBassDrum(BassDrum909& v)
{
    std::vector<float> body(882);
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 882.0));
    *v.GetRecording(BassDrum909::kBody) = { body, 44100, true };
    *v.GetRecording(BassDrum909::kClick) = { std::vector<float>(300, 0.5f), 44100, true };
}

/** A setting that steps to a new value every 0.07 s, at run starts. */
float Stepped(double seconds, float lo, float hi)
{
    const int step = static_cast<int>(seconds / 0.07) % 4;
    return lo + (hi - lo) * static_cast<float>(step) / 3.0f;
}

struct Case
{
    const char* name;
    /** Renders the case at a rate in runs of the given lengths, with or without the reference
        rendering. */
    std::function<void(double, const std::vector<int>&, bool)> check;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases {
        { "bass drum: settings and tune changed between runs, a hit on the sounding drum, rest",
          [](double rate, const std::vector<int>& lengths, bool reference) {
              ExpectRunsMatchSampleBySample<BassDrum909>(
                  0.9, { { 0.0, 2 }, { 0.31, 1 }, { 0.34, 2 }, { 0.72, 1 } }, LoadBassDrum,
                  [](BassDrum909& v, double t) {
                      v.SetLevel(1.2f);
                      v.SetAccent(0.6f);
                      v.SetClickLevel(0.5f);
                      v.SetDecay(Stepped(t, 0.0f, 0.3f));
                      v.SetPitchDecay(Stepped(t, 1.0f, 0.0f));
                      v.SetTune(static_cast<float>(t) - 0.5f); // a gliding tune
                  },
                  rate, lengths, reference);
          } },
        { "clap: strikes, then the time limit inside a run",
          [](double rate, const std::vector<int>& lengths, bool reference) {
              ExpectRunsMatchSampleBySample<Clap909>(
                  Clap909::kActiveSeconds + 0.05, { { 0.0, 1 }, { 0.02, 3 } }, [](Clap909&) {},
                  [](Clap909& v, double t) {
                      v.SetLevel(1.12f);
                      v.SetAccent(0.5f);
                      v.SetReverbAttack(Stepped(t, 1.0f, 0.3f));
                  },
                  rate, lengths, reference);
          } },
        { "snare noise: short release to rest, a weaker and a stronger hit on the sounding layer",
          [](double rate, const std::vector<int>& lengths, bool reference) {
              ExpectRunsMatchSampleBySample<Noise909>(
                  1.0, { { 0.0, 2 }, { 0.45, 1 }, { 0.47, 1 }, { 0.5, 3 } }, [](Noise909&) {},
                  [](Noise909& v, double t) {
                      v.SetLevel(1.0f);
                      v.SetAccent(0.7f);
                      v.SetEnvelopeLevel(Stepped(t, 1.0f, 0.5f));
                      v.SetNoiseGain(1.2f);
                      v.SetDecay(Stepped(t, 0.0f, 0.2f));
                      v.SetOutputGains(1.0f, 0.8f);
                  },
                  rate, lengths, reference);
          } },
    };
    return cases;
}

struct RunPattern
{
    const char* name;
    std::vector<int> lengths;
};

const std::vector<RunPattern>& Patterns()
{
    static const std::vector<RunPattern> patterns {
        { "runs of 1", { 1 } },
        { "runs of 7", { 7 } },
        { "runs of 64", { VoiceContext::kMaxRunSamples } },
        { "mixed runs", { 64, 1, 7, 33, 64, 2, 64, 13, 50, 64, 3 } },
    };
    return patterns;
}

constexpr double kEngineRates[] = { 44100.0, 48000.0, 96000.0, 22050.0 };

TEST(Voices909Run, MatchesTheSampleBySampleRenderBitForBit)
{
    for (const Case& c : Cases())
        for (const double rate : kEngineRates)
            for (const RunPattern& pattern : Patterns())
            {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " Hz, " + pattern.name);
                c.check(rate, pattern.lengths, false);
                if (HasFatalFailure())
                    return;
            }
}

TEST(Voices909Run, UnderTheReferenceRenderingMatchesTheSampleBySampleRender)
{
    for (const Case& c : Cases())
        for (const double rate : { 44100.0, 22050.0 })
        {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " Hz");
            c.check(rate, Patterns().back().lengths, true);
            if (HasFatalFailure())
                return;
        }
}

} // namespace
} // namespace vantrix::test
