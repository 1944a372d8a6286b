#include "processor/SampleDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace vantrix
{
namespace
{

/** Bytes of a chunk header: four-character id and 32-bit size. */
constexpr int kChunkHeaderBytes = 8;
/** Bytes of the outer header: "RIFF" or "FORM", the size, then the form type. */
constexpr int kOuterHeaderBytes = 12;

using StreamSource = std::function<std::unique_ptr<juce::InputStream>()>;

/** A reader with what the checks need to know about where it came from. */
struct OpenedReader
{
    std::unique_ptr<juce::AudioFormatReader> reader;
    bool compressed = false;
    /** Bytes of the file or block. */
    std::int64_t sourceBytes = 0;
};

/** Two decoded channels of one source (the same array twice for a mono source). */
struct DecodedChannels
{
    SampleBuffer first;
    SampleBuffer second;
    double sampleRateHz = 0.0;
};

bool HasId(const char* bytes, const char* id) noexcept
{
    return std::memcmp(bytes, id, 4) == 0;
}

std::uint32_t ReadSize(const unsigned char* p, bool bigEndian) noexcept
{
    if (bigEndian)
        return (std::uint32_t { p[0] } << 24) | (std::uint32_t { p[1] } << 16) | (std::uint32_t { p[2] } << 8) | p[3];
    return (std::uint32_t { p[3] } << 24) | (std::uint32_t { p[2] } << 16) | (std::uint32_t { p[1] } << 8) | p[0];
}

/** Finds the first registered format that reads the source: for a file only the formats that
    claim its extension (as JUCE's own file lookup does), for a block every format in turn. */
OpenedReader OpenReader(juce::AudioFormatManager& formats, const StreamSource& open, const juce::File* file)
{
    OpenedReader opened;
    auto probe = open();
    if (probe == nullptr)
        return opened;
    opened.sourceBytes = probe->getTotalLength();
    if (opened.sourceBytes <= 0 || !ChunksFitStream(*probe))
        return opened;
    probe.reset();

    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        juce::AudioFormat* format = formats.getKnownFormat(i);
        if (format == nullptr || (file != nullptr && !format->canHandleFile(*file)))
            continue;
        auto stream = open();
        if (stream == nullptr)
            return opened;
        if (auto* reader = format->createReaderFor(stream.release(), true))
        {
            opened.reader.reset(reader);
            opened.compressed = format->isCompressed();
            return opened;
        }
    }
    return opened;
}

/** The reader's claims against the limits and, for uncompressed data, against the bytes the
    source holds (64-bit arithmetic: the factors are bounded first). */
bool IsPlausible(const OpenedReader& opened)
{
    const juce::AudioFormatReader& reader = *opened.reader;
    const auto channels = static_cast<std::int64_t>(reader.numChannels);
    const std::int64_t frames = reader.lengthInSamples;
    if (channels < 1 || channels > kMaxDecodedChannels || frames < 1 || frames > kMaxDecodedFrames)
        return false;
    if (!(std::isfinite(reader.sampleRate) && reader.sampleRate > 0.0))
        return false;
    if (!opened.compressed)
    {
        const std::int64_t bytesPerSample = std::max<std::int64_t>(1, (std::int64_t { reader.bitsPerSample } + 7) / 8);
        if (frames * channels * bytesPerSample > opened.sourceBytes)
            return false;
    }
    return true;
}

/** Decodes channels `first` and `second` (indices below the reader's channel count) into fresh
    arrays; the same index twice gives one array shared by both records. */
bool Decode(juce::AudioFormatReader& reader, int first, int second, DecodedChannels& out)
{
    const auto frames = static_cast<int>(reader.lengthInSamples);
    float* firstSamples = out.first.Allocate(static_cast<std::uint64_t>(frames));
    if (firstSamples == nullptr)
        return false;
    float* secondSamples = nullptr;
    if (second != first)
    {
        secondSamples = out.second.Allocate(static_cast<std::uint64_t>(frames));
        if (secondSamples == nullptr)
            return false;
    }

    std::vector<float*> destinations(reader.numChannels, nullptr);
    destinations[static_cast<std::size_t>(first)] = firstSamples;
    if (secondSamples != nullptr)
        destinations[static_cast<std::size_t>(second)] = secondSamples;
    if (!reader.read(destinations.data(), static_cast<int>(destinations.size()), 0, frames))
        return false;

    out.sampleRateHz = reader.sampleRate;
    const auto statedRate = static_cast<std::int32_t>(std::lround(std::min(reader.sampleRate, 1.0e9)));
    for (SampleBuffer* record : { &out.first, &out.second })
    {
        record->sampleRate = statedRate;
        record->frameCount = frames;
    }
    if (second == first)
        out.second = out.first;
    return true;
}

/** Opens and checks a source, then decodes two channels chosen from its channel count. */
bool DecodeSource(juce::AudioFormatManager& formats, const StreamSource& open, const juce::File* file,
                  int requestedFirst, int requestedSecond, DecodedChannels& out)
{
    try
    {
        OpenedReader opened = OpenReader(formats, open, file);
        if (opened.reader == nullptr || !IsPlausible(opened))
            return false;
        const int last = static_cast<int>(opened.reader->numChannels) - 1;
        return Decode(*opened.reader, std::clamp(requestedFirst, 0, last), std::clamp(requestedSecond, 0, last), out);
    }
    catch (const std::bad_alloc&)
    {
        return false; // nothing was published
    }
}

StreamSource BlockSource(const void* data, std::size_t size)
{
    return [data, size]() -> std::unique_ptr<juce::InputStream> {
        return std::make_unique<juce::MemoryInputStream>(data, size, false);
    };
}

bool IsUsableBlock(const void* data, std::size_t size) noexcept
{
    return data != nullptr && size > 0;
}

/** Puts the pair into the player's staging records 0 and 1 at the decoded rate. */
bool StagePair(PCMPlayer& player, DecodedChannels& decoded)
{
    SampleBuffer* left = player.GetLoadedBuffer(0);
    SampleBuffer* right = player.GetLoadedBuffer(1);
    if (left == nullptr || right == nullptr)
        return false;
    *left = std::move(decoded.first);
    *right = std::move(decoded.second);
    player.SetSampleRate(static_cast<float>(decoded.sampleRateHz));
    return true;
}

/** Makes the pair the player's records 0 and 1 at the decoded rate and gain (one atomic swap). */
bool PublishPair(PCMPlayer& player, DecodedChannels& decoded, float gain)
{
    if (!StagePair(player, decoded) || !player.SwapSampleBuffers())
        return false;
    player.SetGain(gain);
    return true;
}

/** Decodes channels 0 and 1 of the file at `path` (see LoadSampleFile). */
bool DecodeFile(juce::AudioFormatManager& formats, const juce::String& path, DecodedChannels& decoded)
{
    if (path.isEmpty())
        return false;
    const juce::File file = juce::File::isAbsolutePath(path)
                                ? juce::File(path)
                                : juce::File::getCurrentWorkingDirectory().getChildFile(path);
    if (!file.existsAsFile())
        return false;
    const StreamSource open = [&file]() -> std::unique_ptr<juce::InputStream> {
        auto stream = std::make_unique<juce::FileInputStream>(file);
        if (!stream->openedOk())
            return nullptr;
        return stream;
    };
    return DecodeSource(formats, open, &file, 0, 1, decoded);
}

} // namespace

bool ChunksFitStream(juce::InputStream& stream)
{
    const std::int64_t start = stream.getPosition();
    const std::int64_t total = stream.getTotalLength() - start;
    char outer[kOuterHeaderBytes] {};
    if (total < kOuterHeaderBytes || stream.read(outer, kOuterHeaderBytes) != kOuterHeaderBytes)
    {
        stream.setPosition(start);
        return true; // too short to be either: the decoders decide
    }

    const bool riff = HasId(outer, "RIFF") && HasId(outer + 8, "WAVE");
    const bool form = HasId(outer, "FORM") && (HasId(outer + 8, "AIFF") || HasId(outer + 8, "AIFC"));
    bool fits = true;
    if (riff || form)
    {
        std::int64_t position = kOuterHeaderBytes;
        for (int chunk = 0; position + kChunkHeaderBytes <= total; ++chunk)
        {
            unsigned char header[kChunkHeaderBytes] {};
            if (chunk >= kMaxCheckedChunks || !stream.setPosition(start + position)
                || stream.read(header, kChunkHeaderBytes) != kChunkHeaderBytes)
            {
                fits = false;
                break;
            }
            const std::int64_t size = ReadSize(header + 4, form);
            const std::int64_t available = total - position - kChunkHeaderBytes;
            if (size > available)
            {
                fits = false;
                break;
            }
            // Chunks start at even offsets; the last one may lack its pad byte.
            position += kChunkHeaderBytes + size + (size & 1);
        }
    }
    stream.setPosition(start);
    return fits;
}

bool LoadSampleFile(juce::AudioFormatManager& formats, PCMPlayer& player, const juce::String& path, float gain)
{
    DecodedChannels decoded;
    return DecodeFile(formats, path, decoded) && PublishPair(player, decoded, gain);
}

bool PrepareSampleFile(juce::AudioFormatManager& formats, PCMPlayer& player, const juce::String& path, float gain,
                       PCMPlayer::PreparedSet& out)
{
    DecodedChannels decoded;
    return DecodeFile(formats, path, decoded) && StagePair(player, decoded) && player.PrepareStagedSet(out, gain);
}

bool LoadEmbeddedSample(juce::AudioFormatManager& formats, PCMPlayer& player, const void* data, std::size_t size,
                        float gain)
{
    DecodedChannels decoded;
    return IsUsableBlock(data, size) && DecodeSource(formats, BlockSource(data, size), nullptr, 0, 1, decoded)
           && PublishPair(player, decoded, gain);
}

bool LoadEmbeddedSampleChannel(juce::AudioFormatManager& formats, PCMPlayer& player, int record, const void* data,
                               std::size_t size, int channel)
{
    if (record < 0 || record >= PCMPlayer::kRecordCount || !IsUsableBlock(data, size))
        return false;
    DecodedChannels decoded;
    if (!DecodeSource(formats, BlockSource(data, size), nullptr, channel, channel, decoded))
        return false;
    return player.SetBuffer(record, std::move(decoded.first));
}

bool LoadEmbeddedSampleChannel(juce::AudioFormatManager& formats, BassDrum909::Recording& recording, const void* data,
                               std::size_t size, int channel)
{
    if (!IsUsableBlock(data, size))
        return false;
    DecodedChannels decoded;
    if (!DecodeSource(formats, BlockSource(data, size), nullptr, channel, channel, decoded))
        return false;
    try
    {
        const float* samples = decoded.first.samples.get();
        std::vector<float> copy(samples, samples + decoded.first.count);
        recording.samples.swap(copy);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    recording.sampleRate = decoded.first.sampleRate;
    recording.loaded = true;
    return true;
}

} // namespace vantrix
