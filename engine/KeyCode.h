#pragma once

// The key commands of the engine's HandleKey: the keys and buttons of a drum machine's front
// panel. Every editor edits patterns and moves the sequencer through these codes. Codes 36, 39 and
// 40, and every code outside 0..75, do nothing in the engine.

namespace vantrix
{

enum KeyCode : int
{
    /** Step keys 1..16: write mode edits the step (the edit lane's value, or its flam flag in flam
        edit mode), else it selects the pattern of the page; in length edit mode it sets the length. */
    KeyFirstStep = 0,
    KeyLastStep = 15,
    /** Lane keys: the edit lane := code - KeyFirstLane (accent, the eleven parts, the filter lane). */
    KeyFirstLane = 16,
    KeyLastLane = 28,
    /** The step keys' page: steps 1..16 or 17..32. */
    KeyPage = 29,
    /** The current pattern's length, 1..32 (value). */
    KeySetLength = 30,
    /** Selects pattern `value` (0..127). */
    KeySelectPattern = 31,
    /** The current pattern's shuffle and flam amounts, 0..127 (value). */
    KeySetShuffle = 32,
    KeySetFlam = 33,
    KeyToggleShuffle = 34,
    KeyToggleFlamEdit = 35,
    /** The current pattern's speed code 0..3: 3/4, 1.5 times, normal, double (value). */
    KeySetPrescale = 37,
    KeyToggleWriteMode = 38,
    KeyClearPattern = 41,
    KeyCopyPattern = 42,
    KeyPastePattern = 43,
    KeyShiftPatternEarlier = 44,
    KeyShiftPatternLater = 45,
    KeyRandomizePattern = 46,
    KeyRepeatSteps = 47,
    /** The part commands work on the edit lane of the current pattern. */
    KeyClearPart = 48,
    KeyCopyPart = 49,
    KeyPastePart = 50,
    KeyShiftPartEarlier = 51,
    KeyShiftPartLater = 52,
    KeyRandomizePart = 53,
    /** Automation of the current pattern, of the last touched parameter in it, or all of it. */
    KeyClearPatternAutomation = 54,
    KeyClearParameterAutomation = 55,
    KeyClearAllAutomation = 56,
    KeyPreviousPattern = 57,
    KeyNextPattern = 58,
    KeyShorter = 59,
    KeyLonger = 60,
    /** The tempo one beat per minute down or up, within 30..300. */
    KeySlower = 61,
    KeyFaster = 62,
    /** Lane taps (live recording): the edit lane := code - KeyFirstLaneTap. */
    KeyFirstLaneTap = 63,
    KeyLastLaneTap = 75
};

/** The step key of step `key` (0..15) of the page, the lane key and the lane tap of `lane` (0..12). */
constexpr int StepKey(int key) noexcept { return KeyFirstStep + key; }
constexpr int LaneKey(int lane) noexcept { return KeyFirstLane + lane; }
constexpr int LaneTapKey(int lane) noexcept { return KeyFirstLaneTap + lane; }

/** True for the keys that read or write the process-wide pattern and part clipboards. Every
    instance in the process shares those clipboards, so these keys must be served on the message
    thread, never on an engine's audio thread (two instances' audio threads would race on them). */
constexpr bool IsClipboardKey(int code) noexcept
{
    return code == KeyCopyPattern || code == KeyPastePattern || code == KeyCopyPart || code == KeyPastePart;
}

} // namespace vantrix
