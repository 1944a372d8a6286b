#pragma once

// What the instrument keeps of the engine between sessions: the patterns, their parameter sets,
// the automation, the kits' sample paths and the options. The engine holds it (Synth808 is an
// EngineDocument), the bridge's snapshot copies it in one go, and the plug-in state embeds it, so
// every option and stored value has exactly one home and one name.

#include "engine/AutomationTable.h"
#include "engine/EngineTypes.h"
#include "engine/PatternRecord.h"

namespace vantrix
{

/** The options that shape how the engine plays, each 0 or 1. */
struct EngineOptions
{
    /** The current pattern's stored parameter set drives the voices (and knob moves are stored
        in it); off, the live values do. */
    int UsePatternParameters = 1;
    /** Sample players keep the pitch they were hit with. */
    int UseLatchPitch = 1;
    /** Notes on MIDI channels 1..11 set their part's pitch. */
    int UsePitchMode = 0;
    /** The improved models (recorded layers) of each analog machine. */
    int Improved606 = 1;
    int Improved808 = 1;
    int Improved909 = 1;
    /** Each part also on its own output bus (2..12). */
    int MultioutEnabled = 0;
};

/** Which option an edit sets (see `EngineOptions`). */
enum class EngineOption : int
{
    UsePatternParameters,
    UseLatchPitch,
    UsePitchMode,
    Improved606,
    Improved808,
    Improved909,
    MultioutEnabled
};

/** The option field `option` names, or null for a value outside the enum. */
constexpr int* OptionField(EngineOptions& options, EngineOption option) noexcept
{
    switch (option)
    {
    case EngineOption::UsePatternParameters: return &options.UsePatternParameters;
    case EngineOption::UseLatchPitch: return &options.UseLatchPitch;
    case EngineOption::UsePitchMode: return &options.UsePitchMode;
    case EngineOption::Improved606: return &options.Improved606;
    case EngineOption::Improved808: return &options.Improved808;
    case EngineOption::Improved909: return &options.Improved909;
    case EngineOption::MultioutEnabled: return &options.MultioutEnabled;
    }
    return nullptr;
}

/** Plain data, about 600 kB: never on a stack. */
struct EngineDocument : EngineOptions
{
    /** Beats per minute the sequencer runs at; always above 0. */
    double Tempo = 120.0;

    PatternRecord PatternStore[kNumPatterns] {};
    /** One parameter set per pattern, by parameter index (166..255 never addressed). */
    float PatternParameters[kNumPatterns][kParameterSlots] {};
    AutomationTable Automation {};
    AutomationTable AutomationClipboard {};

    /** The folder the engine's own samples come from, and the sample path of every pattern's kit
        part, each NUL-terminated within its slot ("" for none). */
    char SampleFolder[kPathSlotSize] {};
    char KitPaths[kNumPatterns][kNumParts][kPathSlotSize] {};
};

} // namespace vantrix
