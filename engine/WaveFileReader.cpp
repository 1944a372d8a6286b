#include "engine/WaveFileReader.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace vantrix
{
namespace
{

constexpr std::size_t kFileHeaderBytes = 12; // identifier, size, form type
constexpr std::size_t kChunkHeaderBytes = 8; // identifier, size
constexpr std::size_t kWaveFormatBytes = 16; // the part of a "fmt " chunk that is used
constexpr std::size_t kAiffCommonBytes = 18; // channels 2, frames 4, width 2, extended rate 10
constexpr std::size_t kSoundHeaderBytes = 8; // "SSND" offset and block size
constexpr int kWavePcmFormatTag = 1;

/** Full scale of the 16 bits that are converted: the upper 16 bits of every sample are divided by
    this, so the most positive value reads exactly 1.0. */
constexpr float kFullScale = 32767.0f;

/** The shift that turns the extended float's top 32 mantissa bits into an integer is
    30 - (low exponent byte); a larger exponent byte would give a rate beyond 32 bits. */
constexpr int kLargestRateExponent = 30;

enum class ByteOrder
{
    little,
    big
};

bool IdEquals(const std::uint8_t* id, const char (&name)[5])
{
    return std::memcmp(id, name, 4) == 0;
}

std::uint32_t Read16(const std::uint8_t* p, ByteOrder order)
{
    return order == ByteOrder::little ? static_cast<std::uint32_t>(p[0] | (p[1] << 8))
                                      : static_cast<std::uint32_t>((p[0] << 8) | p[1]);
}

std::uint32_t Read32(const std::uint8_t* p, ByteOrder order)
{
    const std::uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    return order == ByteOrder::little ? (b0 | (b1 << 8) | (b2 << 16) | (b3 << 24))
                                      : ((b0 << 24) | (b1 << 16) | (b2 << 8) | b3);
}

/** The signed 16-bit value of two bytes, low byte first. */
float ToSample(std::uint8_t low, std::uint8_t high)
{
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    return static_cast<float>(value) / kFullScale;
}

/** Printf-style trace line; nothing when there is no trace stream. */
template <typename... Args>
void Trace(std::FILE* trace, const char* format, Args... args)
{
    if (trace != nullptr)
        std::fprintf(trace, format, args...);
}

void TraceId(std::FILE* trace, const char* label, const std::uint8_t* id)
{
    Trace(trace, "%s: %c%c%c%c\n", label, id[0], id[1], id[2], id[3]);
}

/** A sample format that has passed every check, so that data can be converted with it. */
struct SampleFormat
{
    int channels = 0;
    int bitsPerSample = 0;
    int sampleRate = 0;
    std::uint32_t blockAlign = 0; // WAV only
    std::uint32_t frames = 0;     // AIFF only
};

int BytesPerSample(int bitsPerSample)
{
    return (bitsPerSample + 7) / 8;
}

bool IsUsableRate(std::uint64_t rate)
{
    return rate > 0 && rate <= static_cast<std::uint64_t>(INT_MAX);
}

/** The AIFF sample rate from its 10-byte extended float, by the rule the instrument has always
    used: the 32 mantissa bits after the two exponent bytes, shifted right by 30 - (second
    exponent byte), rounded by the last bit shifted out. 0 when the exponent is out of range. */
std::uint64_t AiffSampleRate(const std::uint8_t* extended)
{
    const int exponent = extended[1];
    if (exponent > kLargestRateExponent)
        return 0;
    const std::uint32_t mantissa = Read32(extended + 2, ByteOrder::big);
    const int shift = kLargestRateExponent - exponent;
    std::uint64_t rate = mantissa >> shift;
    if (shift > 0 && ((mantissa >> (shift - 1)) & 1u) != 0)
        ++rate;
    return rate;
}

/** Converts one channel of interleaved frames. Frames 0..frames-2 are converted and the last
    stays 0. Sample i of channel c starts at byte firstByte(c) + i * stride; only the upper two
    bytes of each sample are used. A sample whose bytes lie outside `data` reads as 0. */
void ConvertChannel(std::vector<float>& samples, std::span<const std::uint8_t> data, int bitsPerSample,
                    std::uint64_t firstByte, std::uint64_t stride, ByteOrder order)
{
    if (bitsPerSample != 16 && bitsPerSample != 24)
        return; // other widths are not converted: the channel stays silent
    const std::uint64_t width = static_cast<std::uint64_t>(BytesPerSample(bitsPerSample));
    for (std::size_t i = 0; i + 1 < samples.size(); ++i)
    {
        const std::uint64_t at = firstByte + i * stride;
        if (at + width > data.size())
            break; // every later sample lies further out
        const std::uint8_t* p = data.data() + at;
        if (order == ByteOrder::little)
            samples[i] = bitsPerSample == 16 ? ToSample(p[0], p[1]) : ToSample(p[1], p[2]);
        else
            samples[i] = ToSample(p[1], p[0]); // the first two bytes are the upper ones
    }
}

class WaveParser
{
public:
    WaveParser(std::span<const std::uint8_t> bytes, int channel, std::FILE* trace)
        : bytes(bytes)
        , channel(channel)
        , trace(trace)
    {}

    /** True when a sample-data chunk was converted into `decoded`. */
    bool Parse(DecodedSample& decoded)
    {
        if (bytes.size() < kFileHeaderBytes)
            return false;
        const std::uint8_t* header = bytes.data();
        TraceId(trace, "Chunk", header);
        TraceId(trace, "RIFF_type", header + 8);

        if (IdEquals(header + 8, "WAVE"))
            order = ByteOrder::little;
        else if (IdEquals(header + 8, "AIFF"))
            order = ByteOrder::big;
        else
            return false;
        const std::uint64_t walkEnd = Read32(header + 4, order);
        if (order == ByteOrder::big)
            Trace(trace, "head.size: %lld\n", static_cast<long long>(walkEnd));

        bool converted = false;
        std::uint64_t position = kFileHeaderBytes;
        while (position < walkEnd)
        {
            Trace(trace, "pos: %lld\n", static_cast<long long>(position));
            if (position + kChunkHeaderBytes > bytes.size())
                break; // no room for another chunk header
            const std::uint8_t* id = bytes.data() + position;
            const std::uint64_t size = Read32(id + 4, order);
            TraceId(trace, "Chunk", id);

            const std::uint64_t contentStart = position + kChunkHeaderBytes;
            const std::uint64_t contentEnd = contentStart + size;
            const bool fits = contentEnd <= bytes.size();
            const auto content = fits ? bytes.subspan(contentStart, size) : std::span<const std::uint8_t>();

            const Step step = order == ByteOrder::little ? WaveChunk(id, fits, content, decoded, converted)
                                                         : AiffChunk(id, fits, content, decoded, converted);
            if (step == Step::fail)
                return false;
            if (step == Step::stop)
                break;
            position = contentEnd + (size & 1u); // chunks are padded to an even size
        }
        return converted;
    }

private:
    enum class Step
    {
        next,
        stop,
        fail
    };

    Step WaveChunk(const std::uint8_t* id, bool fits, std::span<const std::uint8_t> content, DecodedSample& decoded,
                   bool& converted)
    {
        if (IdEquals(id, "fmt "))
        {
            if (!fits || content.size() < kWaveFormatBytes)
                return Step::fail;
            const std::uint8_t* p = content.data();
            const int formatTag = static_cast<int>(Read16(p, order));
            const int channels = static_cast<int>(Read16(p + 2, order));
            const std::uint32_t rate = Read32(p + 4, order);
            const std::uint32_t bytesPerSecond = Read32(p + 8, order);
            const std::uint32_t blockAlign = Read16(p + 12, order);
            const int bits = static_cast<int>(Read16(p + 14, order));
            Trace(trace, "wFormatTag      : %d\n", formatTag);
            Trace(trace, "wChannels       : %d\n", channels);
            Trace(trace, "dwSamplesPerSec : %lld\n", static_cast<long long>(rate));
            Trace(trace, "dwAvgBytesPerSec: %lld\n", static_cast<long long>(bytesPerSecond));
            Trace(trace, "wBlockAlign     : %d\n", static_cast<int>(blockAlign));
            Trace(trace, "wBitsPerSample  : %d\n", bits);
            if (formatTag != kWavePcmFormatTag)
                return Step::stop;
            if (channels < 1 || bits < 1 || !IsUsableRate(rate)
                || blockAlign < static_cast<std::uint32_t>(channels * BytesPerSample(bits)))
                return Step::fail;
            format = SampleFormat { channels, bits, static_cast<int>(rate), blockAlign, 0 };
            haveFormat = true;
            return Step::next;
        }
        if (IdEquals(id, "data"))
        {
            if (!fits || !haveFormat)
                return Step::fail;
            const std::size_t frames = content.size() / format.blockAlign;
            Trace(trace, "sampleFrames: %lld\n", static_cast<long long>(frames));
            DecodedSample fresh = Describe(frames);
            const std::uint64_t bytesPerSample = static_cast<std::uint64_t>(BytesPerSample(format.bitsPerSample));
            // 16 bits: channel c of frame i at 2 * (c + i * channels); 24 bits: at 3 * c + i * blockAlign.
            const std::uint64_t firstByte = bytesPerSample * static_cast<std::uint64_t>(channel);
            const std::uint64_t stride =
                format.bitsPerSample == 16 ? 2u * static_cast<std::uint64_t>(format.channels) : format.blockAlign;
            ConvertChannel(fresh.samples, content, format.bitsPerSample, firstByte, stride, order);
            decoded = std::move(fresh);
            converted = true;
            return Step::next;
        }
        return fits ? Step::next : Step::stop;
    }

    Step AiffChunk(const std::uint8_t* id, bool fits, std::span<const std::uint8_t> content, DecodedSample& decoded,
                   bool& converted)
    {
        if (IdEquals(id, "COMM"))
        {
            if (!fits || content.size() < kAiffCommonBytes)
                return Step::fail;
            const std::uint8_t* p = content.data();
            const int channels = static_cast<int>(Read16(p, order));
            const std::uint32_t frames = Read32(p + 2, order);
            const int bits = static_cast<int>(Read16(p + 6, order));
            const std::uint64_t rate = AiffSampleRate(p + 8);
            Trace(trace, "numChannels: %d\n", channels);
            Trace(trace, "numSampleFrames: %lld\n", static_cast<long long>(frames));
            Trace(trace, "sampleSize: %d\n", bits);
            Trace(trace, "sampleRate: %lld\n", static_cast<long long>(rate));
            if (channels < 1 || bits < 1 || !IsUsableRate(rate))
                return Step::fail;
            format = SampleFormat { channels, bits, static_cast<int>(rate), 0, frames };
            haveFormat = true;
            return Step::next;
        }
        if (IdEquals(id, "SSND"))
        {
            if (!fits || !haveFormat || content.size() < kSoundHeaderBytes)
                return Step::fail;
            const std::uint64_t offset = Read32(content.data(), order);
            if (kSoundHeaderBytes + offset > content.size())
                return Step::fail;
            const auto sound = content.subspan(kSoundHeaderBytes + offset);
            const std::uint64_t bytesPerSample = static_cast<std::uint64_t>(BytesPerSample(format.bitsPerSample));
            const std::uint64_t frameBytes = bytesPerSample * static_cast<std::uint64_t>(format.channels);
            if (static_cast<std::uint64_t>(format.frames) * frameBytes > sound.size())
                return Step::fail; // the header promises more frames than the chunk holds
            DecodedSample fresh = Describe(format.frames);
            ConvertChannel(fresh.samples, sound, format.bitsPerSample,
                           bytesPerSample * static_cast<std::uint64_t>(channel), frameBytes, order);
            decoded = std::move(fresh);
            converted = true;
            return Step::next;
        }
        return fits ? Step::next : Step::stop;
    }

    /** A zeroed result of `frames` samples in the current format. */
    DecodedSample Describe(std::size_t frames) const
    {
        DecodedSample fresh;
        fresh.samples.assign(frames, 0.0f);
        fresh.sampleRate = format.sampleRate;
        fresh.channelCount = format.channels;
        fresh.channel = channel;
        fresh.bitsPerSample = format.bitsPerSample;
        return fresh;
    }

    std::span<const std::uint8_t> bytes;
    int channel;
    std::FILE* trace;
    ByteOrder order = ByteOrder::little;
    SampleFormat format;
    bool haveFormat = false;
};

/** Reads a whole regular file, failing when it cannot be read or holds more than
    kMaxWaveFileBytes (also when it grows past that while being read). */
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& contents)
{
    contents.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false; // devices and pipes could feed bytes without end
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxWaveFileBytes)
        return false;

    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    contents.resize(static_cast<std::size_t>(size) + 1); // one more byte shows a file that grew
    const std::size_t got = std::fread(contents.data(), 1, contents.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || got > size)
        return false;
    contents.resize(got);
    return true;
}

} // namespace

bool ReadWaveMemory(DecodedSample& result, std::span<const std::uint8_t> bytes, int channel, std::FILE* trace)
{
    DecodedSample decoded;
    const bool ok =
        channel >= 0 && bytes.size() <= kMaxWaveFileBytes && WaveParser(bytes, channel, trace).Parse(decoded);
    result = ok ? std::move(decoded) : DecodedSample {};
    return ok;
}

bool ReadWaveFile(DecodedSample& result, const char* path, int channel, std::FILE* trace)
{
    result = DecodedSample {};
    if (path == nullptr)
        return false;
    std::vector<std::uint8_t> contents;
    if (!ReadWholeFile(path, contents))
        return false;
    Trace(trace, "Reading input file: %s\n", path);
    return ReadWaveMemory(result, contents, channel, trace);
}

} // namespace vantrix
