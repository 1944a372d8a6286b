#pragma once

#include "engine/EngineTypes.h"
#include "engine/KitFile.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vantrix
{

class KitPlayerSet;
class PCMPlayer;

/* Kits: the kit file commands over the engine's 256-character path slots, and the loading of a
   kit's samples into its players.

   The engine keeps one path per pattern and part in a fixed slot (`KitPaths`); the functions
   here take the engine's slots and players as arguments, so the engine owns everything and only
   calls them.

   Finding a sample. A kit made on another computer (often on Windows, with "\" separators)
   names samples by paths that do not exist here. A path is tried, in this order: as it is; under
   the sample folder as a whole; then under the sample folder by its last one, two and three
   components (the file name, its folder and the file name, ...), where both "\" and "/"
   separate components. The first that loads wins; the path stored is always the one given, so
   a kit saved again still names what the user picked. Where "\" is not a separator of the file
   system (everywhere but Windows) it is read as "/" when the file is opened.

   What a path slot can hold. A slot is 256 bytes with its terminating NUL, so a path of 256
   bytes or more is refused (failure) rather than cut to a different path; a path holding a
   double quote, which a kit file cannot carry, or a NUL is refused too.

   Failure. Outside a state restore a part whose sample cannot be found keeps its previous
   sample and path. During a state restore the restored kit is what counts: a part whose sample
   cannot be found is silenced and keeps the restored path with its player marked missing (so
   saving again writes what the user had); an empty path silences the part; a refused path
   silences it, marks it missing and empties its slot.

   Thread: the message thread (or a host's state thread), never the audio thread: loading reads
   files and allocates. `ResetKitPlayers` runs on any thread. */

using KitPathSlots = char[kNumParts][kPathSlotSize];
using KitPathTable = char[kNumPatterns][kNumParts][kPathSlotSize];

/** How a part whose sample cannot be loaded is left. */
enum class KitLoadMode
{
    /** Its sample and path stay as they were. */
    keepOnFailure,
    /** Restoring saved state: it is silenced, keeps the restored path and is marked missing. */
    stateRestore
};

/** Writes the 11 slots as a kit file (see KitFile.h), replacing it. False, without touching the
    file, when a slot holds a double quote or no terminating NUL; false when the file cannot be
    written. */
bool SaveKit(const KitPathSlots& slots, const std::string& filePath);

/** Reads a kit file into the 11 slots. False, with the slots unchanged, when the file cannot be
    read or is not a kit. */
bool LoadKit(KitPathSlots& slots, const std::string& filePath);

/** True when `path` fits a path slot and holds no double quote or NUL. */
bool IsStorableKitPath(std::string_view path) noexcept;

/** `folder` followed by `name`, with a "/" between them when the folder does not already end
    with a separator ("/" or "\"). An empty folder gives `name`. */
std::string SampleFolderFile(std::string_view folder, std::string_view name);

/** The paths tried for a kit sample, in order (see above): up to five, fewer when the path has
    fewer than three separators. Separators are left as given. */
std::vector<std::string> KitSampleCandidates(std::string_view path, std::string_view sampleFolder);

/** Loads the sample of one kit part into `player` (slot 0, the pair a kit player plays), trying
    the candidates in order, and on success stores `path` in `pathSlot`. Returns true when a
    candidate loaded. Failure as set out above for `mode`. `trace` receives the reader's lines. */
bool LoadKitSample(PCMPlayer& player, char (&pathSlot)[kPathSlotSize], std::string_view path,
                   std::string_view sampleFolder, KitLoadMode mode, std::FILE* trace = stdout);

/** Loads the 11 `paths` into the kit players of `pattern` and their slots in `kitPaths` (the
    player loaded and the path stored always belong to the same pattern), printing
    "Loading sample %d: %s \n" and then "... success\n" or "... failed\n" for each part to
    `trace`. Returns the number of parts loaded; an invalid pattern loads nothing. */
int LoadKitSamples(KitPlayerSet& players, KitPathTable& kitPaths, int pattern, const KitPathSet& paths,
                   std::string_view sampleFolder, KitLoadMode mode, std::FILE* trace = stdout);

/** Silences every kit player of every pattern at its next render (see PCMPlayer::Silence). Any
    thread; never waits. */
void ResetKitPlayers(KitPlayerSet& players) noexcept;

} // namespace vantrix
