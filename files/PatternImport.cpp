/*
 * Collects everything one import changes as a single PatternImport and applies it to the engine in
 * one pass. Importers fill the pattern edits, the stored parameter writes, each part's machine
 * type and the pattern selection; Clear resets all four, and IsEmpty checks all four together.
 * SetPatternMachineType feeds both the parameter list and machineTypes. ApplyPatternImport writes
 * the patterns, then the parameter writes, the machine selects and finally the selection.
 */
#include "files/PatternImport.h"

#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <algorithm>

namespace vantrix
{

void PatternImport::Clear() noexcept
{
    patterns.fill(PatternEdit {});
    parameterWriteCount = 0;
    machineTypes = MakeUnchangedMachineTypes();
    currentPattern = kPatternSelectionUnchanged;
}

int PatternImport::ChangedPatternCount() const noexcept
{
    return static_cast<int>(
        std::count_if(patterns.begin(), patterns.end(), [](const PatternEdit& edit) { return edit.changed; }));
}

bool PatternImport::IsEmpty() const noexcept
{
    const bool machinesUnchanged =
        std::all_of(machineTypes.begin(), machineTypes.end(), [](int type) { return type == kMachineUnchanged; });
    return ChangedPatternCount() == 0 && parameterWriteCount == 0 && machinesUnchanged
           && currentPattern == kPatternSelectionUnchanged;
}

bool PatternImport::AddParameterWrite(int pattern, int index, float value) noexcept
{
    if (parameterWriteCount >= kMaxStoredParameterWrites || pattern < 0 || pattern >= kNumPatterns || index < 0
        || index >= kNumParameters)
        return false;
    // Writes are applied in the order they were added, so a later write to the same pattern and
    // index overrides an earlier one.
    parameterWrites[static_cast<std::size_t>(parameterWriteCount++)] = { pattern, index, value };
    return true;
}

void PatternImport::SetPatternMachineType(int pattern, int machineType) noexcept
{
    const float selectValue = static_cast<float>(machineType) * kMachineSelectScale;
    for (int part = 0; part < kNumParts; ++part)
    {
        // The result is ignored: once the list is full, the select value is not stored, but
        // machineTypes is still set.
        AddParameterWrite(pattern, ParamFirstSelect + part, selectValue);
        machineTypes[static_cast<std::size_t>(part)] = machineType;
    }
}

void ApplyPatternEdit(const PatternEdit& edit, PatternRecord& record) noexcept
{
    if (!edit.changed)
        return;
    record.length = edit.values.length;
    record.shuffle = edit.values.shuffle;
    if (edit.setsPrescale)
        record.prescale = edit.values.prescale;
    // A stepCount out of range cannot index past the steps array: 40 copies 32 steps, and -3
    // copies none.
    const int stepCount = std::clamp(edit.stepCount, 0, kMaxSteps);
    for (int step = 0; step < stepCount; ++step)
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            record.steps[step].lanes[lane] = edit.values.steps[step].lanes[lane];
    // Runs after the copy because the record now mixes imported values with contents it already
    // held.
    SanitizePatternRecord(record);
}

void ApplyPatternImport(const PatternImport& import, Synth808& engine) noexcept
{
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
        ApplyPatternEdit(import.patterns[static_cast<std::size_t>(pattern)], engine.PatternStore[pattern]);

    if (engine.UsePatternParameters)
    {
        // The clamp bounds the loop to the array even if parameterWriteCount was set out of range.
        const int count = std::clamp(import.parameterWriteCount, 0, kMaxStoredParameterWrites);
        for (int i = 0; i < count; ++i)
        {
            const StoredParameterWrite& write = import.parameterWrites[static_cast<std::size_t>(i)];
            engine.SetStoredPatternParameter(write.index, write.pattern, write.value);
        }
    }

    for (int part = 0; part < kNumParts; ++part)
    {
        const int type = import.machineTypes[static_cast<std::size_t>(part)];
        if (type != kMachineUnchanged)
            engine.Parameters[ParamFirstSelect + part].target = static_cast<float>(type) * kMachineSelectScale;
    }

    // kPatternSelectionUnchanged (-1) fails this check, so the engine's selection stays as it is.
    if (import.currentPattern >= 0 && import.currentPattern < kNumPatterns)
    {
        engine.QueuedPattern = import.currentPattern;
        engine.CurrentPattern = import.currentPattern;
    }
}

} // namespace vantrix
