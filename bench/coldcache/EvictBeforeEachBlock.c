/* Preloaded into vantrix_processor_bench by bench/coldcache.sh, under callgrind's cache simulation:
   whenever the benchmark reads its thread's CPU clock (a paced case does so right before and right
   after each block), this first runs through a buffer far larger than the simulated last-level
   cache and through more code than the simulated instruction cache holds. So every block starts
   with nothing of its own in the simulated caches, the way a host's audio thread finds them after
   other programs ran during its sleep (at worst), and the misses callgrind counts in a block are
   the cache lines it touches: a figure that stays the same from run to run, unlike the timings.
   (It hooks the clock rather than the sleep: under valgrind a busy block outlasts its period and
   the next one starts without sleeping.) */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stddef.h>
#include <time.h>

/* Larger than any last-level cache coldcache.sh simulates. */
#define EVICTION_BYTES (64u << 20)
#define CACHE_LINE_BYTES 64u

static volatile unsigned char evictionBuffer[EVICTION_BYTES];

/* 128 KiB of one-byte instructions: more than any simulated instruction cache. */
__attribute__((noinline)) static void RunThroughCode(void)
{
    __asm__ volatile(".rept 131072\n\tnop\n\t.endr");
}

static void Evict(void)
{
    for (size_t i = 0; i < EVICTION_BYTES; i += CACHE_LINE_BYTES)
        evictionBuffer[i] = (unsigned char) (evictionBuffer[i] + 1u);
    RunThroughCode();
}

int clock_gettime(clockid_t clock, struct timespec* now)
{
    typedef int (*ClockFunction)(clockid_t, struct timespec*);
    static ClockFunction realClock;
    if (realClock == NULL)
        realClock = (ClockFunction) dlsym(RTLD_NEXT, "clock_gettime");
    if (clock == CLOCK_THREAD_CPUTIME_ID)
        Evict();
    return realClock(clock, now);
}
