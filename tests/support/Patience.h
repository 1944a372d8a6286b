#pragma once

// How tests wait for work of other threads. A loaded machine (CTest runs many tests at once, and
// other builds may share the processors) gives any thread the processor late and seldom, so a test
// never assumes that something happens within a fixed time or a fixed number of rounds of another
// thread: it waits until it has happened, and gives up only after a patience that is a guard
// against a hang, far beyond what the slowest wait needs. No test judges how long anything took.

#include <chrono>
#include <thread>
#include <utility>

namespace vantrix::testing
{

/** How long a test waits for something that must happen before it fails. */
inline constexpr std::chrono::seconds kPatience { 60 };

/** Polls `condition` on a thread that runs no message loop until it holds, and returns true;
    false when it still does not after kPatience. */
template <typename Condition>
bool WaitUntil(Condition&& condition)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/** Whether a loop that other threads work beside goes on: for at least `minimumRounds` rounds,
    then on until `enough()` says the other threads have done their share, or the patience has run
    out (the test's own checks then fail). For example, blocks that must run while a host thread
    restores states at least ten times:

        const RoundsUntil more(kBlocks, [&] { return restores.load() > 10; });
        for (int block = 0; more.GoOn(block); ++block)
            ...
        EXPECT_GT(restores.load(), 10); */
template <typename Enough>
class RoundsUntil
{
public:
    RoundsUntil(int minimumRounds, Enough enoughDone)
        : minimum(minimumRounds)
        , enough(std::move(enoughDone))
        , giveUp(std::chrono::steady_clock::now() + kPatience)
    {}

    /** True while the loop goes on after `round` rounds. */
    bool GoOn(int round) const { return round < minimum || (!enough() && std::chrono::steady_clock::now() < giveUp); }

private:
    const int minimum;
    const Enough enough;
    const std::chrono::steady_clock::time_point giveUp;
};

} // namespace vantrix::testing
