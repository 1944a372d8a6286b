#pragma once

#include "engine/AutomationTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantrix
{

/* The automation file (".pcf"): one pattern's per-step parameter automation, the fourth member of
   a patch.

       2                       the number of entry lines that follow
       28 7 0 0.250000         parameter, pattern, step, value (six decimals)
       28 7 4 0.900000

   Writing puts out, in table order, every used entry among the table's first count entries whose
   pattern is the saved one. Free entries (parameter -1) are left out, so a pattern without
   automation is saved as the single line "0" even after its entries were cleared; files that do
   hold free entries still read, the reader skips them.

   Reading ignores the pattern column: the entries always go to the pattern being loaded. At most
   the announced number of lines is read, fewer when the file ends first; blank lines are skipped.
   Every line is checked before anything is kept: a line with fewer than four numbers, a
   parameter outside 0..165 (free entries included: they hold nothing), a step outside 0..31 or a
   value that is not a number in 0..1 is skipped, never stored. A file whose count is missing is
   not an automation file. The entries are read into a fresh list; storing them in a table is the
   caller's step.

   Thread: message thread (file I/O); the text functions may run on any thread. */

/** The file's text for the entries of `pattern` in `table` (count read clamped to 0..1024). */
std::string MakeAutomationText(const AutomationTable& table, int pattern);

/** Reads automation text by the rules above; every entry kept gets `pattern` as its pattern. At
    most kAutomationCapacity entries are kept: no table could take more. False, with `entries`
    unchanged, when the text does not start with a count; otherwise `entries` is replaced. */
bool ParseAutomationText(std::string_view text, int pattern, std::vector<AutomationEntry>& entries);

/** Writes the automation file of `pattern`, replacing it. False when it cannot be opened or
    written. */
bool WriteAutomationFile(const std::string& path, const AutomationTable& table, int pattern);

/** Reads the automation file at `path` for `pattern`. False, with `entries` unchanged, when the
    file cannot be opened or read or holds no count. */
bool ReadAutomationFile(const std::string& path, int pattern, std::vector<AutomationEntry>& entries);

} // namespace vantrix
