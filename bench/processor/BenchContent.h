#pragma once

// What the benchmark's instances play, set up before their first block (no audio runs yet, so
// the engine is written directly).

#include "BenchKitSamples.h"

#include "processor/PluginProcessor.h"

namespace vantrix::bench
{

/** Pattern 0 (the one a new instance plays): all eleven parts on every one of its 16 steps, strong
    on the even steps, accents on every fourth step and flams on the odd steps. */
void WriteBusyPattern(PluginProcessor& processor);

/** Fills the whole automation table (1024 entries): 32 sound parameters (tunings, decays, tones,
    the filter) on each of pattern 0's 32 steps, with values that change from step to step. */
void WriteStepAutomation(PluginProcessor& processor);

/** Puts every part on machine `machine` (a `MachineType`) through its host select parameter, as
    the editor does. For the sampler, also loads `kit` into pattern 0's kit players; throws
    std::runtime_error when a sample does not load. */
void SetMachine(PluginProcessor& processor, int machine, const KitSamplePaths& kit);

} // namespace vantrix::bench
