#pragma once

// Measurements of noise-driven voices over many hits: the envelope of one hit of noise is ragged,
// but the RMS across many hits at the same time after the hit follows the voice's envelope
// closely. Times are in seconds.

#include "engine/voices/VoiceContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vantrix::test
{

/** Renders `hits` hits of `seconds` each, one after the other on one voice and context (so the
    noise differs from hit to hit), and returns the RMS across the hits at each sample after the
    hit. `start(voice)` fires each hit; `setup(voice, index)` runs before each sample, with the
    index counted from the hit. */
template <typename Voice, typename Start, typename Setup>
std::vector<double> EnsembleRms(double rate, int hits, double seconds, Start&& start, Setup&& setup)
{
    VoiceContext context;
    context.SetVoiceSampleRate(rate);
    Voice voice(context);
    const auto count = static_cast<std::size_t>(seconds * rate);
    std::vector<double> sum(count, 0.0);
    for (int hit = 0; hit < hits; ++hit)
    {
        start(voice);
        for (std::size_t i = 0; i < count; ++i)
        {
            context.AdvanceNoise();
            setup(voice, i);
            float pair[2] = { 0.0f, 0.0f };
            voice.RenderInto(pair);
            sum[i] += static_cast<double>(pair[0]) * pair[0];
        }
    }
    for (double& s : sum)
        s = std::sqrt(s / hits);
    return sum;
}

/** Mean of an envelope over a time window. */
inline double MeanBetween(const std::vector<double>& envelope, double rate, double fromSeconds, double toSeconds)
{
    const auto begin = static_cast<std::size_t>(std::max(0.0, fromSeconds) * rate);
    const auto end = std::min(envelope.size(), static_cast<std::size_t>(toSeconds * rate));
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += envelope[i];
    return end > begin ? sum / static_cast<double>(end - begin) : 0.0;
}

/** Start of a linear rise of the envelope near `nearSeconds`: from the lowest point within
    +-`searchSeconds` of it, the points between 20 % and 70 % of the highest value in the next
    `riseSeconds` are fitted with a line, and the time where the line crosses zero is returned. */
inline double RiseStartSeconds(const std::vector<double>& envelope, double rate, double nearSeconds,
                               double searchSeconds = 0.0005, double riseSeconds = 0.0035)
{
    const auto clampIndex = [&](double seconds) {
        return std::min(envelope.size(), static_cast<std::size_t>(std::max(0.0, seconds) * rate));
    };
    const std::size_t searchBegin = clampIndex(nearSeconds - searchSeconds);
    const std::size_t searchEnd = clampIndex(nearSeconds + searchSeconds);
    std::size_t lowest = searchBegin;
    for (std::size_t i = searchBegin; i < searchEnd; ++i)
        if (envelope[i] < envelope[lowest])
            lowest = i;
    const std::size_t riseEnd = clampIndex(nearSeconds + riseSeconds);
    double top = 0.0;
    for (std::size_t i = lowest; i < riseEnd; ++i)
        top = std::max(top, envelope[i]);

    double n = 0.0, st = 0.0, sy = 0.0, stt = 0.0, sty = 0.0;
    for (std::size_t i = lowest; i < riseEnd; ++i)
    {
        if (envelope[i] > 0.7 * top)
            break;
        if (envelope[i] < 0.2 * top)
            continue;
        const double t = static_cast<double>(i) / rate;
        n += 1.0;
        st += t;
        sy += envelope[i];
        stt += t * t;
        sty += t * envelope[i];
    }
    const double denominator = n * stt - st * st;
    if (n < 2.0 || denominator == 0.0)
        return -1.0;
    const double slope = (n * sty - st * sy) / denominator;
    const double intercept = (sy - slope * st) / n;
    return -intercept / slope;
}

} // namespace vantrix::test
