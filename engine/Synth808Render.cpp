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
//
// Between step fires, once no voice needs setting up, the samples up to the next fire are taken
// as one run (RenderRun): steps 1, 3 and 7 for every sample of the run first, then each voice
// renders the whole run, then the mix of each sample. While nothing sounds at all (IsQuiet), the
// samples up to the next fire only move the clock, the noise and the metallic source, and are
// taken in one go. The result is the same, sample for sample.

#include "engine/Synth808.h"

#include "engine/ParameterIndex.h"
#include "engine/dsp/ControlValue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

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

/** The value a smoothed parameter's `current` takes at its next step toward its target by its
    coefficient. Once within `kSettled` it lands on the target (so a volume of 0 becomes exact
    silence and the value never creeps through denormal numbers). A target that is not a number
    is not followed. */
float NextSmoothed(const ParameterSlot& slot) noexcept
{
    static constexpr float kSettled = 1e-7f;
    float current = slot.current;
    if (std::isfinite(slot.target))
    {
        current += (slot.target - current) * ClampControl(slot.coefficient, 0.0f, 1.0f, 0.0f);
        if (std::fabs(slot.target - current) < kSettled)
            current = slot.target;
    }
    if (!std::isfinite(current))
        current = 0.0f;
    return current;
}

/** Moves a smoothed parameter one step (see NextSmoothed) and returns its new value. */
float Smooth(ParameterSlot& slot) noexcept
{
    slot.current = NextSmoothed(slot);
    return slot.current;
}

/** True when the next step leaves a smoothed parameter where it is (arrived, or stuck a rounding
    step short of its target), so every further step does too while the target stays. */
bool StandsStill(const ParameterSlot& slot) noexcept
{
    return NextSmoothed(slot) == slot.current;
}

/** True when two more steps of the one-pole toward `x` would bring `state` back to exactly where
    it is: it has settled into the two values its flipping offset alternates between, so it
    repeats with period 2 for as long as `x` stays. */
bool RepeatsEveryOtherStep(const OnePoleState& state, double x, double k) noexcept
{
    OnePoleState next = state;
    OnePoleStepWith(next, x, k);
    OnePoleStepWith(next, x, k);
    return next.y == state.y;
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

/** sum[i] += gain[i] x pair[i] over the `count` samples of a run, both channels side by side:
    one part into a run's dry or effect sum. The gains come doubled, one per channel, so the sum
    is one plain element-wise pass. */
void AddPartToRunSum(float (*__restrict sum)[2], const float (*__restrict gains)[2], const float (*__restrict pairs)[2],
                     int count) noexcept
{
    float* __restrict to = sum[0];
    const float* __restrict gain = gains[0];
    const float* __restrict from = pairs[0];
    for (int i = 0; i < 2 * count; ++i)
        to[i] += gain[i] * from[i];
}

} // namespace

/** The channels one render call writes; null where a bus is absent or not to be written. */
struct Synth808::OutputBuses
{
    float* mainLeft = nullptr;
    float* mainRight = nullptr;
    float* partLeft[kNumParts] {};
    float* partRight[kNumParts] {};
};

Synth808::OutputBuses Synth808::ResolveBuses(float** outputs, int numChannels, bool multiOutput) noexcept
{
    Synth808::OutputBuses buses;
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
    Improved909SetUpHeld = false;
    VoicesRestHeld = false;
}

bool Synth808::IsQuiet() noexcept
{
    if (Voices.ReferenceRendering())
        return false;
    if (!StandsStill(Parameters[ParamMasterVolume]) || !StandsStill(Parameters[ParamMasterTune]))
        return false;
    if (FilterRuns() || !MasterLeft.AtRest() || !MasterRight.AtRest())
        return false;
    for (int part = 0; part < kNumParts; ++part)
        if (!RepeatsEveryOtherStep(MuteSmoothers[part], MuteTarget(part), kMuteSmoothing))
            return false;
    return AllVoicesRest();
}

void Synth808::RefreshMuteTargets() noexcept
{
    for (int part = 0; part < kNumParts; ++part)
        MuteTargets[part] = 1.0 - ClampControl(Parameters[ParamFirstMute + part].target, 0.0f, 1.0f, 0.0f);
}

void Synth808::BeginVoicePass(float masterTune) noexcept
{
    Pass.renderResting = Voices.ReferenceRendering();
    Pass.rendered = 0;
    Pass.setUp = SetUpSamplesLeft > 0 || !(masterTune == SetUpMasterTune) || Pass.renderResting;
    if (SetUpSamplesLeft > 0)
        --SetUpSamplesLeft;
    SetUpMasterTune = masterTune;
}

bool Synth808::FilterRuns() const noexcept
{
    return Parameters[ParamPcfSwitch].target > 0.0f;
}

void Synth808::StepMuteSmoothers(SampleControls& controls) noexcept
{
    for (int part = 0; part < kNumParts; ++part)
        controls.muteGain[part] =
            static_cast<float>(OnePoleStepWith(MuteSmoothers[part], MuteTarget(part), kMuteSmoothing));
}

void Synth808::BeginSample(SampleControls& controls, bool stepMutes) noexcept
{
    const float volume = Smooth(Parameters[ParamMasterVolume]);
    controls.volumeSquared = volume * volume;
    if (stepMutes)
        StepMuteSmoothers(controls);
    ReadEffectRouting(controls.toEffect);
}

void Synth808::ReadEffectRouting(bool (&toEffect)[kNumParts]) const noexcept
{
    const bool effectRouting = EffectSwitchOdd(Parameters[ParamPcfSwitch].target);
    for (int part = 0; part < kNumParts; ++part)
        toEffect[part] = effectRouting && Parameters[ParamFirstFx + part].target > 0.0f;
}

void Synth808::FinishSample(const SampleControls& controls, const OutputBuses& buses, int i) noexcept
{
    Voices.AdvanceNoise();
    const float masterTune = 2.0f * Smooth(Parameters[ParamMasterTune]) - 1.0f;
    const float metal = Metal.Tick();

    // The sample is a run of one: its pairs, volume and mute gains in the run's first column.
    BeginVoicePass(masterTune);
    for (auto& part : RunPairs)
        part[0][0] = part[0][1] = 0.0f;
    RenderVoices(PassPairs { RunPairs[0][0], 2 * kMaxRunSamples, 2, 1 }, masterTune, &metal);

    if (FilterRuns() && Pass.setUp)
        SetUpFilters();
    RunVolumeSquared[0] = controls.volumeSquared;
    for (int part = 0; part < kNumParts; ++part)
        RunMuteGain[part][0][0] = RunMuteGain[part][0][1] = controls.muteGain[part];
    MixRun(buses, i, 1, controls.toEffect);
}

bool Synth808::CanRenderRun() const noexcept
{
    // The pass of the next sample would not set the voices up (see BeginVoicePass): no set-up
    // samples are left, and the master tune has arrived where the voices were last set up with.
    if (SetUpSamplesLeft > 0 || Voices.ReferenceRendering())
        return false;
    const ParameterSlot& tune = Parameters[ParamMasterTune];
    return StandsStill(tune) && 2.0f * tune.current - 1.0f == SetUpMasterTune;
}

int Synth808::RenderRun(const OutputBuses& buses, int first, int maxCount) noexcept
{
    // Everything a sample does apart from the voices and the mix depends on neither, so the run's
    // samples take it first, in order, up to the next fire; the voices then render the run one
    // after another, and the mix follows. Between fires no voice is set up or triggered and no
    // parameter target changes, so each voice renders exactly what it would have rendered
    // interleaved, and each part's mute smoother and each channel's chain see the same inputs in
    // the same order.
    const int limit = std::min(maxCount, kMaxRunSamples);
    const float masterTune = SetUpMasterTune;
    // The metallic source's values are read only by the voices that take them every sample (the
    // 606 model's hats and cymbal), and only while one of them sounds; otherwise it moves ahead in
    // one go after the run.
    const bool metalHeard = SampleInputHeard();
    // The master tune stands still (see CanRenderRun), and so may the volume: its steps would
    // leave it where it is.
    ParameterSlot& volume = Parameters[ParamMasterVolume];
    const bool volumeMoves = !StandsStill(volume);
    // The clock first, up to the next fire.
    const int count = AdvanceStepClockToNextFire(limit);
    if (count == 0)
        return 0;
    for (int s = 0; s < count; ++s)
    {
        if (volumeMoves)
        {
            const float value = Smooth(volume);
            RunVolumeSquared[s] = value * value;
        }
        Voices.AdvanceNoiseForRun(s);
        if (metalHeard)
            RunMetal[s] = Metal.Tick();
    }
    if (!volumeMoves)
        std::fill_n(RunVolumeSquared, count, volume.current * volume.current);
    if (!metalHeard)
        Metal.AdvanceBy(count);
    StepMuteSmoothersOverRun(count);

    Pass.renderResting = false;
    Pass.setUp = false;
    Pass.rendered = 0;
    for (auto& part : RunPairs)
        std::fill_n(part[0], 2 * count, 0.0f);
    RenderVoices(PassPairs { RunPairs[0][0], 2 * kMaxRunSamples, 2, count }, masterTune, RunMetal);
    Voices.SelectRunSample(count - 1);

    bool toEffect[kNumParts];
    ReadEffectRouting(toEffect); // no fire within the run: every sample would read the same
    MixRun(buses, first, count, toEffect);
    return count;
}

void Synth808::StepMuteSmoothersOverRun(int count) noexcept
{
    for (int part = 0; part < kNumParts; ++part)
    {
        OnePoleState& smoother = MuteSmoothers[part];
        const double target = MuteTarget(part);
        float(*gains)[2] = RunMuteGain[part];
        if (RepeatsEveryOtherStep(smoother, target, kMuteSmoothing))
        {
            // Settled: it alternates between the value one step on and the value it has now.
            OnePoleState next = smoother;
            const auto odd = static_cast<float>(OnePoleStepWith(next, target, kMuteSmoothing));
            const auto even = static_cast<float>(smoother.y);
            const float cycle[2][2] = { { odd, odd }, { even, even } };
            int s = 0;
            for (; s + 1 < count; s += 2)
                std::memcpy(gains[s], cycle, sizeof cycle);
            if (s < count)
                std::memcpy(gains[s], cycle[0], sizeof cycle[0]);
            if ((count & 1) != 0)
                smoother = next;
            continue;
        }
        for (int s = 0; s < count; ++s)
            gains[s][0] = gains[s][1] = static_cast<float>(OnePoleStepWith(smoother, target, kMuteSmoothing));
    }
}

void Synth808::MixRun(const OutputBuses& buses, int first, int count, const bool (&toEffect)[kNumParts]) noexcept
{
    // Per channel, the parts routed to the effect are summed (and filtered while the filter
    // runs), the others are summed dry, each sum part after part; then both channels' chains
    // sample by sample, their saturators side by side; then each part into its own bus.
    const bool filterOn = FilterRuns();
    float dry[kMaxRunSamples][2];
    float effect[kMaxRunSamples][2];
    std::fill_n(dry[0], 2 * count, 0.0f);
    std::fill_n(effect[0], 2 * count, 0.0f);
    for (int part = 0; part < kNumParts; ++part)
    {
        AddPartToRunSum(toEffect[part] ? effect : dry, RunMuteGain[part], RunPairs[part], count);
    }
    if (filterOn)
        for (int s = 0; s < count; ++s)
        {
            effect[s][0] = FilterLeft.FilterSample(effect[s][0]);
            effect[s][1] = FilterRight.FilterSample(effect[s][1]);
        }
    float chainInput[2][kMaxRunSamples];
    for (int s = 0; s < count; ++s)
    {
        chainInput[0][s] = dry[s][0] + kEffectReturnGain * effect[s][0];
        chainInput[1][s] = dry[s][1] + kEffectReturnGain * effect[s][1];
    }
    for (int s = 0; s < count; ++s)
    {
        float left = MasterLeft.Drive(chainInput[0][s], RunVolumeSquared[s]);
        float right = MasterRight.Drive(chainInput[1][s], RunVolumeSquared[s]);
        MasterChain::SaturatePair(left, right);
        if (buses.mainLeft != nullptr)
            buses.mainLeft[first + s] += left;
        if (buses.mainRight != nullptr)
            buses.mainRight[first + s] += right;
    }

    for (int part = 0; part < kNumParts; ++part)
    {
        if (buses.partLeft[part] == nullptr)
            continue;
        const float(*gains)[2] = RunMuteGain[part];
        for (int s = 0; s < count; ++s)
        {
            buses.partLeft[part][first + s] = gains[s][0] * RunPairs[part][s][0] * kPartBusGain;
            buses.partRight[part][first + s] = gains[s][1] * RunPairs[part][s][1] * kPartBusGain;
        }
    }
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
    RefreshMuteTargets();
    // Anything may have changed between the calls: the first sample sets the voices up. (Hits
    // triggered between the calls asked for two samples already.)
    SetUpSamplesLeft = std::max(SetUpSamplesLeft, 1);
    SetUpBlockVoices();
    Pass.voices = &Voices;

    const OutputBuses buses = ResolveBuses(outputs, numChannels, MultioutEnabled != 0);
    SampleControls controls {};

    // While the engine is quiet (see IsQuiet) a sample only moves the clock, the noise and the
    // metallic source: the mix is exact silence, the volume and tune smoothers stand still and
    // each mute smoother alternates between two states, so only the parity of the quiet samples
    // is kept. The samples up to the next step fire (all of them while the clock stands) are
    // taken in one go: the clock moves over them as sample by sample, and the noise and the
    // metallic source jump ahead exactly, since nobody reads their values meanwhile. A step fire
    // ends the quiet stretch: the mute smoothers catch up and that sample goes on through the
    // voices as any other; after it the engine may be quiet again (an empty step wakes nothing).
    bool quiet = false;
    int quietStart = 0;
    const auto enterQuietIfPossible = [&](int from) noexcept {
        quiet = IsQuiet();
        quietStart = from;
        if (quiet)
            BeginSample(controls, false); // the volume and the routing the quiet samples would see
    };
    enterQuietIfPossible(0);

    for (int i = 0; i < numSamples; ++i)
    {
        if (quiet)
        {
            const int taken = AdvanceStepClockToNextFire(numSamples - i);
            Voices.AdvanceNoiseBy(taken);
            Metal.AdvanceBy(taken);
            i += taken;
            if (i == numSamples)
                break;
            // A fire is due at this sample. The mute smoothers took this sample's step before
            // it, toward the targets from before it.
            RunStepFireTest(i);
            CatchUpQuietMutes(controls, i + 1 - quietStart);
            WriteSilentPartBuses(buses, quietStart, i);
            FinishSample(controls, buses, i);
            AdvanceStepClock();
            RefreshMuteTargets(); // the fire may have changed them; they count from the next sample
            enterQuietIfPossible(i + 1);
            continue;
        }
        if (CanRenderRun())
        {
            const int taken = RenderRun(buses, i, numSamples - i);
            if (taken > 0)
            {
                i += taken - 1;
                continue;
            }
            // A fire is due at this sample: it goes on as any other.
        }
        BeginSample(controls, true);
        const int firesBefore = StepFires.Count() + StepFires.Dropped();
        RunStepFireTest(i);
        FinishSample(controls, buses, i);
        AdvanceStepClock();
        if (StepFires.Count() + StepFires.Dropped() != firesBefore)
        {
            RefreshMuteTargets();
            enterQuietIfPossible(i + 1);
        }
    }

    if (quiet)
    {
        CatchUpQuietMutes(controls, numSamples - quietStart);
        WriteSilentPartBuses(buses, quietStart, numSamples);
    }
}

void Synth808::CatchUpQuietMutes(SampleControls& controls, int quietSamples) noexcept
{
    // Two steps bring every mute smoother back to where it was; an odd count leaves one to take.
    if (quietSamples % 2 != 0)
        StepMuteSmoothers(controls);
    else
        for (int part = 0; part < kNumParts; ++part)
            controls.muteGain[part] = static_cast<float>(MuteSmoothers[part].y);
}

void Synth808::WriteSilentPartBuses(const OutputBuses& buses, int from, int to) noexcept
{
    if (to <= from)
        return;
    const auto count = static_cast<std::size_t>(to - from);
    for (int part = 0; part < kNumParts; ++part)
    {
        if (buses.partLeft[part] == nullptr)
            continue;
        std::fill_n(buses.partLeft[part] + from, count, 0.0f);
        std::fill_n(buses.partRight[part] + from, count, 0.0f);
    }
}

} // namespace vantrix
