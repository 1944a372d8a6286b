#pragma once

// Running JUCE's message loop from a test: for a while, or until what the test waits for has
// happened. A test that waits for something to happen (a timer's tick, a background thread's work,
// a window on the screen, an event through the X server) waits for it with PumpUntil, never for a
// fixed time (tests/support/Patience.h).

#include "tests/support/Patience.h"

#include <juce_core/juce_core.h>

#include <chrono>

namespace juce
{
// The framework's own message pump step (its modal loops are off in this build).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace vantrix::testing
{

/** Runs the message loop for at least `milliseconds` and on until no message waits: everything
    posted before the call, and whatever that posts in turn, has been delivered when it returns,
    however long the machine kept this thread from running. Timers may fire meanwhile, but nothing
    says how often: to wait for a timer or another thread, use PumpUntil. */
inline void PumpMessages(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;)
    {
        const bool timeIsUp = std::chrono::steady_clock::now() >= end;
        if (!juce::dispatchNextMessageOnSystemQueue(true))
        {
            if (timeIsUp)
                return;
            juce::Thread::sleep(1);
        }
    }
}

/** Runs the message loop until `condition` holds, and returns true; false when it still does not
    after `patience`. */
template <typename Condition>
bool PumpUntil(Condition&& condition, std::chrono::milliseconds patience = kPatience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
    }
    return true;
}

} // namespace vantrix::testing
