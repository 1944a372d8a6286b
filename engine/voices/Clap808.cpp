#include "engine/voices/Clap808.h"

#include "engine/dsp/ControlValue.h"

#include <cmath>

namespace vantrix
{

namespace
{

/** Filter frequency coefficients at tune 0.5 and their shared damping. */
constexpr float kBandPassF = 0.0836f;
constexpr float kHighPassF = 0.187f;
constexpr float kFilterQ = 0.42f;
/** Envelope rates per tick of the first three bursts (rise and fall alike). */
constexpr float kBurstRate = 0.01f;
/** The fourth burst: the high-pass envelope's fall, the band-pass envelope's starting fall (less
    per unit of accent), the fall it eases towards and how fast it eases. */
constexpr float kTailHighPassFall = 0.002f;
constexpr float kTailFall = 0.0007f;
constexpr float kTailFallAccent = 0.0001f;
constexpr float kTailFallFloor = 0.00002f;
constexpr float kTailEase = 0.00012f;
/** Output: the second low-pass takes the mix minus half the first low-pass (a gentle shelf). */
constexpr float kShelfDepth = 0.5f;
constexpr float kOutputGain = 4.0f;
/** Tune is held inside this range (the engine passes -0.7..1.7); at its top the high-pass
    coefficient stays well inside the filter's stable range. */
constexpr float kTuneMin = -1.0f;
constexpr float kTuneMax = 1.8f;

} // namespace

Clap808::Clap808(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
}

void Clap808::UpdateCoefficients() noexcept
{
    tune = ClampControl(tuneInput, kTuneMin, kTuneMax, 0.5f);
    decay = ClampControl(decayInput, 0.0f, 1.0f, 0.5f);
    decayFactor = std::exp2(2.0f * ((1.0f - decay) - 0.5f));
    const float tuneFactor = std::exp2(2.0f * (tune - 0.5f));
    svf1F = tuneFactor * kBandPassF;
    svf2F = tuneFactor * kHighPassF;
    svf1Q = kFilterQ;
    svf2Q = kFilterQ;
    settingsChanged = false;
}

void Clap808::StartHit(int hitVelocity) noexcept
{
    env1Decay = kBurstRate;
    env1Attack = kBurstRate;
    env2Decay = kBurstRate;
    env2Attack = kBurstRate;
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
}

void Clap808::RunTick(float noise) noexcept
{
    const int c = counter; // ticks since the hit
    if (c == kBurstTicks[0] || c == kBurstTicks[1] || c == kBurstTicks[2])
    {
        env1.Restart();
        env2.Restart();
    }
    else if (c == kBurstTicks[3])
    {
        env1.Restart();
        env2.Restart();
        env2Decay = kTailHighPassFall;
        env1Decay = kTailFall - kTailFallAccent * accentAmount;
    }
    else if (c > kBurstTicks[3])
    {
        env1Decay += (kTailFallFloor - env1Decay) * kTailEase;
    }

    env1.attackStep = env1Attack;
    env1.decayCoefficient = decayFactor * env1Decay;
    env2.attackStep = env2Attack;
    env2.decayCoefficient = decayFactor * env2Decay;
    EnvelopeStep(env1);
    EnvelopeStep(env2);
    ++counter; // counts ticks

    const float band = SvfStep(svf1, noise, svf1F, svf1Q);
    SvfStep(svf2, noise, svf2F, svf2Q);
    const float mix = svf2.high * env2.value + band * env1.value;

    outLow1 += outLow1Coefficient * ((outLow1Offset + mix) - outLow1);
    outLow1Offset = -outLow1Offset;
    outLow2 += outLow2Coefficient * (((mix - kShelfDepth * outLow1) + outLow2Offset) - outLow2);
    outLow2Offset = -outLow2Offset;
    heldOutput = outLow2 + TakeDenormalOffset();
}

float Clap808::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (settingsChanged || AlwaysRecompute())
        UpdateCoefficients();
    if (counter > TickLimit(kActiveSeconds))
    {
        GoIdle();
        return 0.0f;
    }

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick(context.TickNoise(k));

    const float out = heldOutput * kOutputGain * level * (accentAmount + 1.0f);
    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
