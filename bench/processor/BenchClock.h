#pragma once

// The processor benchmark's clocks and memory reading.
//
// Rendering is timed by the CPU time of the rendering thread, not by wall time: a host gives one
// core to the audio callback, and the figure that matters is what that core spends, whatever else
// the machine runs at the same time. Construction is timed by wall time, which is what a user
// waits for (it reads files).

#include <cstddef>

namespace vantrix::bench
{

/** CPU time the calling thread has used so far, in seconds (CLOCK_THREAD_CPUTIME_ID). */
double ThreadCpuSeconds() noexcept;

/** Monotonic wall time in seconds from an arbitrary origin. */
double WallSeconds() noexcept;

/** The process's resident memory in bytes (resident pages of /proc/self/statm times the page
    size); 0 when it cannot be read. */
std::size_t ResidentBytes();

} // namespace vantrix::bench
