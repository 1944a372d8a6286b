#pragma once

#include "files/PatternImport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrix
{

/*  TR-909 pattern memory dumps (".syx").

    The TR-909 sends its 4096-byte pattern memory as Roland SysEx messages; s is the position of a
    message's first byte:

        data message, 519 bytes:  s: F0  s+1: 41  s+2: 52  s+3: 01  s+4: (any)
                                  s+5 .. s+516: 256 nibble pairs  s+517: (any)  s+518: F7
        short message, 4 bytes:   F0 41 54 F7   (carries no data)

    A nibble pair (a, b) is the memory byte b x 16 + (a & 0x0F): the low nibble comes first. The
    machine's own dump is 16 data messages, each followed by a short message: 16 x 523 = 8368
    bytes, and fills the whole memory.

    Reading: the dump is scanned byte by byte until the 4096-byte image is complete; whatever
    follows a complete image (a stray byte, a second dump cut short) is not read. A byte F0 starts
    a message and must be followed by 41 (Roland), otherwise the file is refused, except for an F0
    right after a data message, which is passed over. A data message appends its 256 bytes to the
    memory image and must end with F7 within the file, otherwise the file is refused. F0 41
    followed by anything else than a data or short message header is passed over. The scan goes
    on right after the last byte of each data and short message, so messages that follow each
    other directly are all read, whatever their order.

    The memory image, for bank b = 0..2, pattern j = 0..15 of the bank and step s = 0..15:

        1024 b + 16 j + s         X: BD, SD, LT, MT as 2-bit fields at bits 0-1, 2-3, 4-5, 6-7
        256 + 1024 b + 16 j + s   Y: HT field at bits 0-1; RS bit 2; CP bit 3; hi-hat field at
                                     bits 4-5; CB bit 6; CY bit 7
        3072 + 256 b + 16 j + s   Z: accent at bit 0
        3968 + 8 j + 2 b          header: last step (length - 1) at bits 0-3, scale at bits 4-5
        3969 + 8 j + 2 b          shuffle at bits 0-3

    Pattern j of bank b becomes engine pattern 16 b + j (patterns 0..47): length, shuffle, prescale
    (scale codes 0, 1, 2, 3 give prescale 2, 3, 0, 1) and lanes 0..12 of steps 0..15. Header
    bytes 3 to 5, lane 13, steps 16..31 and patterns 48..127 keep their contents. A 2-bit field
    with lower bit l and upper bit u is the step value 2 l + u, except that both bits give 5 (on
    with flam); the hi-hat field f = 2 x (bit 4) + (bit 5) plays the open hat (value 1) when it is
    3 and otherwise the closed hat with value f. Lane 12 (the filter lane) is cleared.

    A bank is converted only when every image byte it reads was filled from the file; because the
    headers lie in the last 128 bytes of the memory, that takes all 16 data messages. A file from
    which no bank can be converted imports nothing and reports failure.

    The importer does not set machine types: the menu command that imports a dump switches every
    part to the 909 machine itself. All buffers belong to the call, so instances never share an
    import and no import sees data of an earlier one. */

/** Size of the TR-909 pattern memory, in bytes. */
static constexpr std::size_t kSysexImageBytes = 4096;

/** Size of the machine's own dump: 16 data messages, each followed by a short message. */
static constexpr std::size_t kStandardSysexDumpBytes = 8368;

/** Larger files are refused unread; a dump is 8368 bytes. */
static constexpr std::size_t kMaxSysexFileBytes = 1024 * 1024;

/** The pattern memory unpacked from a dump: its bytes and how many of them the dump filled, from
    the start (0..4096). Bytes from fillCount on are 0. */
struct SysexImage
{
    uint8_t bytes[kSysexImageBytes] {};
    int fillCount = 0;
};

/** Scans a dump and unpacks its data messages into `image` (which is cleared first), up to a
    complete image. False when the dump is malformed before the image is complete (F0 not followed
    by 41, a data message that does not end with F7 within `size` bytes); `image` then holds what
    was unpacked before the fault. Reads only data[0..size-1]. Thread: any; no allocation. */
bool UnpackSysexDump(const uint8_t* data, std::size_t size, SysexImage& image) noexcept;

/** Adds the patterns of every bank that `image` holds completely to `result` (patterns 16 b + j).
    Returns the number of banks converted (0..3). Thread: any; no allocation. */
int ConvertSysexImage(const SysexImage& image, PatternImport& result) noexcept;

/** Decodes a whole dump held in memory into `result`, which is reset first. True when at least
    one bank was converted; false, with `result` empty, for a malformed dump or one that fills no
    bank. Thread: any; no allocation. */
bool ImportSysexDump(const uint8_t* data, std::size_t size, PatternImport& result) noexcept;

/** Reads the file at `path` (at most kMaxSysexFileBytes) and decodes it as ImportSysexDump does.
    False, with `result` empty, when the file cannot be read, is too large or does not import.
    Thread: message thread (file I/O). */
bool ImportSysexFile(const std::string& path, PatternImport& result);

} // namespace vantrix
