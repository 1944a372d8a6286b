/*
 * Describes every engine parameter as one constexpr ParameterRow in kParameterTable, stored at the
 * position of its own index, and derives the other views from those rows at compile time. Host
 * indices below kFirstGenericHostParameter take their ID and name straight from the row, and
 * higher host indices up to kNumHostParameters - 1 get a generated "param"/"Param" name numbered
 * by subtracting kGenericParameterNumberOffset. MakeInitialParameterValues spreads each row's
 * initialValue over a zero-filled array of kParameterSlots. ParameterTableIsConsistent, run by a
 * static_assert, stops the build if any row sits at the wrong position, carries host strings on
 * the wrong rows, or has a null display name.
 */
#pragma once

// What every engine parameter is: one row per parameter, in index order. The host parameters, the
// engine's display names and texts, the initial values, the file formats and the tests all derive
// from these rows; nothing else repeats them.
//
// Host parameters: indices 0..82 are the named ones below (ID, name, kind and host default as a
// host sees them). Host indices 83..277 are generic parameters numbered 5..199 ("param5" /
// "Param5"); of those, 83..165 drive the engine and 166..277 drive nothing. The host order is fixed
// forever: VST2 hosts address parameters by index, and saved projects know them by ID and name.
//
// Some names are odd ("HC/MA level" for the clap level, "CB tuning2", "Flam Amonut", "HT length" on
// the MT part): hosts, saved projects and users know them by these names, so they stay.

#include "engine/EngineTypes.h"
#include "engine/ParameterIndex.h"

#include <array>
#include <cstddef>
#include <string>

namespace vantrix
{

/** How a host sees a parameter. */
enum class HostParameterKind
{
    // Named rows of this kind include the levels, tones, decays and tunings, and also the eleven
    // select rows, whose stored value is a machine code times kMachineSelectScale, e.g. code 2
    // stored as 0.125.
    Float,   // continuous, 0..1
    // Used by the five instrument switches and by every fx and mute row, 27 rows in all.
    Integer, // a 0..1 switch
    // Only the ParamPcfSwitch and ParamPcfMode rows use this kind.
    PcfText, // a 0..1 switch whose texts are "303 Saw" / "303 Square"
    // In the table, rows 0..82 use one of the three kinds above and every later row uses this one;
    // ParameterTableIsConsistent enforces that split.
    Generic  // one of the numbered generic parameters, continuous 0..1
};

/** The LCD line's text of a value (see FormatParameterText). */
enum class LcdText
{
    // Every generic row uses this text, as do the named ParamFlamAmount, ParamPcfDrive and
    // ParamCyTuning rows.
    Percent,       // "25.0%"
    // Used by ParamAccentLevel and by each part's level row, the same rows kPartLevelParameter
    // lists.
    Level,         // "Level: 75.0%"
    // Used by ParamBdTone and ParamSdTone; ParamCyTone formats as Tuning instead.
    Tone,          // "Tone: 50.0%"
    // Used only by ParamSdSnappy.
    Snappy,        // "Snappy: 50.0%"
    // Used only by ParamPcfAmount.
    Amount,        // "Amount: 50.0%"
    // Used only by ParamPcfResonance.
    Resonance,     // "Reso: 50.0%"
    // Used by ParamPcfMangle; ParamPcfDrive shows plain Percent.
    Distortion,    // "Distort: 50.0%"
    // Shared by the decay rows of BD, CY, OH, CH, the three tom/conga parts and ParamPcfDecay; the
    // generic decay rows from 92 and from 155 on show Percent instead.
    Decay,         // "Decay: 100.0 ms" .. "Decay:   3.4 s"
    // Only ParamPcfAttack uses it; the per-part attack rows 119..129 are generic and show Percent.
    Attack,        // "Attack: ..." as Decay
    // Besides the tuning rows this also formats ParamCyTone, while ParamCyTuning shows Percent.
    Tuning,        // "Tune: C-3 (+0.00 sm)"
    // Used only by ParamMasterVolume; the generic ParamMasterTune row shows Percent.
    Volume,        // "Volume: 50% (-0.02dB)"
    // Used only by ParamPcfCutoff.
    Cutoff,        // "Cutoff:  1234 Hz"
    // Used only by ParamPcfSwitch.
    EnableSwitch,  // "Enable: On" / "Enable: Off"
    // Used only by ParamPcfMode; the text follows the stored value, not the row.
    FilterMode,    // "PCF: BP" / "PCF: LP" from the stored value
    // Used by the eleven select rows 47..57, whose stored value encodes the machine code as code
    // times kMachineSelectScale.
    MachineSelect, // "808", "909", "606", "SPL" from the stored value
    // Used by the fx rows 59..69, whose initial value 1.0 starts each part routed through the
    // filter while their host default stays 0.
    OnOff,         // "On" / "Off"
    // Used by the mute rows 70..80, all of which start at 0.
    Mute,          // "Muted" / "Active"
    // This entry and the four below belong one each to the switch rows 0..4, in the same order.
    LoTomConga,    // " LoConga " / " LoTom "
    MidTomConga,   // " MidConga " / " MidTom "
    HiTomConga,    // " HiConga " / " HiTom "
    RimShotClaves, // " RimShot " / " Claves "
    ClapMaracas    // "Clap" / " Maracas "
};

/** The processor's display text of a host value (see FormatHostParameterText). */
enum class HostText
{
    // Every row from index 13 on uses this, as do rows 6, 9, 10 and 11; each other entry of this
    // enum appears on exactly one of rows 0..12.
    NamePercent,      // "<host name>: 50%"
    // Assigned only to ParamLtSwitch; the four entries below go one each to switch rows 1..4 in
    // order, and AccentPercent goes to ParamAccentLevel.
    TuningSemitones,  // "Tuning: 50%, +0.0 semitones"
    CutoffPercent,    // "Cutoff: 50%"
    ResonancePercent, // "Resonance: 50%"
    EnvmodPercent,    // "Envmod: 50%"
    DecayPercent,     // "Decay: 50%"
    AccentPercent,    // "Accent: 50%"
    // Assigned only to the ParamBdTone row.
    EditorPage,       // "Classic Edit" .. "Preferences / Setup"
    // Assigned only to the ParamBdDecay row.
    Waveform,         // "Waveform: Saw" / "Waveform: Square"
    // Assigned only to the ParamLtLevel row.
    ShaperType        // "Bypass" .. "Fold"
};

// Each row is a literal aggregate inside the constexpr table, so every field must be a constant
// and the strings are static literals or null. The two float fields can differ: ParamAccentLevel
// reports 0.75 to the host but starts at 0.5, ParamPcfDecay reports 0 but starts at 1.0, and every
// generic row reports 0 while starting at values such as 0.5 for the pan rows.
struct ParameterRow
{
    // Must equal the row's position in kParameterTable; MakeInitialParameterValues writes through
    // this field, so a mismatch would put initial values into the wrong slots, and
    // ParameterTableIsConsistent rejects it at compile time.
    ParameterIndex index;
    /** Host ID and name of the named parameters; null for the generic ones (see HostParameterId). */
    const char* hostId;
    // Non-null on exactly the rows that carry a hostId; WriteHostParameterName reads it only for
    // host indices below kFirstGenericHostParameter, and generic rows get a generated name
    // instead.
    const char* hostName;
    /** The engine's own name, as the LCD line and the automation menus show it ("" for none). */
    const char* displayName;
    // Generic exactly on the rows without host strings; a row whose kind and host strings disagree
    // fails ParameterTableIsConsistent.
    HostParameterKind kind;
    /** What the host parameter object reports as its default. */
    float hostDefault;
    /** What a new instance starts with, the reset target of patch loading, and the value a restored
        state takes where it lacks one; it differs from the host default for some parameters. */
    float initialValue;
    // Every generic row uses LcdText::Percent, so only named rows choose among the other formats.
    LcdText lcdText;
    // Pairs with kind on the host side; every row past index 12 uses HostText::NamePercent.
    HostText hostText;
};

// clang-format off
inline constexpr std::array<ParameterRow, kNumParameters> kParameterTable { {
//    index              host ID          host name        display name     kind                         host   initial LCD text                 host text
    { ParamLtSwitch,     "kLTSwitch",     "LT/LC switch",  "LT/LC switch",  HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::LoTomConga,    HostText::TuningSemitones },
    { ParamMtSwitch,     "kMTSwitch",     "MT/MC switch",  "MT/MC switch",  HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::MidTomConga,   HostText::CutoffPercent },
    { ParamHtSwitch,     "kHTSwitch",     "HT/HC switch",  "HT/HC switch",  HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::HiTomConga,    HostText::ResonancePercent },
    { ParamRsSwitch,     "kRSSwitch",     "RS/CL switch",  "RS/CL switch",  HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::RimShotClaves, HostText::EnvmodPercent },
    { ParamCpSwitch,     "kCPSwitch",     "CP/MA switch",  "CP/MA switch",  HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::ClapMaracas,   HostText::DecayPercent },
    { ParamAccentLevel,  "kAClevel",      "Accent level",  "Accent level",  HostParameterKind::Float,   0.75f, 0.5f,  LcdText::Level,         HostText::AccentPercent },
    { ParamBdLevel,      "kBDlevel",      "BD level",      "BD level",      HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamBdTone,       "kBDtone",       "BD tone",       "BD tone",       HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tone,          HostText::EditorPage },
    { ParamBdDecay,      "kBDdecay",      "BD decay",      "BD decay",      HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Decay,         HostText::Waveform },
    { ParamSdLevel,      "kSDlevel",      "SD level",      "SD level",      HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamSdTone,       "kSDtone",       "SD tone",       "SD tone",       HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tone,          HostText::NamePercent },
    { ParamSdSnappy,     "kSDsnappy",     "SD snappy",     "SD snappy",     HostParameterKind::Float,   1.0f,  0.5f,  LcdText::Snappy,        HostText::NamePercent },
    { ParamLtLevel,      "kLTlevel",      "LT/LC level",   "LT/LC level",   HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::ShaperType },
    { ParamLtTuning,     "kLTtuning",     "LT/LC tuning",  "LT/LC tuning",  HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamMtLevel,      "kMTlevel",      "MT/MC level",   "MT/MC level",   HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamMtTuning,     "kMTtuning",     "MT/MC tuning",  "MT/MC tuning",  HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamHtLevel,      "kHTlevel",      "HT/HC level",   "HT/HC level",   HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamHtTuning,     "kHTtuning",     "HT/HC tuning",  "HT/HC tuning",  HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamRsLevel,      "kRSlevel",      "RS/CL level",   "RS/CL level",   HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamCpLevel,      "kCPlevel",      "HC/MA level",   "HC/MA level",   HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamCbLevel,      "kCBlevel",      "CB level",      "CB level",      HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamCbTuning,     "kCBtuning",     "CB tuning",     "CB tuning",     HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamCyLevel,      "kCYlevel",      "CY level",      "CY level",      HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamCyTone,       "kCYtone",       "CY tone",       "CY tone",       HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamCyDecay,      "kCYdecay",      "CY decay",      "CY decay",      HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Decay,         HostText::NamePercent },
    { ParamOhLevel,      "kOHlevel",      "OH level",      "OH level",      HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamOhDecay,      "kOHdecay",      "OH decay",      "OH decay",      HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Decay,         HostText::NamePercent },
    { ParamChLevel,      "kCHlevel",      "CH level",      "CH level",      HostParameterKind::Float,   0.75f, 0.75f, LcdText::Level,         HostText::NamePercent },
    { ParamPcfAmount,    "kPCFamount",    "PCF Amount",    "PCF Amount",    HostParameterKind::Float,   0.0f,  0.5f,  LcdText::Amount,        HostText::NamePercent },
    { ParamPcfSwitch,    "kPCFenable",    "PCF Switch",    "PCF Switch",    HostParameterKind::PcfText, 0.0f,  0.0f,  LcdText::EnableSwitch,  HostText::NamePercent },
    { ParamPcfAttack,    "kPCFattack",    "PCF Attack",    "PCF Attack",    HostParameterKind::Float,   0.0f,  0.5f,  LcdText::Attack,        HostText::NamePercent },
    { ParamPcfDecay,     "kPCFdecay",     "PCF Decay",     "PCF Decay",     HostParameterKind::Float,   0.0f,  1.0f,  LcdText::Decay,         HostText::NamePercent },
    { ParamPcfMode,      "kPCFmode",      "PCF Mode",      "PCF Mode",      HostParameterKind::PcfText, 0.0f,  0.0f,  LcdText::FilterMode,    HostText::NamePercent },
    { ParamMasterVolume, "kMasterVolume", "Master Volume", "Master Volume", HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Volume,        HostText::NamePercent },
    { ParamPcfCutoff,    "kPCFcutoff",    "PCF Cutoff",    "PCF Cutoff",    HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Cutoff,        HostText::NamePercent },
    { ParamPcfResonance, "kPCFresonance", "PCF Resonance", "PCF Resonance", HostParameterKind::Float,   0.0f,  0.0f,  LcdText::Resonance,     HostText::NamePercent },
    { ParamPcfMangle,    "kPCFmangle",    "PCF Mangle",    "PCF Mangle",    HostParameterKind::Float,   0.0f,  0.0f,  LcdText::Distortion,    HostText::NamePercent },
    { ParamPcfDrive,     "kDrive",        "PCF Drive",     "PCF Drive",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCyTuning,     "kCYtuning",     "CY tuning",     "CY tuning",     HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamBdTuning,     "kBDtune",       "BD tuning",     "BD tuning",     HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamSdTuning,     "kSDtune",       "SD tuning",     "SD tuning",     HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamLtDecay,      "kLTdecay",      "LT/LC decay",   "LT/LC decay",   HostParameterKind::Float,   1.0f,  0.5f,  LcdText::Decay,         HostText::NamePercent },
    { ParamMtDecay,      "kMTdecay",      "MT/MC decay",   "MT/MC decay",   HostParameterKind::Float,   1.0f,  0.5f,  LcdText::Decay,         HostText::NamePercent },
    { ParamHtDecay,      "kHTdecay",      "HT/HC decay",   "HT/HC decay",   HostParameterKind::Float,   1.0f,  0.5f,  LcdText::Decay,         HostText::NamePercent },
    { ParamChDecay,      "kCHdecay",      "CH decay",      "CH decay",      HostParameterKind::Float,   1.0f,  0.5f,  LcdText::Decay,         HostText::NamePercent },
    { ParamCrTuning,     "kCrashTuning",  "CB tuning2",    "CR tuning",     HostParameterKind::Float,   0.5f,  0.0f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamRdTuning,     "kRideTune",     "RD tuning",     "RD tuning",     HostParameterKind::Float,   0.5f,  0.0f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamBdSelect,     "kBDselect",     "BD select",     "BD select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamSdSelect,     "kSDselect",     "SD select",     "SD select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamLtSelect,     "kLTselect",     "LT select",     "LT select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamMtSelect,     "kMTselect",     "MT select",     "MT select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamHtSelect,     "kHTselect",     "HT select",     "HT select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamRsSelect,     "kRSselect",     "RS select",     "RS select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamCpSelect,     "kCPselect",     "CP select",     "CP select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamCbSelect,     "kCBselect",     "CB/CR select",  "CB/CR select",  HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamCySelect,     "kCYselect",     "CY select",     "CY select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamOhSelect,     "kOHselect",     "OH select",     "OH select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamChSelect,     "kCHselect",     "CH select",     "CH select",     HostParameterKind::Float,   0.0f,  0.0f,  LcdText::MachineSelect, HostText::NamePercent },
    { ParamFlamAmount,   "kFlamAmount",   "Flam Amonut",   "",              HostParameterKind::Float,   0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamBdFx,         "kBDfx",         "BD fx",         "BD fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamSdFx,         "kSDfx",         "SD fx",         "SD fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamLtFx,         "kLTfx",         "LT fx",         "LT fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamMtFx,         "kMTfx",         "MT fx",         "MT fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamHtFx,         "kHTfx",         "HT fx",         "HT fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamRsFx,         "kRSfx",         "RS fx",         "RS fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamCpFx,         "kCPfx",         "CP fx",         "CP fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamCbFx,         "kCBfx",         "CB/CR fx",      "CB/CR fx",      HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamCyFx,         "kCYfx",         "CY fx",         "CY fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamOhFx,         "kOHfx",         "OH fx",         "OH fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamChFx,         "kCHfx",         "CH fx",         "CH fx",         HostParameterKind::Integer, 0.0f,  1.0f,  LcdText::OnOff,         HostText::NamePercent },
    { ParamBdMute,       "kBDmute",       "BD mute",       "BD mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamSdMute,       "kSDmute",       "SD mute",       "SD mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamLtMute,       "kLTmute",       "LT mute",       "LT mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamMtMute,       "kMTmute",       "MT mute",       "MT mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamHtMute,       "kHTmute",       "HT mute",       "HT mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamRsMute,       "kRSmute",       "RS mute",       "RS mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamCpMute,       "kCPmute",       "CP mute",       "CP mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamCbMute,       "kCBmute",       "CB/CR mute",    "CB/CR mute",    HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamCyMute,       "kCYmute",       "CY mute",       "CY mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamOhMute,       "kOHmute",       "OH mute",       "OH mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamChMute,       "kCHmute",       "CH mute",       "CH mute",       HostParameterKind::Integer, 0.0f,  0.0f,  LcdText::Mute,          HostText::NamePercent },
    { ParamOhTuning,     "kOHtuning",     "OH tuning",     "OH tuning",     HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamChTuning,     "kCHtuning",     "CH tuning",     "CH tuning",     HostParameterKind::Float,   0.5f,  0.5f,  LcdText::Tuning,        HostText::NamePercent },
    { ParamSpare83,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare84,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare85,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare86,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare87,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare88,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare89,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare90,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare91,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamRsDecay,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCpDecay,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCbDecay,      nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamRsTuning,     nullptr,         nullptr,         "RS tuning",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCpTuning,     nullptr,         nullptr,         "CP tuning",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamBdOffset,     nullptr,         nullptr,         "BD offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSdOffset,     nullptr,         nullptr,         "SD offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamLtOffset,     nullptr,         nullptr,         "LT offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamMtOffset,     nullptr,         nullptr,         "MT offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamHtOffset,     nullptr,         nullptr,         "HT offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamRsOffset,     nullptr,         nullptr,         "RS offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCpOffset,     nullptr,         nullptr,         "CP offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCbOffset,     nullptr,         nullptr,         "CB offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCyOffset,     nullptr,         nullptr,         "CY offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamOhOffset,     nullptr,         nullptr,         "OH offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamChOffset,     nullptr,         nullptr,         "CH offset",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamBdLength,     nullptr,         nullptr,         "BD length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSdLength,     nullptr,         nullptr,         "SD length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamLtLength,     nullptr,         nullptr,         "LT length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamMtLength,     nullptr,         nullptr,         "HT length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamHtLength,     nullptr,         nullptr,         "HC length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamRsLength,     nullptr,         nullptr,         "RS length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCpLength,     nullptr,         nullptr,         "CP length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCbLength,     nullptr,         nullptr,         "CB length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCyLength,     nullptr,         nullptr,         "CY length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamOhLength,     nullptr,         nullptr,         "OH length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamChLength,     nullptr,         nullptr,         "CH length",     HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamBdAttack,     nullptr,         nullptr,         "BD attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSdAttack,     nullptr,         nullptr,         "SD attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamLtAttack,     nullptr,         nullptr,         "LT attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamMtAttack,     nullptr,         nullptr,         "MT attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamHtAttack,     nullptr,         nullptr,         "HT attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamRsAttack,     nullptr,         nullptr,         "RS attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCpAttack,     nullptr,         nullptr,         "CP attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCbAttack,     nullptr,         nullptr,         "CB attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCyAttack,     nullptr,         nullptr,         "CY attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamOhAttack,     nullptr,         nullptr,         "OH attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamChAttack,     nullptr,         nullptr,         "CH attack",     HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare130,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamBdPan,        nullptr,         nullptr,         "BD pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSdPan,        nullptr,         nullptr,         "SD pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamLtPan,        nullptr,         nullptr,         "LT pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamMtPan,        nullptr,         nullptr,         "MT pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamHtPan,        nullptr,         nullptr,         "HT pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamRsPan,        nullptr,         nullptr,         "RS pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCpPan,        nullptr,         nullptr,         "CP pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCbPan,        nullptr,         nullptr,         "CB pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCyPan,        nullptr,         nullptr,         "CY pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamOhPan,        nullptr,         nullptr,         "OH pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamChPan,        nullptr,         nullptr,         "CH pan",        HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamMasterTune,   nullptr,         nullptr,         "Master Tune",   HostParameterKind::Generic, 0.0f,  0.5f,  LcdText::Percent,       HostText::NamePercent },
    { ParamMasterDecay,  nullptr,         nullptr,         "Master Decay",  HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare144,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare145,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare146,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare147,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare148,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare149,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare150,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare151,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare152,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare153,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSpare154,     nullptr,         nullptr,         "",              HostParameterKind::Generic, 0.0f,  0.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamBdDecay1,     nullptr,         nullptr,         "BD decay 1",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamSdDecay2,     nullptr,         nullptr,         "SD decay 2",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamLtDecay3,     nullptr,         nullptr,         "LT decay 3",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamMtDecay4,     nullptr,         nullptr,         "MT decay 4",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamHtDecay5,     nullptr,         nullptr,         "HT decay 5",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamRsDecay6,     nullptr,         nullptr,         "RS decay 6",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCpDecay7,     nullptr,         nullptr,         "CP decay 7",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCbDecay8,     nullptr,         nullptr,         "CB decay 8",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamCyDecay9,     nullptr,         nullptr,         "CY decay 9",    HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamOhDecay10,    nullptr,         nullptr,         "OH decay 10",   HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
    { ParamChDecay11,    nullptr,         nullptr,         "CH decay 11",   HostParameterKind::Generic, 0.0f,  1.0f,  LcdText::Percent,       HostText::NamePercent },
} };
// clang-format on

static constexpr int kNumHostParameters = 278;
// Host indices below this read the named rows; from here up to kNumHostParameters - 1 they are
// generic. With the offset below, host index 83 carries number 5 and 277 carries number 199.
static constexpr int kFirstGenericHostParameter = kNumNamedHostParameters;
/** Host index h of a generic parameter carries the number h - 78. */
static constexpr int kGenericParameterNumberOffset = 78;

/** The row of `index`, which must be 0..kNumParameters - 1. */
constexpr const ParameterRow& ParameterInfo(int index) noexcept
{
    // Reads the table without a range check, so callers must keep to 0..kNumParameters - 1; in a
    // constant expression an index outside that range stops compilation. ParameterDisplayName
    // below and the host lookups in ParameterTable.cpp test the range before calling.
    return kParameterTable[static_cast<std::size_t>(index)];
}

/** The engine's display name of `index`; "" for unnamed indices and indices outside 0..165. */
constexpr const char* ParameterDisplayName(int index) noexcept
{
    // displayName is never null (ParameterTableIsConsistent checks it), so the result is always a
    // valid string: 97 gives "BD offset", 58 and 83 give "", and -1 or 166 give "" without
    // touching the table.
    return index >= 0 && index < kNumParameters ? ParameterInfo(index).displayName : "";
}

/** The host ID and name of host index `hostIndex` (0..277): "kBDlevel" / "BD level", "param88" /
    "Param88"; empty outside 0..277. */
std::string HostParameterId(int hostIndex);
// Built through WriteHostParameterName in a 32-byte buffer; the longest named host name in the
// table is 13 characters and the generated ones are at most 8 ("Param199"), so none is cut short.
std::string HostParameterName(int hostIndex);

/** The initial value of each engine parameter by index, padded with 0 to the stores' 256 slots. */
constexpr std::array<float, kParameterSlots> MakeInitialParameterValues()
{
    // Value-initialised, so all kParameterSlots entries start at 0 and the slots past the last row
    // stay 0.
    std::array<float, kParameterSlots> values {};
    // Each row writes its initialValue at its own index; since every row sits at its own position,
    // no row overwrites another.
    for (const ParameterRow& row : kParameterTable)
        values[static_cast<std::size_t>(row.index)] = row.initialValue;
    // E.g. slot 5 (ParamAccentLevel) holds 0.5 here, not the host default 0.75, and slot 59
    // (ParamBdFx) holds 1.0.
    return values;
}

// Computed at compile time from the rows, so changing a row's initialValue changes this array with
// no other edit.
inline constexpr std::array<float, kParameterSlots> kInitialParameterValues = MakeInitialParameterValues();

/** Every row sits at its own index, and exactly the first 83 carry a host ID and name. */
constexpr bool ParameterTableIsConsistent()
{
    // Walks positions 0..kNumParameters - 1 rather than rows, so a row moved to another position
    // fails the index test.
    for (int i = 0; i < kNumParameters; ++i)
    {
        const ParameterRow& row = kParameterTable[static_cast<std::size_t>(i)];
        // A position counts as named when it lies below kNumNamedHostParameters, and that one
        // boundary drives all three host checks below.
        const bool named = i < kNumNamedHostParameters;
        // Fails when the row's index differs from its position, when hostId or hostName presence
        // disagrees with named, when a named row is Generic or a generic row is not, or when
        // displayName is null; e.g. ParamFlamAmount passes with displayName "" because only null
        // is rejected.
        if (row.index != i || (row.hostId != nullptr) != named || (row.hostName != nullptr) != named
            || (row.kind == HostParameterKind::Generic) == named || row.displayName == nullptr)
            return false;
    }
    // Reached only when every row has passed all four tests.
    return true;
}
// Turns any inconsistent row into a compile error, so a misplaced or misnamed row never reaches a
// build.
static_assert(ParameterTableIsConsistent(), "a parameter row is out of place or misses its host names");

} // namespace vantrix
