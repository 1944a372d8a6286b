/*
 * Edits pattern records in place: resetting them, clearing, copying, pasting and randomizing one
 * lane, tiling the first steps over the rest, rotating steps, and bringing stored fields back into
 * range. Most edits stop at GetLength(record), while lane copy, paste and sanitizing cover all
 * kMaxSteps. Every lane operation returns without change when the lane is outside
 * 0..kNumEditLanes-1. CopyPart and PastePart share PartClipboard, so a paste returns whatever lane
 * was copied last.
 */
#include "engine/PatternOperations.h"

#include <algorithm>
#include <cstring>

namespace vantrix
{

// Holds one lane's bytes for every step, written only by CopyPart and read only by PastePart.
uint8_t PartClipboard[kMaxSteps] = {};

// Constant-initialised (no constructor runs), so it is valid before any other static initialiser.
PatternRecord PatternClipboard = {
    kInitialPatternLength, kInitialShuffle, kInitialPrescale, kInitialShuffleEnabled, kInitialFlam, 0, {}
};

namespace
{

bool IsEditLane(int lane) noexcept
{
    return lane >= 0 && lane < kNumEditLanes;
}

/** The rotation source of step j for a shift by `amount` within `length` steps. */
int ShiftSource(int step, int amount, int length) noexcept
{
    // Length must be nonzero. With length 16 and amount 17, reduced is 1 and step 0 takes old step
    // 15, so content moves forward by amount; a negative amount moves it back.
    const int reduced = amount % length; // keeps the sum below from overflowing
    return ((step - reduced) % length + length) % length;
}

} // namespace

void InitPattern(PatternRecord& record) noexcept
{
    record.length = kInitialPatternLength;
    record.shuffle = kInitialShuffle;
    record.prescale = kInitialPrescale;
    record.shuffleEnabled = kInitialShuffleEnabled;
    record.flam = kInitialFlam;
    std::memset(record.steps, 0, sizeof(record.steps));
}

void ClearPatternSteps(PatternRecord& record) noexcept
{
    std::memset(record.steps, 0, sizeof(record.steps));
}

void ClearPart(PatternRecord& record, int lane) noexcept
{
    if (!IsEditLane(lane))
        return;
    const int length = GetLength(record);
    for (int step = 0; step < length; ++step)
        record.steps[step].lanes[lane] = 0;
}

void CopyPartTo(const PatternRecord& record, int lane, PartLaneBytes& clipboard) noexcept
{
    if (!IsEditLane(lane))
        return;
    // Copies every step, not just the pattern length, so steps past the length survive a copy and
    // paste.
    for (int step = 0; step < kMaxSteps; ++step)
        clipboard[step] = record.steps[step].lanes[lane];
}

void PastePartFrom(PatternRecord& record, int lane, const PartLaneBytes& clipboard) noexcept
{
    if (!IsEditLane(lane))
        return;
    for (int step = 0; step < kMaxSteps; ++step)
        record.steps[step].lanes[lane] = clipboard[step];
}

void CopyPart(const PatternRecord& record, int lane) noexcept
{
    CopyPartTo(record, lane, PartClipboard);
}

void PastePart(PatternRecord& record, int lane) noexcept
{
    PastePartFrom(record, lane, PartClipboard);
}

void RandomizePatternPart(PatternRecord& record, int lane, PatternRandom& random) noexcept
{
    if (!IsEditLane(lane))
        return;
    const int length = GetLength(record);
    // Steps at or past the length keep their bytes.
    for (int step = 0; step < length; ++step)
        record.steps[step].lanes[lane] = static_cast<uint8_t>(random.NextBit());
}

void RandomizePattern(PatternRecord& record, PatternRandom& random) noexcept
{
    const int length = GetLength(record);
    for (int step = 0; step < length; ++step)
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            record.steps[step].lanes[lane] = static_cast<uint8_t>(random.NextBit());
}

void RepeatSteps(PatternRecord& record) noexcept
{
    const int length = GetLength(record);
    // With length 3, step 0 is copied to 3, 6, 9, and so on. Only steps below the length are read,
    // so the loop order cannot feed copies into later copies.
    for (int step = 0; step < length; ++step)
        for (int copy = step + length; copy < kMaxSteps; copy += length)
            record.steps[copy] = record.steps[step];
}

void ShiftPart(PatternRecord& record, int amount, int lane) noexcept
{
    if (!IsEditLane(lane))
        return;
    const int length = GetLength(record);
    // The rotation reads from a snapshot, because reading in place would pick up bytes already
    // overwritten.
    uint8_t old[kMaxSteps];
    for (int step = 0; step < length; ++step)
        old[step] = record.steps[step].lanes[lane];
    for (int step = 0; step < length; ++step)
        record.steps[step].lanes[lane] = old[ShiftSource(step, amount, length)];
}

void ShiftPattern(PatternRecord& record, int amount) noexcept
{
    const int length = GetLength(record);
    StepRecord old[kMaxSteps];
    // Only the first length steps are rotated; later steps keep their snapshot values.
    std::memcpy(old, record.steps, sizeof(old));
    for (int step = 0; step < length; ++step)
        record.steps[step] = old[ShiftSource(step, amount, length)];
}

void SanitizePatternRecord(PatternRecord& record) noexcept
{
    // Each field is rewritten with the value its getter reads, so raw reads afterward agree with
    // the getters.
    record.length = static_cast<int8_t>(GetLength(record));
    record.shuffle = static_cast<int8_t>(std::clamp<int>(record.shuffle, 0, kMaxShuffle));
    record.prescale = static_cast<int8_t>(GetPrescale(record));
    record.shuffleEnabled = static_cast<int8_t>(GetShuffleEnabled(record));
    record.flam = static_cast<int8_t>(std::clamp<int>(record.flam, 0, kMaxFlam));
    // Masks every step, including steps past the length.
    for (auto& step : record.steps)
        for (int lane = 0; lane < kNumEditLanes; ++lane)
            step.lanes[lane] &= kLaneByteMask;
}

} // namespace vantrix
