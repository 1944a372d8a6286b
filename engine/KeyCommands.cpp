// The front-panel key commands: every editor edits patterns and moves the sequencer through
// Synth808::HandleKey. Runs on the thread that owns the engine (the audio thread while audio runs,
// where the processor posts each key as a command): no allocation, no locks, no I/O. The clipboard
// keys (see KeyCommandCodes.h) touch the clipboards every instance shares: the processor serves
// those on the message thread instead and never posts them to the audio thread.

#include "engine/AutomationTable.h"
#include "engine/KeyCommandCodes.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <algorithm>
#include <cstdint>

namespace vantrix
{

namespace
{

// Key code ranges and single codes.
static constexpr int kFirstStepKey = 0;
static constexpr int kLastStepKey = 15;
static constexpr int kFirstLaneKey = 16;
static constexpr int kLastLaneKey = 28;
static constexpr int kPageKey = 29;
static constexpr int kSetLength = 30;
static constexpr int kSelectPattern = 31;
static constexpr int kSetShuffle = 32;
static constexpr int kSetFlam = 33;
static constexpr int kToggleShuffle = 34;
static constexpr int kToggleFlamEdit = 35;
static constexpr int kSetPrescale = 37;
static constexpr int kToggleWriteMode = 38;
static constexpr int kClearPattern = 41;
static constexpr int kCopyPattern = kKeyCopyPattern;
static constexpr int kPastePattern = kKeyPastePattern;
static constexpr int kShiftPatternEarlier = 44;
static constexpr int kShiftPatternLater = 45;
static constexpr int kRandomizePattern = 46;
static constexpr int kRepeatSteps = 47;
static constexpr int kClearPart = 48;
static constexpr int kCopyPart = kKeyCopyPart;
static constexpr int kPastePart = kKeyPastePart;
static constexpr int kShiftPartEarlier = 51;
static constexpr int kShiftPartLater = 52;
static constexpr int kRandomizePart = 53;
static constexpr int kClearPatternAutomation = 54;
static constexpr int kClearParameterAutomation = 55;
static constexpr int kClearAllAutomation = 56;
static constexpr int kPreviousPattern = 57;
static constexpr int kNextPattern = 58;
static constexpr int kShorter = 59;
static constexpr int kLonger = 60;
static constexpr int kSlower = 61;
static constexpr int kFaster = 62;
static constexpr int kFirstLaneTap = 63;
static constexpr int kLastLaneTap = 75;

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

    if (code >= kFirstStepKey && code <= kLastStepKey)
    {
        const int key = code - kFirstStepKey;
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

    if (code >= kFirstLaneKey && code <= kLastLaneKey)
    {
        EditLane = code - kFirstLaneKey;
        const int note = AuditionNote(EditLane, false);
        if (PatternWriteMode == 0 && note != 0)
            NoteOn(note, kAuditionVelocity, 0);
        return;
    }

    if (code >= kFirstLaneTap && code <= kLastLaneTap)
    {
        const int lane = code - kFirstLaneTap;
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
    case kPageKey: PageOffset = PageOffset == 0 ? kSecondPage : 0; break;
    case kSetLength: record.length = ClampedByte(value, 1, kMaxSteps); break;
    case kSelectPattern: QueuePattern(value); break;
    case kSetShuffle: record.shuffle = ClampedByte(value, 0, kMaxShuffle); break;
    case kSetFlam: record.flam = ClampedByte(value, 0, kMaxFlam); break;
    case kToggleShuffle: record.shuffleEnabled = static_cast<int8_t>(1 - GetShuffleEnabled(record)); break;
    case kToggleFlamEdit: FlamEditMode = FlamEditMode != 0 ? 0 : 1; break;
    case kSetPrescale: record.prescale = ClampedByte(value, 0, kMaxPrescale); break;
    case kToggleWriteMode: PatternWriteMode = PatternWriteMode != 0 ? 0 : 1; break;
    case kClearPattern:
        ClearPatternAutomation(Automation, pattern);
        ClearPatternSteps(record);
        break;
    case kCopyPattern: PatternClipboard = record; break;
    case kPastePattern: record = PatternClipboard; break;
    case kShiftPatternEarlier: ShiftPattern(record, -1); break;
    case kShiftPatternLater: ShiftPattern(record, 1); break;
    case kRandomizePattern: RandomizePattern(record, Randomiser); break;
    case kRepeatSteps: RepeatSteps(record); break;
    case kClearPart: ClearPart(record, EditLane); break;
    case kCopyPart: CopyPart(record, EditLane); break;
    case kPastePart: PastePart(record, EditLane); break;
    case kShiftPartEarlier: ShiftPart(record, -1, EditLane); break;
    case kShiftPartLater: ShiftPart(record, 1, EditLane); break;
    case kRandomizePart: RandomizePatternPart(record, EditLane, Randomiser); break;
    case kClearPatternAutomation: ClearPatternAutomation(Automation, pattern); break;
    case kClearParameterAutomation: ClearParameterAutomation(Automation, LastTouchedParameter, pattern); break;
    case kClearAllAutomation: ClearAutomationTable(Automation); break;
    case kPreviousPattern: QueuePattern(std::max(pattern - 1, 0)); break;
    case kNextPattern: QueuePattern(std::min(pattern + 1, kNumPatterns - 1)); break;
    case kShorter: record.length = ClampedByte(GetLength(record) - 1, 1, kMaxSteps); break;
    case kLonger: record.length = ClampedByte(GetLength(record) + 1, 1, kMaxSteps); break;
    case kSlower: SetTempo(std::clamp(Tempo - 1.0, kMinKeyTempo, kMaxKeyTempo)); break;
    case kFaster: SetTempo(std::clamp(Tempo + 1.0, kMinKeyTempo, kMaxKeyTempo)); break;
    default:
        // 36, 39 and 40 belong to the pattern menu; anything outside 0..75 is no key.
        break;
    }
}

} // namespace vantrix
