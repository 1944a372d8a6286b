#pragma once

// The host parameters and the instrument's initial parameter values.
//
// Host indices 0..82 are the named parameters, in the engine's ParameterIndex order. Host indices
// 83..277 are generic parameters numbered 5..199 ("param5" / "Param 5" style names); only 83..165
// reach the engine. The order is fixed forever: VST2 hosts address parameters by index.

#include <array>
#include <cstddef>

namespace vantrix
{

enum class HostParameterKind
{
    Float,   // AudioParameterFloat, range 0..1
    Integer, // AudioParameterInt, range 0..1
    PcfText  // AudioParameterInt 0..1 whose texts are "303 Saw" / "303 Square"
};

struct NamedHostParameter
{
    const char* id;
    const char* name;
    HostParameterKind kind;
    float hostDefault; // what the parameter object reports to a host
};

static constexpr int kNumHostParameters = 278;
static constexpr int kFirstGenericHostParameter = 83;
static constexpr int kGenericParameterNumberOffset = 78; // host index h carries the number h - 78

/** The 83 named host parameters. Some names are odd ("HC/MA level" for the clap level, "CB tuning2",
    "Flam Amonut"); hosts and saved projects know them by these names, so they stay. */
inline constexpr std::array<NamedHostParameter, 83> kNamedHostParameters { {
    { "kLTSwitch", "LT/LC switch", HostParameterKind::Integer, 0.0f },
    { "kMTSwitch", "MT/MC switch", HostParameterKind::Integer, 0.0f },
    { "kHTSwitch", "HT/HC switch", HostParameterKind::Integer, 0.0f },
    { "kRSSwitch", "RS/CL switch", HostParameterKind::Integer, 0.0f },
    { "kCPSwitch", "CP/MA switch", HostParameterKind::Integer, 0.0f },
    { "kAClevel", "Accent level", HostParameterKind::Float, 0.75f },
    { "kBDlevel", "BD level", HostParameterKind::Float, 0.75f },
    { "kBDtone", "BD tone", HostParameterKind::Float, 0.5f },
    { "kBDdecay", "BD decay", HostParameterKind::Float, 0.5f },
    { "kSDlevel", "SD level", HostParameterKind::Float, 0.75f },
    { "kSDtone", "SD tone", HostParameterKind::Float, 0.5f },
    { "kSDsnappy", "SD snappy", HostParameterKind::Float, 1.0f },
    { "kLTlevel", "LT/LC level", HostParameterKind::Float, 0.75f },
    { "kLTtuning", "LT/LC tuning", HostParameterKind::Float, 0.5f },
    { "kMTlevel", "MT/MC level", HostParameterKind::Float, 0.75f },
    { "kMTtuning", "MT/MC tuning", HostParameterKind::Float, 0.5f },
    { "kHTlevel", "HT/HC level", HostParameterKind::Float, 0.75f },
    { "kHTtuning", "HT/HC tuning", HostParameterKind::Float, 0.5f },
    { "kRSlevel", "RS/CL level", HostParameterKind::Float, 0.75f },
    { "kCPlevel", "HC/MA level", HostParameterKind::Float, 0.75f },
    { "kCBlevel", "CB level", HostParameterKind::Float, 0.75f },
    { "kCBtuning", "CB tuning", HostParameterKind::Float, 0.5f },
    { "kCYlevel", "CY level", HostParameterKind::Float, 0.75f },
    { "kCYtone", "CY tone", HostParameterKind::Float, 0.5f },
    { "kCYdecay", "CY decay", HostParameterKind::Float, 0.5f },
    { "kOHlevel", "OH level", HostParameterKind::Float, 0.75f },
    { "kOHdecay", "OH decay", HostParameterKind::Float, 0.5f },
    { "kCHlevel", "CH level", HostParameterKind::Float, 0.75f },
    { "kPCFamount", "PCF Amount", HostParameterKind::Float, 0.0f },
    { "kPCFenable", "PCF Switch", HostParameterKind::PcfText, 0.0f },
    { "kPCFattack", "PCF Attack", HostParameterKind::Float, 0.0f },
    { "kPCFdecay", "PCF Decay", HostParameterKind::Float, 0.0f },
    { "kPCFmode", "PCF Mode", HostParameterKind::PcfText, 0.0f },
    { "kMasterVolume", "Master Volume", HostParameterKind::Float, 0.5f },
    { "kPCFcutoff", "PCF Cutoff", HostParameterKind::Float, 0.5f },
    { "kPCFresonance", "PCF Resonance", HostParameterKind::Float, 0.0f },
    { "kPCFmangle", "PCF Mangle", HostParameterKind::Float, 0.0f },
    { "kDrive", "PCF Drive", HostParameterKind::Float, 0.0f },
    { "kCYtuning", "CY tuning", HostParameterKind::Float, 0.5f },
    { "kBDtune", "BD tuning", HostParameterKind::Float, 0.5f },
    { "kSDtune", "SD tuning", HostParameterKind::Float, 0.5f },
    { "kLTdecay", "LT/LC decay", HostParameterKind::Float, 1.0f },
    { "kMTdecay", "MT/MC decay", HostParameterKind::Float, 1.0f },
    { "kHTdecay", "HT/HC decay", HostParameterKind::Float, 1.0f },
    { "kCHdecay", "CH decay", HostParameterKind::Float, 1.0f },
    { "kCrashTuning", "CB tuning2", HostParameterKind::Float, 0.5f },
    { "kRideTune", "RD tuning", HostParameterKind::Float, 0.5f },
    { "kBDselect", "BD select", HostParameterKind::Float, 0.0f },
    { "kSDselect", "SD select", HostParameterKind::Float, 0.0f },
    { "kLTselect", "LT select", HostParameterKind::Float, 0.0f },
    { "kMTselect", "MT select", HostParameterKind::Float, 0.0f },
    { "kHTselect", "HT select", HostParameterKind::Float, 0.0f },
    { "kRSselect", "RS select", HostParameterKind::Float, 0.0f },
    { "kCPselect", "CP select", HostParameterKind::Float, 0.0f },
    { "kCBselect", "CB/CR select", HostParameterKind::Float, 0.0f },
    { "kCYselect", "CY select", HostParameterKind::Float, 0.0f },
    { "kOHselect", "OH select", HostParameterKind::Float, 0.0f },
    { "kCHselect", "CH select", HostParameterKind::Float, 0.0f },
    { "kFlamAmount", "Flam Amonut", HostParameterKind::Float, 0.0f },
    { "kBDfx", "BD fx", HostParameterKind::Integer, 0.0f },
    { "kSDfx", "SD fx", HostParameterKind::Integer, 0.0f },
    { "kLTfx", "LT fx", HostParameterKind::Integer, 0.0f },
    { "kMTfx", "MT fx", HostParameterKind::Integer, 0.0f },
    { "kHTfx", "HT fx", HostParameterKind::Integer, 0.0f },
    { "kRSfx", "RS fx", HostParameterKind::Integer, 0.0f },
    { "kCPfx", "CP fx", HostParameterKind::Integer, 0.0f },
    { "kCBfx", "CB/CR fx", HostParameterKind::Integer, 0.0f },
    { "kCYfx", "CY fx", HostParameterKind::Integer, 0.0f },
    { "kOHfx", "OH fx", HostParameterKind::Integer, 0.0f },
    { "kCHfx", "CH fx", HostParameterKind::Integer, 0.0f },
    { "kBDmute", "BD mute", HostParameterKind::Integer, 0.0f },
    { "kSDmute", "SD mute", HostParameterKind::Integer, 0.0f },
    { "kLTmute", "LT mute", HostParameterKind::Integer, 0.0f },
    { "kMTmute", "MT mute", HostParameterKind::Integer, 0.0f },
    { "kHTmute", "HT mute", HostParameterKind::Integer, 0.0f },
    { "kRSmute", "RS mute", HostParameterKind::Integer, 0.0f },
    { "kCPmute", "CP mute", HostParameterKind::Integer, 0.0f },
    { "kCBmute", "CB/CR mute", HostParameterKind::Integer, 0.0f },
    { "kCYmute", "CY mute", HostParameterKind::Integer, 0.0f },
    { "kOHmute", "OH mute", HostParameterKind::Integer, 0.0f },
    { "kCHmute", "CH mute", HostParameterKind::Integer, 0.0f },
    { "kOHtuning", "OH tuning", HostParameterKind::Float, 0.5f },
    { "kCHtuning", "CH tuning", HostParameterKind::Float, 0.5f },
} };

/** The instrument's initial value of each of the 166 engine parameters (entries 166..255 are 0):
    what a new instance starts with, the reset target of patch loading, and the value a restored
    state takes where it lacks one. Several differ from the host defaults above. */
constexpr std::array<float, 256> MakeInitialParameterValues()
{
    std::array<float, 256> values {};
    auto set = [&values](int index, float value) { values[static_cast<std::size_t>(index)] = value; };
    auto setRange = [&set](int first, int last, float value) {
        for (int i = first; i <= last; ++i)
            set(i, value);
    };
    for (int i : { 6, 9, 12, 14, 16, 18, 19, 20, 22, 25, 27 })
        set(i, 0.75f);
    for (int i :
         { 5, 7, 8, 10, 11, 13, 15, 17, 21, 23, 24, 26, 28, 30, 33, 34, 38, 39, 40, 41, 42, 43, 44, 81, 82, 89 })
        set(i, 0.5f);
    setRange(131, 142, 0.5f);
    set(31, 1.0f);
    setRange(59, 69, 1.0f);
    for (int i : { 92, 93, 94, 143 })
        set(i, 1.0f);
    setRange(108, 118, 1.0f);
    setRange(155, 165, 1.0f);
    return values;
}

inline constexpr std::array<float, 256> kInitialParameterValues = MakeInitialParameterValues();

} // namespace vantrix
