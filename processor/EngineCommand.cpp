/*
 * Turns each posted `EngineCommand` into one engine call chosen by its type, on whichever thread
 * owns the engine at that moment, so every branch is a direct call that neither waits nor
 * allocates. Key commands pass through a filter that drops clipboard keys. Option toggles flip one
 * option field and copy its new value to the options named in a bitmask. `None` and `Client` do
 * nothing here.
 */
#include "processor/EngineCommand.h"

#include "engine/KeyCode.h"
#include "engine/Synth808.h"

#include <algorithm>
#include <cstdint>

namespace vantrix
{
namespace
{

/** A key command on the engine's own thread. The clipboard keys are refused here: the clipboards
    are shared by every instance in the process, so the processor serves those keys on the message
    thread (see KeyCommandPosting) and a clipboard key arriving here would race with other
    instances' audio threads. */
void ForwardKeyCommand(Synth808& engine, int code, int value) noexcept
{
    // Filtering here rather than when posting covers both `KeyCommand` and
    // `KeyCommandWhileWriting`, which share this path.
    if (!IsClipboardKey(code))
        engine.HandleKey(code, value);
}

/** Flips `option` and gives its new value to every option of `followers`. */
void ToggleOption(Synth808& engine, EngineOption option, int32_t followers) noexcept
{
    int* flipped = OptionField(engine, option);
    // When `OptionField` gives no field, nothing changes, followers included.
    if (flipped == nullptr)
        return;
    *flipped = *flipped != 0 ? 0 : 1;
    // The bits are read as unsigned so that bit 31 is tested like the rest. Example: followers
    // 0b101 copies the new value into options 0 and 2; a follower without a field is skipped.
    const auto bits = static_cast<uint32_t>(followers);
    for (uint32_t other = 0; other < 32; ++other)
        if ((bits & (1u << other)) != 0)
            if (int* follower = OptionField(engine, static_cast<EngineOption>(other)))
                *follower = *flipped;
}

} // namespace

void ApplyEngineCommand(Synth808& engine, const EngineCommand& command) noexcept
{
    switch (command.type)
    {
    case EngineCommandType::SetParameter: engine.SetParameter(command.a, static_cast<float>(command.value)); break;

    case EngineCommandType::SetParameterTouched:
        engine.SetParameterTouched(command.a, static_cast<float>(command.value));
        break;

    case EngineCommandType::SetStoredPatternParameter:
        engine.SetStoredPatternParameter(command.a, command.b, static_cast<float>(command.value));
        break;

    case EngineCommandType::QueuePattern: engine.QueuePattern(command.a); break;

    case EngineCommandType::SetRunning:
        if (command.a != 0)
            engine.Start();
        else
            engine.Stop();
        break;

    case EngineCommandType::SetTransportPosition: engine.Locate(command.a, command.b); break;

    case EngineCommandType::MoveToPageStep: engine.MoveToPageStep(command.a); break;

    case EngineCommandType::NoteOn: engine.NoteOn(command.a, command.b, command.c); break;

    case EngineCommandType::KeyCommand: ForwardKeyCommand(engine, command.a, command.b); break;

    case EngineCommandType::SetTempo: engine.SetTempo(command.value); break;

    case EngineCommandType::SetOption:
        if (int* option = OptionField(engine, static_cast<EngineOption>(command.a)))
            *option = command.b;
        break;

    case EngineCommandType::SetEditState:
        engine.SetEditState(static_cast<Synth808::EditState>(command.a), command.b);
        break;

    case EngineCommandType::ResetKitPlayers: engine.ResetKitPlayers(); break;

    case EngineCommandType::PanelPart:
        switch (command.a)
        {
        case EngineCommand::TogglePanelMute: engine.TogglePanelMute(command.b); break;
        case EngineCommand::ToggleSoloGate: engine.ToggleSoloGate(command.b); break;
        // Any nonzero `c` sets the solo, so `c` = 5 passes 1.
        case EngineCommand::SetSolo: engine.SetSolo(command.b, command.c != 0 ? 1 : 0); break;
        case EngineCommand::ToggleSolo: engine.ToggleSolo(command.b); break;
        default: break;
        }
        break;

    case EngineCommandType::SetShuffleOn: engine.SetShuffleOn(command.a); break;

    case EngineCommandType::KeyCommandWhileWriting:
        // While write mode is off, the key is dropped, not kept for later.
        if (engine.PatternWriteMode != 0)
            ForwardKeyCommand(engine, command.a, command.b);
        break;

    case EngineCommandType::StepTempo:
        // The floor keeps a step from reaching 0: tempo 1.5 with value -2 gives max(-0.5, 1.0) =
        // 1.0.
        engine.SetTempo(std::max(engine.Tempo + command.value, kSlowestEditorTempoBpm));
        break;

    case EngineCommandType::ToggleEditState: engine.ToggleEditState(static_cast<Synth808::EditState>(command.a)); break;

    case EngineCommandType::ToggleOption: ToggleOption(engine, static_cast<EngineOption>(command.a), command.b); break;

    case EngineCommandType::None:
    // Both types fall through with the engine untouched.
    case EngineCommandType::Client: break;
    }
}

} // namespace vantrix
