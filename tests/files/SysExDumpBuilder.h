#pragma once

// Builds TR-909 pattern memory dumps in memory, message by message, as the machine and other
// senders lay them out: for the importer's tests and the fuzz seeds.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrix::testing::sysex
{

using Bytes = std::vector<uint8_t>;

/** A 4096-byte TR-909 pattern memory. */
using Memory = std::vector<uint8_t>;

inline constexpr int kMessages = 16;         // data messages in a whole dump
inline constexpr std::size_t kPayload = 256; // memory bytes per data message

inline Memory EmptyMemory()
{
    return Memory(4096, 0);
}

/** A memory image in which every used byte is different from its neighbours. */
inline Memory BusyMemory()
{
    Memory memory = EmptyMemory();
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<uint8_t>((i * 37 + i / 256) & 0xFF);
    return memory;
}

/** A data message carrying memory[first .. first + 255]. The bytes the reader does not examine
    (s+4, s+517) and the upper bits of each low-nibble byte hold junk that must be ignored. */
inline Bytes DataMessage(const Memory& memory, std::size_t first)
{
    Bytes message = { 0xF0, 0x41, 0x52, 0x01, 0x7E };
    for (std::size_t i = 0; i < kPayload; ++i)
    {
        const uint8_t byte = first + i < memory.size() ? memory[first + i] : 0;
        message.push_back(static_cast<uint8_t>(0x30 | (byte & 0x0F))); // low nibble first
        message.push_back(static_cast<uint8_t>(byte >> 4));
    }
    message.push_back(0x5A);
    message.push_back(0xF7);
    return message;
}

inline Bytes ShortMessage()
{
    return { 0xF0, 0x41, 0x54, 0xF7 };
}

/** How the 16 data messages of a dump are laid out. */
enum class Layout
{
    Standard,      // each data message followed by a short message (the machine's own dump)
    BackToBack,    // data messages only
    ShortFirst,    // each data message directly after a short message
    Mixed,         // data, data, short, data, short, data, ...
    WithStrangers, // standard, with filler bytes and an unknown Roland message between messages
};

/** The first `messages` data messages of a dump of `memory`, laid out by `layout`. */
inline Bytes Dump(const Memory& memory, Layout layout, int messages = kMessages)
{
    Bytes dump;
    auto append = [&dump](const Bytes& what) { dump.insert(dump.end(), what.begin(), what.end()); };
    for (int m = 0; m < messages; ++m)
    {
        const Bytes data = DataMessage(memory, kPayload * static_cast<std::size_t>(m));
        switch (layout)
        {
        case Layout::Standard:
            append(data);
            append(ShortMessage());
            break;
        case Layout::BackToBack: append(data); break;
        case Layout::ShortFirst:
            append(ShortMessage());
            append(data);
            break;
        case Layout::Mixed:
            if (m > 1)
                append(ShortMessage());
            append(data);
            break;
        case Layout::WithStrangers:
            append({ 0x00, 0x7F, 0x41 });
            append({ 0xF0, 0x41, 0x10, 0x16, 0x12, 0x00, 0xF7 }); // another Roland message
            append(data);
            append(ShortMessage());
            break;
        }
    }
    return dump;
}

} // namespace vantrix::testing::sysex
