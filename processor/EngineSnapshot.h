#pragma once

// A consistent copy of the engine's persistent data: everything a state save or an export reads,
// taken in one go by the thread that owns the engine, so the reader never sees a pattern or a
// parameter set half-way through an edit.

#include "engine/EngineDocument.h"
#include "engine/EngineTypes.h"

namespace vantrix
{

class Synth808;

/** Plain data, about 600 kB: allocate it once (it is too large for a stack) and refill it with
    `Capture`. */
struct EngineSnapshot : EngineDocument
{
    // Sequencer and edit state
    int CurrentPattern = 0;
    /** The pattern whose stored parameters were applied last (host values reach the engine only
        while it is the current one). */
    int ParameterPattern = 0;
    int QueuedPattern = 0;
    int PatternWriteMode = 1;
    int EditLane = 0;
    int LastTouchedParameter = -1;

    /** The live target of every parameter slot. */
    float ParameterTargets[kParameterSlots] {};

    /** Copies the engine's document and the fields above. Runs on the thread that owns the engine
        (the audio thread at the end of a block while audio runs); plain copies, no allocation, no
        locks. */
    void Capture(const Synth808& engine) noexcept;
};

} // namespace vantrix
