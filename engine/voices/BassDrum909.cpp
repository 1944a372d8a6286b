#include "engine/voices/BassDrum909.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/RateCorrectedMemo.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{

namespace
{

/** Tune is held within the gain curve's two octaves either way. */
constexpr float kTuneLimitOctaves = 2.0f;
/** One-pole coefficients per 44.1 kHz sample. */
constexpr double kClickLowCoefficient = 0.5;
constexpr double kBodyLowCoefficient = 0.33;
constexpr double kDarkeningFall = 0.0001;
constexpr double kNoiseLowCoefficient = 0.3;
constexpr double kNoiseEnvelopeFall = 0.008;
constexpr double kDecayFall = 0.0001;
constexpr double kSweepSpeedGlide = 0.00002;
constexpr double kBandSplitCoefficient = 0.5;
/** The output low-pass opens from 0 towards 1, covering this share of the rest per sample. */
constexpr double kOutputOpening = 0.1;
/** Release coefficients at e = 0 (decay 0) and e = 1 (decay 1). */
constexpr double kReleaseShort = 0.003;
constexpr double kReleaseLong = 0.0002;
/** Sweep fall at pitch decay 0 and 1. */
constexpr double kSweepFast = 0.0015;
constexpr double kSweepSlow = 0.000504;
/** Attack rise per 44.1 kHz sample, and the decay stage's length in 44.1 kHz samples. */
constexpr double kAttackRise = 0.1;
constexpr float kDecayStageSamples = 2500.0f;
/** The click enters its low-pass at 4 x the click level. */
constexpr double kClickGain = 4.0;
/** The noise burst's level, and the upper band's emphasis. */
constexpr double kNoiseLevel = 0.02;
constexpr double kUpperBandGain = 3.0;
constexpr float kOutputGain = 0.75f;
/** A plain hit keeps 0.1 x decay of the accent state. */
constexpr float kAccentKeep = 0.9f;
constexpr double kAccentGain = 2.0;
/** Largest velocity the step trigger produces; larger values are treated as this. */
constexpr int kMaxVelocity = 12;
/** Six-point interpolation needs this many samples before and after the read index. */
constexpr int kBodyMarginBefore = 4;
constexpr int kBodyMarginAfter = 7;
/** Below this the output low-pass counts as fully open. */
constexpr double kSettledHold = 1e-30;
/** Below this the released drum is inaudible (-120 dB) and goes idle. */
constexpr double kIdleLevel = 1e-6;

/** Below this a coefficient is rate-corrected by its series; the first term left out is then
    under 2e-6 of the result for rates down to 8 kHz. */
constexpr double kSeriesLimit = 0.01;

/** 1 - (1 - b)^r: the share per output sample of a one-pole that covers b per 44.1 kHz sample.
    For coefficients that change every sample: exact and free at 44.1 kHz, three terms of the
    binomial series for small b, and exp and log only for the rest. */
double RateCorrected(double b, double ratio) noexcept
{
    if (ratio != 1.0 && b > 0.0 && b < kSeriesLimit)
        return ratio * b * (1.0 - (ratio - 1.0) * b * (0.5 - (ratio - 2.0) * b * (1.0 / 6.0)));
    return RateCorrectedShare(b, ratio);
}

/** Six-point interpolation at x = f - 0.5 over s[-2..3]; passes through s[0] at x = -0.5 and
    s[1] at x = +0.5. */
double SixPoint(const float* s, double x) noexcept
{
    const double e1 = s[0] + s[1];
    const double o1 = s[0] - s[1];
    const double e2 = s[-1] + s[2];
    const double o2 = s[-1] - s[2];
    const double e3 = s[-2] + s[3];
    const double o3 = s[-2] - s[3];
    const double w = (4.0 / 3.0) * o1;
    const double c0 = (7.0 / 12.0) * e1 - (3.0 / 32.0) * e2 + (1.0 / 96.0) * e3;
    const double c1 = (7.0 / 48.0) * o2 - w - (1.0 / 48.0) * o3;
    const double c2 = (3.0 / 8.0) * e2 - (1.0 / 3.0) * e1 - (1.0 / 24.0) * e3;
    const double c3 = (1.0 / 12.0) * o3 - (7.0 / 12.0) * o2 + w;
    return ((c3 * x + c2) * x + c1) * x + c0;
}

} // namespace

BassDrum909::BassDrum909(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{}

BassDrum909::Recording* BassDrum909::GetRecording(int index) noexcept
{
    if (index != kBody && index != kClick)
        return nullptr;
    return &recordings[index];
}

void BassDrum909::SetTune(float octaves) noexcept
{
    // Only the tune factor depends on the tune, and it is a table read: a gliding master tune
    // need not recompute the other coefficients.
    if (StoreControl(tune, octaves, -kTuneLimitOctaves, kTuneLimitOctaves, 0.0f))
        tuneFactor = GainAt(tune);
}

void BassDrum909::SetClickLevel(float x) noexcept
{
    clickLevel = ClampControl(x, 0.0f, 1.0f, 0.0f);
}

void BassDrum909::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 1.0f);
}

void BassDrum909::SetPitchDecay(float x) noexcept
{
    StoreSetting(pitchDecay, x, 0.0f, 1.0f, 0.5f);
}

void BassDrum909::UpdateCoefficients() noexcept
{
    const double r = context.RateRatio();
    tuneFactor = GainAt(tune);
    sweepBase = (1.0 - pitchDecay) * kSweepFast + pitchDecay * kSweepSlow;
    const double e = 2.0 * (1.0 - 1.0 / (static_cast<double>(decay) + 1.0));
    releaseStep = OnePoleCoefficient((1.0 - e) * kReleaseShort + e * kReleaseLong, r);
    clickStep = OnePoleCoefficient(kClickLowCoefficient, r);
    darkeningStep = OnePoleCoefficient(kDarkeningFall, r);
    noiseStep = OnePoleCoefficient(kNoiseLowCoefficient, r);
    noiseEnvelopeStep = OnePoleCoefficient(kNoiseEnvelopeFall, r);
    decayStep = OnePoleCoefficient(kDecayFall, r);
    sweepSpeedStep = OnePoleCoefficient(kSweepSpeedGlide, r);
    bandSplitStep = OnePoleCoefficient(kBandSplitCoefficient, r);
    outputHoldFactor = std::pow(1.0 - kOutputOpening, r * r);
    noiseScale = std::sqrt(1.0 / r);
}

void BassDrum909::StartHit(int hitVelocity) noexcept
{
    if (hitVelocity >= 2)
        accentState = static_cast<float>(std::min(hitVelocity, kMaxVelocity));
    else
        accentState += (0.0f - accentState) * (kAccentKeep * decay + (1.0f - decay));
    state.stage = kStageAttack;
    state.envelope.y = 0.0;
    state.pitchEnvelope = 1.0;
    state.bodyPosition = 0.0f; // the body is read where it stood for one more sample
    state.clickPosition = 0.0f;
    state.outputHold = 1.0; // the output low-pass starts closed
    state.timeSinceTrigger = 0.0f;
    state.noiseEnvelope = 1.0;
    state.darkening = 1.0;
    state.sweepSpeed = 1.0;
}

int BassDrum909::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                              float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample. The settings do not change within a run.
    State st = state;
    const double r = context.RateRatio();
    const Recording& click = recordings[kClick];
    const float* clickSamples = click.samples.data();
    const float clickEnd = static_cast<float>(click.samples.size());
    const Recording& body = recordings[kBody];
    const float* bodySamples = body.samples.data();
    const int bodyCount = static_cast<int>(body.samples.size());
    const float bodyEnd = static_cast<float>(bodyCount);
    const double clickGain = kClickGain * clickLevel;
    const double attackStep = kAttackRise * r;
    const double sweepTarget = 1.0 - pitchDecay;
    const double bodyStepBase = tuneFactor * r;
    const double sweepDepth = 2.0 + 2.0 * pitchDecay;
    const float clickStepSamples = static_cast<float>(r);
    const float timeStep = static_cast<float>(r);
    const double accentGain = kAccentGain * accentState * accent + 1.0;
    const float outputGain = level * kOutputGain;
    float out = lastOut;

    // One step of a one-pole that steps every sample, with this sample's offset.
    const auto step = [&st](double& y, double x, double k) noexcept {
        y += k * (x + st.sampleOffset - y);
        return y;
    };

    int n = 0;
    while (n < count)
    {
        const int i = static_cast<int>(st.bodyRead);
        const double f = static_cast<double>(st.bodyRead) - i;

        // Click: read without interpolation; a missing recording or a position past it is silence.
        double c = 0.0;
        if (st.clickPosition >= 0.0f && st.clickPosition < clickEnd)
            c = clickSamples[static_cast<std::size_t>(st.clickPosition)];
        const double clickLowValue = step(st.clickLow, clickGain * c, clickStep);

        // Body: one looping cycle, six-point interpolation away from its ends.
        double b = 0.0;
        if (i >= kBodyMarginBefore && i < bodyCount - kBodyMarginAfter)
            b = SixPoint(bodySamples + i, f - 0.5);

        const double tone = step(st.bodyLow, b - clickLowValue, RateCorrected(kBodyLowCoefficient * st.darkening, r));
        step(st.darkening, 0.0, darkeningStep);

        const double burst =
            noiseRows[n * VoiceContext::kMaxTicksPerSample] * st.noiseEnvelope * kNoiseLevel * noiseScale;
        const double noise = step(st.noiseLow, burst, noiseStep);
        step(st.noiseEnvelope, 0.0, noiseEnvelopeStep);
        const double h = tone + noise;

        // Envelope: the gain of this sample is the value before its step.
        const double g = std::clamp(st.envelope.y, -1.0, 1.0);
        if (st.stage == kStageAttack)
        {
            st.envelope.y += attackStep;
            if (st.envelope.y > 1.0)
            {
                st.envelope.y = 1.0;
                st.stage = kStageDecay;
            }
        }
        else if (st.stage == kStageDecay)
        {
            st.envelope.y = std::max(OnePoleStepWith(st.envelope, 0.0, decayStep), 0.0);
            if (st.timeSinceTrigger > kDecayStageSamples)
                st.stage = kStageRelease;
        }
        else
        {
            OnePoleStepWith(st.envelope, 0.0, releaseStep);
        }

        // Sweep: the pitch envelope falls, ever more slowly as the sweep speed glides down.
        st.pitchEnvelope = std::max(step(st.pitchEnvelope, 0.0, RateCorrected(sweepBase * st.sweepSpeed, r)), 0.0);
        step(st.sweepSpeed, sweepTarget, sweepSpeedStep);

        st.bodyPosition += static_cast<float>(bodyStepBase * (1.0 + sweepDepth * st.pitchEnvelope));
        st.clickPosition += clickStepSamples;
        if (st.bodyPosition > bodyEnd)
            st.bodyPosition = 0.0f; // the cycle loops
        st.bodyRead = st.bodyPosition;

        const double low = step(st.bandSplitLow, h, bandSplitStep);
        const double shaped = h + kUpperBandGain * (h - low);
        st.outputHold *= outputHoldFactor;
        if (st.outputHold < kSettledHold)
            st.outputHold = 0.0; // fully open: stop before the product sinks into denormals

        const double y = step(st.outputLow, accentGain * g * shaped, 1.0 - st.outputHold);
        st.sampleOffset = -st.sampleOffset;
        st.timeSinceTrigger += timeStep;

        float* p = pair + n * stride;
        ++n;
        if (st.stage == kStageRelease && st.envelope.y < kIdleLevel && std::fabs(y) < kIdleLevel)
        {
            GoIdle();
            out = 0.0f;
            break;
        }

        out = outputGain * static_cast<float>(y);
        p[0] += out;
        p[1] += out;
    }

    state = st;
    lastOut = out;
    return n;
}

} // namespace vantrix
