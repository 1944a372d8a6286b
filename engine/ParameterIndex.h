#pragma once

#include "engine/EngineTypes.h"

namespace vantrix
{

/** An engine parameter number, 0..165. */
using ParameterIndex = int;

// The parameters that the renderer and the step trigger read (the full list of 166 with their
// names is in ParameterNames.cpp). Values are normally 0..1.

inline constexpr ParameterIndex ParamLtSwitch = 0; // 0..4: alternate voices of LT, MT, HT, RS, CP
inline constexpr ParameterIndex ParamMtSwitch = 1;
inline constexpr ParameterIndex ParamHtSwitch = 2;
inline constexpr ParameterIndex ParamRsSwitch = 3;
inline constexpr ParameterIndex ParamCpSwitch = 4;
inline constexpr ParameterIndex ParamAccentLevel = 5;
inline constexpr ParameterIndex ParamBdLevel = 6;
inline constexpr ParameterIndex ParamBdTone = 7;
inline constexpr ParameterIndex ParamBdDecay = 8;
inline constexpr ParameterIndex ParamSdLevel = 9;
inline constexpr ParameterIndex ParamSdTone = 10;
inline constexpr ParameterIndex ParamSdSnappy = 11;
inline constexpr ParameterIndex ParamLtLevel = 12;
inline constexpr ParameterIndex ParamLtTuning = 13;
inline constexpr ParameterIndex ParamMtLevel = 14;
inline constexpr ParameterIndex ParamMtTuning = 15;
inline constexpr ParameterIndex ParamHtLevel = 16;
inline constexpr ParameterIndex ParamHtTuning = 17;
inline constexpr ParameterIndex ParamRsLevel = 18;
inline constexpr ParameterIndex ParamCpLevel = 19;
inline constexpr ParameterIndex ParamCbLevel = 20;
inline constexpr ParameterIndex ParamCbTuning = 21;
inline constexpr ParameterIndex ParamCyLevel = 22;
inline constexpr ParameterIndex ParamCyTone = 23;
inline constexpr ParameterIndex ParamCyDecay = 24;
inline constexpr ParameterIndex ParamOhLevel = 25;
inline constexpr ParameterIndex ParamOhDecay = 26;
inline constexpr ParameterIndex ParamChLevel = 27;
inline constexpr ParameterIndex ParamPcfAmount = 28;
inline constexpr ParameterIndex ParamPcfSwitch = 29;
inline constexpr ParameterIndex ParamPcfAttack = 30;
inline constexpr ParameterIndex ParamPcfDecay = 31;
inline constexpr ParameterIndex ParamPcfMode = 32;
inline constexpr ParameterIndex ParamMasterVolume = 33;
inline constexpr ParameterIndex ParamPcfCutoff = 34;
inline constexpr ParameterIndex ParamPcfResonance = 35;
inline constexpr ParameterIndex ParamPcfMangle = 36;
inline constexpr ParameterIndex ParamBdTuning = 39;
inline constexpr ParameterIndex ParamSdTuning = 40;
inline constexpr ParameterIndex ParamLtDecay = 41;
inline constexpr ParameterIndex ParamMtDecay = 42;
inline constexpr ParameterIndex ParamHtDecay = 43;
inline constexpr ParameterIndex ParamChDecay = 44;
inline constexpr ParameterIndex ParamFirstSelect = 47; // 47..57: the parts' machine types (code / 16)
inline constexpr ParameterIndex ParamFirstFx = 59;     // 59..69: the parts' routing through the filter
inline constexpr ParameterIndex ParamFirstMute = 70;   // 70..80: the parts' mutes
inline constexpr ParameterIndex ParamOhTuning = 81;
inline constexpr ParameterIndex ParamChTuning = 82;
inline constexpr ParameterIndex ParamRsDecay = 92;
inline constexpr ParameterIndex ParamCpDecay = 93;
inline constexpr ParameterIndex ParamCbDecay = 94;
inline constexpr ParameterIndex ParamMasterTune = 142;

/** The level parameter of each part, in `Part` order. */
inline constexpr ParameterIndex kPartLevelParameter[kNumParts] = { ParamBdLevel, ParamSdLevel, ParamLtLevel,
                                                                   ParamMtLevel, ParamHtLevel, ParamRsLevel,
                                                                   ParamCpLevel, ParamCbLevel, ParamCyLevel,
                                                                   ParamOhLevel, ParamChLevel };

} // namespace vantrix
