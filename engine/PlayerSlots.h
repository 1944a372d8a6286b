#pragma once

// Which player of the 909 bank and of the sample layers serves which sound. The step trigger fires
// them, the voice set-up configures them, and the loaders fill them: one list for all.

#include "engine/EngineTypes.h"

namespace vantrix
{

/** The players of `Synth808::SampleLayers`: the recorded layers the improved models play. */
enum SampleLayerSlot : int
{
    Layer606Cymbal = 0,
    Layer606OpenHat = 1,
    Layer606ClosedHat = 2,
    Layer808Clap = 3,
    Layer808Cymbal = 4,
    Layer808OpenHat = 5,
    Layer808ClosedHat = 6,
    /** The 909 layers follow the parts: layer First909Layer + part, BD to CH. */
    First909Layer = 7
};

constexpr int Layer909Of(int part) noexcept
{
    return First909Layer + part;
}

/** The players of `Synth808::Bank909`. */
enum Bank909Slot : int
{
    /** The bass drum's cycle (with its nine variations in records 0..8) and its click. */
    Bank909BassDrumCycle = 0,
    Bank909BassDrumClick = 1,
    Bank909SnareBody = 2,
    Bank909LowTom = 3,
    Bank909MidTom = 4,
    Bank909HighTom = 5,
    Bank909Rim = 6,
    Bank909Clap = 7,
    Bank909ClosedHat = 8,
    Bank909OpenHat = 9,
    Bank909Crash = 10,
    Bank909Ride = 11,
    Bank909SnareNoise = 12
};

/** The 909 bank player each part from LT to CH plays (-1 for BD and SD, which play more than one). */
inline constexpr int kBank909PlayerOfPart[kNumParts] = {
    -1,          -1,           Bank909LowTom, Bank909MidTom,  Bank909HighTom,  Bank909Rim,
    Bank909Clap, Bank909Crash, Bank909Ride,   Bank909OpenHat, Bank909ClosedHat
};

} // namespace vantrix
