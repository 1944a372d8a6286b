#include "engine/voices/VoiceContext.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vantrix
{

VoiceContext::VoiceContext() noexcept
{
    noise.Reset();
    UpdateNoisePerSample();
}

void VoiceContext::SetVoiceSampleRate(double rateHz) noexcept
{
    if (!(std::isfinite(rateHz) && rateHz > 0.0))
        return;
    rateHz = std::clamp(rateHz, kMinSampleRateHz, kMaxSampleRateHz);
    if (rateHz == voiceSampleRate)
        return;

    voiceSampleRate = rateHz;
    rateRatio = kTickRateHz / rateHz;
    secondsPerSample = 1.0 / rateHz;
    ++rateSerial;
    if (rateSerial == 0)
        rateSerial = 1;
    UpdateNoisePerSample();
}

void VoiceContext::UpdateNoisePerSample() noexcept
{
    // A tick phase below 1 plus the ratio reaches at most ceil(ratio) whole ticks.
    const int ticks = static_cast<int>(std::ceil(rateRatio));
    noisePerSample = std::clamp(ticks, 1, kMaxTicksPerSample);
}

void VoiceContext::ResetNoise() noexcept
{
    noise.Reset();
    std::fill(std::begin(tickNoise), std::end(tickNoise), 0.0f);
}

} // namespace vantrix
