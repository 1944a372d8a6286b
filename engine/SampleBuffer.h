#pragma once

#include "engine/WaveFileReader.h"

#include <cstdint>
#include <memory>

namespace vantrix
{

/** The largest record: 2^28 samples (1 GiB of floats), more than any file the readers accept
    decodes to, so the limit only stops a runaway count. */
static constexpr std::uint64_t kMaxSampleBufferCount = std::uint64_t { 1 } << 28;

/** One mono recording that a sample voice plays.

    The sample array is shared and read-only: once a record has been handed to a player, the
    audio thread may be reading it, so nothing writes into it again. A record is refilled by
    `Allocate` (a fresh array; the old one lives on for as long as another record or a playing
    set still holds it) or `Assign`. Copying a record shares its array; all copying, filling and
    releasing happens off the audio thread, which only reads `samples` and `count`.

    Thread: message thread for everything that changes a record. */
struct SampleBuffer
{
    /** The sample values, nominally -1..1; null until loaded. */
    std::shared_ptr<const float[]> samples;
    /** Number of samples. */
    std::int32_t count = 0;
    /** The rate the file stated, in Hz (0 when unknown). Informational: a player plays at the
        rate of its whole sample set (see PCMPlayer). */
    std::int32_t sampleRate = 0;
    /** Set by whoever fills the record: true when the fill succeeded. */
    bool loaded = false;
    /** The count as the reader found it; kept for displays. */
    std::int32_t frameCount = 0;

    /** Replaces the array with `newCount` zeroed samples and returns them for filling (the only
        writable view there is), with count := newCount and loaded := true. A count of 0 or above
        kMaxSampleBufferCount, or no memory, empties the record (loaded false) and returns null.
        Message thread. */
    float* Allocate(std::uint64_t newCount);

    /** Takes the decoded channel without copying it: samples, count, frameCount and sampleRate
        from `decoded`, loaded := true. An empty channel gives an empty but loaded record. False,
        with the record emptied, when the channel is too long or memory runs out. Message
        thread. */
    bool Assign(DecodedSample&& decoded);

    /** Empties the record: no samples, count 0, rate 0, loaded false. */
    void Clear() noexcept;
};

} // namespace vantrix
