#include "engine/voices/Perc606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SoftClip.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <algorithm>
#include <array>

namespace vantrix
{

namespace
{

static_assert(tables::kLowTom606AttackLength == Perc606::kLowAttackLength
                  && tables::kHighTom606AttackLength == Perc606::kHighAttackLength,
              "the generated attacks must have the lengths the voice reads");

template <int Count>
std::array<std::int16_t, Count> ConvertAttack(const float* source) noexcept
{
    std::array<std::int16_t, Count> values {};
    ToInt16Table(source, Count, values.data());
    return values;
}

/** The two attacks as 16-bit values, converted once for every tom in the process. */
const std::int16_t* SharedLowAttack() noexcept
{
    static const auto table = ConvertAttack<Perc606::kLowAttackLength>(tables::kLowTom606Attack);
    return table.data();
}

const std::int16_t* SharedHighAttack() noexcept
{
    static const auto table = ConvertAttack<Perc606::kHighAttackLength>(tables::kHighTom606Attack);
    return table.data();
}

/** Tune spans (tune - 0.5) x 4 octaves, decay ((1 - decay) - 0.5) x 6, both through the gain
    curve, which limits them to 0.25 .. 3.98. */
constexpr float kTuneSpanOctaves = 4.0f;
constexpr float kDecaySpanOctaves = 6.0f;
/** Amplitude and noise envelopes rise by this much per tick. */
constexpr float kEnvelopeAttack = 0.01f;
constexpr float kAttackEnd = 0.99f;
/** The pitch envelope jumps to 1 at the first tick of a hit. */
constexpr float kPitchAttack = 1.0f;
/** The output glide opens by this much per tick, up to 1. */
constexpr float kFadeStep = 0.1f;
/** Noise low-passes: share of the distance covered per tick. */
constexpr float kNoiseLow1Coefficient = 0.02f;
constexpr float kNoiseLow2Coefficient = 0.04f;
constexpr float kClipScale = 1.0f;
constexpr float kAccentGain = 4.0f;

struct TypeSettings
{
    float startHz;
    float endHz;
    float amplitudeDecay;
};

constexpr TypeSettings kTypes[2] = {
    { 196.0f, 141.0f, 0.0003f }, // low tom
    { 210.0f, 200.0f, 0.0004f }, // high tom
};
constexpr float kNoiseDecay = 0.0002f;
constexpr float kPitchDecay = 0.001f;

} // namespace

Perc606::Perc606(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
    (void) SharedHighAttack(); // convert both tables here, not on the audio thread
    ApplyType(kLowTom);
}

void Perc606::ApplyType(int newType) noexcept
{
    type = newType;
    if (newType != kLowTom && newType != kHighTom)
        return;
    const TypeSettings& settings = kTypes[newType];
    startFrequency = settings.startHz;
    endFrequency = settings.endHz;
    amplitudeDecay = settings.amplitudeDecay;
    noiseDecay = kNoiseDecay;
    pitchDecay = kPitchDecay;
    table = newType == kLowTom ? SharedLowAttack() : SharedHighAttack();
    tableCount = newType == kLowTom ? kLowAttackLength : kHighAttackLength;
}

void Perc606::SetTune(float x) noexcept
{
    if (StoreControl(tune, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Perc606::SetDecay(float x) noexcept
{
    if (StoreControl(decay, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Perc606::UpdateCoefficients() noexcept
{
    tuneFactor = GainAt((tune - 0.5f) * kTuneSpanOctaves);
    decayFactor = GainAt(((1.0f - decay) - 0.5f) * kDecaySpanOctaves);
    activeLimit = SampleLimit(kActiveSeconds);
    if (RateNeedsUpdate(rateSerial))
        fadeChanged = true;
    rateSerial = context.RateSerial();
    settingsChanged = false;
}

void Perc606::StartHit(int hitVelocity) noexcept
{
    oscillator.Restart();
    pitchStage = kStageAttack;
    pitchEnvelope = 0.0f;
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    amplitudeStage = kStageAttack;
    amplitudeEnvelope = 0.0f;
    noiseStage = kStageAttack;
    noiseEnvelope = 0.0f;
    fade = 0.0f;
    fadeChanged = true;
    tablePosition = 0.0f;
}

void Perc606::RunTick(float noise) noexcept
{
    // Amplitude and noise: linear rise, then a fall towards the (tiny) denormal offset.
    if (amplitudeStage == kStageAttack)
    {
        amplitudeEnvelope += kEnvelopeAttack;
        if (amplitudeEnvelope > kAttackEnd)
            amplitudeStage = kStageDecay;
    }
    else if (amplitudeStage == kStageDecay)
    {
        amplitudeEnvelope += (denormalOffset - amplitudeEnvelope) * amplitudeDecay * decayFactor;
    }
    if (noiseStage == kStageAttack)
    {
        noiseEnvelope += kEnvelopeAttack;
        if (noiseEnvelope > kAttackEnd)
            noiseStage = kStageDecay;
    }
    else if (noiseStage == kStageDecay)
    {
        noiseEnvelope += (denormalOffset - noiseEnvelope) * noiseDecay * decayFactor;
    }

    if (fade < 1.0f)
    {
        fade = std::min(fade + kFadeStep, 1.0f);
        fadeChanged = true;
    }

    // The pitch follows the glide envelope as it stood before this tick's step.
    frequency = (startFrequency - endFrequency) * pitchEnvelope + endFrequency;
    if (pitchStage == kStageAttack)
    {
        pitchEnvelope += kPitchAttack;
        if (pitchEnvelope > kAttackEnd)
            pitchStage = kStageDecay;
    }
    else if (pitchStage == kStageDecay)
    {
        pitchEnvelope = (pitchEnvelope + pitchOffset) * (1.0f - pitchDecay);
        pitchOffset = -pitchOffset;
    }

    noiseLow1 += kNoiseLow1Coefficient * ((noiseLow1Offset + noise) - noiseLow1);
    noiseLow1Offset = -noiseLow1Offset;
    noiseLow2 += kNoiseLow2Coefficient * ((noiseLow2Offset + noiseLow1) - noiseLow2);
    noiseLow2Offset = -noiseLow2Offset;
    heldOutput = noiseLow2;
}

float Perc606::RenderSounding(float* pair) noexcept
{
    if (settingsChanged || RateNeedsUpdate(rateSerial))
        UpdateCoefficients();
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (counter > activeLimit) // counts output samples
    {
        GoIdle();
        return 0.0f;
    }

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick(context.TickNoise(k));
    if (fadeChanged || AlwaysRecompute())
    {
        // The glide covers `fade` of the distance per 44.1 kHz sample at every rate.
        fadeStep = static_cast<float>(OnePoleCoefficient(fade, context.RateRatio()));
        fadeChanged = false;
    }

    const double ratio = context.RateRatio();
    const float attack = Interp16(tablePosition, table, tableCount);
    oscillator.Step(static_cast<float>(tuneFactor * frequency * ratio * CoupledOscillator<float>::kRadiansPerHz));
    const float c = SoftClip((oscillator.v * amplitudeEnvelope + heldOutput * noiseEnvelope) * kClipScale);

    ++counter;
    tablePosition += static_cast<float>(tuneFactor * ratio);
    const float offset = TakeDenormalOffset();

    output += ((c / kClipScale + attack) * (kAccentGain * accentAmount + 1.0f) * level - output) * fadeStep;
    const float out = offset + output;

    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
