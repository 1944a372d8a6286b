// The sample voice rendered a run at a time against the same voice rendered sample by sample.
// Two fresh players on two contexts get the same records, settings and hits; before every run
// each context draws the run's noise as the engine does. One player then renders the run through
// the plain loop (stop when it renders nothing, select the sample's noise, RenderInto), the other
// through RenderRun. Every output sample must match bit for bit, and so must the player's
// observable state after every run, for every set-up at four engine rates and in runs of 1, 7 and
// 64 samples and a mix of lengths.

#include "engine/SampleBuffer.h"
#include "engine/voices/PCMPlayer.h"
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

/** Seconds rendered per case: long enough for every note to end or to be hit again. */
constexpr double kSeconds = 0.25;
/** Floats between two output pairs, one more than a pair: the float after each pair must stay. */
constexpr std::ptrdiff_t kStride = 3;

/** A decaying tone of `frames` samples at 44.1 kHz, `phase` radians in. */
std::vector<float> Tone(int frames, double hz, double phase = 0.0)
{
    std::vector<float> tone(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        tone[static_cast<std::size_t>(i)] = static_cast<float>(
            std::sin(2.0 * std::numbers::pi * hz * i / 44100.0 + phase) * std::exp(-i / 8000.0));
    return tone;
}

/** A stereo tone in records 0 and 1. */
std::vector<std::vector<float>> StereoTone(int frames)
{
    return { Tone(frames, 220.0), Tone(frames, 220.0, 0.5) };
}

/** Something done to both players before the first run that starts at or after `seconds`. */
struct Event
{
    double seconds;
    std::function<void(PCMPlayer&)> action;
};

struct Case
{
    const char* name;
    /** Records 0.. of the player (an empty vector leaves that record empty). */
    std::vector<std::vector<float>> records;
    /** The rate the records play at. */
    double setRateHz = 44100.0;
    /** The engine's set-up, before every run. */
    std::function<void(PCMPlayer&)> setUp;
    std::vector<Event> events;
    /** False for the set-ups that must stay silent. */
    bool sounds = true;
    /** Above 0: the engine changes to this rate half-way (at a run boundary). */
    double laterEngineRateHz = 0.0;
};

void Defaults(PCMPlayer& p)
{
    p.SetLevel(0.8f);
    p.SetAccent(0.5f);
    p.SetPan(0.4f);
    p.SetDecay(0.4f);
}

void Hit(PCMPlayer& p) { p.Trigger(1); }
void StrongHit(PCMPlayer& p) { p.Trigger(2); }

/** The set-ups. Hits land at 0 s and again while the first note still sounds. */
std::vector<Case> Cases()
{
    const auto tone = StereoTone(22050);
    const std::vector<Event> twoHits { { 0.0, StrongHit }, { 0.13, Hit } };
    std::vector<Case> cases;
    cases.push_back({ "exponential decay", tone, 44100.0, Defaults, twoHits });
    cases.push_back({ "linear decay", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetLinearDecay(true); // a hit clears it; the engine sets it again
                         p.SetDecay(0.1f);
                     },
                      twoHits });
    cases.push_back({ "attack and hold", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetAttack(0.004f);
                         p.SetHold(500.0f);
                     },
                      twoHits });
    cases.push_back({ "exponential decay down to the denormal guard", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetDecay(0.0f);
                         p.SetDecayRateShort(0.3f); // at the guard's offsets within some 100 samples
                     },
                      twoHits });
    cases.push_back({ "held note", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetDecay(1.0f);
                     },
                      twoHits });
    cases.push_back({ "choke and release", tone, 44100.0, Defaults,
                      { { 0.0, StrongHit }, { 0.04, [](PCMPlayer& p) { p.Choke(1); } }, { 0.13, Hit },
                        { 0.1301, [](PCMPlayer& p) { p.Choke(1); } } } });
    auto layers = tone;
    layers.push_back(Tone(700, 330.0)); // a second slot much shorter than the first
    layers.push_back(Tone(650, 330.0, 1.0));
    const auto layered = [](int second) {
        return [second](PCMPlayer& p) {
            Defaults(p);
            p.SetLayered(true);
            p.SelectSecondSlot(second);
            p.SetLayerMix(0.35f);
            p.SetLayerGains(1.0f, -0.8f);
        };
    };
    cases.push_back({ "layered, shorter second slot", layers, 44100.0, layered(2), twoHits });
    cases.push_back({ "layered, empty second slot", layers, 44100.0, layered(4), twoHits });
    cases.push_back({ "brighten", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetFlags(PCMPlayer::kFlagBrighten);
                     },
                      twoHits });
    cases.push_back({ "noise burst", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetNoiseLevel(0.6f);
                         p.SetNoiseFilter(0.3f);
                         p.SetNoiseDecay(0.002f);
                     },
                      twoHits });
    cases.push_back({ "pitch envelope with accent", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetAccent(0.9f);
                         p.SetPitchEnvelopeAmount(0.6f);
                         p.SetPitchEnvelopeAccent(0.4f);
                         p.SetPitchEnvelopeDecay(0.3f);
                         p.SetFlags(PCMPlayer::kFlagAccentGlide);
                     },
                      { { 0.0, [](PCMPlayer& p) { p.Trigger(4); } }, { 0.09, StrongHit }, { 0.17, Hit } } });
    cases.push_back({ "loop restarting", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetLength(0.013f); // 286 samples: many restarts, at every phase of a run
                         p.SetLoop(0.5f);
                     },
                      twoHits });
    cases.push_back({ "notes ending mid-run", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetStart(0.1f);
                         p.SetLength(0.021f);
                     },
                      { { 0.0, StrongHit }, { 0.05, Hit }, { 0.1, StrongHit } } });
    const auto longNotes = [](PCMPlayer& p) {
        Defaults(p);
        p.SetLength(0.27f); // ends some 0.13 s in, after the smoothers have settled
    };
    cases.push_back({ "long note ending mid-run", tone, 44100.0, longNotes, { { 0.0, StrongHit } } });
    auto fullLayers = tone;
    fullLayers.push_back(Tone(22050, 440.0));
    fullLayers.push_back(Tone(22050, 440.0, 0.3));
    const auto layeredLongNotes = [layered, longNotes](PCMPlayer& p) {
        layered(2)(p);
        longNotes(p);
    };
    cases.push_back({ "layered long note ending mid-run", fullLayers, 44100.0, layeredLongNotes,
                      { { 0.0, StrongHit } } });
    // The last steady read of the right record takes its last sample and one past it.
    const std::vector<std::vector<float>> shortRight { Tone(6000, 220.0), Tone(5997, 220.0, 0.5) };
    cases.push_back({ "right record ending where the steady reads end", shortRight, 44100.0,
                      [](PCMPlayer& p) {
                          Defaults(p);
                          p.SetPitch(-0.25f);
                      },
                      { { 0.0, StrongHit } } });
    cases.push_back({ "record shorter than the shortest range", { Tone(6, 3000.0), Tone(4, 3000.0) }, 44100.0,
                      Defaults, { { 0.0, StrongHit }, { 0.05, Hit } } });
    cases.push_back({ "read position before the note", tone, 44100.0, Defaults,
                      { { 0.0, StrongHit }, { 0.02, [](PCMPlayer& p) { p.SetPosition(-37.5f); } },
                        { 0.08, [](PCMPlayer& p) { p.SetPosition(900.25f); } } } });
    cases.push_back({ "free pitch changing between runs", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetLatchPitch(false);
                     },
                      { { 0.0, StrongHit }, { 0.03, [](PCMPlayer& p) { p.SetPitch(0.7f); } },
                        { 0.06, [](PCMPlayer& p) { p.SetPitch(-1.3f); } }, { 0.1, Hit } } });
    cases.push_back({ "48 kHz sample set", tone, 48000.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetPitch(-0.25f);
                     },
                      twoHits });
    cases.push_back({ "silence, then hits after it", tone, 44100.0, Defaults,
                      { { 0.0, StrongHit },
                        { 0.05, [](PCMPlayer& p) { p.Silence(); } },
                        { 0.1, [](PCMPlayer& p) {
                             p.Silence();
                             p.Trigger(1); // a hit after the silence request plays
                         } },
                        { 0.16, StrongHit } } });
    cases.push_back({ "gain, level and pan changing between runs", tone, 44100.0,
                      [](PCMPlayer& p) { p.SetAccent(0.5f); },
                      { { 0.0, StrongHit },
                        { 0.0, [](PCMPlayer& p) { p.SetLevel(0.9f); } },
                        { 0.03, [](PCMPlayer& p) { p.SetGain(2.5f); } },
                        { 0.06, [](PCMPlayer& p) { p.SetPan(0.05f); } },
                        { 0.09, [](PCMPlayer& p) { p.SetLevel(0.2f); } },
                        { 0.12, [](PCMPlayer& p) { p.SetDecay(0.9f); } } } });
    cases.push_back({ "new sample set while sounding", tone, 44100.0, Defaults,
                      { { 0.0, StrongHit }, { 0.07, [](PCMPlayer& p) {
                             SampleBuffer record;
                             float* samples = record.Allocate(5000);
                             for (int i = 0; i < 5000; ++i)
                                 samples[i] = 0.5f - static_cast<float>(i % 50) / 50.0f;
                             ASSERT_TRUE(p.SetBuffer(0, std::move(record)));
                         } } } });
    cases.push_back({ "engine rate changing while sounding", tone, 44100.0, [](PCMPlayer& p) {
                         Defaults(p);
                         p.SetDecay(1.0f);
                     },
                      { { 0.0, StrongHit } }, true, 32000.0 });
    cases.push_back({ "no records, hit", {}, 44100.0, Defaults, twoHits, false });
    cases.push_back({ "never hit", tone, 44100.0, Defaults, {}, false });
    return cases;
}

/** Loads `records` as the player's playing set, at `rateHz`. */
void Load(PCMPlayer& player, const std::vector<std::vector<float>>& records, double rateHz)
{
    for (std::size_t r = 0; r < records.size(); ++r)
    {
        if (records[r].empty())
            continue;
        SampleBuffer* record = player.GetLoadedBuffer(static_cast<int>(r));
        ASSERT_NE(record, nullptr);
        float* samples = record->Allocate(records[r].size());
        ASSERT_NE(samples, nullptr);
        std::copy(records[r].begin(), records[r].end(), samples);
    }
    player.SetSampleRate(static_cast<float>(rateHz));
    ASSERT_TRUE(player.SwapSampleBuffers());
}

/** One player with its own context. */
struct Side
{
    Side(double rateHz, bool reference)
    {
        context.SetVoiceSampleRate(rateHz);
        context.SetReferenceRendering(reference);
    }

    VoiceContext context;
    PCMPlayer player { context };
};

/** What can be seen of a player (and its context's current noise) after a run. */
std::string Describe(const Side& side)
{
    const PCMPlayer& p = side.player;
    return "position " + std::to_string(std::bit_cast<std::uint64_t>(p.GetPosition()))
           + " envelope " + std::to_string(std::bit_cast<std::uint64_t>(p.GetEnvelope()))
           + " stage " + std::to_string(p.GetStage())
           + " accent " + std::to_string(std::bit_cast<std::uint32_t>(p.GetAccentState()))
           + " active " + std::to_string(p.IsActive())
           + " counter " + std::to_string(p.GetCounter())
           + " pending " + std::to_string(p.GetPendingVelocity())
           + " range " + std::to_string(p.GetStartIndex()) + ".." + std::to_string(p.GetEndIndex())
           + " length " + std::to_string(std::bit_cast<std::uint32_t>(p.GetLength()))
           + " flags " + std::to_string(p.GetFlags())
           + " still " + std::to_string(p.RendersNothing())
           + " noise " + std::to_string(std::bit_cast<std::uint32_t>(side.context.NoiseSample()));
}

/** The meaning of RenderRun, spelled out. */
void RenderSampleBySample(Side& side, float* firstPair, int count)
{
    for (int s = 0; s < count; ++s)
    {
        if (side.player.RendersNothing())
            return;
        side.context.SelectRunSample(s);
        side.player.RenderInto(firstPair + s * kStride);
    }
}

void ExpectRunsMatchSampleBySample(const Case& c, double rateHz, const std::vector<int>& runLengths, bool reference)
{
    Side plain(rateHz, reference);
    Side runs(rateHz, reference);
    for (Side* side : { &plain, &runs })
    {
        Load(side->player, c.records, c.setRateHz);
        if (testing::Test::HasFatalFailure())
            return;
    }

    const int total = static_cast<int>(kSeconds * rateHz);
    std::vector<bool> fired(c.events.size(), false);
    float loudest = 0.0f;
    int start = 0;
    bool rateChanged = false;
    for (int run = 0; start < total; ++run)
    {
        if (c.laterEngineRateHz > 0.0 && !rateChanged && start >= total / 2)
        {
            rateChanged = true;
            plain.context.SetVoiceSampleRate(c.laterEngineRateHz);
            runs.context.SetVoiceSampleRate(c.laterEngineRateHz);
        }
        const int count = std::min(runLengths[static_cast<std::size_t>(run) % runLengths.size()], total - start);
        for (std::size_t e = 0; e < c.events.size(); ++e)
        {
            if (fired[e] || static_cast<double>(start) < c.events[e].seconds * rateHz)
                continue;
            fired[e] = true;
            c.events[e].action(plain.player);
            c.events[e].action(runs.player);
        }
        for (Side* side : { &plain, &runs })
        {
            c.setUp(side->player);
            for (int s = 0; s < count; ++s)
                side->context.AdvanceNoiseForRun(s);
        }

        // Both add into the same non-zero contents; the third float of each triple is not theirs.
        std::vector<float> expected(static_cast<std::size_t>(count * kStride));
        for (std::size_t k = 0; k < expected.size(); ++k)
            expected[k] = 0.125f * static_cast<float>(k % 7) - 0.25f;
        std::vector<float> actual = expected;
        RenderSampleBySample(plain, expected.data(), count);
        runs.player.RenderRun(actual.data(), kStride, count);

        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(actual[k]))
                << "sample " << start + static_cast<int>(k) / kStride << " float " << k % kStride << ": "
                << expected[k] << " sample by sample, " << actual[k] << " in a run of " << count << " (run " << run
                << ")";
        }
        ASSERT_EQ(Describe(plain), Describe(runs))
            << "after run " << run << " (samples " << start << ".." << start + count << ")";
        for (std::size_t k = 0; k < expected.size(); k += kStride)
            loudest = std::max(loudest, std::fabs(expected[k] - (0.125f * static_cast<float>(k % 7) - 0.25f)));
        start += count;
    }
    if (c.sounds)
        EXPECT_GT(loudest, 0.01f) << "the set-up must sound, or the comparison proves little";
    else
        EXPECT_LT(loudest, 1.0e-6f) << "only the filters' denormal guard may show";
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

TEST(PCMPlayerRun, MatchesTheSampleBySampleRenderBitForBit)
{
    for (const Case& c : Cases())
        for (const double rate : kEngineRates)
            for (const RunPattern& pattern : Patterns())
            {
                SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " Hz, " + pattern.name);
                ExpectRunsMatchSampleBySample(c, rate, pattern.lengths, false);
                if (HasFatalFailure())
                    return;
            }
}

TEST(PCMPlayerRun, UnderTheReferenceRenderingMatchesTheSampleBySampleRender)
{
    for (const Case& c : Cases())
        for (const double rate : { 44100.0, 48000.0 })
        {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(rate) + " Hz");
            ExpectRunsMatchSampleBySample(c, rate, Patterns().back().lengths, true);
            if (HasFatalFailure())
                return;
        }
}

} // namespace
} // namespace vantrix::test
