/*
 * Fills a snapshot from the engine: first the document base, then the sequencer and edit fields,
 * then every slot's live target.
 */
#include "processor/EngineSnapshot.h"

#include "engine/Synth808.h"

namespace vantrix
{

void EngineSnapshot::Capture(const Synth808& engine) noexcept
{
    // Assigns only the EngineDocument part of the snapshot; the fields below are copied
    // separately.
    static_cast<EngineDocument&>(*this) = engine;

    CurrentPattern = engine.CurrentPattern;
    ParameterPattern = engine.ParameterPattern;
    QueuedPattern = engine.QueuedPattern;
    PatternWriteMode = engine.PatternWriteMode;
    EditLane = engine.EditLane;
    LastTouchedParameter = engine.LastTouchedParameter;

    for (int i = 0; i < kParameterSlots; ++i)
        ParameterTargets[i] = engine.Parameters[i].target;
}

} // namespace vantrix
