#include "engine/voices/Sd606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/FloatMath.h"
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
    : DrumVoice(voiceContext)
{
    state.envelopeBody.attackStep = kBodyAttack;
    state.envelopeBody.decayCoefficient = kBodyDecay;
    state.envelopeNoise.attackStep = kNoiseAttack;
    state.envelopePitch.attackStep = kPitchAttack;
    state.envelopePitch.decayCoefficient = kPitchDecay;
}

void Sd606::SetTone(float x) noexcept
{
    StoreSetting(tone, x, 0.0f, 1.0f, 0.5f);
}

void Sd606::SetTune(float x) noexcept
{
    StoreSetting(tune, x, 0.0f, 1.0f, 0.5f);
}

void Sd606::SetSnappy(float x) noexcept
{
    snappy = ClampControl(x, 0.0f, 1.0f, 0.0f);
}

void Sd606::UpdateCoefficients() noexcept
{
    tuneFactor = GainAt((tune - 0.5f) * kTuneSpanOctaves);
    const float toneFactor = Exp2Float((0.5f - tone) * kToneSpanOctaves);
    noiseDecay = kNoiseDecayBase * tuneFactor * toneFactor;
    state.envelopeNoise.decayCoefficient = noiseDecay;
    activeLimit = SampleLimit(kActiveSeconds);
}

void Sd606::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    state.body.Restart();
    state.envelopeBody.Restart();
    state.envelopeNoise.Restart();
    state.envelopePitch.Restart();
}

int Sd606::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory, or read
    // them anew, sample after sample.
    State st = state;
    Pulse g = TakePulse();
    const int limit = activeLimit;
    const double ratio = context.RateRatio();
    const float tuning = tuneFactor;
    const float noiseAmount = snappy;
    const float outputLevel = level;
    const float noiseAccent = kNoiseAccentGain * accentAmount + 1.0f;
    const float accentGain = kAccentGain * accentAmount + 1.0f;
    float out = lastOut;

    // One 44.1 kHz tick: the envelopes and the noise path.
    const auto tick = [&](float noise) noexcept {
        EnvelopeStep(st.envelopeBody);
        EnvelopeStep(st.envelopeNoise);
        EnvelopeStep(st.envelopePitch);
        st.noisePre += kNoisePreCoefficient * ((noise + st.noisePreOffset) - st.noisePre);
        st.noisePreOffset = -st.noisePreOffset;
        g.held = SvfStep(st.noiseFilter, st.noisePre, kNoiseFilterF, kNoiseFilterQ);
    };

    int n = 0;
    for (; n < count && g.counter <= limit; ++n)
    {
        RunTicksInRun(g.tickPhase, ratio, n, noiseRows, tick);

        const float frequency =
            (kLowFrequencyHz + (kHighFrequencyHz - kLowFrequencyHz) * st.envelopePitch.value) * tuning;
        const auto step = static_cast<float>(frequency * ratio * CoupledOscillator<float>::kRadiansPerHz);

        // The body sine from before this sample's step; the noise computed on the last tick is
        // held in between.
        const float noiseTerm = noiseAmount * kNoiseWeight * g.held * st.envelopeNoise.value * noiseAccent;
        const float y = SoftClip((noiseTerm + st.envelopeBody.value * st.body.v * kBodyWeight) * kClipScale);

        ++g.counter;
        st.body.Step(step);
        out = y / kClipScale * accentGain * kOutputGain * outputLevel + g.denormal;
        g.denormal = -g.denormal;
        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
