#include "engine/voices/Clap808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/FloatMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
{}

void Clap808::UpdateCoefficients() noexcept
{
    tune = ClampControl(tuneInput, kTuneMin, kTuneMax, 0.5f);
    decay = ClampControl(decayInput, 0.0f, 1.0f, 0.5f);
    decayFactor = Exp2Float(2.0f * ((1.0f - decay) - 0.5f));
    const float tuneFactor = Exp2Float(2.0f * (tune - 0.5f));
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

    float out = 0.0f;
    RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
    return out;
}

void Clap808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, nullptr,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                   // Settings changed since the last sample are applied by the per-sample render.
                                   return settingsChanged ? 0 : RenderSteady(pair, step, samples, noiseRows, out);
                               });
}

int Clap808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample.
    const int limit = TickLimit(kActiveSeconds);
    const double rateRatio = context.RateRatio();
    const float fall = decayFactor;
    const float attack1 = env1Attack;
    const float attack2 = env2Attack;
    const float f1 = svf1F;
    const float q1 = svf1Q;
    const float f2 = svf2F;
    const float q2 = svf2Q;
    const float low1Coefficient = outLow1Coefficient;
    const float low2Coefficient = outLow2Coefficient;
    const float accentNow = accentAmount;
    const float outputLevel = level;
    double phase = tickPhase;
    int ticks = counter;
    AttackDecayEnvelope envelope1 = env1;
    AttackDecayEnvelope envelope2 = env2;
    float fall1 = env1Decay;
    float fall2 = env2Decay;
    SvfState filter1 = svf1;
    SvfState filter2 = svf2;
    float low1 = outLow1;
    float low1Offset = outLow1Offset;
    float low2 = outLow2;
    float low2Offset = outLow2Offset;
    float held = heldOutput;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick: the bursts' envelopes, the two filters and the output stages.
    const auto tick = [&](float noise) noexcept {
        const int c = ticks; // ticks since the hit
        if (c == kBurstTicks[0] || c == kBurstTicks[1] || c == kBurstTicks[2])
        {
            envelope1.Restart();
            envelope2.Restart();
        }
        else if (c == kBurstTicks[3])
        {
            envelope1.Restart();
            envelope2.Restart();
            fall2 = kTailHighPassFall;
            fall1 = kTailFall - kTailFallAccent * accentNow;
        }
        else if (c > kBurstTicks[3])
        {
            fall1 += (kTailFallFloor - fall1) * kTailEase;
        }

        envelope1.attackStep = attack1;
        envelope1.decayCoefficient = fall * fall1;
        envelope2.attackStep = attack2;
        envelope2.decayCoefficient = fall * fall2;
        EnvelopeStep(envelope1);
        EnvelopeStep(envelope2);
        ++ticks;

        const float band = SvfStep(filter1, noise, f1, q1);
        SvfStep(filter2, noise, f2, q2);
        const float mix = filter2.high * envelope2.value + band * envelope1.value;

        low1 += low1Coefficient * ((low1Offset + mix) - low1);
        low1Offset = -low1Offset;
        low2 += low2Coefficient * (((mix - kShelfDepth * low1) + low2Offset) - low2);
        low2Offset = -low2Offset;
        held = low2 + denormal;
        denormal = -denormal;
    };

    int n = 0;
    for (; n < count && ticks <= limit; ++n)
    {
        RunTicksInRun(phase, rateRatio, n, noiseRows, tick);

        out = held * kOutputGain * outputLevel * (accentNow + 1.0f);
        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = ticks;
    env1 = envelope1;
    env2 = envelope2;
    env1Decay = fall1;
    env2Decay = fall2;
    svf1 = filter1;
    svf2 = filter2;
    outLow1 = low1;
    outLow1Offset = low1Offset;
    outLow2 = low2;
    outLow2Offset = low2Offset;
    heldOutput = held;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
