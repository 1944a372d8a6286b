#pragma once

namespace vantrix
{

/** Writes one line of the panel editors' trace (the pictures they load, the clicks, knob moves and
    drags they handle) to standard output, printf-style; the newline is added. Lines longer than
    511 bytes are cut. The stream is flushed after each line, so a line is out before the action it
    announces.

    Message thread. */
void PanelTrace(const char* format, ...)
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace vantrix
