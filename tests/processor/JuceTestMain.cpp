// GoogleTest entry point for the test binaries that use JUCE: JUCE's message manager runs (parameter
// trees, timers, components, plug-in hosting).
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv)
{
    // As every plug-in host does, the test binaries ignore SIGPIPE. A loaded plug-in carries its own
    // copy of JUCE, whose message queue wakes its loop by writing to a socket pair; a post racing
    // that queue's teardown writes to a closed socket, which must fail the write, not end the
    // process (seen now and then in the sanitizer build, with no test at fault). Windows has no
    // such signal: JUCE's queue there is the window message queue.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
