#pragma once

// A sample player on its own context, loaded from WAV files written for the test, and rendered
// the way the engine drives it: per output sample the context draws its noise, the caller's
// set-up runs, and the player adds into a cleared stereo pair.

#include "AudioMeasure.h"
#include "TempDirectory.h"
#include "WaveFixture.h"

#include "engine/voices/PCMPlayer.h"
#include "engine/voices/VoiceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrix::test
{

struct StereoTake
{
    std::vector<float> left;
    std::vector<float> right;
};

struct PlayerRig
{
    explicit PlayerRig(double hostRateHz = 44100.0) { context.SetVoiceSampleRate(hostRateHz); }

    double Rate() const { return context.VoiceSampleRate(); }

    /** Writes `channels` at `fileRateHz` as a WAV file and loads it into slot 0. */
    void Load(const std::vector<std::vector<float>>& channels, int fileRateHz, const std::string& name = "sample.wav")
    {
        const std::string path = files.Write(name, MakeWav16(channels, fileRateHz));
        ASSERT_TRUE(player.LoadWaveFile(path.c_str(), 0, nullptr)) << path;
    }

    /** Renders `seconds`; `setup(player, index)` runs before each sample. */
    template <typename Setup>
    StereoTake Render(double seconds, Setup&& setup)
    {
        const auto count = static_cast<std::size_t>(seconds * Rate());
        StereoTake take { std::vector<float>(count), std::vector<float>(count) };
        for (std::size_t i = 0; i < count; ++i)
        {
            context.AdvanceNoise();
            setup(player, i);
            float pair[2] = { 0.0f, 0.0f };
            player.RenderInto(pair);
            take.left[i] = pair[0];
            take.right[i] = pair[1];
        }
        return take;
    }

    StereoTake Render(double seconds)
    {
        return Render(seconds, [](PCMPlayer&, std::size_t) {});
    }

    enginetest::TempDirectory files;
    VoiceContext context;
    PCMPlayer player { context };
};

/** Mean of x over a time window. */
inline double MeanBetween(const std::vector<float>& x, double rateHz, double fromSeconds, double toSeconds)
{
    const std::size_t begin = IndexAt(fromSeconds, rateHz, x.size());
    const std::size_t end = IndexAt(toSeconds, rateHz, x.size());
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += x[i];
    return end > begin ? sum / static_cast<double>(end - begin) : 0.0;
}

/** |x| every `hopSeconds`, as an envelope (for DC samples, where the output is the gain). */
inline std::vector<TimedValue> SampledEnvelope(const std::vector<float>& x, double rateHz, double hopSeconds)
{
    std::vector<TimedValue> envelope;
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(hopSeconds * rateHz));
    for (std::size_t i = 0; i < x.size(); i += hop)
        envelope.push_back({ static_cast<double>(i) / rateHz, std::fabs(static_cast<double>(x[i])) });
    return envelope;
}

/** The first time |x| reaches `level`; -1 when it never does. */
inline double FirstTimeAtOrAbove(const std::vector<float>& x, double rateHz, double level)
{
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) >= level)
            return static_cast<double>(i) / rateHz;
    return -1.0;
}

/** The first time after `fromSeconds` that |x| falls below `level`; -1 when it never does. */
inline double FirstTimeBelow(const std::vector<float>& x, double rateHz, double fromSeconds, double level)
{
    for (std::size_t i = IndexAt(fromSeconds, rateHz, x.size()); i < x.size(); ++i)
        if (std::fabs(x[i]) < level)
            return static_cast<double>(i) / rateHz;
    return -1.0;
}

} // namespace vantrix::test
