// The VST2 interface values our plug-in and test host are compiled with (app/vst2), checked against
// the numbers of the interface itself, written out here. Debian's FST headers give some of these
// constants placeholder values; a wrong number here means real hosts and the plug-in talk past
// each other (unknown opcodes, pins that are neither active nor stereo), while our own test host,
// built from the same header, would not notice.
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
struct InterfaceValue
{
    const char* name;
    long long compiled;
    long long expected;
};

// clang-format off
#define VANTRIX_VST2_VALUE(identifier, value) \
    InterfaceValue { #identifier, static_cast<long long>(identifier), value }
// clang-format on

const InterfaceValue kInterfaceValues[] = {
    // Plug-in opcodes.
    VANTRIX_VST2_VALUE(effSetBypass, 44),
    VANTRIX_VST2_VALUE(effVendorSpecific, 50),
    VANTRIX_VST2_VALUE(effGetTailSize, 52),
    VANTRIX_VST2_VALUE(effGetParameterProperties, 56),
    VANTRIX_VST2_VALUE(effKeysRequired, 57),
    VANTRIX_VST2_VALUE(effGetNumMidiInputChannels, 78),
    VANTRIX_VST2_VALUE(effGetNumMidiOutputChannels, 79),
    // Host opcodes.
    VANTRIX_VST2_VALUE(audioMasterIOChanged, 13),
    VANTRIX_VST2_VALUE(audioMasterVendorSpecific, 35),
    VANTRIX_VST2_VALUE(audioMasterUpdateDisplay, 42),
    // Pin flags.
    VANTRIX_VST2_VALUE(kVstPinIsActive, 1),
    VANTRIX_VST2_VALUE(kVstPinIsStereo, 2),
    VANTRIX_VST2_VALUE(kVstPinUseSpeaker, 4),
    // Time code frame rates.
    VANTRIX_VST2_VALUE(kVstSmpte24fps, 0),
    VANTRIX_VST2_VALUE(kVstSmpte25fps, 1),
    VANTRIX_VST2_VALUE(kVstSmpte2997fps, 2),
    VANTRIX_VST2_VALUE(kVstSmpte30fps, 3),
    VANTRIX_VST2_VALUE(kVstSmpte2997dfps, 4),
    VANTRIX_VST2_VALUE(kVstSmpte30dfps, 5),
    VANTRIX_VST2_VALUE(kVstSmpteFilm16mm, 6),
    VANTRIX_VST2_VALUE(kVstSmpteFilm35mm, 7),
    VANTRIX_VST2_VALUE(kVstSmpte239fps, 10),
    VANTRIX_VST2_VALUE(kVstSmpte249fps, 11),
    VANTRIX_VST2_VALUE(kVstSmpte599fps, 12),
    VANTRIX_VST2_VALUE(kVstSmpte60fps, 13),
    // Parameter property flags.
    VANTRIX_VST2_VALUE(kVstParameterIsSwitch, 1),
    VANTRIX_VST2_VALUE(kVstParameterUsesIntegerMinMax, 2),
    VANTRIX_VST2_VALUE(kVstParameterUsesFloatStep, 4),
    VANTRIX_VST2_VALUE(kVstParameterUsesIntStep, 8),
    VANTRIX_VST2_VALUE(kVstParameterSupportsDisplayIndex, 16),
    VANTRIX_VST2_VALUE(kVstParameterSupportsDisplayCategory, 32),
    VANTRIX_VST2_VALUE(kVstParameterCanRamp, 64),
    // Neighbours that FST has right, and that a shifted table would move.
    VANTRIX_VST2_VALUE(effGetPlugCategory, 35),
    VANTRIX_VST2_VALUE(effCanDo, 51),
    VANTRIX_VST2_VALUE(effGetVstVersion, 58),
    VANTRIX_VST2_VALUE(effGetSpeakerArrangement, 69),
    VANTRIX_VST2_VALUE(effStartProcess, 71),
    VANTRIX_VST2_VALUE(effStopProcess, 72),
    VANTRIX_VST2_VALUE(effSetProcessPrecision, 77),
    VANTRIX_VST2_VALUE(audioMasterGetTime, 7),
    VANTRIX_VST2_VALUE(audioMasterProcessEvents, 8),
    VANTRIX_VST2_VALUE(audioMasterBeginEdit, 43),
    VANTRIX_VST2_VALUE(audioMasterEndEdit, 44),
};

#undef VANTRIX_VST2_VALUE
} // namespace

TEST(Vst2InterfaceValues, EveryConstantHasItsInterfaceValue)
{
    for (const auto& value : kInterfaceValues)
        EXPECT_EQ(value.compiled, value.expected) << value.name;
}

TEST(Vst2InterfaceValues, RecordsHaveTheInterfaceLayout)
{
    // Parameter properties: three floats, a 64-character label, five 32-bit integers, an
    // 8-character short label, four 16-bit integers, a 24-character category label, 16 spare bytes.
    EXPECT_EQ(sizeof(VstParameterProperties), 152u);
    EXPECT_EQ(offsetof(VstParameterProperties, label), 12u);
    EXPECT_EQ(offsetof(VstParameterProperties, flags), 76u);
    EXPECT_EQ(offsetof(VstParameterProperties, minInteger), 80u);
    EXPECT_EQ(offsetof(VstParameterProperties, maxInteger), 84u);
    EXPECT_EQ(offsetof(VstParameterProperties, stepInteger), 88u);
    EXPECT_EQ(offsetof(VstParameterProperties, largeStepInteger), 92u);
    EXPECT_EQ(offsetof(VstParameterProperties, shortLabel), 96u);
    EXPECT_EQ(offsetof(VstParameterProperties, categoryLabel), 112u);

    // Pin properties: the flags follow a 64-character label.
    EXPECT_EQ(offsetof(VstPinProperties, flags), 64u);

    // Speaker arrangement: type, channel count and the classic eight speakers.
    EXPECT_EQ(sizeof(VstSpeakerArrangement), 2 * sizeof(VstInt32) + 8 * sizeof(VstSpeakerProperties));
}
