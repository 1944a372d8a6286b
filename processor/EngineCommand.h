#pragma once

// Small edits of the engine, as plain values that can travel through a lock-free queue from the
// message thread (editors, host state calls) to the audio thread, which applies them at the start
// of its next block.

#include "engine/EngineDocument.h"
#include "engine/Synth808.h"

#include <cstdint>

namespace vantrix
{

/** What an `EngineCommand` does; the fields it reads are named with each type. */
enum class EngineCommandType : int32_t
{
    /** Does nothing. */
    None = 0,
    /** `SetParameter` (index a, value): live target, the current pattern's set and, in automation
        write mode, the automation of the current step. */
    SetParameter,
    /** `SetParameterTouched` (index a, value): as SetParameter, and the index becomes the last
        touched parameter. */
    SetParameterTouched,
    /** `SetStoredPatternParameter` (index a, pattern b, value): the stored set only. */
    SetStoredPatternParameter,
    /** `QueuePattern` (pattern a, clamped to 0..127). */
    QueuePattern,
    /** Starts (a = 1) or stops (a = 0) the sequencer; when that changes the running state, the
        transport is reset first (step 0, phase 0, sample in step 0). */
    SetRunning,
    /** Moves the sequencer: `CurrentStep` := a, `SampleInStep` := b, `StepPhase` := 0 and the
        sample count := 0. A step outside 0..31 becomes 0. */
    SetTransportPosition,
    /** `MoveToPageStep` (key a): the play position moves to step a of the step keys' page. */
    MoveToPageStep,
    /** `NoteOn` (note a, velocity b, MIDI channel c): an audition from an editor. */
    NoteOn,
    /** `HandleKey` (code a, value b): a front-panel key command. The clipboard keys are ignored
        here: post keys through `PostKeyCommand`, which serves those on the message thread. */
    KeyCommand,
    /** `SetTempo` (beats per minute in value; a tempo at or below 0 keeps the previous one). */
    SetTempo,
    /** Option a (an `EngineOption`) := b (0 or 1). */
    SetOption,
    /** `SetEditState` (what a, value b). */
    SetEditState,
    /** `ResetKitPlayers`: every kit player falls silent. */
    ResetKitPlayers,
    /** The front panels' part modes of part b: a = 0 toggles its panel mute, 1 toggles its solo
        gate, 2 sets its solo to c (`SetSolo`), 3 toggles its solo (`ToggleSolo`). */
    PanelPart,
    /** A command for whoever owns the bridge (the processor): code a, fields b, c and value are
        the owner's. The bridge hands it to its `EngineCommandHandler`. */
    Client,
    /** `SetShuffleOn` (amount a): the current pattern's shuffle amount, with its shuffle on. */
    SetShuffleOn,
    /** `HandleKey` (code a, value b) while `PatternWriteMode` is on; nothing while it is off.
        Clipboard keys are ignored, as for KeyCommand. */
    KeyCommandWhileWriting,
    /** Tempo := tempo + value beats per minute, not below kSlowestEditorTempoBpm. */
    StepTempo,
    /** Edit state a (a `Synth808::EditState` of a mode) := 1 - (its value & 1). */
    ToggleEditState,
    /** Option a (an `EngineOption`) := 1 - its value; every option whose bit (1 << option) is set
        in b takes the new value too. */
    ToggleOption
};

/** The slowest tempo an editor's control sets, in beats per minute: a control or a step that
    would go below it gives it instead (at 0 the sequencer's step would never end). */
inline constexpr double kSlowestEditorTempoBpm = 1.0;

/** One small edit: a type, up to three integers and a number. Trivially copyable, 32 bytes. */
struct EngineCommand
{
    EngineCommandType type = EngineCommandType::None;
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
    /** A parameter value, or a tempo (which needs the double's precision). */
    double value = 0.0;
    /** For a command that writes host parameters when it is applied (a pattern's stored values, a
        level): the host parameter writes counted when it was posted. A parameter written after
        that keeps the newer value. */
    uint64_t writesWhenPosted = 0;

    /** What `PanelPart` does. */
    enum PanelPartAction : int32_t
    {
        TogglePanelMute = 0,
        ToggleSoloGate = 1,
        SetSolo = 2,
        ToggleSolo = 3
    };

    static constexpr EngineCommand SetParameter(int index, float value) noexcept
    {
        return { EngineCommandType::SetParameter, index, 0, 0, value };
    }
    static constexpr EngineCommand SetParameterTouched(int index, float value) noexcept
    {
        return { EngineCommandType::SetParameterTouched, index, 0, 0, value };
    }
    static constexpr EngineCommand SetStoredPatternParameter(int index, int pattern, float value) noexcept
    {
        return { EngineCommandType::SetStoredPatternParameter, index, pattern, 0, value };
    }
    static constexpr EngineCommand QueuePattern(int pattern) noexcept
    {
        return { EngineCommandType::QueuePattern, pattern, 0, 0, 0.0f };
    }
    static constexpr EngineCommand SetRunning(bool on) noexcept
    {
        return { EngineCommandType::SetRunning, on ? 1 : 0, 0, 0, 0.0f };
    }
    static constexpr EngineCommand SetTransportPosition(int step, int sampleInStep) noexcept
    {
        return { EngineCommandType::SetTransportPosition, step, sampleInStep, 0, 0.0f };
    }
    static constexpr EngineCommand MoveToPageStep(int key) noexcept
    {
        return { EngineCommandType::MoveToPageStep, key, 0, 0, 0.0f };
    }
    static constexpr EngineCommand ResetKitPlayers() noexcept
    {
        return { EngineCommandType::ResetKitPlayers, 0, 0, 0, 0.0f };
    }
    static constexpr EngineCommand NoteOn(int note, int velocity, int channel) noexcept
    {
        return { EngineCommandType::NoteOn, note, velocity, channel, 0.0f };
    }
    static constexpr EngineCommand KeyCommand(int code, int value) noexcept
    {
        return { EngineCommandType::KeyCommand, code, value, 0, 0.0f };
    }
    static constexpr EngineCommand Client(int code, int b = 0, int c = 0, double value = 0.0) noexcept
    {
        return { EngineCommandType::Client, code, b, c, value };
    }
    static constexpr EngineCommand SetTempo(double bpm) noexcept
    {
        return { EngineCommandType::SetTempo, 0, 0, 0, bpm };
    }
    static constexpr EngineCommand SetOption(EngineOption option, int on) noexcept
    {
        return { EngineCommandType::SetOption, static_cast<int32_t>(option), on != 0 ? 1 : 0, 0, 0.0 };
    }
    static constexpr EngineCommand SetEditState(Synth808::EditState what, int value) noexcept
    {
        return { EngineCommandType::SetEditState, static_cast<int32_t>(what), value, 0, 0.0 };
    }
    static constexpr EngineCommand PanelPart(PanelPartAction action, int part, int on = 0) noexcept
    {
        return { EngineCommandType::PanelPart, action, part, on, 0.0 };
    }
    static constexpr EngineCommand SetShuffleOn(int amount) noexcept
    {
        return { EngineCommandType::SetShuffleOn, amount, 0, 0, 0.0 };
    }
    static constexpr EngineCommand KeyCommandWhileWriting(int code, int value) noexcept
    {
        return { EngineCommandType::KeyCommandWhileWriting, code, value, 0, 0.0 };
    }
    static constexpr EngineCommand StepTempo(double bpm) noexcept
    {
        return { EngineCommandType::StepTempo, 0, 0, 0, bpm };
    }
    static constexpr EngineCommand ToggleEditState(Synth808::EditState what) noexcept
    {
        return { EngineCommandType::ToggleEditState, static_cast<int32_t>(what), 0, 0, 0.0 };
    }
    /** Flips `option`; `followers` (bits 1 << option) take its new value. */
    static constexpr EngineCommand ToggleOption(EngineOption option, int32_t followers = 0) noexcept
    {
        return { EngineCommandType::ToggleOption, static_cast<int32_t>(option), followers, 0, 0.0 };
    }
    /** The bit of `option` in ToggleOption's followers. */
    static constexpr int32_t OptionBit(EngineOption option) noexcept
    {
        return static_cast<int32_t>(1u << static_cast<uint32_t>(option));
    }
};

/** Applies one command of the engine's own types to `engine`; `Client` and `None` do nothing
    here. Runs on the thread that owns the engine at the moment (the audio thread while audio
    runs); no allocation, no locks. */
void ApplyEngineCommand(Synth808& engine, const EngineCommand& command) noexcept;

} // namespace vantrix
