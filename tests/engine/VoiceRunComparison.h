#pragma once

// A voice rendered a run at a time against the same voice rendered sample by sample. Two voices on
// two contexts get the same settings, hits and rate changes; before every run each context draws
// the run's noise as the engine does. One voice then renders the run through the engine's plain
// loop (stop once it rests, select the sample's noise, RenderInto), the other through RenderRun.
// Every output float must match bit for bit, and so must what can be seen of the voice after
// every run: its own state (the test's `Describe`) and the base's flag, counter and pending hit.
// Both add into the same non-zero contents with pairs `kRunStride` floats apart, so a run must add
// where the loop adds and leave the float after each pair alone.
//
// A test gives one voice's cases and the sweeps to render each in: a sweep is a set of engine
// rates and of run patterns (the lengths of successive runs), with or without the reference
// rendering. The events of a case happen between runs, as a step fire ends a run in the engine.

#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vantrix::test
{

/** Floats between two output pairs, one more than a pair: the float after each pair must stay. */
inline constexpr std::ptrdiff_t kRunStride = 3;

/** Something done to both voices before the first run that starts at or after `seconds`. */
template <typename Voice>
struct RunEvent
{
    double seconds;
    std::function<void(Voice&)> action;
};

/** A hit of `velocity` (1 plain, 2 or more strong) at `seconds`. */
template <typename Voice>
RunEvent<Voice> HitAt(double seconds, int velocity)
{
    return { seconds, [velocity](Voice& v) { v.Trigger(velocity); } };
}

/** A stretch at another engine rate: both contexts change to `rateHz` before the first run at or
    after `fromSeconds` and back to the starting rate before the first run at or after
    `untilSeconds`. A rate of 0 means no stretch. */
struct RateStretch
{
    double fromSeconds = 0.0;
    double rateHz = 0.0;
    double untilSeconds = std::numeric_limits<double>::infinity();
};

/** What a case must show besides the match, so that the comparison proves something. */
enum class RunOutcome
{
    /** The voice sounds. */
    kSounds,
    /** The voice sounds and its sound ends within the render, after which it rests. At every
        rate, in one of the patterns with full runs at least, an end falls past a run's first
        sample, so that the run's steady loop has to stop before the sample that ends the sound.
        (Where exactly an end falls depends on the voice's length, the rate and the pattern, so
        no single pattern can promise it.) */
    kRingsOut,
    /** Nothing shows but the filters' denormal guard. */
    kSilent,
};

/** One set-up of a voice: its settings, what happens while it plays, and for how long. Times
    count output samples at the starting rate, through a rate stretch too. */
template <typename Voice>
struct RunCase
{
    const char* name;
    double seconds;
    /** Once, before the first run: recordings and settings. May be empty. */
    std::function<void(Voice&)> prepare;
    std::vector<RunEvent<Voice>> events;
    RunOutcome outcome = RunOutcome::kSounds;
    /** Before every run, with the run's start in seconds: the settings the engine sends each
        sample. May be empty. */
    std::function<void(Voice&, double)> eachRun;
    RateStretch otherRate;
};

/** The lengths of successive runs, used in turn. */
struct RunPattern
{
    const char* name;
    std::vector<int> lengths;
};

/** Engine rates and run patterns, every case rendered at each pair of them. */
struct RunSweep
{
    std::vector<double> ratesHz;
    std::vector<RunPattern> patterns;
    bool reference = false;
};

/** Engine rates of every kind, from 8 kHz (a sample holds up to six 44.1 kHz ticks) through
    44.1 kHz (one tick each) to 96 kHz (a tick on some samples only), in full runs and in two
    mixes of full, single-sample and odd lengths. */
inline RunSweep EveryEngineRate()
{
    return { { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0 },
             { { "runs of 64", { VoiceContext::kMaxRunSamples } },
               { "mixed runs", { 64, 1, 7, 33, 64, 2, 64, 13, 50, 64, 3 } },
               { "mixed runs near 64", { 64, 1, 37, 64, 2, 63, 64, 13, 64, 50 } } } };
}

/** Runs of one and of seven samples only, at rates below and above the 44.1 kHz tick. */
inline RunSweep ShortRuns()
{
    return { { 22050.0, 48000.0 }, { { "runs of 1", { 1 } }, { "runs of 7", { 7 } } } };
}

/** The reference rendering (every coefficient recomputed every sample), in mixed runs. */
inline RunSweep UnderTheReferenceRendering()
{
    return { { 22050.0, 44100.0, 48000.0 }, { { "mixed runs", { 64, 1, 7, 33, 64, 2, 64, 13, 50, 64, 3 } } }, true };
}

/** What a voice shows of its sound besides the output and the base's state; it may read the
    voice's context too. Compared as text, so floats should be given as `Bits`. */
template <typename Voice>
using DescribeVoice = std::string (*)(const Voice&, const VoiceContext&);

/** The bits of `value`, so that state compares exactly (signed zeros too). */
inline std::string Bits(float value)
{
    return std::to_string(std::bit_cast<std::uint32_t>(value));
}

inline std::string Bits(double value)
{
    return std::to_string(std::bit_cast<std::uint64_t>(value));
}

/** One voice on its own context. */
template <typename Voice>
struct RunSide
{
    RunSide(double rateHz, bool reference)
    {
        context.SetVoiceSampleRate(rateHz);
        context.SetReferenceRendering(reference);
    }

    VoiceContext context;
    Voice voice { context };
};

/** True where the engine's loop stops rendering the voice: it rests, or for a sample player, a
    render would change nothing. */
template <typename Voice>
bool Rests(const Voice& voice)
{
    if constexpr (requires { voice.RendersNothing(); })
        return voice.RendersNothing();
    else
        return voice.IsResting();
}

/** The meaning of RenderRun, spelled out. Returns the sample of the run at which the sound
    ended, -1 when it did not end in this run. */
template <typename Voice>
int RenderSampleBySample(RunSide<Voice>& side, float* firstPair, int count)
{
    int endedAt = -1;
    for (int s = 0; s < count && !Rests(side.voice); ++s)
    {
        const bool sounding = side.voice.IsActive();
        side.context.SelectRunSample(s);
        side.voice.RenderInto(firstPair + s * kRunStride);
        if (sounding && !side.voice.IsActive() && endedAt < 0)
            endedAt = s;
    }
    return endedAt;
}

template <typename Voice>
std::string RunState(const RunSide<Voice>& side, DescribeVoice<Voice> describe)
{
    const Voice& v = side.voice;
    return describe(v, side.context) + " active " + std::to_string(v.IsActive()) + " counter "
           + std::to_string(v.GetCounter()) + " pending " + std::to_string(v.GetPendingVelocity());
}

/** The contents both sides add into. */
inline float Background(std::size_t k)
{
    return 0.125f * static_cast<float>(k % 7) - 0.25f;
}

/** Renders case `c` on both sides at `rateHz` in runs of `pattern` and compares them after every
    run. Sets `endedInsideARun` when the sound ended past a run's first sample. */
template <typename Voice>
void ExpectCaseMatches(const RunCase<Voice>& c, DescribeVoice<Voice> describe, double rateHz, const RunPattern& pattern,
                       bool reference, bool& endedInsideARun)
{
    RunSide<Voice> plain(rateHz, reference);
    RunSide<Voice> runs(rateHz, reference);
    if (c.prepare)
    {
        c.prepare(plain.voice);
        c.prepare(runs.voice);
        if (testing::Test::HasFatalFailure())
            return;
    }

    const long total = std::lround(c.seconds * rateHz);
    std::vector<bool> fired(c.events.size(), false);
    double currentRateHz = rateHz;
    float loudest = 0.0f;
    bool ended = false;
    endedInsideARun = false;
    long start = 0;
    for (std::size_t run = 0; start < total; ++run)
    {
        const double seconds = static_cast<double>(start) / rateHz;
        const RateStretch& stretch = c.otherRate;
        const bool stretched = stretch.rateHz > 0.0 && seconds >= stretch.fromSeconds && seconds < stretch.untilSeconds;
        const double wantedRateHz = stretched ? stretch.rateHz : rateHz;
        if (wantedRateHz != currentRateHz)
        {
            currentRateHz = wantedRateHz;
            plain.context.SetVoiceSampleRate(currentRateHz);
            runs.context.SetVoiceSampleRate(currentRateHz);
        }
        for (std::size_t e = 0; e < c.events.size(); ++e)
        {
            if (fired[e] || seconds < c.events[e].seconds)
                continue;
            fired[e] = true;
            c.events[e].action(plain.voice);
            c.events[e].action(runs.voice);
        }
        const long length = pattern.lengths[run % pattern.lengths.size()];
        const int count = static_cast<int>(std::min(length, total - start));
        for (RunSide<Voice>* side : { &plain, &runs })
        {
            if (c.eachRun)
                c.eachRun(side->voice, seconds);
            for (int s = 0; s < count; ++s)
                side->context.AdvanceNoiseForRun(s);
        }

        std::vector<float> expected(static_cast<std::size_t>(count * kRunStride));
        for (std::size_t k = 0; k < expected.size(); ++k)
            expected[k] = Background(k);
        std::vector<float> actual = expected;
        const int endedAt = RenderSampleBySample(plain, expected.data(), count);
        runs.voice.RenderRun(actual.data(), kRunStride, count);

        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(actual[k]))
                << "sample " << start + static_cast<long>(k) / kRunStride << " float " << k % kRunStride << ": "
                << expected[k] << " sample by sample, " << actual[k] << " in a run of " << count << " (run " << run
                << ")";
            loudest = std::max(loudest, std::fabs(expected[k] - Background(k)));
        }
        ASSERT_EQ(RunState(plain, describe), RunState(runs, describe))
            << "after run " << run << " (samples " << start << ".." << start + count << ")";
        ended = ended || endedAt >= 0;
        endedInsideARun = endedInsideARun || endedAt > 0;
        start += count;
    }

    if (c.outcome == RunOutcome::kSilent)
        EXPECT_LT(loudest, 1.0e-6f) << "only the filters' denormal guard may show";
    else
        EXPECT_GT(loudest, 0.01f) << "the voice must sound, or the comparison proves little";
    if (c.outcome == RunOutcome::kRingsOut)
        EXPECT_TRUE(ended && Rests(plain.voice)) << "the sound must end within the render";
}

/** True when `pattern` has runs of the most samples a run may hold. */
inline bool HasFullRuns(const RunPattern& pattern)
{
    return std::ranges::find(pattern.lengths, VoiceContext::kMaxRunSamples) != pattern.lengths.end();
}

/** Renders every case in every sweep and compares the runs with the sample-by-sample render;
    stops at the first mismatch. */
template <typename Voice>
void ExpectRunsMatchSampleBySample(const std::vector<RunCase<Voice>>& cases, DescribeVoice<Voice> describe,
                                   const std::vector<RunSweep>& sweeps)
{
    for (const RunSweep& sweep : sweeps)
        for (const RunCase<Voice>& c : cases)
            for (const double rateHz : sweep.ratesHz)
            {
                const std::string where = std::string(c.name) + " at " + std::to_string(rateHz) + " Hz"
                                          + (sweep.reference ? " under the reference rendering" : "");
                bool fullRuns = false;
                bool endedInsideARun = false;
                for (const RunPattern& pattern : sweep.patterns)
                {
                    SCOPED_TRACE(where + ", " + pattern.name);
                    bool inside = false;
                    ExpectCaseMatches(c, describe, rateHz, pattern, sweep.reference, inside);
                    if (testing::Test::HasFatalFailure())
                        return;
                    fullRuns = fullRuns || HasFullRuns(pattern);
                    endedInsideARun = endedInsideARun || (inside && HasFullRuns(pattern));
                }
                if (c.outcome == RunOutcome::kRingsOut && fullRuns)
                    EXPECT_TRUE(endedInsideARun)
                        << where << ": the sound must end inside a run, after samples of the steady loop";
            }
}

} // namespace vantrix::test
