// The front-panel key commands: every editor edits patterns and moves the sequencer through
// Synth808::HandleKey. Runs on the thread that owns the engine (the audio thread while audio runs,
// where the processor posts each key as a command): no allocation, no locks, no I/O. The clipboard
// keys (see KeyCode.h) touch the clipboards every instance shares: the processor serves
// those on the message thread instead and never posts them to the audio thread.

#include "engine/AutomationTable.h"
#include "engine/KeyCode.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <algorithm>
#include <cstdint>

namespace vantrix
{

namespace
{

/** Half of the 32 steps: the second page of step keys. */
static constexpr int kSecondPage = 16;

/** Tempo keys keep the tempo within this range, in beats per minute. */
static constexpr double kMinKeyTempo = 30.0;
static constexpr double kMaxKeyTempo = 300.0;

/** Velocity of the audition notes that lane keys and lane taps play. */
static constexpr int kAuditionVelocity = 100;

/** Lane values a step key cycles through, and the value a lane tap records. */
static constexpr uint8_t kLaneStrong = 2;

/** Audition note of each edit lane (0 for none): accent none, BD, SD, LT, MT, HT, RS, CP, CB, CY,
    OH, CH. The filter lane has a note only for the lane tap (see AuditionNote). */
static constexpr int kLaneNotes[kNumEditLanes] = { 0, 36, 40, 43, 47, 50, 37, 39, 49, 51, 46, 44, 0 };
static constexpr int kFilterLaneTapNote = 52;

int AuditionNote(int lane, bool laneTap) noexcept
{
    if (lane == kFilterLane)
        return laneTap ? kFilterLaneTapNote : 0;
    return (lane >= 0 && lane < kNumEditLanes) ? kLaneNotes[lane] : 0;
}

bool IsEditLane(int lane) noexcept
{
    return lane >= 0 && lane < kNumEditLanes;
}

int8_t ClampedByte(int value, int low, int high) noexcept
{
    return static_cast<int8_t>(std::clamp(value, low, high));
}

} // namespace

void Synth808::HandleKey(int code, int value) noexcept
{
    // The current record; a pattern index that escaped its range edits the nearest pattern.
    const int pattern = std::clamp(CurrentPattern, 0, kNumPatterns - 1);
    PatternRecord& record = PatternStore[pattern];

    if (code >= KeyFirstStep && code <= KeyLastStep)
    {
        const int key = code - KeyFirstStep;
        if (LengthEditMode != 0)
        {
            record.length = ClampedByte(PageOffset + 1 + key, 1, kMaxSteps);
        }
        else if (PatternWriteMode == 0)
        {
            QueuePattern(PageOffset + key); // clamps to 0..127
        }
        else if (IsEditLane(EditLane))
        {
            const int step = std::clamp(PageOffset + key, 0, kMaxSteps - 1);
            uint8_t& lane = record.steps[step].lanes[EditLane];
            if (FlamEditMode != 0)
            {
                lane = static_cast<uint8_t>(lane ^ kLaneFlamBit);
            }
            else
            {
                // 0 -> 1 -> 2 -> 0; an imported 3 also goes to 0. The flam bit stays.
                const int current = lane & kLaneValueMask;
                const int next = current < kLaneStrong ? current + 1 : 0;
                lane = static_cast<uint8_t>((lane & ~kLaneValueMask) | next);
            }
            // Stopped on the filter lane: knob moves then record automation for this step.
            if (EditLane == kFilterLane && Running == 0)
                CurrentStep = step;
        }
        return;
    }

    if (code >= KeyFirstLane && code <= KeyLastLane)
    {
        EditLane = code - KeyFirstLane;
        const int note = AuditionNote(EditLane, false);
        if (PatternWriteMode == 0 && note != 0)
            NoteOn(note, kAuditionVelocity, 0);
        return;
    }

    if (code >= KeyFirstLaneTap && code <= KeyLastLaneTap)
    {
        const int lane = code - KeyFirstLaneTap;
        EditLane = lane;
        const bool writing = PatternWriteMode != 0;
        if (writing && Running != 0)
        {
            const int length = GetLength(record);
            int step = std::clamp(CurrentStep, 0, kMaxSteps - 1);
            if (StepPhase > 0.5)
            {
                step += 1;
                if (step >= length)
                    step = 0;
            }
            record.steps[step].lanes[lane] = kLaneStrong;
        }
        const int note = AuditionNote(lane, true);
        // From half a step on the sequencer plays the recorded step itself.
        const bool sequencerPlaysIt = writing && StepPhase >= 0.5;
        if (note != 0 && !sequencerPlaysIt)
            NoteOn(note, kAuditionVelocity, 0);
        return;
    }

    switch (code)
    {
    case KeyPage: PageOffset = PageOffset == 0 ? kSecondPage : 0; break;
    case KeySetLength: record.length = ClampedByte(value, 1, kMaxSteps); break;
    case KeySelectPattern: QueuePattern(value); break;
    case KeySetShuffle: record.shuffle = ClampedByte(value, 0, kMaxShuffle); break;
    case KeySetFlam: record.flam = ClampedByte(value, 0, kMaxFlam); break;
    case KeyToggleShuffle: record.shuffleEnabled = static_cast<int8_t>(1 - GetShuffleEnabled(record)); break;
    case KeyToggleFlamEdit: FlamEditMode = FlamEditMode != 0 ? 0 : 1; break;
    case KeySetPrescale: record.prescale = ClampedByte(value, 0, kMaxPrescale); break;
    case KeyToggleWriteMode: PatternWriteMode = PatternWriteMode != 0 ? 0 : 1; break;
    case KeyClearPattern:
        ClearPatternAutomation(Automation, pattern);
        ClearPatternSteps(record);
        break;
    case KeyCopyPattern: PatternClipboard = record; break;
    case KeyPastePattern: record = PatternClipboard; break;
    case KeyShiftPatternEarlier: ShiftPattern(record, -1); break;
    case KeyShiftPatternLater: ShiftPattern(record, 1); break;
    case KeyRandomizePattern: RandomizePattern(record, Randomiser); break;
    case KeyRepeatSteps: RepeatSteps(record); break;
    case KeyClearPart: ClearPart(record, EditLane); break;
    case KeyCopyPart: CopyPart(record, EditLane); break;
    case KeyPastePart: PastePart(record, EditLane); break;
    case KeyShiftPartEarlier: ShiftPart(record, -1, EditLane); break;
    case KeyShiftPartLater: ShiftPart(record, 1, EditLane); break;
    case KeyRandomizePart: RandomizePatternPart(record, EditLane, Randomiser); break;
    case KeyClearPatternAutomation: ClearPatternAutomation(Automation, pattern); break;
    case KeyClearParameterAutomation: ClearParameterAutomation(Automation, LastTouchedParameter, pattern); break;
    case KeyClearAllAutomation: ClearAutomationTable(Automation); break;
    case KeyPreviousPattern: QueuePattern(std::max(pattern - 1, 0)); break;
    case KeyNextPattern: QueuePattern(std::min(pattern + 1, kNumPatterns - 1)); break;
    case KeyShorter: record.length = ClampedByte(GetLength(record) - 1, 1, kMaxSteps); break;
    case KeyLonger: record.length = ClampedByte(GetLength(record) + 1, 1, kMaxSteps); break;
    case KeySlower: SetTempo(std::clamp(Tempo - 1.0, kMinKeyTempo, kMaxKeyTempo)); break;
    case KeyFaster: SetTempo(std::clamp(Tempo + 1.0, kMinKeyTempo, kMaxKeyTempo)); break;
    default:
        // 36, 39 and 40 belong to the pattern menu; anything outside 0..75 is no key.
        break;
    }
}

} // namespace vantrix
