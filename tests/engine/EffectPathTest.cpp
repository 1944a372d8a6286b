// The effect path through the engine: a part switched to it is heard only through the two
// filters (compared with a filter of our own fed the same signal), the "PCF" parameters reach the
// filters, and the filter lane restarts their envelopes.

#include "AudioMeasure.h"
#include "EngineTestRig.h"

#include "engine/MasterChain.h"
#include "engine/voices/PCF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

/** A part bus carries its part at a tenth of the level that enters the mix. */
constexpr float kPartBusGain = 0.1f;

/** Filter settings as parameter values 0..1. */
struct FilterSetting
{
    float cutoff, resonance, mode, attack, decay, mangle, amount;
};

void ApplyFilterSetting(EngineRig& rig, const FilterSetting& f)
{
    rig.SetParameter(ParamPcfCutoff, f.cutoff);
    rig.SetParameter(ParamPcfResonance, f.resonance);
    rig.SetParameter(ParamPcfMode, f.mode);
    rig.SetParameter(ParamPcfAttack, f.attack);
    rig.SetParameter(ParamPcfDecay, f.decay);
    rig.SetParameter(ParamPcfMangle, f.mangle);
    rig.SetParameter(ParamPcfAmount, f.amount);
}

void ApplyFilterSetting(PCF& filter, const FilterSetting& f)
{
    filter.SetCutoff(f.cutoff);
    filter.SetResonance(f.resonance);
    filter.SetFilterType(static_cast<int>(1.0f - f.mode));
    filter.SetAttackTime(f.attack);
    filter.SetDecayTime(f.decay);
    filter.SetDrive(f.mangle);
    filter.SetEnvelopeAmount(f.amount);
}

} // namespace

TEST(EffectPath, APartOnTheEffectPathIsHeardOnlyThroughTheFilter)
{
    // The snare on the effect path, the bass drum dry. Bus 1 must equal the master chain of
    // (bass drum + 2 x filter(snare)), with the filter a fresh one of our own fed the snare from
    // its part bus; a low-pass and a band-pass, with and without the envelope and drive.
    const FilterSetting settings[] = {
        { 0.3f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f, 0.0f }, // low-pass, no envelope
        { 0.2f, 0.8f, 0.0f, 0.0f, 0.3f, 0.0f, 0.6f }, // band-pass, swept by the envelope
        { 0.5f, 0.3f, 1.0f, 0.2f, 0.7f, 0.7f, 0.4f }, // driven low-pass
    };
    for (const double rate : { 44100.0, 96000.0 })
        for (const FilterSetting& setting : settings)
        {
            SCOPED_TRACE(testing::Message() << rate << " Hz, cutoff " << setting.cutoff << " mode " << setting.mode);
            EngineRig rig(rate);
            rig->MultioutEnabled = 1;
            ApplyFilterSetting(rig, setting);
            rig.SetParameter(ParamPcfSwitch, 1.0f);
            for (int part = 0; part < kNumParts; ++part)
                rig.SetParameter(ParamFirstFx + part, part == PartSD ? 1.0f : 0.0f);
            rig.SetParameter(ParamSdLevel, 0.3f); // keep the saturator near linear
            rig.SetParameter(ParamBdLevel, 0.3f);
            rig.SetPart(0, 0, PartSD, 2);
            rig.SetPart(0, 1, PartBD, 1);
            rig.SetLane(0, 0, kFilterLane, 1);
            rig->PatternStore[0].flam = 0; // (a flam fire repeats the filter lane)
            rig.Start();
            const auto samples = static_cast<long>(0.4 * rate);
            const EngineOutput out = rig.Render(samples);

            VoiceContext context;
            context.SetVoiceSampleRate(rate);
            PCF filters[2] = { PCF { context }, PCF { context } };
            MasterChain master[2];
            const float volume = kInitialParameterValues[ParamMasterVolume];
            double error = 0.0, peak = 0.0, dryDifference = 0.0;
            for (int channel = 0; channel < 2; ++channel)
            {
                ApplyFilterSetting(filters[channel], setting);
                filters[channel].Trigger(1); // the filter lane on step 0
                master[channel].SetRateRatio(44100.0 / rate);
                const auto& snare = channel == 0 ? out.partLeft[PartSD] : out.partRight[PartSD];
                const auto& bassDrum = channel == 0 ? out.partLeft[PartBD] : out.partRight[PartBD];
                const auto& bus = channel == 0 ? out.left : out.right;
                for (std::size_t i = 0; i < bus.size(); ++i)
                {
                    const float x = snare[i] / kPartBusGain;
                    const float dry = bassDrum[i] / kPartBusGain;
                    const float filtered = filters[channel].FilterSample(x);
                    const float expected = master[channel].Process(dry + 2.0f * filtered, volume * volume);
                    error = std::max(error, std::fabs(static_cast<double>(bus[i]) - expected));
                    peak = std::max(peak, std::fabs(static_cast<double>(expected)));
                    dryDifference = std::max(dryDifference, std::fabs(static_cast<double>(filtered) - x));
                }
            }
            EXPECT_GT(peak, 0.01);
            EXPECT_LT(error, 1e-4 * peak) << "bus 1 is the dry parts plus twice the filtered effect parts";
            EXPECT_GT(dryDifference, 0.05) << "the filter really changes the sound";
        }
}

TEST(EffectPath, TheSwitchDecidesWhetherTheFxPartsGoThroughTheFilter)
{
    // With the switch at 1 a part with its fx on is filtered; at 0 (or any value whose integer
    // part is even) it is heard dry, and so is a part with its fx off. Any value above 0 runs the
    // filters (on nothing but their denormal guard when no part is routed).
    auto render = [](float pcfSwitch, float fx) {
        EngineRig rig;
        rig.SetParameter(ParamPcfSwitch, pcfSwitch);
        rig.SetParameter(ParamFirstFx + PartBD, fx);
        rig.SetParameter(ParamPcfCutoff, 0.1f); // a closed low-pass: the filtered drum is dull
        rig.SetParameter(ParamPcfMode, 1.0f);
        rig.SetParameter(ParamBdLevel, 0.05f);
        rig.SetPart(0, 0, PartBD, 1);
        rig.Start();
        return rig.Render(8000).left;
    };
    const auto dry = render(0.0f, 1.0f);
    const double dryRms = Rms(dry, 0, dry.size());
    ASSERT_GT(dryRms, 1e-3);
    const auto filtered = render(1.0f, 1.0f);
    EXPECT_GT(Rms(Difference(filtered, dry), 0, dry.size()), 0.2 * dryRms);
    // Off the path, the running filter adds only its denormal guard (about 1e-8).
    EXPECT_LT(Peak(Difference(render(1.0f, 0.0f), dry)), 1e-6);
    EXPECT_LT(Peak(Difference(render(0.5f, 1.0f), dry)), 1e-6) << "a switch value below 1 routes nothing";
    EXPECT_LT(Peak(Difference(render(2.0f, 1.0f), dry)), 1e-6) << "the routing wants an odd integer part";
}

TEST(EffectPath, TheFilterLaneRestartsTheEnvelopeOfBothFilters)
{
    // Filter lane hits on steps 0 and 4 (0 and 0.5 s); a long decay so the envelope is still
    // high when the second hit restarts it from 0.
    for (const double rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE(rate);
        EngineRig rig(rate);
        rig.SetParameter(ParamPcfSwitch, 1.0f);
        rig.SetParameter(ParamPcfAttack, 0.0f);
        rig.SetParameter(ParamPcfDecay, 1.0f);
        rig.SetLane(0, 0, kFilterLane, 1);
        rig.SetLane(0, 4, kFilterLane, 2);
        rig.Start();
        EXPECT_EQ(rig->FilterLeft.GetStage(), -1);

        // Attack time 0: past 0.9 within about 5 ms, then the decay stage.
        EngineOutput out;
        rig.Render(out, static_cast<long>(0.010 * rate), 64);
        EXPECT_EQ(rig->FilterLeft.GetStage(), 1);
        EXPECT_GT(rig->FilterLeft.GetEnvelope(), 0.85f);
        EXPECT_EQ(rig->FilterRight.GetEnvelope(), rig->FilterLeft.GetEnvelope());

        // Just before step 4 the decay (to a tenth in 1 s) has brought it to about 0.3.
        rig.Render(out, static_cast<long>(0.485 * rate) - static_cast<long>(0.010 * rate), 64);
        const float beforeRestart = rig->FilterLeft.GetEnvelope();
        EXPECT_GT(beforeRestart, 0.2f);
        EXPECT_LT(beforeRestart, 0.5f);

        // Step 4 restarts it from 0: a millisecond in, it lies below where it was, and rising.
        rig.Render(out, static_cast<long>(0.0155 * rate) + 1, 64);
        const float restarted = rig->FilterLeft.GetEnvelope();
        EXPECT_EQ(rig->FilterLeft.GetStage(), 0);
        EXPECT_LT(restarted, beforeRestart);
        EXPECT_EQ(rig->FilterRight.GetEnvelope(), restarted);

        // A note on the filter lane's key restarts it too.
        rig->Running = 0;
        rig.Render(out, static_cast<long>(0.1 * rate), 64);
        ASSERT_EQ(rig->FilterLeft.GetStage(), 1);
        rig->NoteOn(52, 100, 0);
        rig.Render(out, 1, 1);
        EXPECT_EQ(rig->FilterLeft.GetStage(), 0);
        EXPECT_LT(rig->FilterLeft.GetEnvelope(), 0.1f);
    }
}

TEST(EffectPath, AFilterLaneByteOfTheFlamFlagAloneRestartsTheFilters)
{
    // The step key in flam-edit mode on the filter lane writes the flam flag alone. Any filter
    // lane byte above 0 restarts the filters, so that step plays exactly as one with the value 1,
    // and differently from an empty filter lane.
    const auto render = [](int filterByte, bool byTheStepKey) {
        EngineRig rig;
        rig.SetParameter(ParamPcfSwitch, 1.0f);
        rig.SetParameter(ParamPcfAmount, 0.8f); // the envelope sweeps the cutoff
        rig.SetParameter(ParamPcfCutoff, 0.2f);
        rig.SetParameter(ParamFirstFx + PartSD, 1.0f);
        rig.SetParameter(ParamSdLevel, 0.3f);
        rig->PatternStore[0].flam = 0;
        rig.SetPart(0, 0, PartSD, 2);
        if (byTheStepKey)
        {
            rig->HandleKey(35); // flam-edit mode on
            rig->HandleKey(28); // the filter lane (write mode is on: no audition)
            rig->HandleKey(0);  // step key 1
            EXPECT_EQ(rig->PatternStore[0].steps[0].lanes[kFilterLane], kLaneFlamBit);
        }
        else
        {
            rig->PatternStore[0].steps[0].lanes[kFilterLane] = static_cast<uint8_t>(filterByte);
        }
        rig.Start();
        return rig.Render(static_cast<long>(0.3 * 44100.0)).left;
    };
    const std::vector<float> plain = render(1, false);
    EXPECT_EQ(render(kLaneFlamBit, false), plain);
    EXPECT_EQ(render(0, true), plain);

    const std::vector<float> untriggered = render(0, false);
    const std::vector<float> envelopeHeard = Difference(plain, untriggered);
    EXPECT_GT(Rms(envelopeHeard, 0, envelopeHeard.size()), 0.1 * Rms(plain, 0, plain.size()));
}
