#pragma once

// How the editors hand a front-panel key to the engine.

namespace vantrix
{

class EngineBridge;

/** Hands key `code` (with `value` for the keys that take one) to the engine behind `bridge`, in
    order with every other edit posted through it.

    Most keys travel to the engine's own thread as one `EngineCommand::KeyCommand`. The clipboard
    keys work on the pattern and part clipboards that every instance in the process shares, so
    they are served here, on the calling thread, and never touch the clipboards from an audio
    thread: a copy takes the pattern being edited (or its edit lane) from a consistent read of the
    engine, which includes every edit posted before it; a paste posts the clipboard's contents as
    one bulk change that writes them into the pattern being edited (or its edit lane) when the
    engine applies it.

    Message thread: the clipboards' one thread. Returns false only when a copy could not read the
    engine (a block that never ends); the clipboard is then left as it was. */
bool PostKeyCommand(EngineBridge& bridge, int code, int value = 0);

} // namespace vantrix
