#pragma once

#include "engine/EngineTypes.h"

#include <cstdint>

namespace vantrix
{

/** One step: a byte per lane. Bits 0-1 hold the value (0 off, 1 on, 2 strong), bit 2 the flam flag.
    Lane 0 is the accent, lanes 1..11 the parts (lane = part + 1), lane 12 the filter lane,
    lane 13 is spare. The plug-in state stores these bytes as they are. */
struct StepRecord
{
    uint8_t lanes[kNumLanes];
};

/** One pattern as a fixed 454-byte storage record: a six-byte header and 32 steps. */
struct PatternRecord
{
    int8_t length;         // steps played, 1..32
    int8_t shuffle;        // shuffle amount 0..127
    int8_t prescale;       // speed code 0..3 (factors 0.75, 1.5, 1.0, 2.0)
    int8_t shuffleEnabled; // 0 or 1
    int8_t flam;           // flam delay 0..127, a fraction of a step (/127)
    uint8_t spare;         // never read by the engine; travels with the record
    StepRecord steps[kMaxSteps];
};

static_assert(sizeof(StepRecord) == 14, "StepRecord is a 14-byte storage layout");
static_assert(sizeof(PatternRecord) == 454, "PatternRecord is a 454-byte storage layout");
static_assert(alignof(PatternRecord) == 1, "PatternRecord must have no padding");

} // namespace vantrix
