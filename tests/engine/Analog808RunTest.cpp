// The 808 snare, maracas, clap, hi-hats and cymbal rendered a run at a time against the same
// voice rendered sample by sample. Two voices on two contexts get the same settings, hits and
// changes; before every run each context draws the run's noise as the engine does. One voice then
// renders the run through the plain loop (stop when it rests, select the sample's noise,
// RenderInto), the other through RenderRun. Every output sample must match bit for bit, and so
// must the voice's observable state after every run, at five engine rates (a sample holds up to
// six ticks at the lowest) and in runs of 64 samples and a mix of lengths. The cases reach what a
// run must stop for: the end of each voice's life (counted in ticks or, for the cymbal, in
// samples), a hat falling silent inside a run, the clap's bursts, settings changed between runs.
// The engine's busy sessions cannot show these: they never play the clap and never hold a hit
// long enough to reach the ends.

#include "engine/voices/Clap808.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Snare808.h"
#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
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

template <typename Voice>
struct Case
{
    const char* name;
    /** Length of the rendering; the voice must rest by then when `endsResting` is set. */
    double seconds;
    /** The engine's set-up, before every run. */
    std::function<void(Voice&)> setUp;
    std::vector<Event<Voice>> events;
    bool endsResting = false;
};

template <typename Voice>
Event<Voice> Hit(double seconds, int velocity)
{
    return { seconds, [velocity](Voice& v) { v.Trigger(velocity); } };
}

std::string Bits(float value)
{
    return std::to_string(std::bit_cast<std::uint32_t>(value));
}

/** What can be seen of each voice after a run, beyond the base's counter and flags. */
std::string Own(const Snare808& v) { return "noise envelope " + Bits(v.GetNoiseEnvelope()); }
std::string Own(const Maracas808& v) { return "envelope " + Bits(v.GetEnvelope()); }
std::string Own(const Clap808& v) { return "envelopes " + Bits(v.GetEnvelope1()) + " " + Bits(v.GetEnvelope2()); }
std::string Own(const Hihat808& v)
{
    return "envelope " + Bits(v.GetEnvelope()) + " stage " + std::to_string(v.GetStage()) + " choke "
           + std::to_string(v.IsChokePending());
}
std::string Own(const Cymbal808& v)
{
    return "envelopes " + Bits(v.GetEnvelope(0)) + " " + Bits(v.GetEnvelope(1)) + " " + Bits(v.GetEnvelope(2))
           + " loop " + std::to_string(v.GetLoopIndex());
}

template <typename Voice>
struct Side
{
    explicit Side(double rateHz) { context.SetVoiceSampleRate(rateHz); }

    VoiceContext context;
    Voice voice { context };
};

template <typename Voice>
std::string Describe(const Side<Voice>& side)
{
    const Voice& v = side.voice;
    return Own(v) + " counter " + std::to_string(v.GetCounter()) + " active " + std::to_string(v.IsActive())
           + " pending " + std::to_string(v.GetPendingVelocity());
}

/** The meaning of RenderRun, spelled out. */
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

float Background(std::size_t k)
{
    return 0.125f * static_cast<float>(k % 7) - 0.25f;
}

template <typename Voice>
void ExpectRunsMatchSampleBySample(const Case<Voice>& c, double rateHz, const std::vector<int>& runLengths)
{
    Side<Voice> plain(rateHz);
    Side<Voice> runs(rateHz);
    const long total = std::lround(c.seconds * rateHz);
    std::vector<bool> fired(c.events.size(), false);
    float loudest = 0.0f;
    long start = 0;
    for (int run = 0; start < total; ++run)
    {
        const int count = static_cast<int>(std::min<long>(runLengths[static_cast<std::size_t>(run) % runLengths.size()], total - start));
        for (std::size_t e = 0; e < c.events.size(); ++e)
        {
            if (fired[e] || static_cast<double>(start) < c.events[e].seconds * rateHz)
                continue;
            fired[e] = true;
            c.events[e].action(plain.voice);
            c.events[e].action(runs.voice);
        }
        for (Side<Voice>* side : { &plain, &runs })
        {
            c.setUp(side->voice);
            for (int s = 0; s < count; ++s)
                side->context.AdvanceNoiseForRun(s);
        }

        // Both add into the same non-zero contents; the third float of each triple is not theirs.
        std::vector<float> expected(static_cast<std::size_t>(count * kStride));
        for (std::size_t k = 0; k < expected.size(); ++k)
            expected[k] = Background(k);
        std::vector<float> actual = expected;
        RenderSampleBySample(plain, expected.data(), count);
        runs.voice.RenderRun(actual.data(), kStride, count);

        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(actual[k]))
                << "sample " << start + static_cast<long>(k) / kStride << " float " << k % kStride << ": "
                << expected[k] << " sample by sample, " << actual[k] << " in a run of " << count << " (run " << run
                << ")";
        }
        ASSERT_EQ(Describe(plain), Describe(runs)) << "after run " << run << " (samples " << start << ".." << start + count << ")";
        for (std::size_t k = 0; k < expected.size(); k += kStride)
            loudest = std::max(loudest, std::fabs(expected[k] - Background(k)));
        start += count;
    }
    EXPECT_GT(loudest, 0.01f) << "the case must sound, or the comparison proves little";
    if (c.endsResting)
        EXPECT_TRUE(plain.voice.IsResting()) << "the case must reach the end of the sound";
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

constexpr double kEngineRates[] = { 44100.0, 48000.0, 96000.0, 22050.0, 8000.0 };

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

TEST(Analog808Run, SnareMatchesTheSampleBySampleRenderBitForBit)
{
    const auto setUp = [](Snare808& v) {
        v.SetLevel(0.8f);
        v.SetAccent(0.6f);
        v.SetTune(0.3f);
        v.SetSnappy(7.0f);
    };
    const std::vector<Case<Snare808>> cases {
        { "hits and tone changes", 0.6, [&](Snare808& v) { setUp(v); },
          { Hit<Snare808>(0.0, 2), { 0.05, [](Snare808& v) { v.SetTone(0.9f); } }, Hit<Snare808>(0.2, 1),
            { 0.33, [](Snare808& v) { v.SetTone(0.1f); } } } },
        { "one hit to its end", 2.1, [&](Snare808& v) { setUp(v); v.SetTone(0.4f); }, { Hit<Snare808>(0.0, 1) }, true },
    };
    ExpectEveryCaseMatches(cases);
}

TEST(Analog808Run, MaracasMatchTheSampleBySampleRenderBitForBit)
{
    const auto setUp = [](Maracas808& v) {
        v.SetLevel(0.9f);
        v.SetAccent(0.7f);
    };
    const std::vector<Case<Maracas808>> cases {
        { "hits", 0.4, setUp, { Hit<Maracas808>(0.0, 1), Hit<Maracas808>(0.03, 2), Hit<Maracas808>(0.2, 1) } },
        { "one hit to its end", 2.1, setUp, { Hit<Maracas808>(0.0, 2) }, true },
    };
    ExpectEveryCaseMatches(cases);
}

TEST(Analog808Run, ClapMatchesTheSampleBySampleRenderBitForBit)
{
    const auto setUp = [](Clap808& v) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetDecay(0.5f);
    };
    const std::vector<Case<Clap808>> cases {
        // The bursts at ticks 488, 1025 and 1369 fall inside runs; the tune moves between runs.
        { "bursts and tune changes", 0.3, [&](Clap808& v) { setUp(v); },
          { Hit<Clap808>(0.0, 2), { 0.015, [](Clap808& v) { v.SetTune(0.9f); } },
            { 0.04, [](Clap808& v) { v.SetDecay(0.2f); } }, Hit<Clap808>(0.12, 1),
            { 0.2, [](Clap808& v) { v.SetTune(0.1f); } } } },
        { "one hit to its end", 7.1, [&](Clap808& v) { setUp(v); v.SetTune(0.5f); }, { Hit<Clap808>(0.0, 2) }, true },
    };
    ExpectEveryCaseMatches(cases);
}

TEST(Analog808Run, HihatsMatchTheSampleBySampleRenderBitForBit)
{
    const auto hat = [](int type, float decay) {
        return [type, decay](Hihat808& v) {
            v.SetLevel(0.8f);
            v.SetAccent(0.6f);
            v.SetDecay(decay);
            v.SetType(type);
        };
    };
    const std::vector<Case<Hihat808>> cases {
        // Falls silent inside a run and goes idle there; hit again while still sounding.
        { "closed hat", 0.5, hat(Hihat808::kClosed, 0.3f),
          { Hit<Hihat808>(0.0, 2), Hit<Hihat808>(0.05, 1), Hit<Hihat808>(0.25, 1) }, true },
        // The closed hat's hit moves it to the fast fall, one arrives during the rise.
        { "open hat choked", 0.5, hat(Hihat808::kOpen, 0.9f),
          { Hit<Hihat808>(0.0, 1), { 0.1, [](Hihat808& v) { v.SetClosedHatHit(1); } }, Hit<Hihat808>(0.3, 2),
            { 0.3002, [](Hihat808& v) { v.SetClosedHatHit(2); } } } },
        { "open hat to silence", 1.0, hat(Hihat808::kOpen, 0.05f), { Hit<Hihat808>(0.0, 2) }, true },
    };
    ExpectEveryCaseMatches(cases);
}

TEST(Analog808Run, CymbalMatchesTheSampleBySampleRenderBitForBit)
{
    const auto setUp = [](Cymbal808& v) {
        v.SetLevel(0.8f);
        v.SetAccent(0.6f);
        v.SetTone(0.4f);
        v.SetMode(0);
    };
    const std::vector<Case<Cymbal808>> cases {
        { "hits and decay changes", 0.4, [&](Cymbal808& v) { setUp(v); v.SetDecay(0.5f); },
          { Hit<Cymbal808>(0.0, 2), { 0.1, [](Cymbal808& v) { v.SetDecay(0.9f); } }, Hit<Cymbal808>(0.2, 1) } },
        // Its life is counted in output samples, not in ticks.
        { "one hit to its end", 12.1, [&](Cymbal808& v) { setUp(v); v.SetDecay(1.0f); }, { Hit<Cymbal808>(0.0, 1) }, true },
    };
    ExpectEveryCaseMatches(cases);
}

} // namespace
} // namespace vantrix::test
