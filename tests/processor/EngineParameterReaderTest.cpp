#include "processor/EngineParameterReader.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

using namespace vantrix;

// The direct read must give exactly what getValue() gives, for each parameter shape the
// processor has and for one it does not (read through getValue()).
TEST(EngineParameterReader, ReadsWhatGetValueGives)
{
    juce::AudioParameterFloat plain { juce::ParameterID { "f", 1 }, "f",
                                      juce::NormalisableRange<float>(0.0f, 1.0f, 0.0f, 1.0f), 0.5f };
    juce::AudioParameterInt integer { juce::ParameterID { "i", 1 }, "i", 0, 1, 1 };
    juce::AudioParameterFloat skewed { juce::ParameterID { "s", 1 }, "s",
                                       juce::NormalisableRange<float>(0.0f, 10.0f, 0.0f, 0.3f), 2.0f };
    juce::AudioProcessorParameter* parameters[] = { &plain, &integer, &skewed };

    EngineParameterReader reader;
    for (int i = 0; i < 3; ++i)
        reader.Bind(i, parameters[i]);
    reader.Bind(-1, &plain); // out of range: ignored
    reader.Bind(kNumParameters, &plain);

    for (const float normalised : { 0.0f, 1.0f, 0.3f, 0.49999997f, 0.5f, 0.77777f, 1.0e-7f, 0.99999994f })
        for (int i = 0; i < 3; ++i)
        {
            parameters[i]->setValue(normalised);
            EXPECT_EQ(reader.Read(i), parameters[i]->getValue()) << "parameter " << i << " at " << normalised;
        }
    EXPECT_EQ(reader.Read(3), 0.0f) << "an unbound slot reads 0";
}
