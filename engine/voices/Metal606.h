#pragma once

#include "engine/voices/Generator.h"

namespace vantrix
{

/** The shared metallic source of the "606 Analog Emulation" cymbal and hi-hats: the sum of six
    short looping waveforms, read at the fixed 44.1 kHz tick and held between ticks.

    The engine ticks it once per output sample, whether or not a metallic part sounds, so the
    loops keep their phase relation from hit to hit, and hands the value to each `Cy606` through
    `SetMetalInput`. It has no trigger and no idle state.

    The six loop records start empty (the source then returns 0). The engine's sample loader
    fills them: `AttachBuiltInLoops` points them at the six metallic loops of our sound generator,
    and `GetSample` gives access to a single record. The records point at data the source does
    not own; it must outlive the source (the built-in loops are constant tables).

    Thread: `Tick` on the audio thread; the records are filled on the message thread before audio
    runs (building the engine). */
class Metal606 final : public Generator
{
public:
    static constexpr int kLoopCount = 6;
    /** Rate the loops are recorded at. */
    static constexpr int kLoopRateHz = 44100;

    /** One looping waveform: a pointer to its samples (not owned), their count and rate, and
        whether it was filled. A record with no data or a count of 0 contributes 0. */
    struct LoopRecord
    {
        const float* data = nullptr;
        int count = 0;
        int sampleRate = 0;
        bool loaded = false;
    };

    /** Builds a source with six empty records, reading `context`. Message thread. */
    explicit Metal606(VoiceContext& context) noexcept;

    /** Advances the source by one output sample and returns the metallic sample (about -1.2..1.2
        with the built-in loops). Below 44.1 kHz several ticks fall into one sample and the last
        one's sum is returned. Audio thread. */
    float Tick() noexcept override;

    /** Exactly what `samples` calls of `Tick` would do, in one pass over the tick phase: the
        read indices jump over the ticks whose sums nobody reads, and the last tick is summed as
        `Tick` sums it. For stretches where no metallic part listens. Audio thread. */
    void AdvanceBy(int samples) noexcept;

    /** The record of slot `index` (0..5), or nullptr for any other index. Message thread. */
    LoopRecord* GetSample(int index) noexcept;

    /** Points the six records at the built-in metallic loops (rate 44100) and restarts every read
        index. Message thread, before audio runs. */
    void AttachBuiltInLoops() noexcept;

    /** Read index of slot `index` (0..5), for tests; -1 for any other index. */
    int GetReadIndex(int index) const noexcept;

private:
    /** One tick: the sum of the six loops at their read indices, then every index moves on. */
    void RunTick() noexcept;

    LoopRecord records[kLoopCount];
    int readIndex[kLoopCount] {};
};

} // namespace vantrix
