#pragma once

#include <cstddef>

namespace vantrix
{

/** Room a caller should give a parameter display text. Texts of values in the usual 0..1 range
    are far shorter; absurd values (1e30) make long numbers, which are cut to the buffer. */
static constexpr std::size_t kParameterTextCapacity = 64;

/** Writes the LCD display text of engine parameter `index` at `value` into `buffer`: levels and
    other amounts as percentages, decays as times, tunings as note names, the cutoff in Hz, the
    volume with its dB value, switches and machine types as words. Indices outside 0..82
    (including -1, "nothing touched yet") read as a plain percentage.

    `storedValue` is what the engine's `GetParameter` returns for the index: indices 32 (PCF mode)
    and 47..57 (machine selects) show the stored value and ignore `value`.

    The text is always NUL-terminated and cut to `bufferSize` bytes (nothing is written when the
    size is 0 or the buffer null). Numbers are formatted without the C locale, so every locale gives
    the same text ("50.0%", never "50,0%").

    Thread: any; no allocation, no shared state. */
void FormatParameterText(int index, float value, float storedValue, char* buffer, std::size_t bufferSize) noexcept;

/** Writes the processor's display text of host parameter `hostIndex` (0..277) at `value`, with
    whole percentages: "BD level: 75%" for most, and the wordings of a few low indices ("Tuning:
    50%, +0.0 semitones", "Cutoff: 50%", page and shaper names). Same buffer rules as above.
    Thread: any. */
void FormatHostParameterText(int hostIndex, float value, char* buffer, std::size_t bufferSize) noexcept;

/** Writes the host name of `hostIndex` ("BD level", "Param88"; "" outside 0..277), cut to the
    buffer and NUL-terminated. Thread: any. */
void WriteHostParameterName(int hostIndex, char* buffer, std::size_t bufferSize) noexcept;

} // namespace vantrix
