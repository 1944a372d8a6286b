#include "processor/EngineSnapshot.h"

#include "engine/Synth808.h"

#include <cstring>
#include <type_traits>

namespace vantrix
{
namespace
{

/** Copies one array field of the same type and size; the assertion catches an engine field whose
    shape changes without the snapshot following it. */
template <typename Destination, typename Source>
void CopyArray(Destination& destination, const Source& source) noexcept
{
    static_assert(std::is_same_v<std::remove_cv_t<Destination>, std::remove_cv_t<Source>>,
                  "the snapshot field must have the engine field's type");
    static_assert(std::is_trivially_copyable_v<Destination>);
    std::memcpy(&destination, &source, sizeof(Destination));
}

} // namespace

void EngineSnapshot::Capture(const Synth808& engine) noexcept
{
    CurrentPattern = engine.CurrentPattern;
    QueuedPattern = engine.QueuedPattern;
    PatternWriteMode = engine.PatternWriteMode;
    EditLane = engine.EditLane;
    LastTouchedParameter = engine.LastTouchedParameter;
    Tempo = engine.Tempo;

    UsePatternParameters = engine.UsePatternParameters;
    UseLatchPitch = engine.UseLatchPitch;
    UsePitchMode = engine.UsePitchMode;
    Improved606 = engine.Improved606;
    Improved808 = engine.Improved808;
    Improved909 = engine.Improved909;
    MultioutEnabled = engine.MultioutEnabled;

    for (int i = 0; i < kParameterSlots; ++i)
        ParameterTargets[i] = engine.Parameters[i].target;

    CopyArray(PatternStore, engine.PatternStore);
    CopyArray(PatternParameters, engine.PatternParameters);
    CopyArray(Automation, engine.Automation);
    CopyArray(AutomationClipboard, engine.AutomationClipboard);
    CopyArray(SampleFolder, engine.SampleFolder);
    CopyArray(KitPaths, engine.KitPaths);
}

} // namespace vantrix
