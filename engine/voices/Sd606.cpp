#include "engine/voices/Sd606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/SoftClip.h"

#include <algorithm>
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
    float out = 0.0f;
    RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
    return out;
}

void Sd606::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, &rateSerial,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                   // Settings changed since the last render are taken by the one-sample render first.
                                   return settingsChanged ? 0 : RenderSteady(pair, step, samples, noiseRows, out);
                               });
}

int Sd606::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept
{
    // The state and the settings live in locals for the run, so the stores into the pairs cannot
    // send them back to memory, or read them anew, sample after sample.
    const int limit = activeLimit;
    const double ratio = context.RateRatio();
    const float tuning = tuneFactor;
    const float noiseAmount = snappy;
    const float outputLevel = level;
    const float noiseAccent = kNoiseAccentGain * accentAmount + 1.0f;
    const float accentGain = kAccentGain * accentAmount + 1.0f;
    double phase = tickPhase;
    int samples = counter;
    CoupledOscillator<float> oscillator = body;
    AttackDecayEnvelope bodyEnvelope = envelopeBody;
    AttackDecayEnvelope noiseEnvelope = envelopeNoise;
    AttackDecayEnvelope pitchEnvelope = envelopePitch;
    float pre = noisePre;
    float preOffset = noisePreOffset;
    SvfState filter = noiseFilter;
    float held = heldOutput;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick: the envelopes and the noise path.
    const auto tick = [&](float noise) noexcept {
        EnvelopeStep(bodyEnvelope);
        EnvelopeStep(noiseEnvelope);
        EnvelopeStep(pitchEnvelope);
        pre += kNoisePreCoefficient * ((noise + preOffset) - pre);
        preOffset = -preOffset;
        held = SvfStep(filter, pre, kNoiseFilterF, kNoiseFilterQ);
    };

    int n = 0;
    for (; n < count && samples <= limit; ++n)
    {
        RunTicksInRun(phase, ratio, n, noiseRows, tick);

        const float frequency = (kLowFrequencyHz + (kHighFrequencyHz - kLowFrequencyHz) * pitchEnvelope.value) * tuning;
        const auto step = static_cast<float>(frequency * ratio * CoupledOscillator<float>::kRadiansPerHz);

        // The body sine from before this sample's step; the noise computed on the last tick is
        // held in between.
        const float noiseTerm = noiseAmount * kNoiseWeight * held * noiseEnvelope.value * noiseAccent;
        const float y = SoftClip((noiseTerm + bodyEnvelope.value * oscillator.v * kBodyWeight) * kClipScale);

        ++samples;
        oscillator.Step(step);
        out = y / kClipScale * accentGain * kOutputGain * outputLevel + denormal;
        denormal = -denormal;
        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = samples;
    body = oscillator;
    envelopeBody = bodyEnvelope;
    envelopeNoise = noiseEnvelope;
    envelopePitch = pitchEnvelope;
    noisePre = pre;
    noisePreOffset = preOffset;
    noiseFilter = filter;
    heldOutput = held;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
