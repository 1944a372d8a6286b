#include "engine/voices/Bd606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/FloatMath.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SoftClip.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <array>
#include <cmath>

namespace vantrix
{

namespace
{

static_assert(tables::kBassDrum606ClickLength == Bd606::kClickLength,
              "the generated click must have the length the voice reads");

/** The click as 16-bit values, converted once for every bass drum in the process. */
const std::int16_t* SharedClickTable() noexcept
{
    static const std::array<std::int16_t, Bd606::kClickLength> table = [] {
        std::array<std::int16_t, Bd606::kClickLength> values {};
        ToInt16Table(tables::kBassDrum606Click, Bd606::kClickLength, values.data());
        return values;
    }();
    return table.data();
}

/** Both envelopes rise by this much per tick: the peak comes after 10 ticks. */
constexpr float kAttackStep = 0.1f;
/** Decay 0 and 1 scale the envelope falls by 2^3 and 2^-3. */
constexpr float kDecaySpanOctaves = 6.0f;
/** Each smoothing stage covers this much of the distance per 44.1 kHz sample. */
constexpr double kSmoothingCoefficient = 0.1;
/** The oscillator sum enters the clipper at this scale. */
constexpr float kClipScale = 1.0f;
/** The click is doubled on its way out. */
constexpr float kClickGain = 2.0f;
constexpr float kAccentGain = 2.0f;
constexpr float kSemitonesPerOctave = 12.0f;

} // namespace

Bd606::Bd606(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
    , clickTable(SharedClickTable())
{}

void Bd606::SetTone(float x) noexcept
{
    tone = ClampControl(x, 0.0f, 1.0f, 0.0f);
}

void Bd606::SetDecay(float x) noexcept
{
    if (StoreControl(decay, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Bd606::SetTune(float x) noexcept
{
    if (StoreControl(tune, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Bd606::UpdateCoefficients() noexcept
{
    const double ratio = context.RateRatio();
    const float g = GainAt((2.0f * tuneRange / kSemitonesPerOctave) * (tune - 0.5f));
    appliedTuneRange = tuneRange;
    lowStep = static_cast<float>(kLowFrequencyHz * g * ratio * CoupledOscillator<float>::kRadiansPerHz);
    highStep = static_cast<float>(kHighFrequencyHz * g * ratio * CoupledOscillator<float>::kRadiansPerHz);
    const float d = Exp2Float(((1.0f - decay) - 0.5f) * kDecaySpanOctaves);
    lowDecay = d * kLowDecayBase;
    highDecay = d * kHighDecayBase;
    smoothStep = static_cast<float>(OnePoleCoefficient(kSmoothingCoefficient, ratio));
    activeLimit = SampleLimit(kActiveSeconds);
    rateSerial = context.RateSerial();
    settingsChanged = false;
}

void Bd606::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    low.Restart();
    high.Restart();
    envelopeLow.Restart();
    envelopeHigh.Restart();
    clickPosition = 0.0f;
}

float Bd606::RenderSounding(float* pair) noexcept
{
    if (settingsChanged || RateNeedsUpdate(rateSerial) || tuneRange != appliedTuneRange)
        UpdateCoefficients();
    envelopeLow.attackStep = kAttackStep;
    envelopeHigh.attackStep = kAttackStep;
    envelopeLow.decayCoefficient = lowDecay;
    envelopeHigh.decayCoefficient = highDecay;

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
    RenderSteady(pair, 2, 1, out);
    return out;
}

void Bd606::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, &rateSerial,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float*) noexcept {
                                   // Settings changed since the last render are taken by the one-sample render first.
                                   if (settingsChanged || tuneRange != appliedTuneRange)
                                       return 0;
                                   return RenderSteady(pair, step, samples, out);
                               });
}

int Bd606::RenderSteady(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept
{
    // The state and the settings live in locals for the run, so the stores into the pairs cannot
    // send them back to memory, or read them anew, sample after sample. The envelopes' rates are
    // the ones the last one-sample render set.
    const int limit = activeLimit;
    const double ratio = context.RateRatio();
    const std::int16_t* const click = clickTable;
    const float oscillatorLowStep = lowStep;
    const float oscillatorHighStep = highStep;
    const float smoothing = smoothStep;
    const float clickLevel = tone;
    const float outputLevel = level;
    const float a = kAccentGain * accentAmount + 1.0f;
    const auto positionStep = static_cast<float>(ratio);
    double phase = tickPhase;
    int samples = counter;
    float position = clickPosition;
    CoupledOscillator<float> lowOscillator = low;
    CoupledOscillator<float> highOscillator = high;
    AttackDecayEnvelope lowEnvelope = envelopeLow;
    AttackDecayEnvelope highEnvelope = envelopeHigh;
    float stage1 = smooth1;
    float stage1Offset = smooth1Offset;
    float stage2 = smooth2;
    float stage2Offset = smooth2Offset;
    float denormal = denormalOffset;
    float out = lastOut;

    int n = 0;
    for (; n < count && samples <= limit; ++n)
    {
        const int ticksDue = AdvancePhaseInRun(phase, ratio, n);
        for (int k = 0; k < ticksDue; ++k)
        {
            EnvelopeStep(lowEnvelope);
            EnvelopeStep(highEnvelope);
        }

        const float clickValue = Interp16(position, click, kClickLength);

        // The oscillators' sines from before this sample's step.
        const float c =
            SoftClip((highEnvelope.value * highOscillator.v + lowEnvelope.value * lowOscillator.v) * kClipScale);
        stage1 += smoothing * ((c / kClipScale * a * outputLevel + stage1Offset) - stage1);
        stage1Offset = -stage1Offset;
        stage2 += smoothing * ((stage1 + stage2Offset) - stage2);
        stage2Offset = -stage2Offset;

        out = kClickGain * clickValue * clickLevel * outputLevel * a + stage2 + denormal;
        denormal = -denormal;
        lowOscillator.Step(oscillatorLowStep);
        highOscillator.Step(oscillatorHighStep);
        ++samples;
        position += positionStep;

        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = samples;
    clickPosition = position;
    low = lowOscillator;
    high = highOscillator;
    envelopeLow = lowEnvelope;
    envelopeHigh = highEnvelope;
    smooth1 = stage1;
    smooth1Offset = stage1Offset;
    smooth2 = stage2;
    smooth2Offset = stage2Offset;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
