// The Synth808 step clock: once per output sample, the fire test before the voices render and the
// advance after them. Audio thread only.
//
// A step lasts SamplesPerStep / speed factor samples. Its main fire comes at sample 0 of the step,
// or later by the shuffle delay on odd steps; its flam fire comes the flam offset after the main
// fire. Both offsets are fractions of SamplesPerStep (shuffle and flam / 127) and are not rescaled
// by the speed factor, so a stored groove keeps its feel. At the faster speeds, or with a late
// shuffle, such an offset can reach past the end of the step. A flam that falls beyond its step
// does not happen. A delayed main fire that would never come (heavy shuffle at a high speed) is
// fired on the step's last sample instead, so a step's hits are never lost as a whole; the clock
// itself runs on unchanged, so every other fire lands where the recurrence puts it.

#include "engine/Synth808.h"

#include "engine/PatternOperations.h"
#include "engine/dsp/RepeatedAddition.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantrix
{
namespace
{

/** Steps per page of the step keys. */
constexpr int kPageSize = 16;

/** Lanes 0..11 (the accent and the parts) carry values and flam flags; lanes 12 and 13 pass as
    they are. */
constexpr int kNumValueLanes = kNumParts + 1;
/** Bits 3-7 of a lane byte: what a lane without its flam flag keeps at the flam fire (0 for
    every byte the editing operations write). */
constexpr uint8_t kLaneHighBits = 0xF8;

/** `value` modulo `divisor` (divisor >= 1), always 0..divisor-1. */
int PositiveModulo(int value, int divisor) noexcept
{
    const int remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

} // namespace

int Synth808::PlayingPatternIndex() const noexcept
{
    return std::clamp(CurrentPattern, 0, kNumPatterns - 1);
}

void Synth808::PrepareClock() noexcept
{
    // The processor writes these fields directly; anything that is not a usable number stops here
    // instead of reaching a division, a modulo or an array index.
    const double samplesPerStep = SamplesPerStep;
    if (std::isfinite(samplesPerStep) && samplesPerStep > 0.0)
        ClockSamplesPerStep = std::clamp(samplesPerStep, kMinClockSamplesPerStep, kMaxClockSamplesPerStep);

    CurrentPattern = PlayingPatternIndex();
    QueuedPattern = std::clamp(QueuedPattern, 0, kNumPatterns - 1);

    // A step at or past the length is wrapped by the next advance; only a negative or far-off step
    // is brought back here.
    if (CurrentStep < 0 || CurrentStep > kMaxSteps)
        CurrentStep = PositiveModulo(CurrentStep, GetLength(PatternStore[CurrentPattern]));
    if (!(StepPhase >= 0.0 && StepPhase < 1.0))
        StepPhase = std::isfinite(StepPhase) && StepPhase > 0.0 ? StepPhase - std::floor(StepPhase) : 0.0;
    const int sampleLimit = static_cast<int>(kMaxClockSamplesPerStep);
    SampleInStep = std::clamp(SampleInStep, -sampleLimit, sampleLimit);
    ClockFlamPosition = FlamPosition(PatternStore[CurrentPattern], ClockSamplesPerStep);
}

bool Synth808::IsLastSampleOfStep() const noexcept
{
    // The same arithmetic as the advance, so "last" here is exactly the sample the step ends on.
    return StepPhase + PrescaleFactor / ClockSamplesPerStep >= 1.0;
}

Synth808::DueFire Synth808::DueStepFire() const noexcept
{
    if (!Running)
        return DueFire::None;

    const int flamPosition = ClockFlamPosition;

    // The main fire wins when the flam position is also 0, so a flam of 0 fires once.
    if (SampleInStep == 0)
        return DueFire::Main;
    if (SampleInStep == flamPosition)
        return DueFire::Flam;

    // A delayed main fire still waiting on the step's last sample would never come: it fires
    // now. (The speed factor is renewed only at sample 0 of a step, so the current one decides
    // which sample is the last.)
    if (SampleInStep < 0 && IsLastSampleOfStep())
        return DueFire::Main;
    return DueFire::None;
}

void Synth808::RunStepFireTest(int sampleOffset) noexcept
{
    switch (DueStepFire())
    {
    case DueFire::None: return;
    case DueFire::Main: FireStep(sampleOffset, false); return;
    case DueFire::Flam: FireStep(sampleOffset, true); return;
    }
}

void Synth808::FireStep(int sampleOffset, bool flam) noexcept
{
    const PatternRecord& pattern = PatternStore[PlayingPatternIndex()];
    const int step = PositiveModulo(CurrentStep, GetLength(pattern));
    if (FollowPage == 1)
        PageOffset = CurrentStep / kPageSize * kPageSize;

    StepRecord fired;
    if (!flam)
    {
        const StepRecord& raw = pattern.steps[step];
        LastStep = raw;
        for (int lane = 0; lane < kNumValueLanes; ++lane)
            fired.lanes[lane] = raw.lanes[lane] & kLaneValueMask;
        for (int lane = kNumValueLanes; lane < kNumLanes; ++lane)
            fired.lanes[lane] = raw.lanes[lane];
    }
    else
    {
        // The flam fire repeats the lanes that carry the flam flag; the filter lane fires again.
        for (int lane = 0; lane < kNumValueLanes; ++lane)
        {
            const uint8_t byte = LastStep.lanes[lane];
            fired.lanes[lane] = (byte & kLaneFlamBit) != 0 ? (byte & kLaneValueMask) : (byte & kLaneHighBits);
        }
        for (int lane = kNumValueLanes; lane < kNumLanes; ++lane)
            fired.lanes[lane] = LastStep.lanes[lane];
    }

    if (UsePatternParameters)
        RefreshParameterTargets(!flam);

    SetUpVoicesSoon();

    const StepRecord asFired = fired;
    TriggerStep(fired);

    // MIDI out follows what sounded. The step trigger clears the closed hat under an open one so
    // that the 909 closed hat stays silent; on any other machine the closed hat did sound, so its
    // note goes out.
    StepRecord heard = fired;
    constexpr int kClosedHatLane = PartCH + 1;
    if ((asFired.lanes[kClosedHatLane] & kLaneValueMask) != 0 && (fired.lanes[kClosedHatLane] & kLaneValueMask) == 0
        && GetMachineType(PartCH) != Machine909)
        heard.lanes[kClosedHatLane] = asFired.lanes[kClosedHatLane];
    for (int lane = 0; lane < kNumValueLanes; ++lane)
        heard.lanes[lane] &= kLaneValueMask;

    UpdateMidiOutNotes(heard);
    StepFires.Add({ sampleOffset, step, flam, heard });
}

void Synth808::AdvanceStepClock() noexcept
{
    const PatternRecord& pattern = PatternStore[PlayingPatternIndex()];
    if (SampleInStep == 0)
        PrescaleFactor = SpeedFactor(pattern);
    if (!Running)
        return;

    ++SampleInStep;
    StepPhase += PrescaleFactor / ClockSamplesPerStep;
    SampleCount += 1.0;
    if (StepPhase < 1.0)
        return;

    StepPhase -= 1.0;
    ++CurrentStep;
    SampleInStep = 0;
    // The odd/even test sees the step before the wrap, so with an odd length the first step after
    // the wrap can be delayed too.
    if (IsShuffledStep(pattern, CurrentStep))
        SampleInStep = -ShuffleDelay(pattern, ClockSamplesPerStep);
    if (CurrentStep >= GetLength(pattern))
    {
        CurrentStep = 0;
        CurrentPattern = std::clamp(QueuedPattern, 0, kNumPatterns - 1);
        ClockFlamPosition = FlamPosition(PatternStore[CurrentPattern], ClockSamplesPerStep);
    }
}

int Synth808::AdvanceStepClockInsideStep(int maxSamples) noexcept
{
    // Inside a step, away from its (delayed) main fire and its flam position, with the step's last
    // sample still ahead, the fire test finds nothing and the advance only counts: the speed
    // factor is renewed at sample 0 alone and nothing wraps. The sample numbers that may fire are
    // known ahead, so only the phase has to be followed, addition by addition as the advance
    // rounds them.
    if (!Running || SampleInStep == 0 || SampleInStep == ClockFlamPosition || maxSamples <= 0)
        return 0;
    int limit = maxSamples;
    if (SampleInStep < 0)
        limit = std::min(limit, -SampleInStep); // up to the delayed main fire
    if (ClockFlamPosition > SampleInStep)
        limit = std::min(limit, ClockFlamPosition - SampleInStep);

    const double increment = PrescaleFactor / ClockSamplesPerStep; // as AdvanceStepClock adds it
    const int taken = AddWhileBelow(StepPhase, increment, 1.0, limit);
    SampleInStep += taken;
    AddWhileBelow(SampleCount, 1.0, std::numeric_limits<double>::infinity(), taken);
    return taken;
}

int Synth808::AdvanceStepClockToNextFire(int maxSamples) noexcept
{
    if (maxSamples <= 0)
        return 0;
    if (!Running)
    {
        // A stopped clock fires nothing and only renews its speed factor at the step start: the
        // same value every sample, so one advance stands for them all.
        AdvanceStepClock();
        return maxSamples;
    }
    // The stretch inside the step in one go, a sample at the step's edges through the full fire
    // test and advance.
    int count = 0;
    while (count < maxSamples)
    {
        int taken = AdvanceStepClockInsideStep(maxSamples - count);
        if (taken == 0)
        {
            if (DueStepFire() != DueFire::None)
                break;
            AdvanceStepClock();
            taken = 1;
        }
        count += taken;
    }
    return count;
}

} // namespace vantrix
