// The 606 bass drum, snare and toms rendered a run at a time against the same voice rendered
// sample by sample (see VoiceRunComparison.h): through hits, setting changes and a rate change
// between runs, and through the end of the sound, which falls inside a run (the voices count their
// limit in output samples).

#include "engine/voices/Bd606.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Sd606.h"
#include "tests/engine/VoiceRunComparison.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrix::test
{
namespace
{

/** What each voice shows of its sound (besides the output). */
std::string Describe(const Perc606& v, const VoiceContext&)
{
    return "amplitude " + Bits(v.GetAmplitudeEnvelope()) + " type " + std::to_string(v.GetType());
}

std::string Describe(const Bd606& v, const VoiceContext&)
{
    return "low " + Bits(v.GetLowEnvelope()) + " high " + Bits(v.GetHighEnvelope());
}

std::string Describe(const Sd606& v, const VoiceContext&)
{
    return "noise " + Bits(v.GetNoiseEnvelope()) + " pitch " + Bits(v.GetPitchEnvelope());
}

/** When the ringing-out cases hit: late enough into the runs that each sound's end falls inside a
    run, not on a run's first sample, at every rate and in every pattern. */
constexpr double kRingOutHit = 0.003;

/** Where the engine rate changes in the rate-change cases, and to what. */
constexpr RateStretch kLaterRate { 0.1, 32000.0 };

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
    ExpectRunsMatchSampleBySample<V>(
        {
            { .name = "low tom ringing out",
              .seconds = V::kActiveSeconds + 0.02,
              .prepare = tom(V::kLowTom, 0.3f, 0.8f),
              .events = { HitAt<V>(kRingOutHit, 2) },
              .outcome = RunOutcome::kRingsOut },
            { .name = "high tom hit again, retuned and switched while sounding",
              .seconds = 0.16,
              .prepare = tom(V::kHighTom, 0.7f, 0.2f),
              .events = { HitAt<V>(0.0, 1),
                          { 0.02, [](V& v) { v.SetTune(0.9f); } },
                          { 0.05, [](V& v) { v.SetDecay(0.6f); } },
                          HitAt<V>(0.07, 2),
                          { 0.1, [](V& v) { v.SetType(V::kLowTom); } },
                          { 0.12, [](V& v) { v.SetLevel(0.3f); } } } },
            { .name = "engine rate changing while sounding",
              .seconds = 0.2,
              .prepare = tom(V::kLowTom, 0.5f, 0.9f),
              .events = { HitAt<V>(0.0, 1), HitAt<V>(0.01, 1) },
              .otherRate = kLaterRate },
        },
        Describe, { EveryEngineRate() });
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
    ExpectRunsMatchSampleBySample<V>(
        {
            { .name = "ringing out",
              .seconds = V::kActiveSeconds + 0.02,
              .prepare = drum(0.4f, 1.0f, 0.7f),
              .events = { HitAt<V>(kRingOutHit, 2) },
              .outcome = RunOutcome::kRingsOut },
            { .name = "hit again, retuned and its tune range changed while sounding",
              .seconds = 0.14,
              .prepare = drum(0.6f, 0.3f, 1.0f),
              .events = { HitAt<V>(0.0, 1),
                          { 0.01, [](V& v) { v.SetTone(0.2f); } },
                          { 0.03, [](V& v) { v.SetTune(0.1f); } },
                          HitAt<V>(0.05, 2),
                          { 0.08, [](V& v) { v.SetTuneRange(24.0f); } },
                          { 0.1, [](V& v) { v.SetDecay(0.9f); } } } },
            { .name = "engine rate changing while sounding",
              .seconds = 0.2,
              .prepare = drum(0.5f, 0.8f, 0.5f),
              .events = { HitAt<V>(0.0, 1), HitAt<V>(0.01, 1) },
              .otherRate = kLaterRate },
        },
        Describe, { EveryEngineRate() });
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
    ExpectRunsMatchSampleBySample<V>(
        {
            { .name = "ringing out",
              .seconds = V::kActiveSeconds + 0.02,
              .prepare = snare(0.7f, 1.0f, 0.9f),
              .events = { HitAt<V>(kRingOutHit, 2) },
              .outcome = RunOutcome::kRingsOut },
            { .name = "hit again and retuned while sounding",
              .seconds = 0.12,
              .prepare = snare(0.3f, 0.2f, 0.5f),
              .events = { HitAt<V>(0.0, 1),
                          { 0.01, [](V& v) { v.SetSnappy(1.0f); } },
                          { 0.03, [](V& v) { v.SetTune(0.8f); } },
                          HitAt<V>(0.05, 2),
                          { 0.08, [](V& v) { v.SetTone(0.6f); } } } },
            { .name = "engine rate changing while sounding",
              .seconds = 0.2,
              .prepare = snare(0.5f, 0.5f, 0.7f),
              .events = { HitAt<V>(0.0, 1), HitAt<V>(0.01, 1) },
              .otherRate = kLaterRate },
        },
        Describe, { EveryEngineRate() });
}

} // namespace
} // namespace vantrix::test
