// The Synth808 block renderer: the per-sample order of clock, voices, mix, master chain and
// output buses. Audio thread only; nothing here allocates, locks or does I/O.
//
// Per sample, in this order:
//   1. master volume smoothing (m = current squared), the parts' mute gains, the filter routing;
//   2. the step clock's fire test, which may trigger voices and refresh the parameters;
//   3. the sample's noise, the master tune smoothing;
//   4. every voice is set up and renders into its part's stereo pair;
//   5. per channel: the parts routed to the effect are summed and, while the "PCF Switch" is on,
//      filtered; the dry parts plus twice the effect go through the master chain into bus 1;
//   6. with multi-output on, each part into its own bus;
//   7. the step clock's advance.

#include "engine/Synth808.h"

#include "engine/ParameterIndex.h"
#include "engine/dsp/ControlValue.h"

#include <cmath>

namespace vantrix
{
namespace
{

/** A part bus carries its part at this gain (before the master chain). */
constexpr float kPartBusGain = 0.1f;
/** The effect path returns at twice the level of the dry parts. */
constexpr float kEffectReturnGain = 2.0f;
/** Mute gains move this share of the way per output sample (a fade of a few hundred samples). */
constexpr double kMuteSmoothing = 0.01;

/** The channels one render call writes; null where a bus is absent or not to be written. */
struct OutputBuses
{
    float* mainLeft = nullptr;
    float* mainRight = nullptr;
    float* partLeft[kNumParts] {};
    float* partRight[kNumParts] {};
};

OutputBuses ResolveBuses(float** outputs, int numChannels, bool multiOutput) noexcept
{
    OutputBuses buses;
    if (outputs == nullptr)
        return buses;
    const auto channel = [&](int index) noexcept { return index < numChannels ? outputs[index] : nullptr; };

    if (channel(0) != nullptr && channel(1) != nullptr)
    {
        buses.mainLeft = channel(0);
        buses.mainRight = channel(1);
    }
    if (!multiOutput)
        return buses;

    for (int part = 0; part < kNumParts; ++part)
    {
        float* left = channel(2 * part + 2);
        float* right = channel(2 * part + 3);
        const auto isMain = [&](const float* pointer) noexcept {
            return pointer == channel(0) || pointer == channel(1);
        };
        if (left == nullptr || right == nullptr || isMain(left) || isMain(right))
            continue;
        buses.partLeft[part] = left;
        buses.partRight[part] = right;
    }
    return buses;
}

/** Moves a smoothed parameter's `current` toward its target by its coefficient and returns it.
    Once within `kSettled` it lands on the target (so a volume of 0 becomes exact silence and the
    value never creeps through denormal numbers). A target that is not a number is not followed. */
float Smooth(ParameterSlot& slot) noexcept
{
    static constexpr float kSettled = 1e-7f;
    if (std::isfinite(slot.target))
    {
        slot.current += (slot.target - slot.current) * ClampControl(slot.coefficient, 0.0f, 1.0f, 0.0f);
        if (std::fabs(slot.target - slot.current) < kSettled)
            slot.current = slot.target;
    }
    if (!std::isfinite(slot.current))
        slot.current = 0.0f;
    return slot.current;
}

/** The effect routing switch: on while the integer part of the "PCF Switch" value is odd (the
    switch at 1.0). */
bool EffectSwitchOdd(float value) noexcept
{
    static constexpr float kLargestSwitchValue = 1.0e9f; // keeps the cast defined
    if (!(std::fabs(value) < kLargestSwitchValue))
        return false;
    return (static_cast<int>(value) & 1) != 0;
}

} // namespace

void Synth808::SyncSampleRate() noexcept
{
    if (SampleRate == AppliedSampleRate)
        return;
    // A rate that is not a positive number keeps the voices at the last good one.
    if (!(std::isfinite(SampleRate) && SampleRate > 0.0f))
        return;
    Voices.SetVoiceSampleRate(SampleRate);
    RateRatio = Voices.RateRatio();
    MasterLeft.SetRateRatio(RateRatio);
    MasterRight.SetRateRatio(RateRatio);
    AppliedSampleRate = SampleRate;
}

void Synth808::Render(float** outputs, int numChannels, int numSamples) noexcept
{
    StepFires.Clear();
    if (numSamples <= 0)
        return;

    SyncSampleRate();
    PrepareClock();
    if (UsePatternParameters)
        RefreshParameterTargets(true);
    SetUpBlockVoices();

    const OutputBuses buses = ResolveBuses(outputs, numChannels, MultioutEnabled != 0);
    const auto p = [this](int index) noexcept { return Parameters[index].target; };

    for (int i = 0; i < numSamples; ++i)
    {
        const float volume = Smooth(Parameters[ParamMasterVolume]);
        const float volumeSquared = volume * volume;

        float muteGain[kNumParts];
        for (int part = 0; part < kNumParts; ++part)
        {
            const float muted = ClampControl(p(ParamFirstMute + part), 0.0f, 1.0f, 0.0f);
            muteGain[part] = static_cast<float>(OnePoleStepWith(MuteSmoothers[part], 1.0 - muted, kMuteSmoothing));
        }

        const bool effectRouting = EffectSwitchOdd(p(ParamPcfSwitch));
        bool toEffect[kNumParts];
        for (int part = 0; part < kNumParts; ++part)
            toEffect[part] = effectRouting && p(ParamFirstFx + part) > 0.0f;

        RunStepFireTest(i);

        Voices.AdvanceNoise();
        const float masterTune = 2.0f * Smooth(Parameters[ParamMasterTune]) - 1.0f;

        float pairs[kNumParts][2] = {};
        RenderVoices(pairs, masterTune);

        const bool filterOn = p(ParamPcfSwitch) > 0.0f;
        if (filterOn)
            SetUpFilters();
        for (int channel = 0; channel < 2; ++channel)
        {
            float dry = 0.0f;
            float effect = 0.0f;
            for (int part = 0; part < kNumParts; ++part)
            {
                const float x = muteGain[part] * pairs[part][channel];
                if (toEffect[part])
                    effect += x;
                else
                    dry += x;
            }
            if (filterOn)
                effect = (channel == 0 ? FilterLeft : FilterRight).FilterSample(effect);
            MasterChain& master = channel == 0 ? MasterLeft : MasterRight;
            const float out = master.Process(dry + kEffectReturnGain * effect, volumeSquared);
            if (float* bus = channel == 0 ? buses.mainLeft : buses.mainRight)
                bus[i] += out;
        }

        for (int part = 0; part < kNumParts; ++part)
        {
            if (buses.partLeft[part] == nullptr)
                continue;
            buses.partLeft[part][i] = muteGain[part] * pairs[part][0] * kPartBusGain;
            buses.partRight[part][i] = muteGain[part] * pairs[part][1] * kPartBusGain;
        }

        AdvanceStepClock();
    }
}

} // namespace vantrix
