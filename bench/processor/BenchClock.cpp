/*
 * Reads the benchmark's clocks and memory from the platform: thread CPU time through
 * clock_gettime, wall time from std::chrono's steady clock, and resident memory from
 * /proc/self/statm.
 */
#include "BenchClock.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace vantrix::bench
{

double ThreadCpuSeconds() noexcept
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Whole seconds plus the nanoseconds scaled down, so 2 s and 500000000 ns give 2.5.
    return static_cast<double>(now.tv_sec) + 1.0e-9 * static_cast<double>(now.tv_nsec);
}

double WallSeconds() noexcept
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

std::size_t ResidentBytes()
{
    // statm: total program size, then resident pages, both in pages.
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    // When /proc cannot be opened or read, the stream fails and the caller gets 0.
    if (!(statm >> totalPages >> residentPages))
        return 0;
    const long pageBytes = sysconf(_SC_PAGESIZE);
    return pageBytes > 0 ? residentPages * static_cast<std::size_t>(pageBytes) : 0;
}

} // namespace vantrix::bench
