// The 808 bass drum, cowbell, claves and rim shot rendered a run at a time against the same voice
// rendered sample by sample. Two voices on two contexts get the same settings, hits and rate
// changes; before every run each context draws the run's noise as the engine does. One voice
// then renders the run sample by sample (select the sample's noise, RenderInto), the other
// through RenderRun. Every output sample must match bit for bit, and so must the voice's
// observable state after every run, at every test rate, in runs of mixed lengths.
//
// The script covers what makes a run leave its steady loop: a hit, a setting changed between
// runs, a change of the sample rate, and the end of the sound, which must fall inside a run so
// that the steady loop has to stop before the sample that ends it. (The engine's reference session
// never plays the rim shot, so this is the one exactness check of its run render.)

#include "engine/voices/BassDrum808.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Rimshot808.h"
#include "engine/voices/VoiceContext.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vantrix::test
{
namespace
{

/** Floats between two output pairs, one more than a pair: the float after each pair must stay. */
constexpr std::ptrdiff_t kStride = 3;
/** Run lengths, used in turn: full runs, single samples and odd lengths. */
constexpr int kRunLengths[] = { 64, 1, 37, 64, 2, 63, 64, 13, 64, 50 };
/** The rate both contexts change to for a while as the voice sounds. */
constexpr double kOtherRateHz = 88200.0;

std::string Bits(float value)
{
    return std::to_string(std::bit_cast<std::uint32_t>(value));
}

template <typename Voice>
struct Side
{
    explicit Side(double rateHz) { context.SetVoiceSampleRate(rateHz); }
    VoiceContext context;
    Voice voice { context };
};

/** Something done to both sides before the first run that starts at or after `seconds`. */
template <typename Voice>
struct Event
{
    double seconds;
    std::function<void(VoiceContext&, Voice&)> action;
};

template <typename Voice>
struct Script
{
    std::vector<Event<Voice>> events;
    /** Rendered after the first event: long enough for the last hit to pass the voice's limit. */
    double seconds;
    /** The voice's own observable state, beyond the base's. */
    std::function<std::string(const Voice&)> describe;
};

template <typename Voice>
std::string Describe(const Script<Voice>& script, const Voice& v)
{
    return "active " + std::to_string(v.IsActive()) + " counter " + std::to_string(v.GetCounter()) + " pending "
           + std::to_string(v.GetPendingVelocity()) + " " + script.describe(v);
}

/** A hit, a setting change, a strong hit, a short stretch at another rate and back to `rateHz`,
    a last hit and then the sound to its end. */
template <typename Voice>
std::vector<Event<Voice>> CommonEvents(double rateHz, std::function<void(Voice&)> first,
                                       std::function<void(Voice&)> change)
{
    return {
        { 0.0, [first](VoiceContext&, Voice& v) { first(v); v.Trigger(1); } },
        { 0.02, [change](VoiceContext&, Voice& v) { change(v); } },
        { 0.04, [](VoiceContext&, Voice& v) { v.SetAccent(0.7f); v.Trigger(3); } },
        { 0.06, [](VoiceContext& c, Voice&) { c.SetVoiceSampleRate(kOtherRateHz); } },
        { 0.08, [rateHz](VoiceContext& c, Voice&) { c.SetVoiceSampleRate(rateHz); } },
        { 0.09, [](VoiceContext&, Voice& v) { v.Trigger(1); } },
    };
}

template <typename Voice>
void ExpectRunsMatchSampleBySample(const Script<Voice>& script, double rateHz)
{
    Side<Voice> plain(rateHz);
    Side<Voice> runs(rateHz);
    std::vector<bool> done(script.events.size(), false);
    bool endedInsideARun = false;
    double elapsed = 0.0;
    float loudest = 0.0f;
    for (int run = 0; elapsed < script.seconds; ++run)
    {
        for (std::size_t e = 0; e < script.events.size(); ++e)
        {
            if (done[e] || elapsed < script.events[e].seconds)
                continue;
            done[e] = true;
            script.events[e].action(plain.context, plain.voice);
            script.events[e].action(runs.context, runs.voice);
        }
        const int count = kRunLengths[static_cast<std::size_t>(run) % std::size(kRunLengths)];
        for (Side<Voice>* side : { &plain, &runs })
            for (int s = 0; s < count; ++s)
                side->context.AdvanceNoiseForRun(s);

        // Both add into the same non-zero contents; the third float of each triple is not theirs.
        std::vector<float> expected(static_cast<std::size_t>(count * kStride));
        for (std::size_t k = 0; k < expected.size(); ++k)
            expected[k] = 0.125f * static_cast<float>(k % 7) - 0.25f;
        std::vector<float> actual = expected;
        for (int s = 0; s < count; ++s)
        {
            const bool wasActive = plain.voice.IsActive();
            plain.context.SelectRunSample(s);
            loudest = std::max(loudest, std::fabs(plain.voice.RenderInto(expected.data() + s * kStride)));
            if (wasActive && !plain.voice.IsActive() && s > 0 && count > 1)
                endedInsideARun = true;
        }
        runs.voice.RenderRun(actual.data(), kStride, count);

        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(expected[k]), std::bit_cast<std::uint32_t>(actual[k]))
                << "run " << run << ", sample " << k / kStride << " of " << count << ", float " << k % kStride
                << ": " << expected[k] << " sample by sample, " << actual[k] << " in the run";
        }
        ASSERT_EQ(Describe(script, plain.voice), Describe(script, runs.voice)) << "after run " << run;
        elapsed += count / plain.context.VoiceSampleRate();
    }
    EXPECT_GT(loudest, 0.01f) << "the voice must sound, or the comparison proves little";
    EXPECT_FALSE(plain.voice.IsActive()) << "the script must run until the sound ends";
    EXPECT_TRUE(endedInsideARun) << "the sound must end inside a run, after samples of the steady loop";
}

Script<BassDrum808> BassDrumScript(double rateHz)
{
    return {
        CommonEvents<BassDrum808>(
            rateHz,
            [](BassDrum808& v) { v.SetLevel(0.9f); v.SetTune(0.5f); v.SetTone(0.4f); v.SetDecay(0.0f); },
            [](BassDrum808& v) { v.SetTune(0.7f); v.SetTone(0.8f); v.SetDecay(0.2f); }),
        BassDrum808::kActiveSeconds + 0.2,
        [](const BassDrum808& v) { return "frequency " + Bits(v.GetFrequency()) + " gain " + Bits(v.GetGain()); },
    };
}

Script<CowBell808> CowBellScript(double rateHz)
{
    return {
        CommonEvents<CowBell808>(
            rateHz,
            [](CowBell808& v) { v.SetLevel(0.9f); v.SetTune(0.5f); v.SetTone(0.3f); v.SetDecay(1.0f); },
            [](CowBell808& v) { v.SetTune(0.9f); v.SetTone(0.6f); v.SetDecay(0.6f); }),
        // 3 s worth of table samples at 2^0.8 times the recording's speed, and some.
        2.0,
        [](const CowBell808& v) { return "gain " + Bits(v.GetGain()); },
    };
}

Script<Claves808> ClavesScript(double rateHz)
{
    return {
        CommonEvents<Claves808>(
            rateHz, [](Claves808& v) { v.SetLevel(0.9f); v.SetTune(0.5f); v.SetDecay(0.0f); },
            [](Claves808& v) { v.SetTune(0.8f); v.SetDecay(0.4f); }),
        Claves808::kActiveSeconds + 0.2,
        [](const Claves808& v) { return "click " + Bits(v.GetClickEnvelope()); },
    };
}

Script<Rimshot808> RimshotScript(double rateHz)
{
    return {
        CommonEvents<Rimshot808>(
            rateHz, [](Rimshot808& v) { v.SetLevel(0.9f); v.SetTune(0.5f); },
            [](Rimshot808& v) { v.SetTune(0.9f); }),
        Rimshot808::kActiveSeconds + 0.2,
        [](const Rimshot808& v) {
            return "click " + Bits(v.GetClickEnvelope()) + " weights " + Bits(v.GetWeight(0)) + " "
                   + Bits(v.GetWeight(1)) + " " + Bits(v.GetWeight(2));
        },
    };
}

struct VoiceCase
{
    const char* name;
    void (*check)(double rateHz);
};

void PrintTo(const VoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class Voices808Run : public testing::TestWithParam<VoiceCase>
{
};

TEST_P(Voices808Run, RunsMatchSampleBySample)
{
    for (const double rate : kTestRates)
    {
        SCOPED_TRACE(testing::Message() << rate << " Hz");
        GetParam().check(rate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Voices, Voices808Run,
    testing::Values(
        VoiceCase { "BassDrum", [](double r) { ExpectRunsMatchSampleBySample(BassDrumScript(r), r); } },
        VoiceCase { "CowBell", [](double r) { ExpectRunsMatchSampleBySample(CowBellScript(r), r); } },
        VoiceCase { "Claves", [](double r) { ExpectRunsMatchSampleBySample(ClavesScript(r), r); } },
        VoiceCase { "Rimshot", [](double r) { ExpectRunsMatchSampleBySample(RimshotScript(r), r); } }),
    [](const testing::TestParamInfo<VoiceCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantrix::test
