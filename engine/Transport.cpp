// The sequencer's transport verbs: how the processor, the host sync and the editors start, stop
// and move the step clock. Nothing outside the engine writes the clock's fields. Engine owner's
// thread (the audio thread while audio runs).

#include "engine/Synth808.h"

#include "engine/PatternOperations.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{
namespace
{

/** The step length the clock starts with (120 BPM at 44.1 kHz), for samples per step that are not
    a usable number. */
constexpr double kFallbackSamplesPerStep = 5512.5;

} // namespace

void Synth808::Rewind() noexcept
{
    CurrentStep = 0;
    StepPhase = 0.0;
    SampleCount = 0.0;
    SampleInStep = 0;
}

void Synth808::Start() noexcept
{
    if (Running != 1)
        Rewind();
    Running = 1;
}

void Synth808::Stop() noexcept
{
    if (Running != 0)
        Rewind();
    Running = 0;
}

void Synth808::Halt() noexcept
{
    Running = 0;
    StepPhase = 0.0;
    SampleCount = 0.0;
}

void Synth808::Locate(int step, int sampleInStep) noexcept
{
    CurrentStep = step >= 0 && step < kMaxSteps ? step : 0;
    SampleInStep = sampleInStep;
    StepPhase = 0.0;
    SampleCount = 0.0;
}

void Synth808::LocateAtPhase(int step, double phase, double clockPhase) noexcept
{
    const PatternRecord& pattern = PatternStore[std::clamp(CurrentPattern, 0, kNumPatterns - 1)];
    const int length = GetLength(pattern);
    step = std::clamp(step, 0, length - 1);
    const double speed = SpeedFactor(pattern);
    double samplesPerStep = SamplesPerStep;
    if (!(std::isfinite(samplesPerStep) && samplesPerStep > 0.0))
        samplesPerStep = kFallbackSamplesPerStep;
    // The step length the clock plays (any other would not fit the sample counts below).
    samplesPerStep = std::clamp(samplesPerStep, kMinClockSamplesPerStep, kMaxClockSamplesPerStep);

    // The samples since the step began, at the speed this step runs; the main fire comes at sample
    // 0 of the step, or later by the shuffle delay on shuffled steps.
    int sampleInStep = static_cast<int>(std::floor(phase * samplesPerStep / speed));
    if (IsShuffledStep(pattern, step))
        sampleInStep -= ShuffleDelay(pattern, samplesPerStep);

    CurrentStep = step;
    StepPhase = clockPhase;
    SampleInStep = sampleInStep;
    PrescaleFactor = speed;
    // A flam later in this step repeats this step's flammed lanes.
    LastStep = pattern.steps[step];
}

void Synth808::SetStepPhase(double phase) noexcept
{
    StepPhase = phase;
}

void Synth808::MoveToPageStep(int key) noexcept
{
    constexpr int kKeysPerPage = 16;
    if (key >= 0 && key < kKeysPerPage)
        CurrentStep = PageOffset + key;
}

void Synth808::TakeQueuedPattern() noexcept
{
    CurrentPattern = std::clamp(QueuedPattern, 0, kNumPatterns - 1);
}

} // namespace vantrix
