#pragma once

// Blocks rendered as a host's audio thread renders them: one block, then the thread sleeps until
// that block's audio has played and the next period starts. After each sleep the block finds its
// code and data cooled in the caches, the branch predictors retrained by whatever ran meanwhile
// and the core perhaps clocked down, as it does in a host; blocks rendered back to back never pay
// for that.

#include "RenderMeasured.h"

#include <vector>

namespace vantrix::bench
{

/** Each block's time, in microseconds, in rendering order. */
struct PacedTimes
{
    /** By the rendering thread's CPU time: what the block cost the core it ran on. */
    std::vector<double> cpuMicros;
    /** By the wall clock: what a deadline sees, time the thread waited for the core included. */
    std::vector<double> wallMicros;
    /** Blocks that ended after the end of their period; the next block then started at once and
        the periods went on from there, as a host's after a late cycle. */
    long lateBlocks = 0;
};

/** Renders `blocks` blocks of every instance (RenderMeasured, one block at a time), starting a
    block every `periodSeconds` of wall time and sleeping in between. Lowers the calling thread's
    timer slack for the run, so short periods are kept closely. */
PacedTimes RenderPaced(Instances& instances, long blocks, double periodSeconds);

} // namespace vantrix::bench
