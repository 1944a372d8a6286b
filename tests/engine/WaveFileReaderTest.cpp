/*
 * Builds WAV and AIFF files byte by byte in memory and checks what ReadWaveMemory and ReadWaveFile
 * make of them: the chosen channel's samples, the rate, the channel count and the bit depth. Put
 * writes integers in either byte order; MakeFile wraps chunks in a RIFF or FORM header, and Fmt,
 * Data, Comm, Ssnd and Extended build the chunk contents. Good files run through a table that
 * gives the exact expected samples. Malformed files run through a table that expects failure and
 * an emptied result. Separate tests cover the trace text, reading by a long path and refusing
 * unreadable or oversized files.
 */
#include "engine/WaveFileReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace vantrix;

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Byte order for Put. MakeFile picks little for the "WAVE" form and big for every other form, AIFF
// among them.
enum class Endian
{
    little,
    big
};

// Writes the low byteCount bytes of value, least significant first for little and most significant
// first for big. For example, 0x1234 in two bytes gives 34 12 or 12 34. Higher bytes are dropped,
// so a negative int32 cast to uint32 and written in three bytes comes out as its 24-bit two's
// complement.
void Put(Bytes& out, std::uint64_t value, int byteCount, Endian endian)
{
    for (int i = 0; i < byteCount; ++i)
    {
        const int shift = endian == Endian::little ? 8 * i : 8 * (byteCount - 1 - i);
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutId(Bytes& out, const std::string& id)
{
    // Copies exactly the first four characters, so every id passed must be at least four long.
    out.insert(out.end(), id.begin(), id.begin() + 4);
}

/** A chunk as written to a file; statedSize replaces the true size in its header when set. */
struct Chunk
{
    std::string id;
    Bytes content;
    // A negative value means the real content size is written; any other value is written as is,
    // even if the bytes that follow disagree.
    std::int64_t statedSize = -1;
};

/** A whole RIFF/FORM file. headerSize replaces the true size in the file header when set. */
Bytes MakeFile(const std::string& form, const std::vector<Chunk>& chunks, std::int64_t headerSize = -1)
{
    // Anything but "WAVE" gets big-endian sizes and a FORM header, including the "WAVX" and "AIFC"
    // forms used in the bad cases.
    const Endian endian = form == "WAVE" ? Endian::little : Endian::big;
    Bytes body;
    // The form id sits inside the body, so it is counted in the header's size field.
    PutId(body, form);
    for (const auto& chunk : chunks)
    {
        PutId(body, chunk.id);
        Put(body, chunk.statedSize >= 0 ? static_cast<std::uint64_t>(chunk.statedSize) : chunk.content.size(), 4,
            endian);
        body.insert(body.end(), chunk.content.begin(), chunk.content.end());
        // A pad byte follows odd-sized content only when the true size was written, so a chunk
        // with a stated size is laid out exactly as given.
        if (chunk.content.size() % 2 == 1 && chunk.statedSize < 0)
            body.push_back(0); // pad byte
    }
    Bytes file;
    PutId(file, endian == Endian::little ? "RIFF" : "FORM");
    // The header size covers the form id and all chunks but not the 8-byte RIFF/FORM header
    // itself.
    Put(file, headerSize >= 0 ? static_cast<std::uint64_t>(headerSize) : body.size(), 4, endian);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The 16-byte PCM format chunk, always little-endian. Block align defaults to channels times whole
// bytes per sample, e.g. 2 x 3 = 6 for 24-bit stereo, and the byte rate is rate x align, 44100 x 4
// = 176400 for 16-bit stereo.
Chunk Fmt(int channels, int bits, int rate, int formatTag = 1, int blockAlign = -1)
{
    const int align = blockAlign >= 0 ? blockAlign : channels * ((bits + 7) / 8);
    Bytes c;
    Put(c, static_cast<std::uint64_t>(formatTag), 2, Endian::little);
    Put(c, static_cast<std::uint64_t>(channels), 2, Endian::little);
    // A negative rate such as -1 becomes all ones here, and Put keeps 0xFFFFFFFF, which the bad
    // case uses for a rate past 2^31 - 1.
    Put(c, static_cast<std::uint64_t>(rate), 4, Endian::little);
    Put(c, static_cast<std::uint64_t>(rate) * static_cast<std::uint64_t>(align), 4, Endian::little);
    Put(c, static_cast<std::uint64_t>(align), 2, Endian::little);
    Put(c, static_cast<std::uint64_t>(bits), 2, Endian::little);
    return { "fmt ", c };
}

/** Interleaved integer samples at full width (16-bit values for 16 bits, 24-bit for 24). */
Bytes Pcm(const std::vector<std::int32_t>& interleaved, int bits, Endian endian)
{
    Bytes out;
    for (const std::int32_t v : interleaved)
        Put(out, static_cast<std::uint32_t>(v), bits / 8, endian);
    return out;
}

Chunk Data(const std::vector<std::int32_t>& interleaved, int bits)
{
    return { "data", Pcm(interleaved, bits, Endian::little) };
}

/** The 80-bit extended float of a whole rate, as AIFF writers store it. */
Bytes Extended(std::uint32_t rate)
{
    // Finds the highest set bit of the rate. For 44100 that is bit 15, giving the exponent field
    // 16383 + 15 = 0x400E, and the shift then moves that bit to bit 63 of the mantissa. A rate of
    // 0 stops the loop at 0 and writes ten zero bytes.
    int exponent = 31;
    while (exponent > 0 && (rate >> exponent) == 0)
        --exponent;
    const std::uint64_t biased = 16383u + static_cast<std::uint64_t>(exponent);
    Bytes out;
    Put(out, rate == 0 ? 0 : biased, 2, Endian::big);
    Put(out, static_cast<std::uint64_t>(rate) << (63 - exponent), 8, Endian::big);
    return out;
}

// COMM content is 18 bytes: channels (2), frame count (4), sample size (2) and the 10-byte rate.
Chunk Comm(int channels, std::uint32_t frames, int bits, const Bytes& extendedRate)
{
    Bytes c;
    Put(c, static_cast<std::uint64_t>(channels), 2, Endian::big);
    Put(c, frames, 4, Endian::big);
    Put(c, static_cast<std::uint64_t>(bits), 2, Endian::big);
    c.insert(c.end(), extendedRate.begin(), extendedRate.end());
    return { "COMM", c };
}

// SSND content starts with an offset and a block size, then offset zero bytes that the reader must
// skip before the samples. With offset 6, six zeros precede the first frame.
Chunk Ssnd(const Bytes& sound, std::uint32_t offset = 0)
{
    Bytes c;
    Put(c, offset, 4, Endian::big);
    Put(c, 0, 4, Endian::big); // block size
    c.insert(c.end(), offset, 0);
    c.insert(c.end(), sound.begin(), sound.end());
    return { "SSND", c };
}

// Expected values divide by 32767, so full scale maps to 1 and -32768 lands slightly below -1.
std::vector<float> Scaled(const std::vector<int>& values)
{
    std::vector<float> out;
    for (const int v : values)
        out.push_back(static_cast<float>(v) / 32767.0f);
    return out;
}

// Left samples cover positive and negative full scale, and the right samples 5 to 8 are small and
// easy to tell apart.
const std::vector<std::int32_t> kStereo16 = { 1000, 5, -2000, 6, 32767, 7, -32768, 8 };
const std::vector<std::int32_t> kMono16 = { 10, 20, 30, 40 };
// 0x123456 leaves 0x1234 in its upper 16 bits, and 0x0000FF leaves 0.
const std::vector<std::int32_t> kMono24 = { 0x7FFFFF, -0x800000, 0x123456, 0x0000FF, 0x010203 };
const std::vector<std::int32_t> kStereo24 = { 0x7FFFFF, 0x00AB00, -0x800000, 0x00CD00, 0x123456, 0x00EF00 };

struct GoodCase
{
    const char* name;
    Bytes file;
    int channel;
    int sampleRate;
    int channelCount;
    int bitsPerSample;
    std::vector<float> expected;
};

} // namespace

TEST(WaveFileReader, DecodesOneChannelOfWavAndAiff)
{
    // Three bytes of content, so MakeFile adds a pad byte that the reader has to step over to find
    // the next chunk.
    const Chunk oddInfo { "LIST", { 'I', 'N', 'F' } }; // odd size: followed by a pad byte
    const GoodCase cases[] = {
        { "16-bit stereo WAV, left", MakeFile("WAVE", { Fmt(2, 16, 44100), Data(kStereo16, 16) }), 0, 44100, 2, 16,
          Scaled({ 1000, -2000, 32767, 0 }) },
        { "16-bit stereo WAV, right", MakeFile("WAVE", { Fmt(2, 16, 44100), Data(kStereo16, 16) }), 1, 44100, 2, 16,
          Scaled({ 5, 6, 7, 0 }) },
        { "16-bit mono WAV", MakeFile("WAVE", { Fmt(1, 16, 22050), Data(kMono16, 16) }), 0, 22050, 1, 16,
          Scaled({ 10, 20, 30, 0 }) },
        { "16-bit mono WAV, channel 1 is advanced by one frame",
          MakeFile("WAVE", { Fmt(1, 16, 22050), Data(kMono16, 16) }), 1, 22050, 1, 16, Scaled({ 20, 30, 40, 0 }) },
        { "24-bit mono WAV: upper 16 bits, full scale and most negative",
          MakeFile("WAVE", { Fmt(1, 24, 48000), Data(kMono24, 24) }), 0, 48000, 1, 24,
          Scaled({ 32767, -32768, 0x1234, 0, 0 }) },
        { "24-bit stereo WAV, right", MakeFile("WAVE", { Fmt(2, 24, 96000), Data(kStereo24, 24) }), 1, 96000, 2, 24,
          Scaled({ 0xAB, 0xCD, 0 }) },
        { "WAV with chunks around, one of odd size",
          MakeFile("WAVE", { oddInfo, Fmt(1, 16, 44100), oddInfo, Data(kMono16, 16), oddInfo }), 0, 44100, 1, 16,
          Scaled({ 10, 20, 30, 0 }) },
        { "WAV with an empty data chunk",
          MakeFile("WAVE", { Fmt(1, 16, 44100), Data({}, 16), oddInfo }),
          0,
          44100,
          1,
          16,
          {} },
        { "8-bit WAV decodes as zeros of the right length",
          MakeFile("WAVE", { Fmt(1, 8, 11025), { "data", Bytes(7, 0x80) } }), 0, 11025, 1, 8,
          std::vector<float>(7, 0.0f) },
        { "32-bit integer WAV decodes as zeros", MakeFile("WAVE", { Fmt(2, 32, 44100), { "data", Bytes(24, 0x55) } }),
          0, 44100, 2, 32, std::vector<float>(3, 0.0f) },
        { "16-bit stereo AIFF, left",
          MakeFile("AIFF", { Comm(2, 4, 16, Extended(44100)), Ssnd(Pcm(kStereo16, 16, Endian::big)) }), 0, 44100, 2, 16,
          Scaled({ 1000, -2000, 32767, 0 }) },
        { "16-bit stereo AIFF, right, with a sound offset",
          MakeFile("AIFF", { Comm(2, 4, 16, Extended(48000)), Ssnd(Pcm(kStereo16, 16, Endian::big), 6) }), 1, 48000, 2,
          16, Scaled({ 5, 6, 7, 0 }) },
        { "24-bit mono AIFF",
          MakeFile("AIFF", { Comm(1, 5, 24, Extended(22050)), Ssnd(Pcm(kMono24, 24, Endian::big)) }), 0, 22050, 1, 24,
          Scaled({ 32767, -32768, 0x1234, 0, 0 }) },
        { "AIFF with a frame count below the data reads that many",
          MakeFile("AIFF", { Comm(1, 2, 16, Extended(8000)), Ssnd(Pcm(kMono16, 16, Endian::big)) }), 0, 8000, 1, 16,
          Scaled({ 10, 0 }) },
    };

    for (const auto& c : cases)
    {
        DecodedSample decoded;
        // Filled beforehand so the check on size shows that decoding replaces the old samples
        // rather than appending to them.
        decoded.samples.assign(3, 9.0f); // a previous content that must go
        ASSERT_TRUE(ReadWaveMemory(decoded, c.file, c.channel)) << c.name;
        EXPECT_EQ(decoded.sampleRate, c.sampleRate) << c.name;
        EXPECT_EQ(decoded.channelCount, c.channelCount) << c.name;
        EXPECT_EQ(decoded.bitsPerSample, c.bitsPerSample) << c.name;
        EXPECT_EQ(decoded.channel, c.channel) << c.name;
        ASSERT_EQ(decoded.samples.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_FLOAT_EQ(decoded.samples[i], c.expected[i]) << c.name << " sample " << i;
    }
}

TEST(WaveFileReader, FullScaleReadsExactlyOne)
{
    DecodedSample decoded;
    ASSERT_TRUE(ReadWaveMemory(decoded, MakeFile("WAVE", { Fmt(1, 24, 44100), Data(kMono24, 24) }), 0));
    // The upper 16 bits of 0x7FFFFF are 32767, and 32767 / 32767 is exactly 1.
    EXPECT_EQ(decoded.samples[0], 1.0f);
    // The most negative value is not clipped to -1.
    EXPECT_EQ(decoded.samples[1], -32768.0f / 32767.0f);
}

TEST(WaveFileReader, AiffRatesFollowTheExtendedFloat)
{
    // Each rate goes through Extended and must come back as the same whole number.
    for (const std::uint32_t rate : { 8000u, 11025u, 22050u, 44100u, 48000u, 96000u, 192000u })
    {
        DecodedSample decoded;
        ASSERT_TRUE(ReadWaveMemory(
            decoded, MakeFile("AIFF", { Comm(1, 2, 16, Extended(rate)), Ssnd(Pcm({ 1, 2 }, 16, Endian::big)) }), 0))
            << rate;
        EXPECT_EQ(decoded.sampleRate, static_cast<int>(rate));
    }

    // Rounding by the last bit shifted out: mantissa 0xAC448000 with exponent byte 14 is 44100.5.
    Bytes rounded = { 0x40, 0x0E, 0xAC, 0x44, 0x80, 0x00, 0, 0, 0, 0 };
    DecodedSample decoded;
    ASSERT_TRUE(ReadWaveMemory(decoded,
                               MakeFile("AIFF", { Comm(1, 2, 16, rounded), Ssnd(Pcm({ 1, 2 }, 16, Endian::big)) }), 0));
    // The expected 44101 shows that a half is rounded up.
    EXPECT_EQ(decoded.sampleRate, 44101);
}

namespace
{

struct BadCase
{
    const char* name;
    Bytes file;
    int channel = 0;
};

// Keeps only the first keep bytes, which cuts the file at a chosen point inside a header or chunk.
Bytes Truncated(Bytes file, std::size_t keep)
{
    file.resize(keep);
    return file;
}

} // namespace

TEST(WaveFileReader, MalformedFilesFailWithAnEmptyResult)
{
    // 60 bytes: the 12-byte header, the format chunk to byte 36, the data chunk header to byte 44,
    // then 16 sample bytes. The cuts at 11, 30, 40 and size - 3 land in each of these parts.
    const Bytes goodWav = MakeFile("WAVE", { Fmt(2, 16, 44100), Data(kStereo16, 16) });
    const Bytes sound16 = Pcm(kStereo16, 16, Endian::big);
    Bytes oddExponent = Extended(44100);
    // Raises the exponent field from 0x400E to 0x401F, an exponent of 32.
    oddExponent[1] = 31; // the shift would be negative
    Bytes hugeExponent = Extended(44100);
    // 0x40FF gives an exponent of 256.
    hugeExponent[1] = 0xFF;
    const Bytes zeroRate(10, 0);
    Chunk shortFmt = Fmt(1, 16, 44100);
    // Two bytes short of the 16 a PCM format chunk needs.
    shortFmt.content.resize(14);
    Chunk shortComm = Comm(1, 4, 16, Extended(44100));
    // Cuts off the last two bytes of the rate.
    shortComm.content.resize(16);

    const BadCase cases[] = {
        { "empty file", {} },
        { "shorter than the file header", Truncated(goodWav, 11) },
        { "unknown form", MakeFile("WAVX", { Fmt(1, 16, 44100), Data(kMono16, 16) }) },
        { "compressed AIFF form",
          MakeFile("AIFC", { Comm(1, 4, 16, Extended(44100)), Ssnd(Pcm(kMono16, 16, Endian::big)) }) },
        { "truncated in the format chunk", Truncated(goodWav, 30) },
        { "truncated in the data chunk", Truncated(goodWav, goodWav.size() - 3) },
        { "truncated in a chunk header", Truncated(goodWav, 40) },
        { "no data chunk", MakeFile("WAVE", { Fmt(1, 16, 44100) }) },
        { "block align 0", MakeFile("WAVE", { Fmt(2, 16, 44100, 1, 0), Data(kStereo16, 16) }) },
        { "block align smaller than a frame", MakeFile("WAVE", { Fmt(2, 16, 44100, 1, 2), Data(kStereo16, 16) }) },
        { "no channels", MakeFile("WAVE", { Fmt(0, 16, 44100, 1, 2), Data(kMono16, 16) }) },
        { "sample rate 0", MakeFile("WAVE", { Fmt(1, 16, 0), Data(kMono16, 16) }) },
        { "sample rate beyond 2^31 - 1", MakeFile("WAVE", { Fmt(1, 16, -1), Data(kMono16, 16) }) },
        { "format chunk shorter than 16 bytes", MakeFile("WAVE", { shortFmt, Data(kMono16, 16) }) },
        { "float format", MakeFile("WAVE", { Fmt(1, 32, 44100, 3), { "data", Bytes(16, 0) } }) },
        { "a float format chunk ends the walk",
          MakeFile("WAVE", { Fmt(1, 16, 44100), Fmt(1, 32, 44100, 3), Data(kMono16, 16) }) },
        { "data chunk before its format chunk", MakeFile("WAVE", { Data(kMono16, 16), Fmt(1, 16, 44100) }) },
        { "data chunk size past the end of the file",
          MakeFile("WAVE", { Fmt(1, 16, 44100), { "data", Pcm(kMono16, 16, Endian::little), 0x7FFFFFF0 } }) },
        { "format chunk size past the end of the file",
          MakeFile("WAVE", { { "fmt ", Fmt(1, 16, 44100).content, 0xFFFFFFFF } }) },
        { "unknown chunk past the end before the data",
          MakeFile("WAVE", { Fmt(1, 16, 44100), { "LIST", Bytes(4, 0), 1000 }, Data(kMono16, 16) }) },
        { "header size ends the walk before the data", MakeFile("WAVE", { Fmt(1, 16, 44100), Data(kMono16, 16) }, 30) },
        { "negative channel", goodWav, -1 },
        { "AIFF frame count larger than the sound data",
          MakeFile("AIFF", { Comm(2, 5, 16, Extended(44100)), Ssnd(sound16) }) },
        { "AIFF frame count near 2^32", MakeFile("AIFF", { Comm(2, 0xFFFFFFFF, 24, Extended(44100)), Ssnd(sound16) }) },
        { "AIFF sound before its COMM chunk", MakeFile("AIFF", { Ssnd(sound16), Comm(2, 4, 16, Extended(44100)) }) },
        { "AIFF exponent beyond the rate's 32 bits", MakeFile("AIFF", { Comm(2, 4, 16, oddExponent), Ssnd(sound16) }) },
        { "AIFF exponent byte 255", MakeFile("AIFF", { Comm(2, 4, 16, hugeExponent), Ssnd(sound16) }) },
        { "AIFF rate 0", MakeFile("AIFF", { Comm(2, 4, 16, zeroRate), Ssnd(sound16) }) },
        { "AIFF COMM shorter than 18 bytes", MakeFile("AIFF", { shortComm, Ssnd(sound16) }) },
        { "AIFF no channels", MakeFile("AIFF", { Comm(0, 4, 16, Extended(44100)), Ssnd(sound16) }) },
        { "AIFF SSND without its header",
          MakeFile("AIFF", { Comm(1, 0, 16, Extended(44100)), { "SSND", Bytes(4, 0) } }) },
        { "AIFF SSND offset past its end",
          MakeFile("AIFF", { Comm(1, 1, 16, Extended(44100)), { "SSND", Bytes { 0, 0, 1, 0, 0, 0, 0, 0, 1, 2 } } }) },
        { "AIFF truncated in COMM",
          Truncated(MakeFile("AIFF", { Comm(2, 4, 16, Extended(44100)), Ssnd(sound16) }), 30) },
    };

    for (const auto& c : cases)
    {
        DecodedSample decoded;
        // Filled beforehand so each case shows that a failure clears the samples and resets the
        // rate and channel count to 0.
        decoded.samples.assign(3, 9.0f);
        decoded.sampleRate = 44100;
        EXPECT_FALSE(ReadWaveMemory(decoded, c.file, c.channel)) << c.name;
        EXPECT_TRUE(decoded.samples.empty()) << c.name;
        EXPECT_EQ(decoded.sampleRate, 0) << c.name;
        EXPECT_EQ(decoded.channelCount, 0) << c.name;
    }
}

TEST(WaveFileReader, ChannelBeyondTheFrameReadsSilenceInsteadOfPastTheData)
{
    DecodedSample decoded;
    // One channel but channel 1000 asked for: the frame count is kept, and every sample reads as
    // zero.
    ASSERT_TRUE(ReadWaveMemory(decoded, MakeFile("WAVE", { Fmt(1, 16, 44100), Data(kMono16, 16) }), 1000));
    EXPECT_EQ(decoded.samples, std::vector<float>(4, 0.0f));
}

namespace
{

std::string ReadTrace(std::FILE* trace)
{
    // Writing left the position at the end, so reading starts again from the start.
    std::rewind(trace);
    std::string text;
    for (int c; (c = std::fgetc(trace)) != EOF;)
        text += static_cast<char>(c);
    return text;
}

} // namespace

TEST(WaveFileReader, TracesWhatItFinds)
{
    // A temporary file that is removed when closed, used as the trace sink.
    std::FILE* trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    DecodedSample decoded;
    ASSERT_TRUE(ReadWaveMemory(
        decoded, MakeFile("AIFF", { Comm(1, 4, 16, Extended(44100)), Ssnd(Pcm(kMono16, 16, Endian::big)) }), 0, trace));
    const std::string aiff = ReadTrace(trace);
    std::fclose(trace);
    EXPECT_NE(aiff.find("Chunk: FORM\nRIFF_type: AIFF\nhead.size: "), std::string::npos) << aiff;
    EXPECT_NE(
        aiff.find("pos: 12\nChunk: COMM\nnumChannels: 1\nnumSampleFrames: 4\nsampleSize: 16\nsampleRate: 44100\n"),
        std::string::npos)
        << aiff;

    trace = std::tmpfile();
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(ReadWaveMemory(decoded, MakeFile("WAVE", { Fmt(2, 16, 44100), Data(kStereo16, 16) }), 0, trace));
    const std::string wav = ReadTrace(trace);
    std::fclose(trace);
    // The byte rate 176400 is 44100 x 4, as Fmt computes it for 16-bit stereo.
    EXPECT_NE(wav.find("wFormatTag      : 1\nwChannels       : 2\ndwSamplesPerSec : 44100\n"
                       "dwAvgBytesPerSec: 176400\nwBlockAlign     : 4\nwBitsPerSample  : 16\n"),
              std::string::npos)
        << wav;
    EXPECT_NE(wav.find("Chunk: data\nsampleFrames: 4\n"), std::string::npos) << wav;
}

TEST(WaveFileReader, ReadsFilesByPath)
{
    // Two long folder names: a path past 256 characters. Windows refuses paths of 260 characters or
    // more outside its extended-length form, so there the file's path takes 257 or 258.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("vantrix-wave-" + std::to_string(::getpid()));
#if defined(_WIN32)
    // base, three separators and "stereo.wav" take base.size() + 13 characters.
    const std::size_t nameLength = (258 - base.string().size() - 13) / 2;
#else
    // Two 150-character folder names put the path well past 256 characters.
    const std::size_t nameLength = 150;
#endif
    const std::filesystem::path folder = base / std::string(nameLength, 'p') / std::string(nameLength, 'q');
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "stereo.wav";
    // Guards the premise that the path really is longer than 256 characters.
    ASSERT_GT(file.string().size(), 256u);
    {
        const Bytes bytes = MakeFile("WAVE", { Fmt(2, 16, 48000), Data(kStereo16, 16) });
        // The temporary stream closes at the end of the block, so the file is complete before it
        // is read.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    DecodedSample decoded;
    // Channel 1 is the right channel, so the third sample is the 7 from kStereo16.
    EXPECT_TRUE(ReadWaveFile(decoded, file.string().c_str(), 1, nullptr));
    EXPECT_EQ(decoded.sampleRate, 48000);
    ASSERT_EQ(decoded.samples.size(), 4u);
    EXPECT_FLOAT_EQ(decoded.samples[2], 7.0f / 32767.0f);

    // After a failed open the samples from the earlier read must be gone.
    EXPECT_FALSE(ReadWaveFile(decoded, (folder / "missing.wav").string().c_str(), 0, nullptr));
    EXPECT_TRUE(decoded.samples.empty());
    EXPECT_FALSE(ReadWaveFile(decoded, folder.string().c_str(), 0, nullptr)); // a folder
    // A null path fails rather than being dereferenced.
    EXPECT_FALSE(ReadWaveFile(decoded, nullptr, 0, nullptr));

    std::filesystem::remove_all(base);
}

TEST(WaveFileReader, RefusesFilesItCouldNotHoldWithoutReadingThem)
{
    DecodedSample decoded;
    // A device that never ends is refused before any read, because it is not a regular file.
    EXPECT_FALSE(ReadWaveFile(decoded, "/dev/zero", 0, nullptr)); // endless: not a regular file
    EXPECT_TRUE(decoded.samples.empty());

    // A sparse file one byte past the cap, starting like a good WAV: refused by its size.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vantrix-wave-large-" + std::to_string(::getpid()) + ".wav");
    {
        const Bytes bytes = MakeFile("WAVE", { Fmt(1, 16, 44100), Data(kMono16, 16) });
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Extending the file with resize_file makes it one byte larger than kMaxWaveFileBytes, while
    // the bytes at its start still form a valid WAV.
    std::filesystem::resize_file(file, kMaxWaveFileBytes + 1);
    EXPECT_FALSE(ReadWaveFile(decoded, file.string().c_str(), 0, nullptr));
    std::filesystem::remove(file);
}
