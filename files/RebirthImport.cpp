#include "files/RebirthImport.h"

#include "engine/PatternOperations.h"
#include "files/ImportFileBytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace vantrix
{
namespace
{

// Chunk file layout.
constexpr uint64_t kChunkIdBytes = 4;
constexpr uint64_t kChunkHeaderBytes = 8;   // identifier and size
constexpr uint64_t kContainerTypeBytes = 4; // the type that opens a "CAT " chunk

constexpr uint32_t ChunkId(const char (&name)[5]) noexcept
{
    return (static_cast<uint32_t>(static_cast<uint8_t>(name[0])) << 24)
           | (static_cast<uint32_t>(static_cast<uint8_t>(name[1])) << 16)
           | (static_cast<uint32_t>(static_cast<uint8_t>(name[2])) << 8)
           | static_cast<uint32_t>(static_cast<uint8_t>(name[3]));
}

constexpr uint32_t kContainerId = ChunkId("CAT ");
constexpr uint32_t k303Id = ChunkId("303 ");
constexpr uint32_t k808Id = ChunkId("808 ");
constexpr uint32_t k909Id = ChunkId("909 ");

// Machine chunk layout.
constexpr std::size_t kSelectedPatternOffset = 1;
constexpr std::size_t k808FirstBlockOffset = 30;
constexpr std::size_t k909FirstBlockOffset = 31;
constexpr std::size_t kBlockBytes = 194;
constexpr std::size_t kBlockStepCountOffset = 1; // byte 0 is the shuffle
constexpr std::size_t kBlockFirstStepOffset = 2;
constexpr std::size_t kStepBytes = 12;

constexpr int kPatternsPerMachine = 32;
constexpr int kFirst909Pattern = 32;      // engine pattern of the 909's pattern 0
constexpr uint8_t k909PatternMask = 0x1F; // the 909 chunk's selected pattern: low five bits

/** A 909 step value of 3 is imported as 5: on, with flam. */
constexpr uint8_t k909FlamSource = 3;
constexpr uint8_t k909FlamValue = 5;

/** Lane of each step byte. */
constexpr std::array<int, kStepBytes> k808Lanes = { 0,          1 + PartBD, 1 + PartSD, 1 + PartLT,
                                                    1 + PartMT, 1 + PartHT, 1 + PartRS, 1 + PartCP,
                                                    1 + PartCB, 1 + PartCY, 1 + PartOH, 1 + PartCH };
constexpr std::array<int, kStepBytes> k909Lanes = { 0,          1 + PartBD, 1 + PartSD, 1 + PartLT,
                                                    1 + PartMT, 1 + PartHT, 1 + PartRS, 1 + PartCP,
                                                    1 + PartCH, 1 + PartOH, 1 + PartCB, 1 + PartCY };

uint32_t ReadBigEndian32(const uint8_t* bytes) noexcept
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16)
           | (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

/** Keeps the first bytes of a chunk's data in `buffer`, zero-filled past the chunk's end. */
template <std::size_t N>
void KeepChunk(const uint8_t* chunkData, uint64_t chunkSize, uint8_t (&buffer)[N]) noexcept
{
    const std::size_t kept = static_cast<std::size_t>(std::min<uint64_t>(chunkSize, N));
    std::memset(buffer, 0, N);
    std::memcpy(buffer, chunkData, kept);
}

/** Walks the chunks that start in [begin, end) of the file data[0..fileSize-1]. */
bool WalkChunks(const uint8_t* data, uint64_t fileSize, uint64_t begin, uint64_t end, int depth,
                RebirthChunks& chunks) noexcept
{
    uint64_t position = begin;
    while (position < end)
    {
        if (fileSize - position < kChunkHeaderBytes)
            return true; // trailing bytes, too few for a chunk: nothing more to read

        const uint32_t id = ReadBigEndian32(data + position);
        const uint64_t size = ReadBigEndian32(data + position + kChunkIdBytes);
        const uint64_t dataStart = position + kChunkHeaderBytes;
        if (size > fileSize - dataStart)
            return false; // the chunk claims bytes the file does not have

        const uint8_t* chunkData = data + dataStart;
        if (id == kContainerId)
        {
            if (depth >= kMaxRebirthNesting)
                return false;
            if (size >= kContainerTypeBytes
                && !WalkChunks(data, fileSize, dataStart + kContainerTypeBytes, dataStart + size, depth + 1, chunks))
                return false;
        }
        else if (id == k303Id)
        {
            ++chunks.count303;
        }
        else if (id == k808Id)
        {
            KeepChunk(chunkData, size, chunks.chunk808);
            ++chunks.count808;
        }
        else if (id == k909Id)
        {
            KeepChunk(chunkData, size, chunks.chunk909);
            ++chunks.count909;
        }

        // dataStart + size lies within the file (checked above), so this never wraps; it always
        // moves forward by at least the header.
        position = dataStart + size + (size & 1);
    }
    return true;
}

/** Byte `offset` of a kept chunk; 0 past its end. */
template <std::size_t N>
uint8_t ChunkByte(const uint8_t (&chunk)[N], std::size_t offset) noexcept
{
    return offset < N ? chunk[offset] : 0;
}

/** Converts pattern block `block` of a machine chunk into `edit`. */
template <std::size_t N>
void ConvertBlock(const uint8_t (&chunk)[N], std::size_t blockOffset, const std::array<int, kStepBytes>& lanes,
                  bool is909, PatternEdit& edit) noexcept
{
    const uint8_t shuffle = ChunkByte(chunk, blockOffset);
    const int stepCount = std::min<int>(ChunkByte(chunk, blockOffset + kBlockStepCountOffset), kMaxSteps);

    edit = PatternEdit {};
    edit.changed = true;
    edit.stepCount = stepCount;
    edit.values.length = static_cast<int8_t>(std::max(stepCount, 1));
    // A shuffle byte of 128 or more plays as the most a record holds, not as a negative amount.
    edit.values.shuffle = static_cast<int8_t>(std::min<int>(shuffle, kMaxShuffle));
    for (int step = 0; step < stepCount; ++step)
    {
        const std::size_t stepOffset =
            blockOffset + kBlockFirstStepOffset + kStepBytes * static_cast<std::size_t>(step);
        uint8_t* target = edit.values.steps[step].lanes;
        for (std::size_t i = 0; i < kStepBytes; ++i)
        {
            uint8_t value = ChunkByte(chunk, stepOffset + i);
            if (is909 && i != 0 && value == k909FlamSource)
                value = k909FlamValue;
            target[lanes[i]] = value;
        }
        target[kFilterLane] = 0;
    }
    SanitizePatternRecord(edit.values);
}

} // namespace

bool ReadRebirthChunks(const uint8_t* data, std::size_t size, RebirthChunks& chunks) noexcept
{
    chunks = RebirthChunks {};
    if (data == nullptr)
        size = 0;
    return WalkChunks(data, size, 0, size, 0, chunks);
}

bool ImportRebirth808Patterns(const RebirthChunks& chunks, PatternImport& result) noexcept
{
    if (chunks.count808 == 0)
        return false;
    for (int k = 0; k < kPatternsPerMachine; ++k)
    {
        ConvertBlock(chunks.chunk808, k808FirstBlockOffset + kBlockBytes * static_cast<std::size_t>(k), k808Lanes,
                     false, result.patterns[static_cast<std::size_t>(k)]);
        result.SetPatternMachineType(k, Machine808);
    }
    result.currentPattern = std::min<int>(chunks.chunk808[kSelectedPatternOffset], kNumPatterns - 1);
    return true;
}

bool ImportRebirth909Patterns(const RebirthChunks& chunks, PatternImport& result) noexcept
{
    if (chunks.count909 == 0)
        return false;
    for (int k = 0; k < kPatternsPerMachine; ++k)
    {
        const int pattern = kFirst909Pattern + k;
        ConvertBlock(chunks.chunk909, k909FirstBlockOffset + kBlockBytes * static_cast<std::size_t>(k), k909Lanes, true,
                     result.patterns[static_cast<std::size_t>(pattern)]);
        result.SetPatternMachineType(pattern, Machine909);
    }
    result.currentPattern = kFirst909Pattern + (chunks.chunk909[kSelectedPatternOffset] & k909PatternMask);
    return true;
}

bool ImportRebirthSong(const uint8_t* data, std::size_t size, PatternImport& result) noexcept
{
    result.Clear();
    // About 12 KB: held on the heap would need an allocation, and the call may not allocate.
    RebirthChunks chunks;
    if (!ReadRebirthChunks(data, size, chunks))
        return false;
    const bool imported808 = ImportRebirth808Patterns(chunks, result);
    const bool imported909 = ImportRebirth909Patterns(chunks, result);
    if (!imported808 && !imported909)
    {
        result.Clear();
        return false;
    }
    return true;
}

bool ImportRebirthFile(const std::string& path, PatternImport& result)
{
    std::vector<uint8_t> bytes;
    if (!ReadImportFileBytes(path, kMaxRebirthFileBytes, bytes))
    {
        result.Clear();
        return false;
    }
    return ImportRebirthSong(bytes.data(), bytes.size(), result);
}

} // namespace vantrix
