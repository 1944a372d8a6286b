// The 909 models (bass drum, clap, snare noise) rendered a run at a time against the same voice
// rendered sample by sample (see VoiceRunComparison.h), in runs of one and seven samples too and
// under the reference rendering. The cases put the run-specific turns inside runs: a sound that
// comes to rest, a clap that passes its time limit, settings and a tune changed between runs,
// hits on a sounding voice.

#include "engine/voices/BassDrum909.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Noise909.h"
#include "tests/engine/VoiceRunComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace vantrix::test
{
namespace
{

/** What each voice shows of its sound (besides the output). */
std::string Describe(const BassDrum909& v, const VoiceContext&)
{
    return "envelope " + Bits(v.GetEnvelope()) + " pitch " + Bits(v.GetPitchEnvelope()) + " stage "
           + std::to_string(v.GetStage()) + " accent " + Bits(v.GetAccentState());
}

std::string Describe(const Clap909& v, const VoiceContext&)
{
    return "burst " + Bits(v.GetBurstA()) + " tail " + Bits(v.GetTail()) + " accent " + Bits(v.GetAccentState());
}

std::string Describe(const Noise909& v, const VoiceContext&)
{
    return "envelope " + Bits(v.GetEnvelope()) + " stage " + std::to_string(v.GetStage()) + " accent "
           + Bits(v.GetAccentState());
}

/** Every engine rate, runs of one and seven samples, and the reference rendering. */
std::vector<RunSweep> Sweeps()
{
    return { EveryEngineRate(), ShortRuns(), UnderTheReferenceRendering() };
}

/** A setting that steps to a new value every 0.07 s, at run starts. */
float Stepped(double seconds, float lo, float hi)
{
    const int step = static_cast<int>(seconds / 0.07) % 4;
    return lo + (hi - lo) * static_cast<float>(step) / 3.0f;
}

TEST(Voices909Run, BassDrumMatchesTheSampleBySampleRenderBitForBit)
{
    using V = BassDrum909;
    ExpectRunsMatchSampleBySample<V>(
        { { .name = "settings and tune changed between runs, a hit on the sounding drum, rest",
            .seconds = 1.0,
            // A one-cycle body and a short click.
            .prepare =
                [](V& v) {
                    std::vector<float> body(882);
                    for (std::size_t i = 0; i < body.size(); ++i)
                        body[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / 882.0));
                    *v.GetRecording(V::kBody) = { body, 44100, true };
                    *v.GetRecording(V::kClick) = { std::vector<float>(300, 0.5f), 44100, true };
                },
            .events = { HitAt<V>(0.0, 2), HitAt<V>(0.31, 1), HitAt<V>(0.34, 2), HitAt<V>(0.72, 1) },
            .outcome = RunOutcome::kRingsOut,
            .eachRun =
                [](V& v, double t) {
                    v.SetLevel(1.2f);
                    v.SetAccent(0.6f);
                    v.SetClickLevel(0.5f);
                    v.SetDecay(Stepped(t, 0.0f, 0.3f));
                    v.SetPitchDecay(Stepped(t, 1.0f, 0.0f));
                    v.SetTune(static_cast<float>(t) - 0.5f); // a gliding tune
                } } },
        Describe, Sweeps());
}

TEST(Voices909Run, ClapMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Clap909;
    ExpectRunsMatchSampleBySample<V>({ { .name = "strikes, then the time limit inside a run",
                                         .seconds = V::kActiveSeconds + 0.05,
                                         .events = { HitAt<V>(0.0, 1), HitAt<V>(0.02, 3) },
                                         .outcome = RunOutcome::kRingsOut,
                                         .eachRun =
                                             [](V& v, double t) {
                                                 v.SetLevel(1.12f);
                                                 v.SetAccent(0.5f);
                                                 v.SetReverbAttack(Stepped(t, 1.0f, 0.3f));
                                             } } },
                                     Describe, Sweeps());
}

TEST(Voices909Run, SnareNoiseMatchesTheSampleBySampleRenderBitForBit)
{
    using V = Noise909;
    ExpectRunsMatchSampleBySample<V>(
        { { .name = "short release to rest, a weaker and a stronger hit on the sounding layer",
            .seconds = 1.0,
            .events = { HitAt<V>(0.0, 2), HitAt<V>(0.45, 1), HitAt<V>(0.47, 1), HitAt<V>(0.5, 3) },
            .outcome = RunOutcome::kRingsOut,
            .eachRun =
                [](V& v, double t) {
                    v.SetLevel(1.0f);
                    v.SetAccent(0.7f);
                    v.SetEnvelopeLevel(Stepped(t, 1.0f, 0.5f));
                    v.SetNoiseGain(1.2f);
                    v.SetDecay(Stepped(t, 0.0f, 0.2f));
                    v.SetOutputGains(1.0f, 0.8f);
                } } },
        Describe, Sweeps());
}

} // namespace
} // namespace vantrix::test
