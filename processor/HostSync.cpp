#include "processor/HostSync.h"

#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{
namespace
{

/** The lead given to the host's phase, in steps: far above the clock's rounding over a block
    (about 1e-12) and far below a sample (1e-9 steps is 5.5e-6 samples at 120 BPM). */
constexpr double kPhaseLead = 1.0e-9;
/** The largest phase below 1.0: a phase of 1.0 or more is no position within a step. */
const double kLargestPhase = std::nextafter(1.0, 0.0);

} // namespace

HostSyncResult HostSync::Process(Synth808& engine, const HostPosition* position, int syncMode, bool panelPlay) noexcept
{
    HostSyncResult result;

    if (panelPlay)
        engine.Start();

    bool syncActive = false;
    const double ticks = position != nullptr ? position->ppqPosition * kTicksPerQuarterNote : 0.0;
    if (!std::isfinite(ticks))
        position = nullptr;
    if (position != nullptr && syncMode == 1)
    {
        if (position->hasTempo && std::isfinite(position->bpm) && position->bpm > 0.0)
            engine.SetTempo(std::clamp(position->bpm, kMinHostTempoBpm, kMaxHostTempoBpm));

        if (position->isPlaying && ticks >= 0.0)
        {
            syncActive = true;
        }
        else if (ticks != LastPpqTicks && !panelPlay)
        {
            // The host moved while stopped: the sequencer stops with it, unless the panel plays
            // it on its own clock (then the start control keeps showing that).
            engine.Halt();
            result.clearPlaying = true;
        }

        if (syncActive || panelPlay)
            engine.Start();
        else
            engine.Stop();

        if (syncActive)
        {
            AlignToHost(engine, ticks);
            LastPpqTicks = ticks;
        }
    }

    if (WasSyncActive && !syncActive)
    {
        engine.Halt();
        result.clearPanelPlay = true;
        engine.ResetKitPlayers();
    }
    WasSyncActive = syncActive;
    result.syncActive = syncActive;
    return result;
}

void HostSync::AlignToHost(Synth808& engine, double ticks) noexcept
{
    int patternIndex = std::clamp(engine.CurrentPattern, 0, kNumPatterns - 1);
    const double hostStepsFromZero = ticks / kTicksPerStep;

    // The host's step and phase at the block's first sample, for the pattern that plays.
    double speed = 1.0;
    int length = 1;
    int hostStep = 0;
    double phase = 0.0;
    const auto locate = [&]() noexcept {
        const PatternRecord& pattern = engine.PatternStore[patternIndex];
        speed = SpeedFactor(pattern);
        length = GetLength(pattern); // 1..32 whatever the record says
        const double hostSteps = speed * hostStepsFromZero;
        double wholeSteps = std::floor(hostSteps);
        phase = hostSteps - wholeSteps;
        if (!(phase >= 0.0 && phase < 1.0)) // rounding at the very top of a step
        {
            wholeSteps += 1.0;
            phase = 0.0;
        }
        hostStep = static_cast<int>(std::fmod(wholeSteps, static_cast<double>(length)));
    };
    locate();
    HostStepPhase = phase;

    // Distance from the sequencer's position to the host's, the short way round the pattern.
    int engineStep = engine.CurrentStep % length;
    if (engineStep < 0)
        engineStep += length;
    double difference = (hostStep + phase) - (engineStep + engine.StepPhase);
    difference -= length * std::floor(difference / length + 0.5);

    // The clock adds a phase increment per sample; its rounding can leave a step boundary that
    // falls exactly on a sample a hair short of 1.0, one sample late. A tiny lead on the host's
    // phase, renewed every block, keeps such boundaries on their sample.
    const double leadingPhase = std::min(phase + kPhaseLead, kLargestPhase);

    if (std::fabs(difference) <= kRealignToleranceSteps)
    {
        if (engineStep == hostStep)
        {
            engine.SetStepPhase(leadingPhase);
            return;
        }
        if (difference < 0.0)
            return; // the sequencer has just moved on to the host's next step: leave it
        // The host has just crossed into the next step and the sequencer is about to: cross now,
        // so the step fires at the first sample. At the pattern's end the queued pattern takes
        // over, as at the clock's own wrap.
        if (engineStep + 1 >= length)
        {
            engine.TakeQueuedPattern();
            patternIndex = engine.CurrentPattern;
            locate();
            HostStepPhase = phase;
        }
    }

    engine.LocateAtPhase(hostStep, phase, std::min(phase + kPhaseLead, kLargestPhase));
}

} // namespace vantrix
