#include "engine/voices/Sd606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/SoftClip.h"

#include <cmath>

namespace vantrix
{

namespace
{

/** Envelope rises (per tick) and falls (fraction per tick). */
constexpr float kBodyAttack = 0.1f;
constexpr float kBodyDecay = 0.0011f;
constexpr float kNoiseAttack = 0.003f;
constexpr float kNoiseDecayBase = 0.00075f;
constexpr float kPitchAttack = 0.1f;
constexpr float kPitchDecay = 0.002f;
/** Tune moves the body by (tune - 0.5) x 0.5 octaves. */
constexpr float kTuneSpanOctaves = 0.5f;
/** Tone moves the noise fall by up to 2^(7/12) either way. */
constexpr float kToneSpanOctaves = 1.1666666666666667f;
/** Noise pre-filter: covers 0.4 of the distance per tick. */
constexpr float kNoisePreCoefficient = 0.4f;
/** Band-pass of the noise: frequency coefficient and damping. */
constexpr float kNoiseFilterF = 0.32f;
constexpr float kNoiseFilterQ = 0.8f;
/** Mix into the clipper: noise weight, body weight, and the clipper's input scale. */
constexpr float kNoiseWeight = 1.7f;
constexpr float kBodyWeight = 0.4f;
constexpr float kClipScale = 0.5f;
constexpr float kNoiseAccentGain = 0.5f;
constexpr float kAccentGain = 2.0f;
constexpr float kOutputGain = 2.0f;

} // namespace

Sd606::Sd606(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
    envelopeBody.attackStep = kBodyAttack;
    envelopeBody.decayCoefficient = kBodyDecay;
    envelopeNoise.attackStep = kNoiseAttack;
    envelopePitch.attackStep = kPitchAttack;
    envelopePitch.decayCoefficient = kPitchDecay;
}

void Sd606::SetTone(float x) noexcept
{
    if (StoreControl(tone, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Sd606::SetTune(float x) noexcept
{
    if (StoreControl(tune, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Sd606::SetSnappy(float x) noexcept
{
    snappy = ClampControl(x, 0.0f, 1.0f, 0.0f);
}

void Sd606::UpdateCoefficients() noexcept
{
    tuneFactor = GainAt((tune - 0.5f) * kTuneSpanOctaves);
    const float toneFactor = std::exp2((0.5f - tone) * kToneSpanOctaves);
    noiseDecay = kNoiseDecayBase * tuneFactor * toneFactor;
    envelopeNoise.decayCoefficient = noiseDecay;
    activeLimit = SampleLimit(kActiveSeconds);
    rateSerial = context.RateSerial();
    settingsChanged = false;
}

void Sd606::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    body.Restart();
    envelopeBody.Restart();
    envelopeNoise.Restart();
    envelopePitch.Restart();
}

void Sd606::RunTick(float noise) noexcept
{
    EnvelopeStep(envelopeBody);
    EnvelopeStep(envelopeNoise);
    EnvelopeStep(envelopePitch);
    noisePre += kNoisePreCoefficient * ((noise + noisePreOffset) - noisePre);
    noisePreOffset = -noisePreOffset;
    heldOutput = SvfStep(noiseFilter, noisePre, kNoiseFilterF, kNoiseFilterQ);
}

float Sd606::RenderSounding(float* pair) noexcept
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

    const float frequency = (kLowFrequencyHz + (kHighFrequencyHz - kLowFrequencyHz) * envelopePitch.value) * tuneFactor;
    const auto step = static_cast<float>(frequency * context.RateRatio() * CoupledOscillator<float>::kRadiansPerHz);

    // The body sine from before this sample's step.
    const float noiseTerm = snappy * kNoiseWeight * heldOutput * envelopeNoise.value * (kNoiseAccentGain * accentAmount + 1.0f);
    const float y = SoftClip((noiseTerm + envelopeBody.value * body.v * kBodyWeight) * kClipScale);

    ++counter;
    body.Step(step);
    const float out = y / kClipScale * (kAccentGain * accentAmount + 1.0f) * kOutputGain * level + TakeDenormalOffset();

    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
