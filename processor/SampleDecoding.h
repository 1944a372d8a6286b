#pragma once

#include "engine/voices/BassDrum909.h"
#include "engine/voices/PCMPlayer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/*  Decoding sample files and embedded recordings through JUCE's audio formats (WAV, AIFF, FLAC,
    Ogg Vorbis) into the engine's sample players.

    Nothing a file says is trusted before it is checked against the bytes there are:
      - WAV (RIFF) and AIFF (FORM) files have their chunk list walked first; a chunk that claims
        more bytes than the file holds fails the load before any decoder sees it (JUCE's readers
        size some buffers from those claims);
      - a reader of an uncompressed format must find length x channels x bytes per sample inside
        the file (JUCE's WAV reader takes the length from the data chunk's header and its AIFF
        reader from the COMM chunk, neither checked against the file's size);
      - every format is held to kMaxDecodedFrames frames and kMaxDecodedChannels channels, so a
        compressed file that lies about its length asks for a bounded amount of memory.

    Every load decodes into fresh arrays and publishes them only when it succeeded; a failed load
    changes nothing (the player keeps its previous sample, rate and gain). A whole-file load
    carries the file's rate with the data, so a 48 kHz file plays at its own pitch at any host
    rate.

    Thread: the message thread (or another loading thread, one at a time per player) while audio
    may play: the players publish new records atomically (see PCMPlayer). The 909 bass drum's
    recordings are written in place and may only be loaded before audio starts. */

/** Most frames a load accepts: 2^24, about 6.3 minutes at 44.1 kHz; 128 MiB for a stereo pair. */
static constexpr std::int64_t kMaxDecodedFrames = std::int64_t { 1 } << 24;

/** Most channels a file may declare. */
static constexpr int kMaxDecodedChannels = 256;

/** Most chunks walked in a WAV or AIFF file before it is refused as implausible. */
static constexpr int kMaxCheckedChunks = 4096;

/** True when `stream` (from its current position to its end) is not a WAV or AIFF file, or is
    one whose chunks all lie within its bytes. The stream's position is restored. */
bool ChunksFitStream(juce::InputStream& stream);

/** Decodes the file at `path` into the player's staging records 0 (first channel) and 1 (second
    channel, or the only one of a mono file), sets the file's rate, swaps the records in and sets
    the player's gain to `gain`. A path that is not absolute is taken relative to the current
    folder. False, nothing changed, when no registered format whose extension the file has reads
    it, or when the file fails the checks above. */
bool LoadSampleFile(juce::AudioFormatManager& formats, PCMPlayer& player, const juce::String& path, float gain);

/** As LoadSampleFile, but the decoded pair is prepared for `PCMPlayer::InstallPrepared` (into
    `out`) instead of published: it plays once whoever owns the engine installs it. */
bool PrepareSampleFile(juce::AudioFormatManager& formats, PCMPlayer& player, const juce::String& path, float gain,
                       PCMPlayer::PreparedSet& out);

/** As LoadSampleFile, from `size` bytes at `data` (any registered format, found by content). */
bool LoadEmbeddedSample(juce::AudioFormatManager& formats, PCMPlayer& player, const void* data, std::size_t size,
                        float gain);

/** Decodes the block and makes channel min(channel, channels - 1) the player's record `record`
    (0..15); the player's rate, gain and other records stay. False, nothing changed, for an invalid
    record or a block that fails to decode. */
bool LoadEmbeddedSampleChannel(juce::AudioFormatManager& formats, PCMPlayer& player, int record, const void* data,
                               std::size_t size, int channel);

/** As above, into a 909 bass drum recording (written in place: before audio starts only). The
    recording's rate field takes the block's rate. */
bool LoadEmbeddedSampleChannel(juce::AudioFormatManager& formats, BassDrum909::Recording& recording, const void* data,
                               std::size_t size, int channel);

} // namespace vantrix
