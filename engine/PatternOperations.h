#pragma once

#include "engine/PatternRandom.h"
#include "engine/PatternRecord.h"

#include <cstdint>

namespace vantrix
{

/* Pattern and part editing.

   These work in place on one PatternRecord. The key commands run them on the record of the current
   pattern; the lane arguments are 0..12 (0 accent, 1..11 the parts, 12 the filter lane), and "the
   steps below length" are 0..length-1. Every operation reads the length through GetLength, so a
   record whose length byte is out of range is treated as its clamped length and never makes an
   operation leave the 32 steps or divide by zero. A lane outside 0..12 makes an operation do
   nothing. None of them allocates or locks. */

/** Initial header values of a new pattern. */
static constexpr int8_t kInitialPatternLength = 16;
static constexpr int8_t kInitialShuffle = 0;
static constexpr int8_t kInitialPrescale = 2; // speed factor 1.0
static constexpr int8_t kInitialShuffleEnabled = 0;
static constexpr int8_t kInitialFlam = 64; // half of the 0..127 range

/** Header ranges. */
static constexpr int kMaxShuffle = 127;
static constexpr int kMaxPrescale = 3;
static constexpr int kMaxFlam = 127;

/** Bits of a lane byte: value 0..3 in bits 0-1 (3 only comes from imported songs) and the flam
    flag in bit 2. Nothing else is ever stored. */
static constexpr uint8_t kLaneValueMask = 0x03;
static constexpr uint8_t kLaneFlamBit = 0x04;
static constexpr uint8_t kLaneByteMask = kLaneValueMask | kLaneFlamBit;

/** The process-wide part clipboard: one lane byte per step, shared by every engine in the process.
    Starts zeroed. Message thread only. */
extern uint8_t PartClipboard[kMaxSteps];

/** The process-wide pattern clipboard, shared by every engine in the process. It starts as an
    initialised pattern (length 16, all steps off), so a paste before any copy is harmless.
    Message thread only. */
extern PatternRecord PatternClipboard;

/** Steps played, 1..32. A length byte outside that range (a record that escaped sanitising) reads
    as its nearest valid length. */
constexpr int GetLength(const PatternRecord& record) noexcept
{
    return record.length < 1 ? 1 : (record.length > kMaxSteps ? kMaxSteps : record.length);
}

/** Shuffle amount 0..127 (clamped). */
constexpr int GetShuffle(const PatternRecord& record) noexcept
{
    return record.shuffle < 0 ? 0 : record.shuffle;
}

/** Speed code 0..3 (clamped); the step clock's factors are 0.75, 1.5, 1.0 and 2.0. */
constexpr int GetPrescale(const PatternRecord& record) noexcept
{
    return record.prescale < 0 ? 0 : (record.prescale > kMaxPrescale ? kMaxPrescale : record.prescale);
}

/** 1 while shuffle is on, else 0 (any nonzero byte counts as on). */
constexpr int GetShuffleEnabled(const PatternRecord& record) noexcept
{
    return record.shuffleEnabled != 0 ? 1 : 0;
}

/** The step clock's speed factor by the pattern's speed code: 3/4, 1.5 times, normal, double. A
    step lasts samples per step / this factor. */
constexpr double SpeedFactor(const PatternRecord& record) noexcept
{
    constexpr double kFactors[kMaxPrescale + 1] = { 0.75, 1.5, 1.0, 2.0 };
    return kFactors[GetPrescale(record)];
}

/** Shuffle and flam amounts are fractions of a step in units of 1/127. They are fractions of the
    samples per step, not rescaled by the speed factor, so a stored groove keeps its feel. */
static constexpr double kStepOffsetUnits = 127.0;

/** Whether step `step` of the pattern is a shuffled one: odd, with shuffle on. */
constexpr bool IsShuffledStep(const PatternRecord& record, int step) noexcept
{
    return (step & 1) != 0 && (record.shuffleEnabled & 1) != 0;
}

/** Samples a shuffled step's main fire waits: the integer part of samples per step x shuffle / 127. */
inline int ShuffleDelay(const PatternRecord& record, double samplesPerStep) noexcept
{
    return static_cast<int>(samplesPerStep * GetShuffle(record) / kStepOffsetUnits);
}

/** Samples from the main fire to the flam fire: the integer part of flam x samples per step / 127. */
inline int FlamPosition(const PatternRecord& record, double samplesPerStep) noexcept
{
    const int flam = record.flam < 0 ? 0 : (record.flam > kMaxFlam ? kMaxFlam : record.flam);
    return static_cast<int>(flam * samplesPerStep / kStepOffsetUnits);
}

/** Sets the header to its initial values (length 16, shuffle 0, prescale 2, shuffle off, flam 64)
    and clears every step byte. The spare header byte is left as it is. */
void InitPattern(PatternRecord& record) noexcept;

/** Clears all 32 steps (every lane, also beyond the length); the header stays. */
void ClearPatternSteps(PatternRecord& record) noexcept;

/** Clears one lane in the steps below length. */
void ClearPart(PatternRecord& record, int lane) noexcept;

/** One lane of all 32 steps, as the part clipboard holds it. */
using PartLaneBytes = uint8_t[kMaxSteps];

/** Copies one lane of all 32 steps (also beyond the length) into `clipboard`; a lane outside
    the edit lanes copies nothing. */
void CopyPartTo(const PatternRecord& record, int lane, PartLaneBytes& clipboard) noexcept;

/** Writes `clipboard` into one lane of all 32 steps; a lane outside the edit lanes is left. */
void PastePartFrom(PatternRecord& record, int lane, const PartLaneBytes& clipboard) noexcept;

/** Copies one lane of all 32 steps (also beyond the length) into PartClipboard. */
void CopyPart(const PatternRecord& record, int lane) noexcept;

/** Writes PartClipboard into one lane of all 32 steps. */
void PastePart(PatternRecord& record, int lane) noexcept;

/** Sets one lane of every step below length to a random 0 or 1 (off or on, no flam). */
void RandomizePatternPart(PatternRecord& record, int lane, PatternRandom& random) noexcept;

/** Sets lanes 0..12 of every step below length, in step then lane order, to a random 0 or 1.
    Lane 13 and the steps from length on are untouched. */
void RandomizePattern(PatternRecord& record, PatternRandom& random) noexcept;

/** Fills the steps from length to 31 with repeats of the first length steps: step i + k x length
    becomes a copy of step i. A 32-step pattern is unchanged. */
void RepeatSteps(PatternRecord& record) noexcept;

/** Rotates one lane within the first length steps by `amount` steps: +1 moves the notes one step
    later ("Shift Part Right"), -1 one step earlier. Other lanes and the steps from length on are
    untouched. */
void ShiftPart(PatternRecord& record, int amount, int lane) noexcept;

/** Rotates whole steps (all 14 lane bytes) within the first length steps, as ShiftPart. */
void ShiftPattern(PatternRecord& record, int amount) noexcept;

/** Brings a record read from a file or a saved state into range: length 1..32, prescale 0..3,
    shuffle 0..127, shuffle enabled 0/1 (nonzero becomes 1), flam 0..127, and each byte of lanes
    0..12 masked to bits 0-2 (a value of 3 stays: imported songs store it). The spare header byte
    and lane 13 are kept as they are: the engine never reads them and they travel with the record.
    Thread: whichever thread owns the record; no allocation. */
void SanitizePatternRecord(PatternRecord& record) noexcept;

} // namespace vantrix
