#pragma once

// A consistent copy of the engine's persistent data: everything a state save or an export reads,
// taken in one go by the thread that owns the engine, so the reader never sees a pattern or a
// parameter set half-way through an edit.

#include "engine/AutomationTable.h"
#include "engine/EngineTypes.h"
#include "engine/PatternRecord.h"

namespace vantrix
{

class Synth808;

/** Plain data, about 590 kB: allocate it once (it is too large for a stack) and refill it with
    `Capture`. */
struct EngineSnapshot
{
    // Sequencer and edit state
    int CurrentPattern = 0;
    int QueuedPattern = 0;
    int PatternWriteMode = 1;
    int EditLane = 0;
    int LastTouchedParameter = -1;
    double Tempo = 120.0;

    // Options
    int UsePatternParameters = 1;
    int UseLatchPitch = 1;
    int UsePitchMode = 0;
    int Improved606 = 1;
    int Improved808 = 1;
    int Improved909 = 1;
    int MultioutEnabled = 0;

    /** The live target of every parameter slot. */
    float ParameterTargets[kParameterSlots] {};

    PatternRecord PatternStore[kNumPatterns] {};
    float PatternParameters[kNumPatterns][kParameterSlots] {};
    AutomationTable Automation {};
    AutomationTable AutomationClipboard {};

    char SampleFolder[kPathSlotSize] {};
    char KitPaths[kNumPatterns][kNumParts][kPathSlotSize] {};

    /** Copies the fields above from `engine`. Runs on the thread that owns the engine (the audio
        thread at the end of a block while audio runs); plain copies, no allocation, no locks. */
    void Capture(const Synth808& engine) noexcept;
};

} // namespace vantrix
