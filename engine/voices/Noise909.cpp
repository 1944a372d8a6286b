#include "engine/voices/Noise909.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/Tanh.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{

namespace
{

/** The noise is driven 12 times into a tanh: a hard-edged, saturated hiss. */
constexpr float kNoiseDrive = 12.0f;
/** The envelope is driven 3 times into a tanh before it scales the shaped noise. */
constexpr float kEnvelopeDrive = 3.0f;
/** Low-pass coefficients per tick: the burst's two stages, the high-pass's low part, the end. */
constexpr double kBurstLowCoefficient = 0.5;
constexpr double kHighPassLowCoefficient = 0.2;
constexpr double kFinalLowCoefficient = 0.5;
/** The burst falls by this share per tick, and enters doubled. */
constexpr double kBurstFall = 0.001;
constexpr double kBurstGain = 2.0;
/** State-variable sections: A single step, B and C double steps. */
constexpr float kSectionAF = 0.85f;
constexpr float kSectionAQ = 0.9f;
constexpr float kSectionBF = 0.45f;
constexpr float kSectionBQ = 0.7f;
constexpr float kSectionCF = 0.8f;
constexpr float kSectionCQ = 0.8f;
/** Output scale. */
constexpr float kOutputScale = 0.25f;
/** Hold: the envelope eases down by this share per tick. */
constexpr double kHoldFall = 0.0002;
/** Release coefficient per tick at decay 0 and decay 1 (blended by the square root of decay),
    and the extra linear fall, as a share of the coefficient, that brings it to exactly 0. */
constexpr float kReleaseShort = 0.004f;
constexpr float kReleaseLong = 0.00035f;
constexpr double kReleaseLinear = 0.005;
/** The accent state moves this share of the way at each hit. */
constexpr float kAccentFollow = 0.8f;
/** Setter limits of the gains and the peak: the engine passes at most 2 (twice "SD snappy"),
    1 (the channel weights) and 127 / 80 (the snare's velocity factor). */
constexpr float kMaxGain = 2.0f;
/** Largest velocity the step trigger produces; larger values are treated as this. */
constexpr int kMaxVelocity = 12;
/** Below this the released layer is inaudible (-120 dB) and goes idle. */
constexpr double kIdleLevel = 1e-6;

/** The single-step form of the state-variable section. */
void SingleStep(SvfState& s, float input, float f, float q) noexcept
{
    s.high = input - q * s.band - s.low;
    s.band += f * s.high;
    s.low += f * s.band;
}

} // namespace

Noise909::Noise909(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
}

void Noise909::SetNoiseGain(float x) noexcept
{
    gain = ClampControl(x, 0.0f, kMaxGain, 0.0f);
}

void Noise909::SetDecay(float x) noexcept
{
    x = ClampControl(x, 0.0f, 1.0f, 0.0f);
    if (NeedsUpdate(x, decay))
    {
        decay = x;
        const float m = std::sqrt(x);
        releaseCoefficient = (1.0f - m) * kReleaseShort + m * kReleaseLong;
    }
}

void Noise909::SetEnvelopeLevel(float x) noexcept
{
    peak = ClampControl(x, 0.0f, kMaxGain, 0.0f);
}

void Noise909::SetOutputGains(float left, float right) noexcept
{
    gainLeft = ClampControl(left, 0.0f, kMaxGain, 0.0f);
    gainRight = ClampControl(right, 0.0f, kMaxGain, 0.0f);
}

void Noise909::TakeHit(int hitVelocity) noexcept
{
    const float target = hitVelocity >= 2 ? static_cast<float>(std::min(hitVelocity, kMaxVelocity)) : 0.0f;
    accentState += (target - accentState) * kAccentFollow;
    if ((accentState * accent + 1.0f) * peak > envelope)
    {
        stage = kStageStart;
        ticks = 0.0f;
    }
}

float Noise909::EnvelopeSaturation() noexcept
{
    // The envelope rests at 0 for most of a sound (the burst and the filters ring on after the
    // release), so its tanh is kept and recomputed only when the envelope moved.
    const float driven = kEnvelopeDrive * static_cast<float>(envelope);
    if (NeedsUpdate(driven, saturationInput))
    {
        saturationInput = driven;
        saturation = TanhOfFloat(driven);
    }
    return saturation;
}

float Noise909::RunTick(float noise) noexcept
{
    // Both tanh in single precision: the saturation needs no more, and it halves their cost.
    const double n = TanhOfFloat(kNoiseDrive * noise);
    const double a = lowA.Step(n, kBurstLowCoefficient);
    const double b = lowB.Step(a, kBurstLowCoefficient);
    burst += (envelopeOffset - burst) * kBurstFall;

    const double h = n - lowC.Step(n, kHighPassLowCoefficient);
    SingleStep(sectionA, static_cast<float>(h), kSectionAF, kSectionAQ);
    const float s = static_cast<float>(h) + sectionA.band;
    SvfStep(sectionB, s, kSectionBF, kSectionBQ);
    const double shaped = EnvelopeSaturation() * sectionB.low;
    const double u = shaped + (a - b) * kBurstGain * burst;
    SvfStep(sectionC, static_cast<float>(u), kSectionCF, kSectionCQ);
    const double e = lowE.Step(sectionC.low, kFinalLowCoefficient);
    const float value = static_cast<float>(gain * kOutputScale * level * e);

    const double d = envelopeOffset;
    envelopeOffset = -envelopeOffset;
    if (stage == kStageStart)
    {
        envelope = (accentState * accent + 1.0f) * peak;
        burst = envelope;
        stage = kStageHold;
    }
    else if (stage == kStageHold)
    {
        envelope += (d - envelope) * kHoldFall;
        if (ticks > kHoldTicks)
            stage = kStageRelease;
    }
    else
    {
        const double k = releaseCoefficient;
        envelope = std::max(envelope + k * (d - envelope) - kReleaseLinear * k, 0.0);
    }
    ticks += 1.0f;
    return value;
}

float Noise909::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        TakeHit(hitVelocity);

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        heldOutput = RunTick(context.TickNoise(k));

    if (stage == kStageRelease && envelope <= 0.0 && std::fabs(burst) < kIdleLevel && std::fabs(lowE.y) < kIdleLevel)
    {
        GoIdle();
        heldOutput = 0.0f;
        return 0.0f;
    }

    const float value = heldOutput;
    pair[0] += value * gainLeft;
    pair[1] += value * gainRight;
    return value;
}

} // namespace vantrix
