#pragma once

#include "engine/PatternRecord.h"

namespace vantrix
{

/* The pattern text file (".vtx", ".vtxpattern", and the pattern member of a patch set).

   Plain text of decimal integers separated by single blanks:
       101 <length> <shuffle> <prescale>          the header; 101 is the format number
       <lane 0> <lane 1> ... <lane 12>            one line per step below the length
   The shuffle switch, the flam amount, the spare byte and lane 13 are not part of the file.

   Reading keeps the quirks that existing files rely on:
   - a first number below 101 marks the older, headerless form, read from its start as steps;
   - the header's length is ignored: the length becomes the number of steps read, clamped 1..32
     (so a header-only file gives length 1, and 40 step lines give 32);
   - line breaks carry no meaning (the numbers are one blank-separated stream, 13 per step), so
     CRLF files read the same as LF files;
   - a malformed number ends reading there; what was read stays, and the step it cuts short (or
     that it leaves without any number) still counts toward the length;
   - the shuffle switch, the flam amount, the spare byte, lane 13, the lanes a cut-short step does
     not supply and the steps beyond the count keep their previous values.
   Every number is bounded: header values are clamped to their ranges (shuffle 0..127, prescale
   0..3), lane values are truncated to a byte and masked to bits 0-2, and numbers too large for an
   int saturate. The file is decoded into a copy, and the record is written only on success.

   Both functions use C stdio and run on the message thread (menus, file commands, previews). */

/** Writes the header and the steps below length to `path`, replacing the file. False when the file
    cannot be opened or not every byte could be written (a record whose length byte is out of
    range is written with its clamped length). */
bool WritePatternTextFile(const PatternRecord& record, const char* path) noexcept;

/** Reads the pattern text file at `path` into `record` by the rules above. False, with the record
    unchanged, when the file cannot be opened or read, or does not start with a number after its
    leading blanks (an empty file, text or binary data: not a pattern text file). */
bool ParsePatternTextFile(PatternRecord& record, const char* path) noexcept;

} // namespace vantrix
