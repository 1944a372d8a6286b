// The engine's share of the editors' display view (see EngineDisplayView.h).

#include "engine/EngineDisplayView.h"
#include "engine/Synth808.h"

#include <algorithm>
#include <cstring>

namespace vantrix
{
namespace
{

/** Copies the file name of `path` (after its last '/' or '\'), cut to the slot. */
void CopyFileName(const char* path, std::size_t pathSize, char (&name)[EngineDisplayView::kSampleNameSize]) noexcept
{
    // strnlen stops at the slot's end even if the path has no NUL. The loop walks back to just
    // after the last separator. "kits/a/bd.wav" gives "bd.wav", a path with no separator is copied
    // whole, and an empty path gives "".
    const std::size_t length = strnlen(path, pathSize);
    std::size_t start = length;
    while (start > 0 && path[start - 1] != '/' && path[start - 1] != '\\')
        --start;
    // One byte is kept for the NUL, so a 70-character name is cut to 63.
    const std::size_t count = std::min(length - start, sizeof name - 1);
    std::memcpy(name, path + start, count);
    name[count] = '\0';
}

} // namespace

void Synth808::FillDisplayView(EngineDisplayView& view) const noexcept
{
    // The clamped index only picks which record, parameter set, automation entries and kit paths
    // are shown. view.CurrentPattern below still gets the raw value.
    const int pattern = std::clamp(CurrentPattern, 0, kNumPatterns - 1);

    view.Running = Running;
    view.Tempo = Tempo;
    view.SamplesPerStep = SamplesPerStep;
    view.CurrentStep = CurrentStep;
    view.SampleInStep = SampleInStep;
    view.StepPhase = StepPhase;
    view.CurrentPattern = CurrentPattern;
    view.QueuedPattern = QueuedPattern;
    view.ImmediatePatternSelect = ImmediatePatternSelect;

    view.EditLane = EditLane;
    view.PageOffset = PageOffset;
    view.PatternWriteMode = PatternWriteMode;
    view.FlamEditMode = FlamEditMode;
    view.LengthEditMode = LengthEditMode;
    view.FollowPage = FollowPage;
    view.LastTouchedParameter = LastTouchedParameter;

    // This copies only the EngineOptions base of the engine, not the rest of the document.
    view.Options = *this;
    view.Pattern = PatternStore[pattern];

    for (int i = 0; i < kNumParameters; ++i)
        view.LiveTarget[i] = Parameters[i].target;
    // Value mirrors GetParameter. It must follow the LiveTarget loop, because the else branch
    // copies from view.LiveTarget. Only the first kNumParameters slots of the 256 are copied.
    if (UsePatternParameters != 0)
        std::memcpy(view.Value, PatternParameters[pattern], sizeof view.Value);
    else
        std::memcpy(view.Value, view.LiveTarget, sizeof view.Value);
    // Automated is cleared first because the loop only ever sets flags.
    std::memset(view.Automated, 0, sizeof view.Automated);
    // Only the used part of the table: one pass over its entries.
    const int used = std::clamp(Automation.count, 0, kAutomationCapacity);
    for (int e = 0; e < used; ++e)
    {
        const AutomationEntry& entry = Automation.entries[e];
        // Entries for other patterns, or with out-of-range parameter indices, are skipped.
        if (entry.pattern == pattern && entry.parameter >= 0 && entry.parameter < kNumParameters)
            view.Automated[entry.parameter] = true;
    }

    for (int part = 0; part < kNumParts; ++part)
    {
        view.MachineType[part] = GetMachineType(part);
        CopyFileName(KitPaths[pattern][part], kPathSlotSize, view.SampleName[part]);
        view.Solo[part] = Solo[part];
        view.SoloGate[part] = SoloGate[part];
        view.PanelMute[part] = PanelMute[part];
    }
}

// This is read-then-clear: each fired lane bit is handed out by one call only.
uint32_t Synth808::TakeFiredLanes() noexcept
{
    const uint32_t bits = FiredLanes;
    FiredLanes = 0;
    return bits;
}

} // namespace vantrix
