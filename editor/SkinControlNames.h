#pragma once

// The names by which the editor knows the controls of a skin: the element IDs a skin file gives
// its widgets (their component names and component IDs). The refresh finds widgets by these IDs and
// the control callbacks tell widgets apart by them; both take the names from here.

#include "engine/EngineTypes.h"

#include <juce_core/juce_core.h>

namespace vantrix::skin_controls
{

/** Step keys and step LEDs of one page. */
inline constexpr int kNumStepKeys = 16;

/** The lane select buttons, lanes 0..12: accent, the eleven parts, the filter lane. */
inline constexpr const char* kLaneSelectNames[kNumEditLanes] = {
    "ACSELECT", "BDSELECT", "SDSELECT", "LTSELECT", "MTSELECT", "HTSELECT",  "RSSELECT",
    "CPSELECT", "CBSELECT", "CYSELECT", "OHSELECT", "CHSELECT", "PCFSELECT",
};

/** The lane trigger buttons, lanes 0..12. */
inline constexpr const char* kLaneTriggerNames[kNumEditLanes] = {
    "ACTRIGGER", "BDTRIGGER", "SDTRIGGER", "LTTRIGGER", "MTTRIGGER", "HTTRIGGER",  "RSTRIGGER",
    "CPTRIGGER", "CBTRIGGER", "CYTRIGGER", "OHTRIGGER", "CHTRIGGER", "PCFTRIGGER",
};

/** Numbered controls: a prefix, then the number 1..count, in two digits or without leading zero. */
struct NumberedControl
{
    const char* prefix;
    int count;
    bool twoDigits;

    /** The name of control `number` (1..count). */
    juce::String Name(int number) const;

    /** The number of the control called `name`, or 0 when `name` is none of these controls
        (compared exactly: "STEPLED1" is no step LED, "FXBUTTON01" no fx button). */
    int NumberOf(const juce::String& name) const;
};

/** "STEPBUTTON01" .. "STEPBUTTON16": the step keys. */
inline constexpr NumberedControl kStepButtons { "STEPBUTTON", kNumStepKeys, true };
/** "STEPLED01" .. "STEPLED16": the play position LEDs above them. */
inline constexpr NumberedControl kStepLeds { "STEPLED", kNumStepKeys, true };
/** "INSSELECT1" .. "INSSELECT11": the part pads, part n - 1. */
inline constexpr NumberedControl kPartPads { "INSSELECT", kNumParts, false };
/** "FXBUTTON1" .. "FXBUTTON11": the parts' fx sends. */
inline constexpr NumberedControl kFxButtons { "FXBUTTON", kNumParts, false };
/** "OUTPUTSELECT1" .. "OUTPUTSELECT11": the parts' mutes. */
inline constexpr NumberedControl kOutputSelects { "OUTPUTSELECT", kNumParts, false };

} // namespace vantrix::skin_controls
