#include "engine/voices/Snare808.h"

#include "engine/dsp/GainCurve.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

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
{
}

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

void Snare808::RunTick(float noise) noexcept
{
    // Band-passed noise under the envelope (value from before this tick's step).
    const float band = SvfStep(noiseFilter, noise * kNoiseInputGain, svfF, svfQ);
    const float n = band * noiseEnv + denormalOffset;

    // First low-pass, then a low-pass of what it removed: a gentle band around the snare rattle.
    noiseLow1 += noiseLow1Coefficient * ((noiseLow1Offset + n) - noiseLow1);
    noiseLow1Offset = -noiseLow1Offset;
    noiseLow2 += noiseLow2Coefficient * (((n - noiseLow1) + noiseLow2Offset) - noiseLow2);
    noiseLow2Offset = -noiseLow2Offset;
    heldOutput = noiseLow2;

    if (noiseEnvStage == kEnvelopeAttack)
    {
        noiseEnv += noiseAttack;
        if (noiseEnv > kAttackEnd)
            noiseEnvStage = kEnvelopeDecay;
    }
    else if (noiseEnvStage == kEnvelopeDecay)
    {
        noiseEnv += noiseDecayPerTick * ((noiseEnvOffset + 0.0f) - noiseEnv);
        noiseEnvOffset = -noiseEnvOffset;
    }

    ++counter; // counts ticks
    TakeDenormalOffset();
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

    const float position = static_cast<float>(bodyPosition);
    const float b = Interp16(position, bodyB, kBodyLength);
    const float a = Interp16(position, bodyA, kBodyLength);
    const float held = heldOutput; // the noise of the previous tick

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick(context.TickNoise(k));

    const float noise = held * kNoiseMix * snappy * (kAccentNoiseGain * accentAmount + 1.0f);
    const float out = (a * (1.0f - tune) + tune * b + noise) * kOutputGain * level
                      * (kAccentGain * accentAmount + 1.0f);
    bodyPosition += context.RateRatio();

    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
