#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vantrix
{

/* The MIDI map file (".map"): the processor's controller map and key map as plain text.

       MidiMapSize = 128
       <128 lines: the controller map, controller 0 first>
       <128 lines: the key map, note 0 first>

   Each entry is a decimal integer on a line of its own, -1 meaning none.

   The reader accepts more than the writer produces, as files made by hand rely on:
   - comment lines starting with ";", blank lines, and other "key = value" lines before the size
     line (read and ignored; keys and values are words of at most 79 characters);
   - a size from 1 to 128, written in decimal, hexadecimal ("0x10") or octal ("020"), after which
     that many numbers for each map follow; the entries after them stay -1;
   - a file that ends inside the lists leaves the entries not read at -1.
   A file that is not a map leaves both maps exactly as they were and reports failure: one without
   a size line of 1 to 128 (so also sizes 0 and 200), binary junk, or text that is not a number
   inside the lists. The file is decoded into a copy, and the maps are replaced only on success.
   A controller map entry outside -1..165 (no engine parameter) is read as -1, so the map only
   ever holds parameters the engine has; key map entries are kept as read.

   Thread: message thread (file I/O); the text functions may run on any thread. */

/** Entries per map: one per controller number, and one per note number. */
static constexpr int kMidiMapSize = 128;

/** A MIDI map: 128 integers by controller or note number, -1 meaning none. The controller map
    (MidiCCMap) holds parameter indices, the key map (MidiKeyMap) values that nothing uses. */
using MidiMap = std::array<int, kMidiMapSize>;

/** A map with every entry -1. */
MidiMap MakeEmptyMidiMap() noexcept;

/** The file's text for the two maps. */
std::string MakeMidiMapText(const MidiMap& ccMap, const MidiMap& keyMap);

/** Reads map text by the rules above. True when it is a map, with both maps replaced (every entry
    the text does not give is -1); false, with both maps unchanged, when it is not. */
bool ParseMidiMapText(std::string_view text, MidiMap& ccMap, MidiMap& keyMap);

/** Writes the file, replacing it. False when it cannot be opened or written. */
bool WriteMidiMapFile(const std::string& path, const MidiMap& ccMap, const MidiMap& keyMap);

/** Reads the file at `path` into the two maps. False, with both maps unchanged, when the file
    cannot be opened or read or is not a map. */
bool ParseMidiMapFile(const std::string& path, MidiMap& ccMap, MidiMap& keyMap);

} // namespace vantrix
