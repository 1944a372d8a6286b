#pragma once

#include "engine/EngineTypes.h"

namespace vantrix
{

/** The engine's parameters, 0..165, in their fixed order (indices 0..82 are also the named host
    parameters, in the same order). What each one is (names, host ID, kind, defaults, display
    text) is in ParameterTable.h; these are the names the code uses for them. Values are normally
    0..1. Parameters marked Spare are stored, copied per pattern, automated and saved like every
    other, and nothing plays them. */
enum ParameterIndex : int
{
    ParamLtSwitch = 0,
    ParamMtSwitch = 1,
    ParamHtSwitch = 2,
    ParamRsSwitch = 3,
    ParamCpSwitch = 4,
    ParamAccentLevel = 5,
    ParamBdLevel = 6,
    ParamBdTone = 7,
    ParamBdDecay = 8,
    ParamSdLevel = 9,
    ParamSdTone = 10,
    ParamSdSnappy = 11,
    ParamLtLevel = 12,
    ParamLtTuning = 13,
    ParamMtLevel = 14,
    ParamMtTuning = 15,
    ParamHtLevel = 16,
    ParamHtTuning = 17,
    ParamRsLevel = 18,
    ParamCpLevel = 19,
    ParamCbLevel = 20,
    ParamCbTuning = 21,
    ParamCyLevel = 22,
    ParamCyTone = 23,
    ParamCyDecay = 24,
    ParamOhLevel = 25,
    ParamOhDecay = 26,
    ParamChLevel = 27,
    ParamPcfAmount = 28,
    ParamPcfSwitch = 29,
    ParamPcfAttack = 30,
    ParamPcfDecay = 31,
    ParamPcfMode = 32,
    ParamMasterVolume = 33,
    ParamPcfCutoff = 34,
    ParamPcfResonance = 35,
    ParamPcfMangle = 36,
    ParamPcfDrive = 37,
    ParamCyTuning = 38,
    ParamBdTuning = 39,
    ParamSdTuning = 40,
    ParamLtDecay = 41,
    ParamMtDecay = 42,
    ParamHtDecay = 43,
    ParamChDecay = 44,
    ParamCrTuning = 45,
    ParamRdTuning = 46,
    ParamBdSelect = 47,
    ParamSdSelect = 48,
    ParamLtSelect = 49,
    ParamMtSelect = 50,
    ParamHtSelect = 51,
    ParamRsSelect = 52,
    ParamCpSelect = 53,
    ParamCbSelect = 54,
    ParamCySelect = 55,
    ParamOhSelect = 56,
    ParamChSelect = 57,
    ParamFlamAmount = 58,
    ParamBdFx = 59,
    ParamSdFx = 60,
    ParamLtFx = 61,
    ParamMtFx = 62,
    ParamHtFx = 63,
    ParamRsFx = 64,
    ParamCpFx = 65,
    ParamCbFx = 66,
    ParamCyFx = 67,
    ParamOhFx = 68,
    ParamChFx = 69,
    ParamBdMute = 70,
    ParamSdMute = 71,
    ParamLtMute = 72,
    ParamMtMute = 73,
    ParamHtMute = 74,
    ParamRsMute = 75,
    ParamCpMute = 76,
    ParamCbMute = 77,
    ParamCyMute = 78,
    ParamOhMute = 79,
    ParamChMute = 80,
    ParamOhTuning = 81,
    ParamChTuning = 82,
    ParamSpare83 = 83,
    ParamSpare84 = 84,
    ParamSpare85 = 85,
    ParamSpare86 = 86,
    ParamSpare87 = 87,
    ParamSpare88 = 88,
    ParamSpare89 = 89,
    ParamSpare90 = 90,
    ParamSpare91 = 91,
    ParamRsDecay = 92,
    ParamCpDecay = 93,
    ParamCbDecay = 94,
    ParamRsTuning = 95,
    ParamCpTuning = 96,
    ParamBdOffset = 97,
    ParamSdOffset = 98,
    ParamLtOffset = 99,
    ParamMtOffset = 100,
    ParamHtOffset = 101,
    ParamRsOffset = 102,
    ParamCpOffset = 103,
    ParamCbOffset = 104,
    ParamCyOffset = 105,
    ParamOhOffset = 106,
    ParamChOffset = 107,
    ParamBdLength = 108,
    ParamSdLength = 109,
    ParamLtLength = 110,
    ParamMtLength = 111,
    ParamHtLength = 112,
    ParamRsLength = 113,
    ParamCpLength = 114,
    ParamCbLength = 115,
    ParamCyLength = 116,
    ParamOhLength = 117,
    ParamChLength = 118,
    ParamBdAttack = 119,
    ParamSdAttack = 120,
    ParamLtAttack = 121,
    ParamMtAttack = 122,
    ParamHtAttack = 123,
    ParamRsAttack = 124,
    ParamCpAttack = 125,
    ParamCbAttack = 126,
    ParamCyAttack = 127,
    ParamOhAttack = 128,
    ParamChAttack = 129,
    ParamSpare130 = 130,
    ParamBdPan = 131,
    ParamSdPan = 132,
    ParamLtPan = 133,
    ParamMtPan = 134,
    ParamHtPan = 135,
    ParamRsPan = 136,
    ParamCpPan = 137,
    ParamCbPan = 138,
    ParamCyPan = 139,
    ParamOhPan = 140,
    ParamChPan = 141,
    ParamMasterTune = 142,
    ParamMasterDecay = 143,
    ParamSpare144 = 144,
    ParamSpare145 = 145,
    ParamSpare146 = 146,
    ParamSpare147 = 147,
    ParamSpare148 = 148,
    ParamSpare149 = 149,
    ParamSpare150 = 150,
    ParamSpare151 = 151,
    ParamSpare152 = 152,
    ParamSpare153 = 153,
    ParamSpare154 = 154,
    ParamBdDecay1 = 155,
    ParamSdDecay2 = 156,
    ParamLtDecay3 = 157,
    ParamMtDecay4 = 158,
    ParamHtDecay5 = 159,
    ParamRsDecay6 = 160,
    ParamCpDecay7 = 161,
    ParamCbDecay8 = 162,
    ParamCyDecay9 = 163,
    ParamOhDecay10 = 164,
    ParamChDecay11 = 165,
};

/** The per-part groups, in `Part` order: select (the machine code / 16), fx (through the filter)
    and mute. */
inline constexpr ParameterIndex ParamFirstSelect = ParamBdSelect;
inline constexpr ParameterIndex ParamFirstFx = ParamBdFx;
inline constexpr ParameterIndex ParamFirstMute = ParamBdMute;

/** A select parameter holds its part's `MachineType` code times this. */
inline constexpr float kMachineSelectScale = 1.0f / 16.0f;

constexpr int SelectParameter(int part) noexcept
{
    return ParamFirstSelect + part;
}
constexpr int FxParameter(int part) noexcept
{
    return ParamFirstFx + part;
}
constexpr int MuteParameter(int part) noexcept
{
    return ParamFirstMute + part;
}

/** The level parameter of each part, in `Part` order. */
inline constexpr ParameterIndex kPartLevelParameter[kNumParts] = { ParamBdLevel, ParamSdLevel, ParamLtLevel,
                                                                   ParamMtLevel, ParamHtLevel, ParamRsLevel,
                                                                   ParamCpLevel, ParamCbLevel, ParamCyLevel,
                                                                   ParamOhLevel, ParamChLevel };

/** The level parameter of edit lane `lane` (0 accent, 1..11 the parts), or -1 (the filter lane
    and any other). */
constexpr int LaneLevelParameter(int lane) noexcept
{
    if (lane == 0)
        return ParamAccentLevel;
    return lane >= 1 && lane <= kNumParts ? kPartLevelParameter[lane - 1] : -1;
}

static_assert(ParamChDecay11 == kNumParameters - 1, "the parameter list must end at the last engine parameter");

} // namespace vantrix
