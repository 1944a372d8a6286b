#include "engine/voices/Snare808.h"

#include "engine/dsp/GainCurve.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <algorithm>
#include <array>

namespace vantrix
{

namespace
{

static_assert(tables::kSnare808BodyALength == Snare808::kBodyLength
                  && tables::kSnare808BodyBLength == Snare808::kBodyLength,
              "the generated bodies must have the length the voice reads");

using BodyTable = std::array<std::int16_t, Snare808::kBodyLength>;

BodyTable ConvertBody(const float* source) noexcept
{
    BodyTable values {};
    ToInt16Table(source, Snare808::kBodyLength, values.data());
    return values;
}

/** The two bodies as 16-bit values, converted once for every snare in the process. */
const std::int16_t* SharedBodyA() noexcept
{
    static const BodyTable table = ConvertBody(tables::kSnare808BodyA);
    return table.data();
}

const std::int16_t* SharedBodyB() noexcept
{
    static const BodyTable table = ConvertBody(tables::kSnare808BodyB);
    return table.data();
}

/** The noise enters its filter at a tenth of full scale. */
constexpr float kNoiseInputGain = 0.1f;
/** The tone's gain factor enters the envelope fall squared and with this weight. */
constexpr float kToneDecayWeight = 0.75f;
/** Mix: noise weight, overall gain, and the accent's effect on the whole and on the noise. */
constexpr float kNoiseMix = 5.0f;
constexpr float kOutputGain = 3.0f;
constexpr float kAccentGain = 2.0f;
constexpr float kAccentNoiseGain = 0.6f;
/** The rise ends once the envelope passes this value. */
constexpr float kAttackEnd = 0.99f;

} // namespace

Snare808::Snare808(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
    , bodyA(SharedBodyA())
    , bodyB(SharedBodyB())
{}

void Snare808::ApplyTone(float x) noexcept
{
    toneInput = x;
    x = ClampControl(x, 0.0f, 1.0f, 0.5f);
    if (NeedsUpdate(x, tone))
    {
        tone = x;
        toneChanged = true;
    }
}

void Snare808::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
    noiseEnv = 0.0f;
    noiseEnvStage = kEnvelopeAttack;
    bodyPosition = 0.0;
}

float Snare808::RenderSounding(float* pair) noexcept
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
    if (toneChanged || AlwaysRecompute())
    {
        // 2^(1 - tone), 1..2, enters squared: the fall per tick spans a factor of 4.
        const float g = GainAt(1.0f - tone);
        noiseDecayPerTick = noiseDecay * kToneDecayWeight * g * g;
        toneChanged = false;
    }
    svfF = kNoiseFilterF;
    svfQ = kNoiseFilterQ;

    float out = 0.0f;
    RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
    return out;
}

void Snare808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, nullptr,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                   // A tone set since the last sample is turned into its fall by the per-sample render.
                                   return toneChanged ? 0 : RenderSteady(pair, step, samples, noiseRows, out);
                               });
}

int Snare808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                           float& lastOut) noexcept
{
    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample.
    const int limit = TickLimit(kActiveSeconds);
    const double rateRatio = context.RateRatio();
    const std::int16_t* const tableA = bodyA;
    const std::int16_t* const tableB = bodyB;
    const float f = svfF;
    const float q = svfQ;
    const float low1Coefficient = noiseLow1Coefficient;
    const float low2Coefficient = noiseLow2Coefficient;
    const float attack = noiseAttack;
    const float fall = noiseDecayPerTick;
    const float noiseScale = snappy;
    const float noiseAccent = kAccentNoiseGain * accentAmount + 1.0f;
    const float bodyMix = tune;
    const float outputLevel = level;
    const float outputAccent = kAccentGain * accentAmount + 1.0f;
    double phase = tickPhase;
    double position = bodyPosition;
    int ticks = counter;
    int envelopeStage = noiseEnvStage;
    float envelope = noiseEnv;
    float envelopeOffset = noiseEnvOffset;
    SvfState filter = noiseFilter;
    float low1 = noiseLow1;
    float low1Offset = noiseLow1Offset;
    float low2 = noiseLow2;
    float low2Offset = noiseLow2Offset;
    float held = heldOutput;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick of the noise path.
    const auto tick = [&](float noise) noexcept {
        // Band-passed noise under the envelope (value from before this tick's step).
        const float band = SvfStep(filter, noise * kNoiseInputGain, f, q);
        const float n = band * envelope + denormal;

        // First low-pass, then a low-pass of what it removed: a gentle band around the snare rattle.
        low1 += low1Coefficient * ((low1Offset + n) - low1);
        low1Offset = -low1Offset;
        low2 += low2Coefficient * (((n - low1) + low2Offset) - low2);
        low2Offset = -low2Offset;
        held = low2;

        if (envelopeStage == kEnvelopeAttack)
        {
            envelope += attack;
            if (envelope > kAttackEnd)
                envelopeStage = kEnvelopeDecay;
        }
        else if (envelopeStage == kEnvelopeDecay)
        {
            envelope += fall * ((envelopeOffset + 0.0f) - envelope);
            envelopeOffset = -envelopeOffset;
        }

        ++ticks;
        denormal = -denormal;
    };

    int n = 0;
    for (; n < count && ticks <= limit; ++n)
    {
        const float bodyAt = static_cast<float>(position);
        const float b = Interp16(bodyAt, tableB, kBodyLength);
        const float a = Interp16(bodyAt, tableA, kBodyLength);
        const float heldNoise = held; // the noise of the previous tick

        RunTicksInRun(phase, rateRatio, n, noiseRows, tick);

        const float mixedNoise = heldNoise * kNoiseMix * noiseScale * noiseAccent;
        out = (a * (1.0f - bodyMix) + bodyMix * b + mixedNoise) * kOutputGain * outputLevel * outputAccent;
        position += rateRatio;

        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    bodyPosition = position;
    counter = ticks;
    noiseEnvStage = envelopeStage;
    noiseEnv = envelope;
    noiseEnvOffset = envelopeOffset;
    noiseFilter = filter;
    noiseLow1 = low1;
    noiseLow1Offset = low1Offset;
    noiseLow2 = low2;
    noiseLow2Offset = low2Offset;
    heldOutput = held;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
