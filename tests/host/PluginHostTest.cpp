// Loads the built plug-ins as a host does and checks what a host sees.
#include "engine/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct PluginFormatCase
{
    const char* name;
    const char* path;
    bool isVst3;
};

void PrintTo(const PluginFormatCase& c, std::ostream* os)
{
    *os << c.name;
}

const PluginFormatCase kFormats[] = {
    { "VST3", VANTRIX_VST3_PATH, true },
    { "VST2", VANTRIX_VST2_PATH, false },
};

std::unique_ptr<juce::AudioPluginFormat> MakeFormat(bool vst3)
{
    if (vst3)
        return std::make_unique<juce::VST3PluginFormat>();
    return std::make_unique<juce::VSTPluginFormat>();
}

struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

LoadedPlugin Load(const PluginFormatCase& which, double sampleRate = 44100.0, int blockSize = 512)
{
    LoadedPlugin loaded;
    loaded.format = MakeFormat(which.isVst3);

    juce::OwnedArray<juce::PluginDescription> found;
    loaded.format->findAllTypesForFile(found, which.path);
    if (found.isEmpty())
        return loaded;

    loaded.description = *found[0];
    juce::String error;
    loaded.instance = loaded.format->createInstanceFromDescription(loaded.description, sampleRate, blockSize, error);
    return loaded;
}

class PluginHostTest : public ::testing::TestWithParam<PluginFormatCase>
{};
} // namespace

TEST_P(PluginHostTest, DescribesTheInstrument)
{
    auto loaded = Load(GetParam());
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
    auto loaded = Load(GetParam());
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

            const float expectedDefault = i < vantrix::kFirstGenericHostParameter
                                              ? vantrix::ParameterInfo(i).hostDefault
                                              : 0.0f;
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
    auto loaded = Load(GetParam());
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
        EXPECT_EQ(p.getTotalNumOutputChannels(), 50);
        EXPECT_TRUE(p.getBus(false, 0)->getName().startsWith("#1")) << p.getBus(false, 0)->getName();
    }
}

TEST_P(PluginHostTest, RendersABlockAndSavesAndRestoresItsState)
{
    auto loaded = Load(GetParam());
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
    auto a = Load(GetParam(), 44100.0, 512);
    auto b = Load(GetParam(), 96000.0, 64);
    ASSERT_NE(a.instance, nullptr);
    ASSERT_NE(b.instance, nullptr);
    a.instance.reset();
    b.instance.reset();
}

INSTANTIATE_TEST_SUITE_P(Formats, PluginHostTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

namespace VstInterface
{
#include <pluginterfaces/vst2.x/aeffectx.h>
}

TEST(Vst2Host, SpeakerArrangementHasTheClassicLayout)
{
    auto loaded = Load(kFormats[1]);
    ASSERT_NE(loaded.instance, nullptr);
    struct EffectFinder : juce::ExtensionsVisitor
    {
        void visitVSTClient(const VSTClient& client) override { effect = client.getAEffectPtr(); }
        void* effect = nullptr;
    } finder;
    loaded.instance->getExtensions(finder);
    auto* effect = static_cast<VstInterface::AEffect*>(finder.effect);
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
