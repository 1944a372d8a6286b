// The sample voice rendered a run at a time against the same voice rendered sample by sample (see
// VoiceRunComparison.h; the engine's loop stops where the player renders nothing), for every
// set-up at every engine rate, in runs of one and seven samples too and under the reference
// rendering. Besides its own state, the player must leave its context's noise where the loop does.

#include "engine/SampleBuffer.h"
#include "engine/voices/PCMPlayer.h"
#include "tests/engine/VoiceRunComparison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace vantrix::test
{
namespace
{

/** Seconds rendered per case: long enough for every note to end or to be hit again. */
constexpr double kSeconds = 0.25;

/** A decaying tone of `frames` samples at 44.1 kHz, `phase` radians in. */
std::vector<float> Tone(int frames, double hz, double phase = 0.0)
{
    std::vector<float> tone(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        tone[static_cast<std::size_t>(i)] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / 44100.0 + phase) * std::exp(-i / 8000.0));
    return tone;
}

/** A stereo tone in records 0 and 1. */
std::vector<std::vector<float>> StereoTone(int frames)
{
    return { Tone(frames, 220.0), Tone(frames, 220.0, 0.5) };
}

using Event = RunEvent<PCMPlayer>;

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

/** A set-up played for `kSeconds`: records 0.. of the player (an empty vector leaves that record
    empty) at the rate they play at, the engine's set-up before every run, and the events. */
RunCase<PCMPlayer> Played(const char* name, std::vector<std::vector<float>> records, double setRateHz,
                          std::function<void(PCMPlayer&)> setUp, std::vector<Event> events,
                          RunOutcome outcome = RunOutcome::kSounds, RateStretch otherRate = {})
{
    return { .name = name,
             .seconds = kSeconds,
             .prepare = [records = std::move(records), setRateHz](PCMPlayer& p) { Load(p, records, setRateHz); },
             .events = std::move(events),
             .outcome = outcome,
             .eachRun = [setUp = std::move(setUp)](PCMPlayer& p, double) { setUp(p); },
             .otherRate = otherRate };
}

void Defaults(PCMPlayer& p)
{
    p.SetLevel(0.8f);
    p.SetAccent(0.5f);
    p.SetPan(0.4f);
    p.SetDecay(0.4f);
}

void Hit(PCMPlayer& p)
{
    p.Trigger(1);
}
void StrongHit(PCMPlayer& p)
{
    p.Trigger(2);
}

/** The set-ups. Hits land at 0 s and again while the first note still sounds. */
std::vector<RunCase<PCMPlayer>> Cases()
{
    const auto tone = StereoTone(22050);
    const std::vector<Event> twoHits { { 0.0, StrongHit }, { 0.13, Hit } };
    std::vector<RunCase<PCMPlayer>> cases;
    cases.push_back(Played("exponential decay", tone, 44100.0, Defaults, twoHits));
    cases.push_back(Played(
        "linear decay", tone, 44100.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetLinearDecay(true); // a hit clears it; the engine sets it again
            p.SetDecay(0.1f);
        },
        twoHits));
    cases.push_back(Played(
        "attack and hold", tone, 44100.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetAttack(0.004f);
            p.SetHold(500.0f);
        },
        twoHits));
    cases.push_back(Played(
        "exponential decay down to the denormal guard", tone, 44100.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetDecay(0.0f);
            p.SetDecayRateShort(0.3f); // at the guard's offsets within some 100 samples
        },
        twoHits));
    cases.push_back(Played(
        "held note", tone, 44100.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetDecay(1.0f);
        },
        twoHits));
    cases.push_back(Played(
        "choke and release", tone, 44100.0, Defaults,
        { { 0.0, StrongHit }, { 0.04, [](PCMPlayer& p) { p.Choke(1); } }, { 0.13, Hit }, { 0.1301, [](PCMPlayer& p) {
                                                                                              p.Choke(1);
                                                                                          } } }));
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
    cases.push_back(Played("layered, shorter second slot", layers, 44100.0, layered(2), twoHits));
    cases.push_back(Played("layered, empty second slot", layers, 44100.0, layered(4), twoHits));
    cases.push_back(Played(
        "brighten", tone, 44100.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetFlags(PCMPlayer::kFlagBrighten);
        },
        twoHits));
    cases.push_back(Played(
        "noise burst", tone, 44100.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetNoiseLevel(0.6f);
            p.SetNoiseFilter(0.3f);
            p.SetNoiseDecay(0.002f);
        },
        twoHits));
    cases.push_back(Played("pitch envelope with accent", tone, 44100.0,
                           [](PCMPlayer& p) {
                               Defaults(p);
                               p.SetAccent(0.9f);
                               p.SetPitchEnvelopeAmount(0.6f);
                               p.SetPitchEnvelopeAccent(0.4f);
                               p.SetPitchEnvelopeDecay(0.3f);
                               p.SetFlags(PCMPlayer::kFlagAccentGlide);
                           },
                           { { 0.0, [](PCMPlayer& p) { p.Trigger(4); } }, { 0.09, StrongHit }, { 0.17, Hit } }));
    cases.push_back(Played(
        "loop restarting", tone, 44100.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetLength(0.013f); // 286 samples: many restarts, at every phase of a run
            p.SetLoop(0.5f);
        },
        twoHits));
    cases.push_back(Played("notes ending mid-run", tone, 44100.0,
                           [](PCMPlayer& p) {
                               Defaults(p);
                               p.SetStart(0.1f);
                               p.SetLength(0.021f);
                           },
                           { { 0.0, StrongHit }, { 0.05, Hit }, { 0.1, StrongHit } }));
    const auto longNotes = [](PCMPlayer& p) {
        Defaults(p);
        p.SetLength(0.27f); // ends some 0.13 s in, after the smoothers have settled
    };
    cases.push_back(Played("long note ending mid-run", tone, 44100.0, longNotes, { { 0.0, StrongHit } }));
    auto fullLayers = tone;
    fullLayers.push_back(Tone(22050, 440.0));
    fullLayers.push_back(Tone(22050, 440.0, 0.3));
    const auto layeredLongNotes = [layered, longNotes](PCMPlayer& p) {
        layered(2)(p);
        longNotes(p);
    };
    cases.push_back(
        Played("layered long note ending mid-run", fullLayers, 44100.0, layeredLongNotes, { { 0.0, StrongHit } }));
    // The last steady read of the right record takes its last sample and one past it.
    const std::vector<std::vector<float>> shortRight { Tone(6000, 220.0), Tone(5997, 220.0, 0.5) };
    cases.push_back(Played("right record ending where the steady reads end", shortRight, 44100.0,
                           [](PCMPlayer& p) {
                               Defaults(p);
                               p.SetPitch(-0.25f);
                           },
                           { { 0.0, StrongHit } }));
    cases.push_back(Played("record shorter than the shortest range", { Tone(6, 3000.0), Tone(4, 3000.0) }, 44100.0,
                           Defaults, { { 0.0, StrongHit }, { 0.05, Hit } }));
    cases.push_back(Played("read position before the note", tone, 44100.0, Defaults,
                           { { 0.0, StrongHit },
                             { 0.02, [](PCMPlayer& p) { p.SetPosition(-37.5f); } },
                             { 0.08, [](PCMPlayer& p) { p.SetPosition(900.25f); } } }));
    cases.push_back(Played("free pitch changing between runs", tone, 44100.0,
                           [](PCMPlayer& p) {
                               Defaults(p);
                               p.SetLatchPitch(false);
                           },
                           { { 0.0, StrongHit },
                             { 0.03, [](PCMPlayer& p) { p.SetPitch(0.7f); } },
                             { 0.06, [](PCMPlayer& p) { p.SetPitch(-1.3f); } },
                             { 0.1, Hit } }));
    cases.push_back(Played(
        "48 kHz sample set", tone, 48000.0,
        [](PCMPlayer& p) {
            Defaults(p);
            p.SetPitch(-0.25f);
        },
        twoHits));
    cases.push_back(Played("silence, then hits after it", tone, 44100.0, Defaults,
                           { { 0.0, StrongHit },
                             { 0.05, [](PCMPlayer& p) { p.Silence(); } },
                             { 0.1,
                               [](PCMPlayer& p) {
                                   p.Silence();
                                   p.Trigger(1); // a hit after the silence request plays
                               } },
                             { 0.16, StrongHit } }));
    cases.push_back(Played("gain, level and pan changing between runs", tone, 44100.0,
                           [](PCMPlayer& p) { p.SetAccent(0.5f); },
                           { { 0.0, StrongHit },
                             { 0.0, [](PCMPlayer& p) { p.SetLevel(0.9f); } },
                             { 0.03, [](PCMPlayer& p) { p.SetGain(2.5f); } },
                             { 0.06, [](PCMPlayer& p) { p.SetPan(0.05f); } },
                             { 0.09, [](PCMPlayer& p) { p.SetLevel(0.2f); } },
                             { 0.12, [](PCMPlayer& p) { p.SetDecay(0.9f); } } }));
    cases.push_back(Played("new sample set while sounding", tone, 44100.0, Defaults,
                           { { 0.0, StrongHit }, { 0.07, [](PCMPlayer& p) {
                                                      SampleBuffer record;
                                                      float* samples = record.Allocate(5000);
                                                      for (int i = 0; i < 5000; ++i)
                                                          samples[i] = 0.5f - static_cast<float>(i % 50) / 50.0f;
                                                      ASSERT_TRUE(p.SetBuffer(0, std::move(record)));
                                                  } } }));
    // The engine changes its rate half-way, at a run boundary.
    cases.push_back(Played("engine rate changing while sounding", tone, 44100.0,
                           [](PCMPlayer& p) {
                               Defaults(p);
                               p.SetDecay(1.0f);
                           },
                           { { 0.0, StrongHit } }, RunOutcome::kSounds, { kSeconds / 2, 32000.0 }));
    cases.push_back(Played("no records, hit", {}, 44100.0, Defaults, twoHits, RunOutcome::kSilent));
    cases.push_back(Played("never hit", tone, 44100.0, Defaults, {}, RunOutcome::kSilent));
    return cases;
}

/** What can be seen of a player, and of its context's current noise, besides the base's state. */
std::string Describe(const PCMPlayer& p, const VoiceContext& context)
{
    return "position " + Bits(p.GetPosition()) + " envelope " + Bits(p.GetEnvelope()) + " stage "
           + std::to_string(p.GetStage()) + " accent " + Bits(p.GetAccentState()) + " range "
           + std::to_string(p.GetStartIndex()) + ".." + std::to_string(p.GetEndIndex()) + " length "
           + Bits(p.GetLength()) + " flags " + std::to_string(p.GetFlags()) + " still "
           + std::to_string(p.RendersNothing()) + " noise " + Bits(context.NoiseSample());
}

TEST(PCMPlayerRun, MatchesTheSampleBySampleRenderBitForBit)
{
    // Not at 8 kHz, where the shortest record passes within an output sample and nothing sounds.
    RunSweep everyRate = EveryEngineRate();
    std::erase(everyRate.ratesHz, 8000.0);
    ExpectRunsMatchSampleBySample(Cases(), Describe, { everyRate, ShortRuns(), UnderTheReferenceRendering() });
}

} // namespace
} // namespace vantrix::test
