// Loads the built plug-ins as a host does and checks what a host sees.
#include "engine/ParameterTable.h"
#include "tests/host/PluginLoading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
using vantrix::test::LoadPlugin;
using vantrix::test::PluginFormatCase;

class PluginHostTest : public ::testing::TestWithParam<PluginFormatCase>
{};
} // namespace

TEST_P(PluginHostTest, DescribesTheInstrument)
{
    auto loaded = LoadPlugin(GetParam());
    ASSERT_NE(loaded.instance, nullptr) << GetParam().path;
    const auto& d = loaded.description;
    EXPECT_EQ(d.name, "Vantrix");
    EXPECT_EQ(d.descriptiveName, "Vantrix");
    EXPECT_EQ(d.manufacturerName, "Kestrune");
    // VST2 carries the version as a number, which JUCE's host prints with four fields.
    EXPECT_EQ(d.version, GetParam().isVst3 ? "1.6.0" : "1.6.0.0");
    EXPECT_TRUE(d.isInstrument);
    EXPECT_EQ(d.numInputChannels, 0);

    auto& p = *loaded.instance;
    EXPECT_EQ(p.getName(), "Vantrix");
    EXPECT_TRUE(p.acceptsMidi());
    EXPECT_TRUE(p.producesMidi());
    EXPECT_EQ(p.getTotalNumInputChannels(), 0);
    if (GetParam().isVst3)
        EXPECT_TRUE(d.category.contains("Drum")) << d.category;
}

TEST_P(PluginHostTest, ExposesTheHostParameters)
{
    auto loaded = LoadPlugin(GetParam());
    ASSERT_NE(loaded.instance, nullptr);
    const auto& params = loaded.instance->getParameters();
    ASSERT_GE(params.size(), vantrix::kNumHostParameters);

    for (int i = 0; i < vantrix::kNumHostParameters; ++i)
    {
        const juce::String expected = i < vantrix::kFirstGenericHostParameter
                                          ? juce::String(vantrix::ParameterInfo(i).hostName)
                                          : "Param" + juce::String(i - vantrix::kGenericParameterNumberOffset);
        // A VST2 host sees at most 8 characters of a name through the classic call; JUCE asks for more.
        EXPECT_EQ(params[i]->getName(128), expected) << i;
    }

    if (GetParam().isVst3)
    {
        // JUCE's VST3 wrapper adds parameters of its own after ours: the host bypass, and 130 per
        // MIDI channel through which a VST3 host delivers controllers, aftertouch and pitch bend.
        constexpr int kMidiControllerParameters = 16 * 130;
        ASSERT_EQ(params.size(), vantrix::kNumHostParameters + 1 + kMidiControllerParameters);
        EXPECT_EQ(params[vantrix::kNumHostParameters]->getName(64), "Bypass");
        EXPECT_EQ(params[vantrix::kNumHostParameters + 1]->getName(64), "MIDI CC 0|0");
        EXPECT_EQ(params.getLast()->getName(64), "MIDI CC 15|129");
    }
    else
    {
        EXPECT_EQ(params.size(), vantrix::kNumHostParameters);
    }

    if (GetParam().isVst3)
    {
        // A VST3 host sees the parameter IDs (hashed from our string IDs) and the host defaults.
        for (int i = 0; i < vantrix::kNumHostParameters; ++i)
        {
            const juce::String stringId = i < vantrix::kFirstGenericHostParameter
                                              ? juce::String(vantrix::ParameterInfo(i).hostId)
                                              : "param" + juce::String(i - vantrix::kGenericParameterNumberOffset);
            const auto expectedId = static_cast<juce::uint32>(stringId.hashCode()) & 0x7fffffffu;
            auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(params[i]);
            ASSERT_NE(hosted, nullptr);
            EXPECT_EQ(hosted->getParameterID(), juce::String(expectedId)) << i;

            const float expectedDefault =
                i < vantrix::kFirstGenericHostParameter ? vantrix::ParameterInfo(i).hostDefault : 0.0f;
            EXPECT_FLOAT_EQ(params[i]->getDefaultValue(), expectedDefault) << i;
        }
    }

    // Current values: the instrument starts from its own initial values.
    EXPECT_FLOAT_EQ(params[5]->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(params[31]->getValue(), 1.0f);

    const struct
    {
        int index;
        float value;
        const char* text;
    } texts[] = {
        { 6, 0.75f, "0.75" },
        { 29, 1.0f, "303 Square" },
        { 32, 0.0f, "303 Saw" },
        { 59, 1.0f, "1.00" },
    };
    for (const auto& t : texts)
    {
        params[t.index]->setValue(t.value);
        EXPECT_EQ(params[t.index]->getCurrentValueAsText(), t.text) << t.index;
    }
}

TEST_P(PluginHostTest, OffersItsBusLayout)
{
    auto loaded = LoadPlugin(GetParam());
    ASSERT_NE(loaded.instance, nullptr);
    auto& p = *loaded.instance;
    EXPECT_EQ(p.getBusCount(true), 0);

    if (GetParam().isVst3)
    {
        // 25 stereo buses, only the mix active until the host enables the others.
        ASSERT_EQ(p.getBusCount(false), 25);
        EXPECT_EQ(p.getBus(false, 0)->getName(), "#1");
        EXPECT_EQ(p.getBus(false, 12)->getName(), "#12");
        EXPECT_EQ(p.getBus(false, 22)->getName(), "#23");
        EXPECT_EQ(p.getBus(false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
        for (int i = 1; i < 25; ++i)
            EXPECT_FALSE(p.getBus(false, i)->isEnabled()) << i;
        EXPECT_EQ(p.getTotalNumOutputChannels(), 2);
    }
    else
    {
        // VST2 cannot switch buses: every bus is on, so a host sees 50 output pins, "#1 L", "#1 R", ...
        // The pins' flags make them 25 stereo pairs, which JUCE's host shows as stereo buses.
        EXPECT_EQ(p.getTotalNumOutputChannels(), 50);
        EXPECT_TRUE(p.getBus(false, 0)->getName().startsWith("#1")) << p.getBus(false, 0)->getName();
        ASSERT_EQ(p.getBusCount(false), 25);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(p.getBus(false, i)->getCurrentLayout(), juce::AudioChannelSet::stereo()) << i;
    }
}

TEST_P(PluginHostTest, RendersABlockAndSavesAndRestoresItsState)
{
    auto loaded = LoadPlugin(GetParam());
    ASSERT_NE(loaded.instance, nullptr);
    auto& p = *loaded.instance;
    p.prepareToPlay(44100.0, 512);

    juce::AudioBuffer<float> buffer(juce::jmax(2, p.getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(100)), 10);
    p.processBlock(buffer, midi);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));

    juce::MemoryBlock stateData;
    p.getStateInformation(stateData);
    p.setStateInformation(stateData.getData(), static_cast<int>(stateData.getSize()));
    p.releaseResources();
}

TEST_P(PluginHostTest, TwoInstancesAtOnce)
{
    auto a = LoadPlugin(GetParam(), 44100.0, 512);
    auto b = LoadPlugin(GetParam(), 96000.0, 64);
    ASSERT_NE(a.instance, nullptr);
    ASSERT_NE(b.instance, nullptr);
    a.instance.reset();
    b.instance.reset();
}

INSTANTIATE_TEST_SUITE_P(Formats, PluginHostTest, ::testing::ValuesIn(vantrix::test::kPluginFormats),
                         vantrix::test::PluginFormatName());

namespace
{
bool IsIntegerParameter(int index)
{
    return index < vantrix::kFirstGenericHostParameter
           && vantrix::ParameterInfo(index).kind != vantrix::HostParameterKind::Float;
}
} // namespace

TEST(Vst3Host, IntegerParametersTakeWholeSteps)
{
    // A VST3 host learns a parameter's steps from its step count: the switches, FX sends, mutes and
    // the two PCF switches have two values, every other parameter is continuous.
    auto loaded = LoadPlugin(vantrix::test::kPluginFormats[0]);
    ASSERT_NE(loaded.instance, nullptr);
    const auto& params = loaded.instance->getParameters();
    int integers = 0;
    for (int i = 0; i < vantrix::kNumHostParameters; ++i)
    {
        if (IsIntegerParameter(i))
        {
            ++integers;
            EXPECT_TRUE(params[i]->isDiscrete()) << i;
            EXPECT_EQ(params[i]->getNumSteps(), 2) << i;
        }
        else
        {
            EXPECT_FALSE(params[i]->isDiscrete()) << i;
            EXPECT_EQ(params[i]->getNumSteps(), juce::AudioProcessor::getDefaultNumParameterSteps()) << i;
        }
    }
    EXPECT_EQ(integers, 29);
}

namespace
{
/** What a VST2 host hands effGetParameterProperties (opcode 56), as the interface lays it out. */
struct Vst2ParameterProperties
{
    float stepFloat, smallStepFloat, largeStepFloat;
    char label[64];
    int32_t flags, minInteger, maxInteger, stepInteger, largeStepInteger;
    char shortLabel[8];
    int16_t displayIndex, category, numParametersInCategory, reserved;
    char categoryLabel[24];
    char future[16];
};
static_assert(sizeof(Vst2ParameterProperties) == 152);
} // namespace

TEST(Vst2Host, IntegerParametersTakeWholeSteps)
{
    // A VST2 host asks each parameter for its properties: an integer parameter answers with its
    // whole-number range and step, and as a switch (two values); a continuous one does not answer.
    constexpr int kGetParameterProperties = 56;
    constexpr int32_t kIsSwitch = 1 << 0, kUsesIntegerMinMax = 1 << 1, kUsesIntStep = 1 << 3;
    auto loaded = LoadPlugin(vantrix::test::kPluginFormats[1]);
    ASSERT_NE(loaded.instance, nullptr);
    void* effect = vantrix::test::FindVst2Effect(*loaded.instance);
    ASSERT_NE(effect, nullptr);

    int integers = 0;
    for (int i = 0; i < vantrix::kNumHostParameters; ++i)
    {
        Vst2ParameterProperties properties {};
        std::memset(&properties, 0x5a, sizeof(properties)); // a host's uninitialised memory
        const auto answered = vantrix::test::DispatchVst2(effect, kGetParameterProperties, i, 0, &properties);
        if (!IsIntegerParameter(i))
        {
            EXPECT_EQ(answered, 0) << i;
            continue;
        }
        ++integers;
        ASSERT_EQ(answered, 1) << i;
        EXPECT_EQ(properties.flags, kIsSwitch | kUsesIntegerMinMax | kUsesIntStep) << i;
        EXPECT_EQ(properties.minInteger, 0) << i;
        EXPECT_EQ(properties.maxInteger, 1) << i;
        EXPECT_EQ(properties.stepInteger, 1) << i;
        EXPECT_EQ(properties.largeStepInteger, 1) << i;
        EXPECT_STREQ(properties.label, vantrix::ParameterInfo(i).hostName) << i;
        EXPECT_EQ(properties.shortLabel[sizeof(properties.shortLabel) - 1], '\0') << i;
        EXPECT_EQ(properties.future[0], 0) << i;
    }
    EXPECT_EQ(integers, 29);
}

TEST(Vst2Host, AnswersOnTheInterfaceOpcodes)
{
    // The opcodes and flags a VST2 host uses, written as the interface's numbers: a host built on
    // another header than ours must reach the same answers.
    constexpr int kGetOutputProperties = 34, kSetBypass = 44, kCanDo = 51, kKeysRequired = 57;
    constexpr int kGetNumMidiInputChannels = 78, kGetNumMidiOutputChannels = 79;
    constexpr int32_t kPinIsActive = 1 << 0, kPinIsStereo = 1 << 1;
    auto loaded = LoadPlugin(vantrix::test::kPluginFormats[1]);
    ASSERT_NE(loaded.instance, nullptr);
    void* effect = vantrix::test::FindVst2Effect(*loaded.instance);
    ASSERT_NE(effect, nullptr);

    // 50 output pins: 25 stereo pairs, every pin active, the left one of each pair marked stereo.
    struct PinProperties
    {
        char label[64];
        int32_t flags;
        int32_t arrangementType;
        char shortLabel[8];
        char future[48];
    };
    for (int pin = 0; pin < 50; ++pin)
    {
        PinProperties properties {};
        ASSERT_EQ(vantrix::test::DispatchVst2(effect, kGetOutputProperties, pin, 0, &properties), 1) << pin;
        EXPECT_EQ(properties.flags & (kPinIsActive | kPinIsStereo),
                  pin % 2 == 0 ? kPinIsActive | kPinIsStereo : kPinIsActive)
            << pin;
        EXPECT_TRUE(juce::String(properties.label).endsWith(pin % 2 == 0 ? " L" : " R")) << properties.label;
    }
    PinProperties beyond {};
    EXPECT_EQ(vantrix::test::DispatchVst2(effect, kGetOutputProperties, 50, 0, &beyond), 0);

    EXPECT_EQ(vantrix::test::DispatchVst2(effect, kGetNumMidiInputChannels, 0, 0, nullptr), 16);
    EXPECT_EQ(vantrix::test::DispatchVst2(effect, kGetNumMidiOutputChannels, 0, 0, nullptr), 16);
    EXPECT_EQ(vantrix::test::DispatchVst2(effect, kKeysRequired, 0, 0, nullptr), 1) << "the editor takes keys";

    // Bypass: the host asks whether it may, then switches it; a bypassed instrument is silent.
    char bypass[] = "bypass";
    EXPECT_EQ(vantrix::test::DispatchVst2(effect, kCanDo, 0, 0, bypass), 1);
    auto& p = *loaded.instance;
    p.prepareToPlay(44100.0, 512);
    const auto peakOfANote = [&p] {
        juce::AudioBuffer<float> buffer(p.getTotalNumOutputChannels(), 512);
        float peak = 0.0f;
        for (int block = 0; block < 4; ++block)
        {
            buffer.clear();
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent(juce::MidiMessage::noteOn(1, 36, static_cast<juce::uint8>(127)), 0);
            p.processBlock(buffer, midi);
            peak = juce::jmax(peak, buffer.getMagnitude(0, 0, 512));
        }
        return peak;
    };
    ASSERT_EQ(vantrix::test::DispatchVst2(effect, kSetBypass, 0, 1, nullptr), 1);
    EXPECT_EQ(peakOfANote(), 0.0f);
    ASSERT_EQ(vantrix::test::DispatchVst2(effect, kSetBypass, 0, 0, nullptr), 1);
    EXPECT_GT(peakOfANote(), 0.01f);
    p.releaseResources();
}

namespace VstInterface
{
#include <pluginterfaces/vst2.x/aeffectx.h>
}

TEST(Vst2Host, SpeakerArrangementHasTheClassicLayout)
{
    auto loaded = LoadPlugin(vantrix::test::kPluginFormats[1]);
    ASSERT_NE(loaded.instance, nullptr);
    auto* effect = static_cast<VstInterface::AEffect*>(vantrix::test::FindVst2Effect(*loaded.instance));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->uniqueID, static_cast<VstInterface::VstInt32>(CCONST('V', 't', 'r', 'x')));
    EXPECT_EQ(effect->numInputs, 0);

    loaded.instance->prepareToPlay(44100.0, 512);

    // The host side and the plug-in side of JUCE's VST2 code both size and copy speaker arrangements
    // as the classic struct with eight built-in speakers; our interface header must give them that.
    static_assert(sizeof(VstInterface::VstSpeakerArrangement)
                  == 2 * sizeof(VstInterface::VstInt32) + 8 * sizeof(VstInterface::VstSpeakerProperties));

    // effGetSpeakerArrangement: a plug-in with auxiliary buses has no single arrangement to report
    // and says so; whatever it hands out must be a whole classic struct (AddressSanitizer checks the copy).
    VstInterface::VstSpeakerArrangement* in = nullptr;
    VstInterface::VstSpeakerArrangement* out = nullptr;
    constexpr int kGetSpeakerArrangement = 69;
    const auto answered = effect->dispatcher(effect, kGetSpeakerArrangement, 0,
                                             reinterpret_cast<VstInterface::VstIntPtr>(&in), &out, 0.0f);
    if (answered != 0 && out != nullptr)
    {
        const VstInterface::VstSpeakerArrangement outCopy = *out;
        EXPECT_EQ(outCopy.numChannels, 2);
    }

    // effSetSpeakerArrangement with host-owned classic structs.
    VstInterface::VstSpeakerArrangement hostIn {}, hostOut {};
    hostOut.numChannels = 2;
    hostOut.type = 1; // stereo
    constexpr int kSetSpeakerArrangement = 42;
    effect->dispatcher(effect, kSetSpeakerArrangement, 0, reinterpret_cast<VstInterface::VstIntPtr>(&hostIn), &hostOut,
                       0.0f);
    loaded.instance->releaseResources();
}
