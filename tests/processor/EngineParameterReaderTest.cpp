#include "processor/EngineParameterReader.h"

#include "processor/CountedParameters.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <thread>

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

// The values read side by side follow every write, of a parameter that counts its writes and of
// one that does not, from any thread, and from the first call on.
TEST(EngineParameterReader, ValuesFollowEveryWrite)
{
    CountedFloatParameter counted { juce::ParameterID { "c", 1 }, "c", juce::NormalisableRange<float>(0.0f, 1.0f),
                                    0.25f };
    CountedIntParameter countedSwitch { juce::ParameterID { "w", 1 }, "w", 0, 1, 0 };
    juce::AudioParameterFloat plain { juce::ParameterID { "f", 1 }, "f", juce::NormalisableRange<float>(0.0f, 1.0f),
                                      0.5f };
    juce::AudioProcessorParameter* parameters[] = { &counted, &countedSwitch, &plain };
    auto reader = std::make_unique<EngineParameterReader>();
    for (int i = 0; i < 3; ++i)
        reader->Bind(i, parameters[i]);

    const auto expectCurrent = [&](const char* after) {
        const auto& values = reader->Values();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(values[i], parameters[i]->getValue()) << "parameter " << i << " after " << after;
    };
    expectCurrent("binding");
    expectCurrent("nothing");
    parameters[0]->setValue(0.75f); // as a host writes it
    expectCurrent("a write");
    std::thread([&] { countedSwitch.setValueNotifyingHost(1.0f); }).join();
    expectCurrent("a notifying write on another thread");
    parameters[2]->setValue(0.125f);
    expectCurrent("a write of a parameter that does not count");

    // Once unbound, the parameters no longer reach the reader: it may go before them.
    reader->UnbindAll();
    reader.reset();
    parameters[0]->setValue(0.5f);
}
