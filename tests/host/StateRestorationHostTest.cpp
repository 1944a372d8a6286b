// The state test a plug-in validator runs, in the order it runs it and with several seeds, on the
// built VST3 and VST2 loaded as a host loads them: random values into every parameter, save, other
// random values, restore, and every parameter reads again what it read after the save (a switch
// as the host rounds it). Some rounds start on an instance that has already played, some on one
// that never has: a host may save and restore with or without a block in between.
#include "PluginLoading.h"
#include "engine/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using Format = vantrix::test::PluginFormatCase;

/** A switch parameter (a 0..1 integer): the value it holds is its nearest end. */
bool IsSwitch(int index)
{
    using vantrix::HostParameterKind;
    if (index >= vantrix::kNumNamedHostParameters)
        return false;
    const HostParameterKind kind = vantrix::ParameterInfo(index).kind;
    return kind == HostParameterKind::Integer || kind == HostParameterKind::PcfText;
}

void Randomise(juce::AudioPluginInstance& instance, std::mt19937& random)
{
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (int i = 0; i < vantrix::kNumHostParameters; ++i)
        instance.getParameters()[i]->setValue(value(random));
}

class StateRestorationHostTest : public ::testing::TestWithParam<Format>
{};
} // namespace

TEST_P(StateRestorationHostTest, EveryParameterComesBackAfterAValidatorsRoundTrip)
{
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto seed = static_cast<unsigned>(1000 + 77 * round);
        auto instance = vantrix::test::LoadInstance(GetParam());
        ASSERT_NE(instance, nullptr);
        // The VST3 wrapper adds parameters of its own after ours (the MIDI controllers): the
        // instrument's are the first ones.
        ASSERT_GE(instance->getParameters().size(), vantrix::kNumHostParameters);

        const bool played = round % 2 == 1;
        juce::AudioBuffer<float> buffer(juce::jmax(2, instance->getTotalNumOutputChannels()), 512);
        if (played)
        {
            instance->prepareToPlay(44100.0, 512);
            for (int block = 0; block < 3; ++block)
            {
                juce::MidiBuffer midi;
                instance->processBlock(buffer, midi);
            }
        }

        std::mt19937 random(seed);
        Randomise(*instance, random);
        juce::MemoryBlock saved;
        instance->getStateInformation(saved);
        std::vector<float> expected;
        for (int i = 0; i < vantrix::kNumHostParameters; ++i)
            expected.push_back(instance->getParameters()[i]->getValue());

        Randomise(*instance, random);
        instance->setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));

        int wrong = 0;
        const auto& parameters = instance->getParameters();
        for (int i = 0; i < vantrix::kNumHostParameters; ++i)
        {
            const float want =
                IsSwitch(i) ? std::round(expected[static_cast<size_t>(i)]) : expected[static_cast<size_t>(i)];
            const float got = parameters[i]->getValue();
            if (std::fabs(got - want) > 1.0e-6f)
            {
                ++wrong;
                ADD_FAILURE() << "seed " << seed << (played ? ", played" : ", never played") << ": parameter " << i
                              << " is " << got << ", saved as " << want;
            }
        }
        EXPECT_EQ(wrong, 0) << "seed " << seed;
        if (played)
            instance->releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, StateRestorationHostTest, ::testing::ValuesIn(vantrix::test::kPluginFormats),
                         vantrix::test::PluginFormatName());
