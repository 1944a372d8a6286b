#pragma once

// Offline rendering of one voice on its own context, the way the engine drives it: per output
// sample the context draws its noise, the caller's set-up runs, and the voice renders into a
// cleared stereo pair.

#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrix::test
{

/** The rates every voice test checks: below, at and above 44.1 kHz. */
inline constexpr double kTestRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

/** The master tune's reach as the engine sends it to the rim shot, claves, cowbell and clap:
    0.5 + span x (2 x master tune - 1). */
inline float MasterTune(float x, float span = 1.0f)
{
    return 0.5f + span * (2.0f * x - 1.0f);
}

template <typename Voice>
struct VoiceRig
{
    explicit VoiceRig(double sampleRate = 44100.0) { context.SetVoiceSampleRate(sampleRate); }

    double Rate() const { return context.VoiceSampleRate(); }

    /** Renders `seconds` of audio; `setup(voice, index)` runs before each sample. */
    template <typename Setup>
    std::vector<float> Render(double seconds, Setup&& setup)
    {
        const auto count = static_cast<std::size_t>(seconds * Rate());
        std::vector<float> out(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            context.AdvanceNoise();
            setup(voice, i);
            float pair[2] = { 0.0f, 0.0f };
            const float returned = voice.RenderInto(pair);
            out[i] = pair[0];
            // Mono: the same value on both channels, and the value returned is the one added.
            if (pair[1] != pair[0] || returned != pair[0]) [[unlikely]]
                ADD_FAILURE() << "channel mismatch at sample " << i;
        }
        return out;
    }

    std::vector<float> Render(double seconds)
    {
        return Render(seconds, [](Voice&, std::size_t) {});
    }

    VoiceContext context;
    Voice voice { context };
};

} // namespace vantrix::test
