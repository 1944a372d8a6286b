#pragma once

#include "engine/EngineTypes.h"
#include "engine/ParameterIndex.h"

#include <array>
#include <string>
#include <string_view>

namespace vantrix
{

/* The parameter text file (".vtp"): the instrument's parameter values as named lines, written with
   every patch and kit and read back, by name, when one is loaded.

       "BD level" = 0.75000000
       "Param5" = 0.00000000

   One line per engine parameter 0..165 in index order: the host parameter's name in double quotes
   (the named parameters' names, then "Param5" .. "Param87" for host indices 83..165), " = " and
   the host value 0..1 with eight decimals. Numbers are written and read with a "." whatever the
   locale.

   Reading matches names exactly and case-sensitively, so a file may list the parameters in any
   order and leave some out. It keeps the rules existing files rely on:
   - at most 166 entries are read; entries after the 166th are ignored;
   - "Master Volume" is never applied: the master volume belongs to no patch or kit;
   - "CB/RI select", an older name of the CB select parameter, sets that parameter (54);
   - an empty name, or one that names no parameter ("bd level" included), is skipped.
   Beyond that it is bounded against any input: names and values of any length are read without
   fixed buffers; a line that does not start with a quoted name, or a name without " = " and a
   number, is skipped (only entries with a quoted name count toward the 166); a NaN value is
   skipped, and every other value (infinities and numbers of any size included) is clamped to
   0..1.
   The file is read into a fresh ParameterTextContents; applying it is the caller's choice.

   Thread: message thread (file I/O); the text functions may run on any thread. */

/** Host values 0..1 of the engine parameters, by index. */
using ParameterValues = std::array<float, kNumParameters>;

/** The older name under which files may carry the CB select parameter. */
static constexpr std::string_view kCBSelectAlias = "CB/RI select";

/** What a parameter text file holds: for each index whether a line set it, and its value. */
struct ParameterTextContents
{
    ParameterValues values {};
    std::array<bool, kNumParameters> present {};
};

/** The name under which parameter `index` is written: the host parameter's name, e.g. "BD level"
    for 6 and "Param5" for 83. Empty for indices outside 0..165. */
std::string ParameterTextName(int index);

/** The index whose name is `name` (exactly), the alias included; -1 for any other name. The
    master volume's name gives its index like any other. */
int FindParameterByTextName(std::string_view name) noexcept;

/** The file's text for `values`. */
std::string MakeParameterText(const ParameterValues& values);

/** Reads parameter text by the rules above into fresh contents. */
ParameterTextContents ParseParameterText(std::string_view text);

/** Writes the file for `values`, replacing it. False when it cannot be opened or written. */
bool WriteParameterTextFile(const std::string& path, const ParameterValues& values);

/** Reads the file at `path` into `contents` (replaced whole). False, with `contents` unchanged,
    when the file cannot be opened or read; a file without a single usable line reads as contents
    with nothing present. */
bool ParseParameterTextFile(const std::string& path, ParameterTextContents& contents);

} // namespace vantrix
