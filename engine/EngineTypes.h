#pragma once

#include <cstdint>

namespace vantrix
{

/** The eleven instrument parts, in their fixed order. Kits, the part buses 2..12 and the
    per-part parameter groups all use this order. */
enum Part : int
{
    PartBD = 0,
    PartSD,
    PartLT,
    PartMT,
    PartHT,
    PartRS,
    PartCP,
    PartCB,
    PartCY,
    PartOH,
    PartCH
};

static constexpr int kNumParts = 11;

/** Machine type codes of a part. A part's select parameter holds the code divided by 16. */
enum MachineType : int
{
    Machine808 = 0,
    Machine909 = 1,
    Machine606 = 2,
    MachineSampler = 3,
    Machine505 = 5,
    Machine707 = 7,
    Machine727 = 8
};

static constexpr int kNumPatterns = 128;
static constexpr int kMaxSteps = 32;
static constexpr int kNumLanes = 14;     // accent, eleven parts, filter lane, spare
static constexpr int kNumEditLanes = 13; // lanes 0..12 are edited and written to text
static constexpr int kFilterLane = 12;
static constexpr int kNumParameters = 166;  // engine parameters driven by the host
static constexpr int kParameterSlots = 256; // room in the stores; 166..255 are never addressed
static constexpr int kNumNamedHostParameters = 83;
static constexpr int kPathSlotSize = 256;

} // namespace vantrix
