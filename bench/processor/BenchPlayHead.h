#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace vantrix::bench
{

/** A host transport: playing or stopped at a tempo, moving on by one block after each block. It
    reports a musical position, so the processor follows it as it follows a sequencer host. Read
    by processBlock on the rendering thread; nothing else runs at the same time. */
class BenchPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples(timeInSamples);
        info.setPpqPosition(ppq);
        info.setIsPlaying(playing);
        info.setBpm(bpm);
        return info;
    }

    /** Moves on by one block of `samples` at `sampleRate` Hz (the beat position only while playing). */
    void Advance(int samples, double sampleRate) noexcept
    {
        timeInSamples += samples;
        if (playing)
            ppq += samples / sampleRate * bpm / 60.0;
    }

    bool playing = false;
    double bpm = 120.0;
    double ppq = 0.0;
    int64_t timeInSamples = 0;
};

} // namespace vantrix::bench
