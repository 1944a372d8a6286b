#include "engine/voices/Maracas808.h"

#include <algorithm>
#include <cstdint>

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
{}

void Maracas808::StartHit(int hitVelocity) noexcept
{
    envelope.Restart();
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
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

    float out = 0.0f;
    RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
    return out;
}

void Maracas808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, nullptr,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                   return RenderSteady(pair, step, samples, noiseRows, out);
                               });
}

int Maracas808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                             float& lastOut) noexcept
{
    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample.
    const int limit = TickLimit(kActiveSeconds);
    const double rateRatio = context.RateRatio();
    const float f = svfF;
    const float q = svfQ;
    const float low1Coefficient = outLow1Coefficient;
    const float low2Coefficient = outLow2Coefficient;
    const float outputLevel = level;
    const float outputAccent = kAccentGain * accentAmount + 1.0f;
    double phase = tickPhase;
    int ticks = counter;
    SvfState filter = svf;
    float low1 = outLow1;
    float low1Offset = outLow1Offset;
    float low2 = outLow2;
    float low2Offset = outLow2Offset;
    AttackDecayEnvelope env = envelope;
    float held = heldOutput;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick.
    const auto tick = [&](float noise) noexcept {
        SvfStep(filter, noise, f, q);
        // The envelope value from before this tick's step.
        const float x = filter.high * env.value + low1Offset;
        low1Offset = -low1Offset;
        low1 += (x - low1) * low1Coefficient;
        // The second stage low-passes what the first removed: a band around the rattle.
        low2 += ((x - low1) + low2Offset - low2) * low2Coefficient;
        low2Offset = -low2Offset;
        EnvelopeStep(env);
        ++ticks;
        held = low2 + denormal;
        denormal = -denormal;
    };

    int n = 0;
    for (; n < count && ticks <= limit; ++n)
    {
        RunTicksInRun(phase, rateRatio, n, noiseRows, tick);

        out = held * kOutputGain * outputLevel * outputAccent;
        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = ticks;
    svf = filter;
    outLow1 = low1;
    outLow1Offset = low1Offset;
    outLow2 = low2;
    outLow2Offset = low2Offset;
    envelope = env;
    heldOutput = held;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
