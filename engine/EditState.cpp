// What the editors change besides patterns and parameters: the edit lane, the page of the step
// keys, the edit modes, and the front panels' part modes. Engine owner's thread.

#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <algorithm>

namespace vantrix
{
namespace
{

/** Steps per page of the step keys. */
constexpr int kPageSteps = 16;

// Any nonzero value becomes 1, so the toggles below only ever see 0 or 1.
int Flag(int value) noexcept
{
    return value != 0 ? 1 : 0;
}

} // namespace

void Synth808::SetEditState(EditState what, int value) noexcept
{
    switch (what)
    {
    case EditState::EditLane: EditLane = std::clamp(value, 0, kNumEditLanes - 1); break;
    // There are only two pages: any value of 16 or more picks 16, and anything else picks 0 (20
    // gives 16, 5 gives 0).
    case EditState::PageOffset: PageOffset = value >= kPageSteps ? kPageSteps : 0; break;
    case EditState::FlamEditMode: FlamEditMode = Flag(value); break;
    case EditState::PatternWriteMode: PatternWriteMode = Flag(value); break;
    case EditState::LengthEditMode: LengthEditMode = Flag(value); break;
    case EditState::FollowPage: FollowPage = Flag(value); break;
    }
}

void Synth808::ToggleEditState(EditState what) noexcept
{
    switch (what)
    {
    // Masking the low bit keeps the result 0 or 1 even if the field held something else; 2 becomes
    // 1.
    case EditState::FlamEditMode: FlamEditMode = 1 - (FlamEditMode & 1); break;
    case EditState::PatternWriteMode: PatternWriteMode = 1 - (PatternWriteMode & 1); break;
    case EditState::LengthEditMode: LengthEditMode = 1 - (LengthEditMode & 1); break;
    case EditState::FollowPage: FollowPage = 1 - (FollowPage & 1); break;
    // These are not flags, so toggling them does nothing.
    case EditState::EditLane:
    case EditState::PageOffset: break;
    }
}

void Synth808::TogglePanelMute(int part) noexcept
{
    // A part index outside 0..10 is ignored.
    if (part >= 0 && part < kNumParts)
        PanelMute[part] = 1 - PanelMute[part];
}

void Synth808::ToggleSoloGate(int part) noexcept
{
    if (part < 0 || part >= kNumParts)
        return;
    const int gate = SoloGate[part];
    SoloGate[part] = 1 - gate;
    // Solo takes the old gate value. Opening the gate (0 to 1) clears Solo, and closing it sets
    // Solo to 1.
    Solo[part] = gate;
}

void Synth808::ToggleSolo(int part) noexcept
{
    if (part >= 0 && part < kNumParts)
        SetSolo(part, 1 - Solo[part]);
}

void Synth808::SetShuffleOn(int amount) noexcept
{
    // Only the clamped current pattern's record is written. Shuffle is switched on even when the
    // clamped amount is 0.
    PatternRecord& record = PatternStore[std::clamp(CurrentPattern, 0, kNumPatterns - 1)];
    record.shuffle = static_cast<int8_t>(std::clamp(amount, 0, kMaxShuffle));
    record.shuffleEnabled = 1;
}

} // namespace vantrix
