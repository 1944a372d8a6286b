#pragma once

#include "engine/EngineTypes.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vantrix
{

/* The kit file (".pcm"): the sample paths of one pattern's kit, one line per part in part order
   (BD, SD, LT, MT, HT, RS, CP, CB, CY, OH, CH), each path in double quotes:

       "Samples/Kits/bd1.wav"
       ""

   An empty path (a part without a sample) is a pair of quotes.

   Reading keeps what existing files rely on: a path is everything up to the next quote (at most
   255 bytes are kept, as an engine path slot holds; the rest is skipped); a line that does not
   start with a quote gives its part the path of the part before it (an empty path for the first);
   parts after the end of the file get the last path read. Anything after a closing quote on the
   same line is ignored. A path is also cut at a NUL byte, where the engine's C text would end.
   A file without a single quoted path is not a kit and is refused. The paths are read into a
   fresh set; nothing is loaded here.

   Both the engine (its kit commands) and the processor's patch files read and write kits through
   these functions, so there is one reading of the format.

   Thread: message thread (file I/O); the text functions may run on any thread but the audio
   thread (they allocate). */

/** The sample path of each part of one kit, in part order. */
using KitPathSet = std::array<std::string, kNumParts>;

/** The longest path kept per part: an engine path slot less its terminating NUL. */
static constexpr std::size_t kMaxKitPathLength = kPathSlotSize - 1;

/** The largest kit file read. A real one is a few kilobytes; the limit only keeps a wrong or
    hostile file from filling memory. */
static constexpr std::size_t kMaxKitFileBytes = 16 * 1024 * 1024;

/** The file's text for `paths`. False, with `text` unchanged, when a path holds a double quote,
    which the format cannot carry. */
bool MakeKitText(const KitPathSet& paths, std::string& text);

/** Reads kit text by the rules above into `paths` (replaced whole). False, with `paths`
    unchanged, when the text holds no quoted path. */
bool ParseKitText(std::string_view text, KitPathSet& paths);

/** Writes the kit file, replacing it. False, without touching the file, when a path holds a
    double quote; false also when the file cannot be opened or written. */
bool WriteKitFile(const std::string& path, const KitPathSet& paths);

/** Reads the kit file at `path` into `paths`. False, with `paths` unchanged, when the file cannot
    be opened or read, holds more than kMaxKitFileBytes, or is not a kit. */
bool ReadKitFile(const std::string& path, KitPathSet& paths);

} // namespace vantrix
