#include "engine/voices/Clap909.h"

#include "engine/dsp/ControlValue.h"

#include <algorithm>

namespace vantrix
{

namespace
{

/** Section A (band-pass) and B (high-pass) of the noise: frequency coefficients and damping. */
constexpr float kSectionAF = 0.076f;
constexpr float kSectionBF = 0.119f;
constexpr float kSectionQ = 0.32f;
/** One-pole coefficients per tick: the slow smoother subtracted from the mix, and the output. */
constexpr float kSmootherCoefficient = 0.05f;
constexpr float kOutputCoefficient = 0.23f;
/** Half of the slow smoother is subtracted: a gentle low cut. */
constexpr float kSmootherSubtract = 0.5f;
/** Burst envelopes at each strike: rise per tick and fall per tick. */
constexpr float kBurstAttack = 0.1f;
constexpr float kBurstDecay = 0.005f;
/** From the last strike: slower falls; each unit of accent state slows burst A by 0.0001 more. */
constexpr float kLastStrikeDecayB = 0.002f;
constexpr float kLastStrikeDecayA = 0.00065f;
constexpr float kAccentDecayA = 0.0001f;
/** After the fade tick: burst A's fall eases towards this value at this rate, mix halved. */
constexpr float kLateDecayA = 0.00002f;
constexpr float kLateDecayEase = 0.000082f;
constexpr float kLateMixGain = 0.5f;
constexpr float kTailDecay = 0.00005f;
/** A plain hit keeps this share of the previous accent state. */
constexpr float kAccentCarry = 0.2f;
constexpr float kOutputGain = 4.0f;
/** Largest velocity the step trigger produces (strong step, strongest accent); larger values
    are treated as this, so no hit can push the burst envelope into growth. */
constexpr int kMaxVelocity = 12;

} // namespace

Clap909::Clap909(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
    burstA.attackStep = burstA.decayCoefficient = 0.01f;
    burstB.attackStep = burstB.decayCoefficient = 0.01f;
    tail.attackStep = tail.decayCoefficient = 0.01f;
}

void Clap909::SetReverbAttack(float x) noexcept
{
    reverbAttack = ClampControl(x, 0.0f, 1.0f, 1.0f);
}

void Clap909::StartHit(int hitVelocity) noexcept
{
    burstAAttack = kBurstAttack;
    burstADecay = kBurstDecay;
    burstBAttack = kBurstAttack;
    burstBDecay = kBurstDecay;
    mixGain = 1.0f;
    if (hitVelocity >= 2)
        accentState = static_cast<float>(std::min(hitVelocity, kMaxVelocity)) * accent;
    else
        accentState += (0.0f - accentState) * (1.0f - kAccentCarry);
    tail.Restart();
}

float Clap909::RunTick(float noise) noexcept
{
    const int c = counter;
    if (c == kStrikeTicks[0] || c == kStrikeTicks[1] || c == kStrikeTicks[2])
    {
        burstA.Restart();
        burstB.Restart();
    }
    else if (c == kStrikeTicks[3])
    {
        burstA.Restart();
        burstB.Restart();
        burstBDecay = kLastStrikeDecayB;
        // Never below 0: a fall, however slow, never a growth.
        burstADecay = std::max(kLastStrikeDecayA - accentState * kAccentDecayA, 0.0f);
    }
    else if (c > kFadeTick)
    {
        mixGain = kLateMixGain;
        burstADecay += (kLateDecayA - burstADecay) * kLateDecayEase;
    }

    burstA.attackStep = burstAAttack;
    burstA.decayCoefficient = burstADecay;
    burstB.attackStep = burstBAttack;
    burstB.decayCoefficient = burstBDecay;
    tail.attackStep = reverbAttack;
    tail.decayCoefficient = kTailDecay;
    EnvelopeStep(burstA);
    EnvelopeStep(burstB);
    EnvelopeStep(tail);

    SvfStep(sectionA, noise, kSectionAF, kSectionQ);
    SvfStep(sectionB, noise, kSectionBF, kSectionQ);
    const float mix = sectionA.band * burstA.value + sectionB.high * burstB.value;

    smoother += (mix + smootherOffset - smoother) * kSmootherCoefficient;
    smootherOffset = -smootherOffset;
    output += ((mix - kSmootherSubtract * smoother) * mixGain + outputOffset - output) * kOutputCoefficient;
    outputOffset = -outputOffset;

    const float value = output * tail.value + valueOffset;
    valueOffset = -valueOffset;
    ++counter; // counts ticks
    return value;
}

float Clap909::RenderSounding(float* pair) noexcept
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
        heldOutput = RunTick(context.TickNoise(k));

    const float out = (accentState + 1.0f) * level * kOutputGain * heldOutput;
    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
