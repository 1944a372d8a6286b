#pragma once

#include "engine/PatternRecord.h"

namespace vantrix
{

/** One sequencer fire: where in the render call it happened and what it played. */
struct StepFire
{
    /** Sample index within the render call, 0..numSamples-1. */
    int sampleOffset;
    /** The pattern step that fired (0..31). */
    int step;
    /** True for the flam re-fire of the step, false for its main fire. */
    bool flam;
    /** The fired record as MIDI out sees it: lane values without flam flags, a closed hat that
        sounded included. */
    StepRecord record;
};

/** The sequencer fires of one render call, in order, with their sample offsets.

    The engine clears it at the start of every render call and adds each main and flam fire of
    the step clock, so whoever calls the renderer can stamp outgoing notes at the sample where
    their hit fired, and can tell two equal hits on consecutive steps apart. Note input does not
    appear here: it is not a sequencer fire.

    A call can hold at most `kCapacity` fires (two per step, so 32 steps per call; a 4096-sample
    block at 999 BPM and double speed has 25). Fires beyond that still play and still update the
    note table; they are only counted in `Dropped()`.

    Thread: written by the audio thread inside the render call; read by the audio thread after
    it. Fixed size, no allocation. */
class StepFireLog
{
public:
    static constexpr int kCapacity = 64;

    void Clear() noexcept
    {
        count = 0;
        dropped = 0;
    }

    void Add(const StepFire& fire) noexcept
    {
        if (count < kCapacity)
            fires[count++] = fire;
        else
            ++dropped;
    }

    /** Fires recorded in the last render call. */
    int Count() const noexcept { return count; }

    /** Fire i, 0 <= i < Count(). An index outside that range reads the first entry. */
    const StepFire& operator[](int i) const noexcept { return fires[(i >= 0 && i < count) ? i : 0]; }

    /** Fires of the last call that did not fit. */
    int Dropped() const noexcept { return dropped; }

private:
    StepFire fires[kCapacity] {};
    int count = 0;
    int dropped = 0;
};

} // namespace vantrix
