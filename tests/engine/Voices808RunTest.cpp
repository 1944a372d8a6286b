// The 808 voices rendered a run at a time against the same voice rendered sample by sample (see
// VoiceRunComparison.h). The cases reach what makes a run leave its steady loop: a hit, a setting
// changed between runs, a change of the sample rate, the clap's bursts, a hat falling silent inside
// a run, and the end of each voice's life (counted in ticks or, for the cymbal, in samples), which
// must fall inside a run so that the steady loop has to stop before the sample that ends it. The
// engine's sessions cannot show these: its reference session never plays the rim shot, and its
// busy sessions never play the clap and never hold a hit long enough to reach the ends.

#include "engine/voices/BassDrum808.h"
#include "engine/voices/Clap808.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Rimshot808.h"
#include "engine/voices/Snare808.h"
#include "tests/engine/VoiceRunComparison.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace vantrix::test
{
namespace
{

/** What each voice shows of its sound (besides the output). */
std::string Describe(const BassDrum808& v, const VoiceContext&)
{
    return "frequency " + Bits(v.GetFrequency()) + " gain " + Bits(v.GetGain());
}

std::string Describe(const CowBell808& v, const VoiceContext&)
{
    return "gain " + Bits(v.GetGain());
}

std::string Describe(const Claves808& v, const VoiceContext&)
{
    return "click " + Bits(v.GetClickEnvelope());
}

std::string Describe(const Rimshot808& v, const VoiceContext&)
{
    return "click " + Bits(v.GetClickEnvelope()) + " weights " + Bits(v.GetWeight(0)) + " " + Bits(v.GetWeight(1)) + " "
           + Bits(v.GetWeight(2));
}

std::string Describe(const Snare808& v, const VoiceContext&)
{
    return "noise envelope " + Bits(v.GetNoiseEnvelope());
}

std::string Describe(const Maracas808& v, const VoiceContext&)
{
    return "envelope " + Bits(v.GetEnvelope());
}

std::string Describe(const Clap808& v, const VoiceContext&)
{
    return "envelopes " + Bits(v.GetEnvelope1()) + " " + Bits(v.GetEnvelope2());
}

std::string Describe(const Hihat808& v, const VoiceContext&)
{
    return "envelope " + Bits(v.GetEnvelope()) + " stage " + std::to_string(v.GetStage()) + " choke "
           + std::to_string(v.IsChokePending());
}

std::string Describe(const Cymbal808& v, const VoiceContext&)
{
    return "envelopes " + Bits(v.GetEnvelope(0)) + " " + Bits(v.GetEnvelope(1)) + " " + Bits(v.GetEnvelope(2))
           + " loop " + std::to_string(v.GetLoopIndex());
}

/** A hit, a setting change, a strong hit, a short stretch at another rate, a last hit and then
    the sound to its end, which `seconds` must reach. */
template <typename Voice>
RunCase<Voice> HitsToTheEnd(double seconds, std::function<void(Voice&)> settings, std::function<void(Voice&)> change)
{
    return { .name = "hits, a setting and the rate changed, then the sound to its end",
             .seconds = seconds,
             .prepare = std::move(settings),
             .events = { HitAt<Voice>(0.0, 1),
                         { 0.02, std::move(change) },
                         { 0.04,
                           [](Voice& v) {
                               v.SetAccent(0.7f);
                               v.Trigger(3);
                           } },
                         HitAt<Voice>(0.09, 1) },
             .outcome = RunOutcome::kRingsOut,
             .otherRate = { 0.06, 88200.0, 0.08 } };
}

TEST(Voices808Run, BassDrumMatchesTheSampleBySampleRenderBitForBit)
{
    using V = BassDrum808;
    ExpectRunsMatchSampleBySample<V>({ HitsToTheEnd<V>(
                                         V::kActiveSeconds + 0.2,
                                         [](V& v) {
                                             v.SetLevel(0.9f);
                                             v.SetTune(0.5f);
                                             v.SetTone(0.4f);
                                             v.SetDecay(0.0f);
                                         },
                                         [](V& v) {
                                             v.SetTune(0.7f);
                                             v.SetTone(0.8f);
                                             v.SetDecay(0.2f);
                                         }) },
                                     Describe, { EveryEngineRate() });
}

TEST(Voices808Run, CowBellMatchesTheSampleBySampleRenderBitForBit)
{
    using V = CowBell808;
    ExpectRunsMatchSampleBySample<V>(
        // 3 s worth of table samples at 2^0.8 times the recording's speed, and some.
        { HitsToTheEnd<V>(
            2.0,
            [](V& v) {
                v.SetLevel(0.9f);
                v.SetTune(0.5f);
                v.SetTone(0.3f);
                v.SetDecay(1.0f);
            },
            [](V& v) {
                v.SetTune(0.9f);
                v.SetTone(0.6f);
                v.SetDecay(0.6f);
            }) },
        Describe, { EveryEngineRate() });
}

TEST(Voices808Run, ClavesMatchTheSampleBySampleRenderBitForBit)
{
    using V = Claves808;
    ExpectRunsMatchSampleBySample<V>({ HitsToTheEnd<V>(
                                         V::kActiveSeconds + 0.2,
                                         [](V& v) {
                                             v.SetLevel(0.9f);
                                             v.SetTune(0.5f);
                                             v.SetDecay(0.0f);
                                         },
                                         [](V& v) {
                                             v.SetTune(0.8f);
                                             v.SetDecay(0.4f);
                                         }) },
                                     Describe, { EveryEngineRate() });
}

TEST(Voices808Run, RimshotMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Rimshot808;
    ExpectRunsMatchSampleBySample<V>({ HitsToTheEnd<V>(
                                         V::kActiveSeconds + 0.2,
                                         [](V& v) {
                                             v.SetLevel(0.9f);
                                             v.SetTune(0.5f);
                                         },
                                         [](V& v) { v.SetTune(0.9f); }) },
                                     Describe, { EveryEngineRate() });
}

TEST(Voices808Run, SnareMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Snare808;
    const auto settings = [](V& v) {
        v.SetLevel(0.8f);
        v.SetAccent(0.6f);
        v.SetTune(0.3f);
        v.SetSnappy(7.0f);
    };
    ExpectRunsMatchSampleBySample<V>({ { .name = "hits and tone changes",
                                         .seconds = 0.6,
                                         .events = { HitAt<V>(0.0, 2),
                                                     { 0.05, [](V& v) { v.SetTone(0.9f); } },
                                                     HitAt<V>(0.2, 1),
                                                     { 0.33, [](V& v) { v.SetTone(0.1f); } } },
                                         .eachRun = [=](V& v, double) { settings(v); } },
                                       { .name = "one hit to its end",
                                         .seconds = 2.1,
                                         .events = { HitAt<V>(0.0, 1) },
                                         .outcome = RunOutcome::kRingsOut,
                                         .eachRun =
                                             [=](V& v, double) {
                                                 settings(v);
                                                 v.SetTone(0.4f);
                                             } } },
                                     Describe, { EveryEngineRate() });
}

TEST(Voices808Run, MaracasMatchTheSampleBySampleRenderBitForBit)
{
    using V = Maracas808;
    const auto settings = [](V& v, double) {
        v.SetLevel(0.9f);
        v.SetAccent(0.7f);
    };
    ExpectRunsMatchSampleBySample<V>({ { .name = "hits",
                                         .seconds = 0.4,
                                         .events = { HitAt<V>(0.0, 1), HitAt<V>(0.03, 2), HitAt<V>(0.2, 1) },
                                         .eachRun = settings },
                                       { .name = "one hit to its end",
                                         .seconds = 2.1,
                                         .events = { HitAt<V>(0.0, 2) },
                                         .outcome = RunOutcome::kRingsOut,
                                         .eachRun = settings } },
                                     Describe, { EveryEngineRate() });
}

TEST(Voices808Run, ClapMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Clap808;
    const auto settings = [](V& v) {
        v.SetLevel(0.8f);
        v.SetAccent(0.5f);
        v.SetDecay(0.5f);
    };
    ExpectRunsMatchSampleBySample<V>(
        // The bursts at ticks 488, 1025 and 1369 fall inside runs; the tune moves between runs.
        { { .name = "bursts and tune changes",
            .seconds = 0.3,
            .events = { HitAt<V>(0.0, 2),
                        { 0.015, [](V& v) { v.SetTune(0.9f); } },
                        { 0.04, [](V& v) { v.SetDecay(0.2f); } },
                        HitAt<V>(0.12, 1),
                        { 0.2, [](V& v) { v.SetTune(0.1f); } } },
            .eachRun = [=](V& v, double) { settings(v); } },
          { .name = "one hit to its end",
            .seconds = 7.1,
            .events = { HitAt<V>(0.0, 2) },
            .outcome = RunOutcome::kRingsOut,
            .eachRun =
                [=](V& v, double) {
                    settings(v);
                    v.SetTune(0.5f);
                } } },
        Describe, { EveryEngineRate() });
}

TEST(Voices808Run, HihatsMatchTheSampleBySampleRenderBitForBit)
{
    using V = Hihat808;
    const auto hat = [](int type, float decay) {
        return [type, decay](V& v, double) {
            v.SetLevel(0.8f);
            v.SetAccent(0.6f);
            v.SetDecay(decay);
            v.SetType(type);
        };
    };
    ExpectRunsMatchSampleBySample<V>(
        { // Falls silent inside a run and goes idle there; hit again while still sounding.
          { .name = "closed hat",
            .seconds = 0.5,
            .events = { HitAt<V>(0.0, 2), HitAt<V>(0.05, 1), HitAt<V>(0.25, 1) },
            .outcome = RunOutcome::kRingsOut,
            .eachRun = hat(V::kClosed, 0.3f) },
          // The closed hat's hit moves it to the fast fall, one arrives during the rise.
          { .name = "open hat choked",
            .seconds = 0.5,
            .events = { HitAt<V>(0.0, 1),
                        { 0.1, [](V& v) { v.SetClosedHatHit(1); } },
                        HitAt<V>(0.3, 2),
                        { 0.3002, [](V& v) { v.SetClosedHatHit(2); } } },
            .eachRun = hat(V::kOpen, 0.9f) },
          { .name = "open hat to silence",
            .seconds = 1.0,
            .events = { HitAt<V>(0.0, 2) },
            .outcome = RunOutcome::kRingsOut,
            .eachRun = hat(V::kOpen, 0.05f) } },
        Describe, { EveryEngineRate() });
}

TEST(Voices808Run, CymbalMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Cymbal808;
    const auto settings = [](V& v) {
        v.SetLevel(0.8f);
        v.SetAccent(0.6f);
        v.SetTone(0.4f);
        v.SetMode(0);
    };
    ExpectRunsMatchSampleBySample<V>(
        { { .name = "hits and decay changes",
            .seconds = 0.4,
            .events = { HitAt<V>(0.0, 2), { 0.1, [](V& v) { v.SetDecay(0.9f); } }, HitAt<V>(0.2, 1) },
            .eachRun =
                [=](V& v, double) {
                    settings(v);
                    v.SetDecay(0.5f);
                } },
          // Its life is counted in output samples, not in ticks.
          { .name = "one hit to its end",
            .seconds = 12.1,
            .events = { HitAt<V>(0.0, 1) },
            .outcome = RunOutcome::kRingsOut,
            .eachRun =
                [=](V& v, double) {
                    settings(v);
                    v.SetDecay(1.0f);
                } } },
        Describe, { EveryEngineRate() });
}

} // namespace
} // namespace vantrix::test
