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

namespace
{

/** Moves a linear congruential generator `steps` draws ahead in O(log steps): the composition of
    x -> a x + c with itself, by squaring (all modulo 2^32). */
std::uint32_t JumpAhead(std::uint32_t state, std::uint64_t steps) noexcept
{
    std::uint32_t multiplier = NoiseSource::kMultiplier;
    std::uint32_t increment = NoiseSource::kIncrement;
    std::uint32_t jumpMultiplier = 1;
    std::uint32_t jumpIncrement = 0;
    while (steps > 0)
    {
        if ((steps & 1) != 0)
        {
            jumpMultiplier *= multiplier;
            jumpIncrement = jumpIncrement * multiplier + increment;
        }
        increment = (multiplier + 1) * increment;
        multiplier *= multiplier;
        steps >>= 1;
    }
    return jumpMultiplier * state + jumpIncrement;
}

} // namespace

void VoiceContext::AdvanceNoiseBy(int samples) noexcept
{
    if (samples <= 0)
        return;
    const auto unread = static_cast<std::uint64_t>(samples - 1) * static_cast<std::uint64_t>(noisePerSample);
    noise.state = JumpAhead(noise.state, unread);
    AdvanceNoise();
}

void VoiceContext::ResetNoise() noexcept
{
    noise.Reset();
    for (float(&row)[kMaxTicksPerSample] : runNoise)
        std::fill(std::begin(row), std::end(row), 0.0f);
    tickNoise = runNoise[0];
}

} // namespace vantrix
