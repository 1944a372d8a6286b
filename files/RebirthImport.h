#pragma once

#include "files/PatternImport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantrix
{

/*  The drum patterns of Rebirth songs (".rbs").

    A song is a chunk file in the EA IFF 85 manner: each chunk is a 4-character identifier and a
    size, both 32-bit big-endian, then the data, plus one pad byte after data of odd size. A "CAT "
    chunk holds a 4-byte type and then further chunks; "303 ", "808 " and "909 " chunks hold the
    machines' patterns; every other chunk is skipped by its size.

    The walk is bounded: positions are 64-bit; a chunk whose size runs past the end of the file,
    and "CAT " chunks nested more than kMaxRebirthNesting deep, make the file unreadable (it
    imports nothing); every chunk moves the walk forward by at least its 8 header bytes; a "CAT "
    chunk's contents end where the chunk ends. Trailing bytes too few for a chunk header are
    ignored.

    The last "808 " chunk is kept (its first 6238 bytes) and likewise the last "909 " chunk (6239
    bytes); bytes past the end of a chunk read as 0. In the 808 chunk, byte 1 is the selected
    pattern and pattern k's 194-byte block starts at 30 + 194 k; in the 909 chunk, byte 1 (low five
    bits) and 31 + 194 k. A block is the shuffle byte, the step count n and 16 steps of 12 bytes;
    a count above 16 reads its further steps from the bytes after the block.

    The 808 patterns 0..31 become engine patterns 0..31 and the 909 patterns become 32..63: length
    n (1 when n is 0, at most 32), shuffle byte (at most 127), and lanes 0..12 of the first n steps (at most 32);
    the other header bytes, lane 13 and the later steps keep their contents. Step bytes map to
    lanes as

        step byte   0   1   2   3   4   5   6   7   8   9   10  11
        808 lane    AC  BD  SD  LT  MT  HT  RS  CP  CB  CY  OH  CH
        909 lane    AC  BD  SD  LT  MT  HT  RS  CP  CH  OH  CB  CY

    808 bytes are copied as they are (a value of 3 included); 909 bytes other than the accent turn
    3 into 5 (on with flam). Lane 12 is cleared. Each imported pattern's parameter set gets its
    machine type (808 or 909) for all eleven parts, and the parts end up with the machine of the
    last machine imported (909 when the song has both). The selected pattern becomes the one the
    808 chunk names (at most 127) and then, when the song has a 909 chunk, 32 + the low five bits
    of the one the 909 chunk names.

    All buffers belong to the call, so instances never share an import and no import sees data of
    an earlier one. */

static constexpr std::size_t kRebirth808ChunkBytes = 6238;
static constexpr std::size_t kRebirth909ChunkBytes = 6239;

/** "CAT " chunks within "CAT " chunks deeper than this make a file unreadable. A song has one. */
static constexpr int kMaxRebirthNesting = 8;

/** Larger files are refused unread; songs are a few tens of kilobytes. */
static constexpr std::size_t kMaxRebirthFileBytes = 4 * 1024 * 1024;

/** The chunks of a song that the importers use, and how many of each machine's chunks it holds. */
struct RebirthChunks
{
    /** The first bytes of the last "808 " and "909 " chunks; 0 past the end of the chunk. */
    uint8_t chunk808[kRebirth808ChunkBytes] {};
    uint8_t chunk909[kRebirth909ChunkBytes] {};
    int count303 = 0;
    int count808 = 0;
    int count909 = 0;
};

/** Walks the chunks of a song held in data[0..size-1] and fills `chunks` (cleared first). False
    when the file is malformed (a size past the end of the file, nesting too deep); `chunks` must
    then not be used. Thread: any; no allocation. */
bool ReadRebirthChunks(const uint8_t* data, std::size_t size, RebirthChunks& chunks) noexcept;

/** Adds the 808 patterns (engine patterns 0..31, machine 808, pattern selection) to `result`.
    False, adding nothing, when the song has no "808 " chunk. Thread: any; no allocation. */
bool ImportRebirth808Patterns(const RebirthChunks& chunks, PatternImport& result) noexcept;

/** Adds the 909 patterns (engine patterns 32..63, machine 909, pattern selection) to `result`.
    False, adding nothing, when the song has no "909 " chunk. Thread: any; no allocation. */
bool ImportRebirth909Patterns(const RebirthChunks& chunks, PatternImport& result) noexcept;

/** Decodes a whole song held in memory into `result`, which is reset first: the 808 patterns,
    then the 909 patterns. True when either machine was imported; false, with `result` empty, for
    a malformed song or one without "808 " and "909 " chunks. Thread: any; no allocation. */
bool ImportRebirthSong(const uint8_t* data, std::size_t size, PatternImport& result) noexcept;

/** Reads the file at `path` (at most kMaxRebirthFileBytes) and decodes it as ImportRebirthSong
    does. False, with `result` empty, when the file cannot be read, is too large or does not
    import. Thread: message thread (file I/O). */
bool ImportRebirthFile(const std::string& path, PatternImport& result);

} // namespace vantrix
