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
    float out = 0.0f;
    RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
    return out;
}

void Clap909::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, nullptr,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                   return RenderSteady(pair, step, samples, noiseRows, out);
                               });
}

int Clap909::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample. The settings do not change within a run.
    const int limit = TickLimit(kActiveSeconds);
    const double rateRatio = context.RateRatio();
    const float outputGain = (accentState + 1.0f) * level * kOutputGain;
    const float tailAttack = reverbAttack;
    const float burstARise = burstAAttack;
    const float burstBRise = burstBAttack;
    double phase = tickPhase;
    int ticks = counter;
    float held = heldOutput;
    AttackDecayEnvelope envelopeA = burstA;
    AttackDecayEnvelope envelopeB = burstB;
    AttackDecayEnvelope tailEnvelope = tail;
    float fallA = burstADecay;
    float fallB = burstBDecay;
    float gainOfMix = mixGain;
    SvfState filterA = sectionA;
    SvfState filterB = sectionB;
    float slow = smoother;
    float smoothed = output;
    float offset = tickOffset;
    float out = lastOut;

    // One 44.1 kHz tick: the strikes, the envelopes and the filtered noise.
    const auto tick = [&](float noise) noexcept {
        if (ticks == kStrikeTicks[0] || ticks == kStrikeTicks[1] || ticks == kStrikeTicks[2])
        {
            envelopeA.Restart();
            envelopeB.Restart();
        }
        else if (ticks == kStrikeTicks[3])
        {
            envelopeA.Restart();
            envelopeB.Restart();
            fallB = kLastStrikeDecayB;
            // Never below 0: a fall, however slow, never a growth.
            fallA = std::max(kLastStrikeDecayA - accentState * kAccentDecayA, 0.0f);
        }
        else if (ticks > kFadeTick)
        {
            gainOfMix = kLateMixGain;
            fallA += (kLateDecayA - fallA) * kLateDecayEase;
        }

        envelopeA.attackStep = burstARise;
        envelopeA.decayCoefficient = fallA;
        envelopeB.attackStep = burstBRise;
        envelopeB.decayCoefficient = fallB;
        tailEnvelope.attackStep = tailAttack;
        tailEnvelope.decayCoefficient = kTailDecay;
        EnvelopeStep(envelopeA);
        EnvelopeStep(envelopeB);
        EnvelopeStep(tailEnvelope);

        SvfStep(filterA, noise, kSectionAF, kSectionQ);
        SvfStep(filterB, noise, kSectionBF, kSectionQ);
        const float mix = filterA.band * envelopeA.value + filterB.high * envelopeB.value;

        slow += (mix + offset - slow) * kSmootherCoefficient;
        smoothed += ((mix - kSmootherSubtract * slow) * gainOfMix + offset - smoothed) * kOutputCoefficient;
        held = smoothed * tailEnvelope.value + offset;
        offset = -offset;
        ++ticks;
    };

    int n = 0;
    for (; n < count && ticks <= limit; ++n)
    {
        RunTicksInRun(phase, rateRatio, n, noiseRows, tick);

        // The value computed on the last tick is held in between.
        out = outputGain * held;
        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = ticks;
    heldOutput = held;
    burstA = envelopeA;
    burstB = envelopeB;
    tail = tailEnvelope;
    burstADecay = fallA;
    burstBDecay = fallB;
    mixGain = gainOfMix;
    sectionA = filterA;
    sectionB = filterB;
    smoother = slow;
    output = smoothed;
    tickOffset = offset;
    lastOut = out;
    return n;
}

} // namespace vantrix
