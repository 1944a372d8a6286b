#pragma once

#include "files/PatchTarget.h"

#include <string>
#include <string_view>

namespace vantrix
{

/* A patch: everything that belongs to one pattern, saved as four text files sharing a base name.

       <base>.vtx   the pattern's steps and header (pattern text file)
       <base>.vtp   the parameter values (parameter text file)
       <base>.pcm   the sample paths of the pattern's kit (kit file)
       <base>.pcf   the pattern's automation (automation file)

   The base is the chosen path less its extension when it ends in ".vtx" ("song.vtx" gives
   "song"; "old.vtx/song" keeps its folder name and gives "old.vtx/song"). The extension matches
   in any letter case, so "SONG.VTX" is the patch "SONG" as the save command names it. A path
   without the extension is the base itself.

   Loading reads every member into fresh memory before anything changes, so a patch that cannot be
   read changes nothing. Once the pattern text file has been read, the patch is applied as a
   whole: the pattern's steps; the kit, when its file could be read; every parameter but the
   master volume reset to its initial value and then set from the parameter file; the pattern's
   automation cleared and then read from the automation file. A member that is missing or not of
   its kind is skipped as if absent: the kit stays, the parameters stay at their initial values,
   the pattern is left without automation.

   Thread: message thread (file I/O); the target decides how the changes reach the audio thread. */

/** Extensions of the four members. */
inline constexpr std::string_view kPatternTextExtension = ".vtx";
inline constexpr std::string_view kParameterTextExtension = ".vtp";
inline constexpr std::string_view kKitExtension = ".pcm";
inline constexpr std::string_view kAutomationExtension = ".pcf";

/** `path` less `extension` when it ends with it (letters compared in any case), else `path`. */
std::string PatchBaseName(std::string_view path, std::string_view extension);

/** Sets every parameter 0..165 but the master volume to its initial value. */
void ResetParametersToDefaults(PatchTarget& target);

/** Saves the current pattern as a patch at `path` (base rule above): the four members, each
    written even when another fails; then the pattern remembers `path` as its name when the
    pattern text file was written. True only when all four were written. */
bool SavePatch(const std::string& path, PatchTarget& target);

/** Loads the patch at `path` into the current pattern. `path` itself is the pattern text file.
    False, with nothing changed, when it cannot be opened or is not a pattern text file (or the
    current pattern is out of range); otherwise the patch is applied as above, the pattern
    remembers `path` as its name, and the result is true. */
bool OpenPatch(const std::string& path, PatchTarget& target);

/** Loads a kit with its parameters into the current pattern: the base is `path` less a final
    ".pcm"; its kit file and parameter file are read. False, with nothing changed, when the kit
    file cannot be read or is not a kit; otherwise the kit is loaded, every parameter but the
    master volume reset and then set from the parameter file (when it could be read), and the
    result is true. The pattern's steps, automation and name are not touched. */
bool LoadKitAndParameters(const std::string& path, PatchTarget& target);

} // namespace vantrix
