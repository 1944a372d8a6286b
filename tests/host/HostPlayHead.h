#pragma once

// A host's play head for tests that drive a plug-in block by block: the sample position always, and
// while it has one, the musical position, tempo, time signature and whether the host plays.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace vantrix::test
{

class HostPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setTimeInSamples(timeInSamples);
        if (hasPosition)
        {
            info.setPpqPosition(ppq);
            info.setBpm(bpm);
            info.setIsPlaying(playing);
            info.setTimeSignature(juce::AudioPlayHead::TimeSignature { 4, 4 });
        }
        return info;
    }

    void Advance(int samples)
    {
        timeInSamples += samples;
        if (playing)
            ppq += samples / sampleRate * bpm / 60.0;
    }

    double sampleRate = 44100.0;
    bool hasPosition = true;
    bool playing = false;
    double ppq = 0.0;
    double bpm = 120.0;
    int64_t timeInSamples = 0;
};

} // namespace vantrix::test
