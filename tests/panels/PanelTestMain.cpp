// GoogleTest entry point of the GUI tests (panel widgets, editor): JUCE's GUI set up for the whole
// run, on an X server that may have no window manager.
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
