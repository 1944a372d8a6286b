#include "engine/voices/Maracas808.h"

namespace vantrix
{

namespace
{

/** The output is four times the filtered noise; a strong hit adds half the accent on top. */
constexpr float kOutputGain = 4.0f;
constexpr float kAccentGain = 0.5f;

} // namespace

Maracas808::Maracas808(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
}

void Maracas808::StartHit(int hitVelocity) noexcept
{
    envelope.Restart();
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
}

void Maracas808::RunTick(float noise) noexcept
{
    SvfStep(svf, noise, svfF, svfQ);
    // The envelope value from before this tick's step.
    const float x = svf.high * envelope.value + outLow1Offset;
    outLow1Offset = -outLow1Offset;
    outLow1 += (x - outLow1) * outLow1Coefficient;
    // The second stage low-passes what the first removed: a band around the rattle.
    outLow2 += ((x - outLow1) + outLow2Offset - outLow2) * outLow2Coefficient;
    outLow2Offset = -outLow2Offset;
    EnvelopeStep(envelope);
    ++counter; // counts ticks
    heldOutput = outLow2 + TakeDenormalOffset();
}

float Maracas808::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (counter > TickLimit(kActiveSeconds))
    {
        GoIdle();
        return 0.0f;
    }

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick(context.TickNoise(k));

    const float out = heldOutput * kOutputGain * level * (kAccentGain * accentAmount + 1.0f);
    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
