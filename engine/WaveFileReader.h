#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace vantrix
{

/*  The engine's own reader of uncompressed PCM sound files: RIFF "WAVE" (little-endian) and
    "AIFF" (big-endian). It takes one channel of the file and converts 16- and 24-bit samples to
    floats (the upper 16 bits of each sample divided by 32767). Kit loading and the built-in 909
    samples read their files through it; the processor reads the user's picks through JUCE.

    What stored sample files rely on, and is kept:
      - the last frame of every decoded channel is 0 (the conversion runs over frames 0..n-2);
      - channels are taken by index into the interleaved frame, so a mono file read as channel 1
        gives the same signal advanced by one frame (sample i is frame i + 1): a stereo pair
        loaded from a mono file is that pair;
      - widths other than 16 and 24 bits decode as zeros of the right length (success);
      - a WAV format tag other than 1 (integer PCM) ends the chunk walk; a WAVE_FORMAT_EXTENSIBLE
        file is therefore not read;
      - the chunk walk runs while the position is below the size in the file header.

    Everything is bounded by the bytes actually there: the file is read whole into memory (at
    most kMaxWaveFileBytes) and parsed from that. A format chunk shorter than its 16 (WAV) or 18
    (AIFF) bytes, no channels, a block align of 0 or smaller than one frame's samples, a sample
    rate of 0 or beyond 2^31 - 1, a format chunk, data chunk or sound chunk whose stated size runs
    past the end of the file, an AIFF frame count larger than the sound data, or a sample-data
    chunk before its format chunk: each makes the read fail with an empty result, so a decoded
    sample never holds more frames than its bytes allow. An unknown chunk whose size runs past
    the end ends the walk (whatever was decoded before it stands).

    Chunks of odd size are followed by a pad byte, as both formats specify; the 8 header bytes of
    an AIFF "SSND" chunk (offset and block size) are skipped and its offset honoured.

    Traces: what the reader finds is written to a trace stream as printf-style lines ("Chunk:
    RIFF", "wChannels       : 2", "sampleRate: 44100", ...), for diagnosis only. */

/** The reader never loads a file larger than this (256 MiB: about 25 minutes of 24-bit stereo
    at 48 kHz; a decoded channel takes at most four times the file's size). */
static constexpr std::size_t kMaxWaveFileBytes = 256u * 1024u * 1024u;

/** One channel of a sound file, decoded into memory of its own. */
struct DecodedSample
{
    /** The channel's samples, nominally -1..1; the last one is always 0. */
    std::vector<float> samples;

    /** The rate stated by the file, in Hz (always > 0 after a successful read). */
    int sampleRate = 0;

    /** The number of interleaved channels in the file. */
    int channelCount = 0;

    /** The channel index that was decoded (as asked for; see the note on mono files above). */
    int channel = 0;

    /** The sample width stated by the file, in bits. */
    int bitsPerSample = 0;
};

/** Decodes channel `channel` (0 = first) of a WAV or AIFF file held in memory.

    Returns true when a sample-data chunk was converted; the result then holds it. On false the
    result is empty (no samples, rate 0). A negative channel fails. `trace` receives the
    diagnostic lines; nullptr writes none.

    Thread: any but the audio thread (it allocates). Never reads outside `bytes`. */
bool ReadWaveMemory(DecodedSample& result, std::span<const std::uint8_t> bytes, int channel,
                    std::FILE* trace = nullptr);

/** Reads the file at `path` (at most kMaxWaveFileBytes; a larger one fails) and decodes it with
    ReadWaveMemory, after a "Reading input file: <path>" trace line. Paths of any length work.

    Thread: message thread (file I/O, allocation). */
bool ReadWaveFile(DecodedSample& result, const char* path, int channel, std::FILE* trace = stdout);

} // namespace vantrix
