#include "processor/EngineCommand.h"

#include "engine/KeyCode.h"
#include "engine/Synth808.h"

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
    if (!IsClipboardKey(code))
        engine.HandleKey(code, value);
}

} // namespace

void ResetTransport(Synth808& engine) noexcept
{
    engine.CurrentStep = 0;
    engine.StepPhase = 0.0;
    engine.SampleCount = 0.0;
    engine.SampleInStep = 0;
}

void ResetEngineKitPlayers(Synth808& engine) noexcept
{
    engine.ResetKitPlayers();
}

void ApplyEngineCommand(Synth808& engine, const EngineCommand& command) noexcept
{
    switch (command.type)
    {
    case EngineCommandType::SetParameter: engine.SetParameter(command.a, command.value); break;

    case EngineCommandType::SetParameterTouched: engine.SetParameterTouched(command.a, command.value); break;

    case EngineCommandType::SetStoredPatternParameter:
        engine.SetStoredPatternParameter(command.a, command.b, command.value);
        break;

    case EngineCommandType::QueuePattern: engine.QueuePattern(command.a); break;

    case EngineCommandType::SetRunning:
    {
        const int on = command.a != 0 ? 1 : 0;
        if ((on == 1 && engine.Running != 1) || (on == 0 && engine.Running != 0))
            ResetTransport(engine);
        engine.Running = on;
        break;
    }

    case EngineCommandType::SetTransportPosition:
        engine.CurrentStep = command.a >= 0 && command.a < kMaxSteps ? command.a : 0;
        engine.SampleInStep = command.b;
        engine.StepPhase = 0.0;
        engine.SampleCount = 0.0;
        break;

    case EngineCommandType::NoteOn: engine.NoteOn(command.a, command.b, command.c); break;

    case EngineCommandType::KeyCommand: ForwardKeyCommand(engine, command.a, command.b); break;

    case EngineCommandType::None:
    case EngineCommandType::Client: break;
    }
}

} // namespace vantrix
