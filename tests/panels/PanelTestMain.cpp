// GoogleTest entry point of the panel widget tests: JUCE's GUI set up for the whole run.
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

namespace vantrix::panel_test
{
void IgnoreXErrors();
}

int main(int argc, char** argv)
{
    vantrix::panel_test::IgnoreXErrors();
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
