// Feeds arbitrary bytes to the engine's WAV/AIFF reader, twice: once as they are, and once
// wrapped in a file built from them (the first bytes choose the form, the header fields, the
// chunk order and which sizes lie; the rest is the sample data), so that the conversion paths
// are reached from the first second instead of waiting for the fuzzer to find a valid header.
//
// Besides the sanitizers' own checks it holds the reader to its contract: a failed read leaves an
// empty result; a successful one never holds more samples than the input could describe, has a
// positive rate, ends in a 0 and keeps every sample within the 16-bit range it was converted from.

#include "engine/WaveFileReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckRead(std::span<const std::uint8_t> file, int channel, std::FILE* trace = nullptr)
{
    vantrix::DecodedSample decoded;
    if (!vantrix::ReadWaveMemory(decoded, file, channel, trace))
    {
        Check(decoded.samples.empty() && decoded.sampleRate == 0 && decoded.channelCount == 0);
        return;
    }
    Check(decoded.sampleRate > 0 && decoded.channelCount > 0 && decoded.channel == channel);
    Check(decoded.samples.size() <= file.size()); // a frame takes at least one byte of the file
    if (!decoded.samples.empty())
        Check(decoded.samples.back() == 0.0f);
    for (const float sample : decoded.samples)
        Check(sample >= -32768.0f / 32767.0f && sample <= 1.0f);
}

/** Reads the fuzzer's choices from the front of its input. */
class Choices
{
public:
    explicit Choices(std::span<const std::uint8_t> input)
        : input(input)
    {}

    std::uint32_t Take(int byteCount)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < byteCount; ++i)
            value = (value << 8) | (used < input.size() ? input[used++] : 0u);
        return value;
    }

    std::span<const std::uint8_t> Rest() const { return input.subspan(used < input.size() ? used : input.size()); }

private:
    std::span<const std::uint8_t> input;
    std::size_t used = 0;
};

void Put(Bytes& out, std::uint32_t value, int byteCount, bool bigEndian)
{
    for (int i = 0; i < byteCount; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * (bigEndian ? byteCount - 1 - i : i))));
}

void PutChunk(Bytes& out, const char* id, const Bytes& content, std::uint32_t statedSize, bool bigEndian)
{
    out.insert(out.end(), id, id + 4);
    Put(out, statedSize, 4, bigEndian);
    out.insert(out.end(), content.begin(), content.end());
    if (content.size() % 2 == 1)
        out.push_back(0);
}

Bytes BuildFile(Choices& choices)
{
    const std::uint32_t flags = choices.Take(1);
    const bool aiff = (flags & 0x01) != 0;
    const bool dataFirst = (flags & 0x02) != 0;
    const bool lieAboutDataSize = (flags & 0x04) != 0;
    const bool extraChunk = (flags & 0x08) != 0;
    const bool lieAboutFileSize = (flags & 0x10) != 0;
    const std::uint32_t channels = choices.Take(1) % 9; // 0..8, mostly plausible
    const std::uint32_t bits = (flags & 0x20) != 0 ? choices.Take(1) : ((flags & 0x40) != 0 ? 24u : 16u);
    const std::uint32_t rateBytes = choices.Take(4);
    const std::uint32_t blockAlign = choices.Take(1);
    const std::uint32_t frames = choices.Take(2);
    const std::uint32_t lie = choices.Take(4);
    const auto payload = choices.Rest();

    Bytes format;
    Bytes data;
    if (aiff)
    {
        Put(format, channels, 2, true);
        Put(format, frames, 4, true);
        Put(format, bits, 2, true);
        format.push_back(0x40);
        Put(format, rateBytes, 4, true); // exponent byte, then the top of the mantissa
        format.insert(format.end(), 5, 0);
        Put(data, 0, 4, true); // offset
        Put(data, 0, 4, true); // block size
    }
    else
    {
        Put(format, 1, 2, false);
        Put(format, channels, 2, false);
        Put(format, rateBytes, 4, false);
        Put(format, 0, 4, false);
        Put(format, blockAlign, 2, false);
        Put(format, bits, 2, false);
    }
    data.insert(data.end(), payload.begin(), payload.end());

    const bool big = aiff;
    const char* formatId = aiff ? "COMM" : "fmt ";
    const char* dataId = aiff ? "SSND" : "data";
    const std::uint32_t dataSize = lieAboutDataSize ? lie : static_cast<std::uint32_t>(data.size());

    Bytes body;
    body.insert(body.end(), aiff ? "AIFF" : "WAVE", (aiff ? "AIFF" : "WAVE") + 4);
    if (extraChunk)
        PutChunk(body, "LIST", Bytes(3, 0), 3, big);
    if (dataFirst)
        PutChunk(body, dataId, data, dataSize, big);
    PutChunk(body, formatId, format, static_cast<std::uint32_t>(format.size()), big);
    if (!dataFirst)
        PutChunk(body, dataId, data, dataSize, big);

    Bytes file;
    file.insert(file.end(), aiff ? "FORM" : "RIFF", (aiff ? "FORM" : "RIFF") + 4);
    Put(file, lieAboutFileSize ? lie : static_cast<std::uint32_t>(body.size()), 4, big);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);

    // Channels 0 and 1 are what the loaders ask for; 7 reaches past the frame of most files.
    for (const int channel : { 0, 1, 7 })
        CheckRead(input, channel);

    Choices choices(input);
    const int channel = static_cast<int>(choices.Take(1) % 4);
    const Bytes built = BuildFile(choices);
    // The trace lines are formatted too (into the void), arbitrary chunk identifiers included.
    static std::FILE* const discard = std::fopen("/dev/null", "w");
    CheckRead(built, channel, discard);
    return 0;
}
