#pragma once

// Builds Rebirth song files in memory, chunk by chunk, as the song format lays them out: for the
// importer's tests and for the processor's import command tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vantrix::testing
{

using Bytes = std::vector<uint8_t>;

// The machine chunks' layout, as a song file has it.
inline constexpr std::size_t k808Bytes = 6238;
inline constexpr std::size_t k909Bytes = 6239;
inline constexpr std::size_t k808FirstBlock = 30;
inline constexpr std::size_t k909FirstBlock = 31;
inline constexpr std::size_t kBlock = 194;
inline constexpr std::size_t kStep = 12;

inline void Append(Bytes& to, const Bytes& what)
{
    const std::size_t at = to.size();
    to.resize(at + what.size());
    std::copy(what.begin(), what.end(), to.begin() + static_cast<long>(at));
}

inline void AppendBigEndian32(Bytes& to, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        to.push_back(static_cast<uint8_t>(value >> shift));
}

/** A chunk: identifier, big-endian size, data and the pad byte after odd-sized data. The size
    field can be given to lie about the data. */
inline Bytes Chunk(const char* id, const Bytes& data, int64_t sizeField = -1)
{
    Bytes chunk(id, id + 4);
    AppendBigEndian32(chunk, static_cast<uint32_t>(sizeField >= 0 ? sizeField : static_cast<int64_t>(data.size())));
    Append(chunk, data);
    if (data.size() % 2 != 0)
        chunk.push_back(0x00);
    return chunk;
}

/** A "CAT " chunk of the given type holding the chunks. */
inline Bytes Container(const char* type, std::initializer_list<Bytes> chunks)
{
    Bytes data(type, type + 4);
    for (const Bytes& chunk : chunks)
        Append(data, chunk);
    return Chunk("CAT ", data);
}

/** `chunks` inside `levels` containers, one within the other. */
inline Bytes Nested(const Bytes& chunks, int levels)
{
    Bytes nested = chunks;
    for (int level = 0; level < levels; ++level)
    {
        Bytes data = { 'D', 'E', 'E', 'P' };
        Append(data, nested);
        nested = Chunk("CAT ", data);
    }
    return nested;
}

/** One machine's chunk data and where its pattern blocks start. */
struct MachineChunk
{
    Bytes bytes;
    std::size_t firstBlock;

    uint8_t& Shuffle(int block) { return bytes[firstBlock + kBlock * static_cast<std::size_t>(block)]; }
    uint8_t& StepCount(int block) { return bytes[firstBlock + kBlock * static_cast<std::size_t>(block) + 1]; }
    uint8_t& StepByte(int block, int step, int byte)
    {
        return bytes[firstBlock + kBlock * static_cast<std::size_t>(block) + 2 + kStep * static_cast<std::size_t>(step)
                     + static_cast<std::size_t>(byte)];
    }
};

/** A machine chunk in which block k holds 16 steps whose bytes are 1 or 2 in a pattern of k, and
    shuffle k % 2. */
inline MachineChunk BusyMachine(std::size_t size, std::size_t firstBlock, uint8_t selected)
{
    MachineChunk machine { Bytes(size, 0), firstBlock };
    machine.bytes[1] = selected;
    for (int block = 0; block < 32; ++block)
    {
        machine.Shuffle(block) = static_cast<uint8_t>(block % 2);
        machine.StepCount(block) = 16;
        for (int step = 0; step < 16; ++step)
            for (int byte = 0; byte < 12; ++byte)
                machine.StepByte(block, step, byte) = static_cast<uint8_t>((block + step + byte) % 3);
    }
    return machine;
}

inline MachineChunk Busy808(uint8_t selected = 7)
{
    return BusyMachine(k808Bytes, k808FirstBlock, selected);
}

inline MachineChunk Busy909(uint8_t selected = 0xE5)
{
    return BusyMachine(k909Bytes, k909FirstBlock, selected);
}

/** A song as Rebirth writes it: one container with header, 303, 808 and 909 chunks. */
inline Bytes Song(const MachineChunk& m808, const MachineChunk& m909)
{
    return Container("RB40", { Chunk("HEAD", Bytes(6, 1)), Chunk("303 ", Bytes(1097, 3)), Chunk("303 ", Bytes(1097, 3)),
                               Chunk("808 ", m808.bytes), Chunk("909 ", m909.bytes), Chunk("TRAK", Bytes(40, 0xF0)) });
}

} // namespace vantrix::testing
