// The block renderer measured: silence, the master chain's bound and volume, mutes, the part
// buses and the channel count it is given, the sample rate it runs at, and automation playback
// and recording. The effect path has its own tests (EffectPathTest.cpp).

#include "AudioMeasure.h"
#include "EngineTestRig.h"
#include "VoiceTestRig.h"

#include "engine/MasterChain.h"
#include "engine/voices/BassDrum808.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

double PeakOf(const std::vector<float>& x, std::size_t from = 0, std::size_t to = static_cast<std::size_t>(-1))
{
    return Peak(x, from, to);
}

/** A loud 808 pattern: bass drum and snare on every step, strong and accented. */
void WriteBusyPattern(EngineRig& rig)
{
    for (int step = 0; step < 16; ++step)
    {
        rig.SetLane(0, step, 0, 2);
        rig.SetPart(0, step, PartBD, 2);
        rig.SetPart(0, step, PartSD, step % 2 == 0 ? 2 : 1);
    }
}

} // namespace

TEST(Render, SilenceInGivesSilenceOut)
{
    for (const int running : { 0, 1 })
    {
        SCOPED_TRACE(running);
        EngineRig rig;
        rig->MultioutEnabled = 1;
        if (running)
            rig.Start();
        constexpr int kSamples = 4096;
        std::vector<std::vector<float>> channels(EngineRig::kChannels, std::vector<float>(kSamples, 0.5f));
        for (int i = 0; i < kSamples; ++i)
            channels[0][static_cast<std::size_t>(i)] = channels[1][static_cast<std::size_t>(i)] = std::sin(0.01f * i);
        const std::vector<float> bus1 = channels[0];
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back(channel.data());
        rig->Render(pointers.data(), EngineRig::kChannels, kSamples);

        EXPECT_EQ(channels[0], bus1) << "bus 1 is added to, and silence adds exactly nothing";
        EXPECT_EQ(channels[1], bus1);
        for (int c = 2; c < EngineRig::kChannels; ++c)
            EXPECT_TRUE(IsExactlySilent(channels[static_cast<std::size_t>(c)])) << "channel " << c;
    }
}

TEST(Render, TheOutputNeverExceedsTheMasterChainsBound)
{
    EngineRig rig;
    WriteBusyPattern(rig);
    rig.SetParameter(ParamMasterVolume, 1.0f);
    rig.SetParameter(ParamAccentLevel, 1.0f);
    for (const int level : { ParamBdLevel, ParamSdLevel })
        rig.SetParameter(level, 40.0f);
    rig.Start();
    const auto out = rig.Render(44100);
    const double peak = std::max(PeakOf(out.left), PeakOf(out.right));
    EXPECT_LE(peak, MasterChain::kOutputBound);
    EXPECT_GT(peak, 1.25) << "the pattern drives the saturator close to its bound";
    for (float x : out.left)
        ASSERT_TRUE(std::isfinite(x));
}

TEST(Render, AMasterVolumeOfZeroSettlesToExactSilence)
{
    EngineRig rig;
    WriteBusyPattern(rig);
    rig.SetParameter(ParamMasterVolume, 1.0f);
    rig.Start();
    EngineOutput out;
    rig.Render(out, 1000);
    rig.SetParameter(ParamMasterVolume, 0.0f);
    rig->Parameters[ParamMasterVolume].current = 1.0f; // moving from full volume
    rig.Render(out, 8000);
    EXPECT_GT(PeakOf(out.left, 1000, 1100), 0.01) << "fades, does not cut";
    EXPECT_TRUE(IsExactlySilent(out.left, 4000));
    EXPECT_TRUE(IsExactlySilent(out.right, 4000));
}

TEST(Render, AMuteFadesThePartInsteadOfCuttingIt)
{
    // Two identical engines; one mutes its bass drum while the drum sounds.
    EngineRig muted, open;
    for (EngineRig* rig : { &muted, &open })
    {
        (*rig)->UsePatternParameters = 0; // keep the live targets written below
        (*rig)->MultioutEnabled = 1;
        rig->SetParameter(ParamBdDecay, 1.0f);
        rig->SetPart(0, 0, PartBD, 2);
        rig->Start();
    }
    constexpr long kMuteAt = 3000;
    EngineOutput a = muted.Render(kMuteAt);
    EngineOutput b = open.Render(kMuteAt);
    muted->Parameters[ParamFirstMute + PartBD].target = 1.0f;
    muted.Render(a, 2000);
    open.Render(b, 2000);

    // The part bus carries the part at its mute gain: the ratio to the unmuted drum is the gain.
    const auto& x = a.partLeft[PartBD];
    const auto& y = b.partLeft[PartBD];
    auto gainAt = [&](long n) {
        // Averaged over a few samples where the reference is clearly not near a zero crossing.
        double num = 0.0, den = 0.0;
        for (long i = n - 2; i <= n + 2; ++i)
        {
            num += std::fabs(x[static_cast<std::size_t>(kMuteAt + i)]);
            den += std::fabs(y[static_cast<std::size_t>(kMuteAt + i)]);
        }
        return num / den;
    };
    EXPECT_EQ(std::vector<float>(x.begin(), x.begin() + kMuteAt), std::vector<float>(y.begin(), y.begin() + kMuteAt));
    EXPECT_GT(gainAt(2), 0.96) << "no cut";
    EXPECT_NEAR(gainAt(69), 0.5, 0.02) << "half way after about 69 samples (1.6 ms)";
    EXPECT_LT(gainAt(700), 0.002) << "gone after a few hundred samples";

    // Bus 1 never steps further between two samples than the unmuted mix does: no click.
    double largestStep = 0.0, largestOpenStep = 0.0;
    for (long i = kMuteAt - 200; i < kMuteAt + 2000; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        largestStep = std::max(largestStep, static_cast<double>(std::fabs(a.left[at] - a.left[at - 1])));
        largestOpenStep = std::max(largestOpenStep, static_cast<double>(std::fabs(b.left[at] - b.left[at - 1])));
    }
    EXPECT_LE(largestStep, largestOpenStep);
}

TEST(Render, PartBusesCarryTheirPartAndNothingElse)
{
    auto render = [](bool bassDrum, bool snare) {
        EngineRig rig;
        rig->MultioutEnabled = 1;
        for (int step = 0; step < 16; step += 2)
        {
            if (bassDrum)
                rig.SetPart(0, step, PartBD, 1);
            if (snare)
                rig.SetPart(0, step + 1, PartSD, 2);
        }
        rig.Start();
        return rig.Render(44100);
    };
    const auto both = render(true, true);
    const auto bassDrumOnly = render(true, false);
    const auto snareOnly = render(false, true);

    EXPECT_GT(PeakOf(both.partLeft[PartBD]), 0.01);
    EXPECT_GT(PeakOf(both.partLeft[PartSD]), 0.01);
    EXPECT_EQ(both.partLeft[PartBD], bassDrumOnly.partLeft[PartBD]);
    EXPECT_EQ(both.partRight[PartBD], bassDrumOnly.partRight[PartBD]);
    EXPECT_EQ(both.partLeft[PartSD], snareOnly.partLeft[PartSD]);
    EXPECT_EQ(both.partRight[PartSD], snareOnly.partRight[PartSD]);
    EXPECT_TRUE(IsExactlySilent(bassDrumOnly.partLeft[PartSD]));
    EXPECT_TRUE(IsExactlySilent(snareOnly.partLeft[PartBD]));
    for (int part = PartLT; part < kNumParts; ++part)
    {
        EXPECT_TRUE(IsExactlySilent(both.partLeft[static_cast<std::size_t>(part)])) << part;
        EXPECT_TRUE(IsExactlySilent(both.partRight[static_cast<std::size_t>(part)])) << part;
    }
    // Bus 1 still carries the whole mix.
    EXPECT_NE(both.left, bassDrumOnly.left);
}

TEST(Render, APartBusCarriesTheVoiceAtATenthBeforeTheMasterChain)
{
    EngineRig rig;
    rig->MultioutEnabled = 1;
    rig.SetPart(0, 0, PartBD, 1);
    rig.Start();
    const auto out = rig.Render(4000);

    VoiceRig<BassDrum808> voice;
    voice.voice.Trigger(1);
    const auto reference = voice.Render(4000.0 / 44100.0, [](BassDrum808& v, std::size_t) {
        v.SetLevel(kInitialParameterValues[ParamBdLevel]);
        v.SetAccent(kInitialParameterValues[ParamAccentLevel]);
        v.SetTune(kInitialParameterValues[ParamBdTuning]);
        v.SetTone(kInitialParameterValues[ParamBdTone]);
        v.SetDecay(kInitialParameterValues[ParamBdDecay]);
    });
    for (std::size_t i = 0; i < reference.size(); ++i)
        if (std::fabs(reference[i]) > 1e-3f)
            ASSERT_NEAR(out.partLeft[PartBD][i] / reference[i], 0.1, 1e-5) << "sample " << i;
}

TEST(Render, ATwoChannelCallWithMultiOutputWritesBusOneOnly)
{
    EngineRig rig;
    rig->MultioutEnabled = 1;
    rig.SetPart(0, 0, PartBD, 2);
    rig.Start();
    std::vector<float> left(512, 0.0f), right(512, 0.0f);
    float* outputs[2] = { left.data(), right.data() }; // nothing beyond these two pointers
    rig->Render(outputs, 2, 512);
    EXPECT_GT(PeakOf(left), 0.0);
    EXPECT_EQ(left, right);
}

TEST(Render, AbsentAndAliasedBusesAreSkipped)
{
    auto render = [](auto&& prepare) {
        EngineRig rig;
        rig->MultioutEnabled = 1;
        rig.SetPart(0, 0, PartBD, 2);
        rig.SetPart(0, 0, PartSD, 2);
        rig.Start();
        std::vector<std::vector<float>> channels(EngineRig::kChannels, std::vector<float>(1024, 0.0f));
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back(channel.data());
        prepare(pointers);
        rig->Render(pointers.data(), EngineRig::kChannels, 1024);
        return channels;
    };
    const auto reference = render([](std::vector<float*>&) {});

    // The bass drum's bus is absent; the snare's bus points at bus 1.
    const auto skipped = render([](std::vector<float*>& p) {
        p[2] = nullptr;
        p[4] = p[0];
        p[5] = p[1];
    });
    EXPECT_EQ(skipped[0], reference[0]) << "bus 1 is never overwritten by a part";
    EXPECT_EQ(skipped[1], reference[1]);
    EXPECT_TRUE(IsExactlySilent(skipped[3])) << "half a bus is no bus";

    // A missing main bus still lets the part buses play.
    const auto noMain = render([](std::vector<float*>& p) { p[1] = nullptr; });
    EXPECT_TRUE(IsExactlySilent(noMain[0]));
    EXPECT_EQ(noMain[2], reference[2]);

    // Fewer channels than buses: only the channels that exist are written.
    EngineRig rig;
    rig->MultioutEnabled = 1;
    rig.SetPart(0, 0, PartSD, 2);
    rig.Start();
    std::vector<std::vector<float>> channels(5, std::vector<float>(256, 0.0f));
    float* pointers[5] = { channels[0].data(), channels[1].data(), channels[2].data(), channels[3].data(),
                           channels[4].data() };
    rig->Render(pointers, 5, 256); // bus 3 (the snare) would need channels 4 and 5
    EXPECT_TRUE(IsExactlySilent(channels[4]));
    EXPECT_GT(PeakOf(channels[0]), 0.0);

    // No outputs at all: the clock and the voices still run.
    EngineRig blind;
    blind.Start();
    blind->Render(nullptr, 0, 6000);
    EXPECT_EQ(blind->CurrentStep, 1);
}

TEST(Render, AChangedSampleRateFieldIsTakenOverAtTheNextCall)
{
    auto bassDrumPitch = [](double rate, bool writeField) {
        EngineRig rig;
        if (writeField)
        {
            rig->SampleRate = static_cast<float>(rate); // as the processor does, without SetSampleRate
            rig->SamplesPerStep = rate / 8.0;
        }
        else
        {
            rig->SetSampleRate(static_cast<float>(rate));
            rig->SetTempo(120.0);
        }
        rig->MultioutEnabled = 1;
        rig.SetPart(0, 0, PartBD, 1);
        rig.Start();
        const auto out = rig.Render(static_cast<long>(rate * 0.2));
        EXPECT_NEAR(rig->GetRateRatio(), 44100.0 / rate, 1e-12);
        return FrequencyByZeroCrossings(out.partLeft[PartBD], rate, 0.02, 0.19);
    };
    const double reference = bassDrumPitch(44100.0, false);
    EXPECT_GT(reference, 45.0);
    for (double rate : { 48000.0, 96000.0 })
    {
        SCOPED_TRACE(rate);
        EXPECT_NEAR(bassDrumPitch(rate, true) / reference, 1.0, 0.01);
    }
}

TEST(Render, TwoFreshEnginesRenderTheSameSamples)
{
    auto render = [] {
        EngineRig rig;
        WriteBusyPattern(rig);
        rig.Start();
        return rig.Render(20000, 333);
    };
    const auto a = render();
    const auto b = render();
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
}

namespace
{

/** The bass drum's pitch during each of the first `steps` steps (one hit per step). */
std::vector<double> BassDrumPitchPerStep(const EngineOutput& out, int steps)
{
    std::vector<double> pitches;
    for (int step = 0; step < steps; ++step)
    {
        const double start = step * 5512.5 / 44100.0;
        pitches.push_back(FrequencyByZeroCrossings(out.partLeft[PartBD], 44100.0, start + 0.005, start + 0.12));
    }
    return pitches;
}

EngineRig BassDrumOnEveryStep()
{
    EngineRig rig;
    rig->MultioutEnabled = 1;
    rig.SetParameter(ParamBdDecay, 0.0f);
    for (int step = 0; step < 16; ++step)
        rig.SetPart(0, step, PartBD, 1);
    return rig;
}

} // namespace

TEST(Render, AutomationChangesTheSoundOnTheStepThatHasIt)
{
    EngineRig rig = BassDrumOnEveryStep();
    SetAutomation(rig->Automation, ParamBdTuning, 0, 2, 1.0f); // half an octave up on step 2 only
    rig.Start();
    const auto pitches = BassDrumPitchPerStep(rig.Render(5 * 5513), 4);
    EXPECT_NEAR(pitches[2] / pitches[1], std::sqrt(2.0), 0.03);
    EXPECT_NEAR(pitches[3] / pitches[1], 1.0, 0.02);

    // Pattern parameters off: the automation is kept but not played.
    EngineRig off = BassDrumOnEveryStep();
    SetAutomation(off->Automation, ParamBdTuning, 0, 2, 1.0f);
    off->UsePatternParameters = 0;
    off.Start();
    const auto flat = BassDrumPitchPerStep(off.Render(5 * 5513), 4);
    EXPECT_NEAR(flat[2] / flat[1], 1.0, 0.02);
}

TEST(Render, AKnobMovedOnTheFilterLaneIsRecordedAndPlayedBack)
{
    EngineRig rig = BassDrumOnEveryStep();
    rig->EditLane = kFilterLane;
    rig->PatternWriteMode = 1;
    rig.Start();
    EngineOutput first;
    rig.Render(first, 2 * 5513 + 100); // step 2 is playing
    ASSERT_EQ(rig->CurrentStep, 2);
    rig->SetParameter(ParamBdTuning, 1.0f);
    EXPECT_EQ(GetAutomation(rig->Automation, ParamBdTuning, 0, 2), 1.0f);
    rig->EditLane = 0;
    rig->SetParameter(ParamBdTuning, 0.5f); // back, outside the filter lane: not recorded
    EXPECT_EQ(GetAutomation(rig->Automation, ParamBdTuning, 0, 2), 1.0f);

    rig.Render(first, 88201 - static_cast<long>(first.left.size()));    // to the end of the pass
    const auto pitches = BassDrumPitchPerStep(rig.Render(5 * 5513), 4); // the next pass
    EXPECT_NEAR(pitches[2] / pitches[1], std::sqrt(2.0), 0.03);
    EXPECT_NEAR(pitches[3] / pitches[1], 1.0, 0.02);
}

TEST(Render, AStepsAutomationIsLookedUpAgainEveryRenderCall)
{
    // Recording over the playing step between two calls is heard at once, not a pass later.
    EngineRig rig = BassDrumOnEveryStep();
    SetAutomation(rig->Automation, ParamBdTuning, 0, 1, 0.5f);
    rig.Start();
    EngineOutput out;
    rig.Render(out, 5513 + 10); // step 1 fired with tuning 0.5
    EXPECT_FLOAT_EQ(rig->Parameters[ParamBdTuning].target, 0.5f);
    SetAutomation(rig->Automation, ParamBdTuning, 0, 1, 0.75f);
    rig.Render(out, 10);
    EXPECT_FLOAT_EQ(rig->Parameters[ParamBdTuning].target, 0.75f);
}
