// Pattern parameters and per-step automation played back into the live parameter targets.
// Audio thread only.
//
// While UsePatternParameters is on, the renderer sets every target 0..165 at the start of each
// render call and again at every step fire: to the automation value of (parameter, current
// pattern, current step) where one exists and is not negative, else to the value stored in the
// current pattern's parameter set. The automation of a step is looked up with one scan of the
// table (CollectStepAutomation), never per parameter or per sample: once when the step fires, and
// once per render call, because recording between calls (the processor's parameter poll, an
// editor knob) can change the entry of the very step that is playing. A flam fire reuses the
// values of its main fire.

#include "engine/Synth808.h"

#include "engine/AutomationTable.h"

namespace vantrix
{

void Synth808::RefreshParameterTargets(bool lookUpAutomation) noexcept
{
    const int pattern = PlayingPatternIndex();
    if (lookUpAutomation || pattern != StepAutomationPattern || CurrentStep != StepAutomationStep)
    {
        CollectStepAutomation(Automation, pattern, CurrentStep, StepAutomation);
        StepAutomationPattern = pattern;
        StepAutomationStep = CurrentStep;
    }

    const float* stored = PatternParameters[pattern];
    for (int index = 0; index < kNumParameters; ++index)
    {
        // A negative value (no entry) is never played back; neither is NaN.
        const float automated = StepAutomation[index];
        Parameters[index].target = automated >= 0.0f ? automated : stored[index];
    }
}

} // namespace vantrix
