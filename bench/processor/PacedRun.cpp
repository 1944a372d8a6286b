/*
 * Renders blocks at a fixed pace on the monotonic clock: each iteration renders one block of every
 * instance, records its thread CPU and wall time, then sleeps to an absolute deadline one period
 * after the last. A late block instead moves the schedule to its own end. Timer slack stays
 * lowered for the whole run.
 */
#include "PacedRun.h"

#include "BenchClock.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/prctl.h>

namespace vantrix::bench
{

namespace
{

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr double kMicrosecondsPerSecond = 1.0e6;

int64_t MonotonicNanoseconds() noexcept
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t nanoseconds) noexcept
{
    timespec deadline {};
    deadline.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
    deadline.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    // With an absolute deadline the sleep can be retried unchanged after a signal; clock_nanosleep
    // returns the error number rather than setting errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
    {}
}

/** The calling thread's timer slack lowered to 1 ns while it lives: by default the kernel may
    wake a sleeper up to 50 us late, a good part of a 64-sample period. (A host's real-time
    audio thread has no slack either.) */
class ScopedLowTimerSlack
{
public:
    ScopedLowTimerSlack() noexcept
        : saved(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0))
    {
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    }

    ~ScopedLowTimerSlack()
    {
        // PR_GET_TIMERSLACK gives a negative value on failure, so a failed read restores nothing.
        if (saved > 0)
            prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(saved), 0, 0, 0);
    }

    ScopedLowTimerSlack(const ScopedLowTimerSlack&) = delete;
    ScopedLowTimerSlack& operator=(const ScopedLowTimerSlack&) = delete;

private:
    int saved;
};

} // namespace

PacedTimes RenderPaced(Instances& instances, long blocks, double periodSeconds)
{
    PacedTimes times;
    if (blocks <= 0)
        return times;
    times.cpuMicros.reserve(static_cast<std::size_t>(blocks));
    times.wallMicros.reserve(static_cast<std::size_t>(blocks));

    const ScopedLowTimerSlack slack;
    // For 64 samples at 48 kHz the period is 1333333 ns, the fraction truncated.
    const auto period = static_cast<int64_t>(periodSeconds * static_cast<double>(kNanosecondsPerSecond));
    int64_t periodStart = MonotonicNanoseconds();
    for (long block = 0; block < blocks; ++block)
    {
        const int64_t wallStart = MonotonicNanoseconds();
        const double cpuStart = ThreadCpuSeconds();
        RenderMeasured(instances, 1);
        const double cpuEnd = ThreadCpuSeconds();
        const int64_t wallEnd = MonotonicNanoseconds();
        times.cpuMicros.push_back((cpuEnd - cpuStart) * kMicrosecondsPerSecond);
        times.wallMicros.push_back(static_cast<double>(wallEnd - wallStart) / 1000.0);

        periodStart += period;
        // With a 1 ms period and a block ending 0.3 ms past its deadline, the next block starts at
        // once and the following deadline is 1 ms after that end.
        if (wallEnd >= periodStart)
        {
            ++times.lateBlocks;
            periodStart = wallEnd;
            continue;
        }
        SleepUntil(periodStart);
    }
    return times;
}

} // namespace vantrix::bench
