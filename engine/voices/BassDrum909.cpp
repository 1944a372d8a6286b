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
    : Generator(voiceContext)
{
}

BassDrum909::Recording* BassDrum909::GetRecording(int index) noexcept
{
    if (index != kBody && index != kClick)
        return nullptr;
    return &recordings[index];
}

void BassDrum909::SetTune(float octaves) noexcept
{
    if (StoreControl(tune, octaves, -kTuneLimitOctaves, kTuneLimitOctaves, 0.0f))
        settingsChanged = true;
}

void BassDrum909::SetClickLevel(float x) noexcept
{
    clickLevel = ClampControl(x, 0.0f, 1.0f, 0.0f);
}

void BassDrum909::SetDecay(float x) noexcept
{
    if (StoreControl(decay, x, 0.0f, 1.0f, 1.0f))
        settingsChanged = true;
}

void BassDrum909::SetPitchDecay(float x) noexcept
{
    if (StoreControl(pitchDecay, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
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
    rateSerial = context.RateSerial();
    settingsChanged = false;
}

void BassDrum909::StartHit(int hitVelocity) noexcept
{
    if (hitVelocity >= 2)
        accentState = static_cast<float>(std::min(hitVelocity, kMaxVelocity));
    else
        accentState += (0.0f - accentState) * (kAccentKeep * decay + (1.0f - decay));
    stage = kStageAttack;
    envelope.y = 0.0;
    pitchEnvelope.y = 1.0;
    bodyPosition = 0.0f;
    clickPosition = 0.0f;
    outputHold = 1.0; // the output low-pass starts closed
    timeSinceTrigger = 0.0f;
    noiseEnvelope.y = 1.0;
    darkening.y = 1.0;
    sweepSpeed.y = 1.0;
}

float BassDrum909::RenderSounding(float* pair) noexcept
{
    if (settingsChanged || RateNeedsUpdate(rateSerial))
        UpdateCoefficients();
    const double r = context.RateRatio();

    // The body is read at the position from before a hit that this sample may take.
    const float p = bodyPosition;
    const int i = static_cast<int>(p);
    const double f = static_cast<double>(p) - i;

    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);

    // Click: read without interpolation; a missing recording or a position past it is silence.
    const Recording& click = recordings[kClick];
    double c = 0.0;
    if (clickPosition >= 0.0f && clickPosition < static_cast<float>(click.samples.size()))
        c = click.samples[static_cast<std::size_t>(clickPosition)];
    const double clickLowValue = OnePoleStepWith(clickLow, kClickGain * clickLevel * c, clickStep);

    // Body: one looping cycle, six-point interpolation away from its ends.
    const Recording& body = recordings[kBody];
    const int bodyCount = static_cast<int>(body.samples.size());
    double b = 0.0;
    if (i >= kBodyMarginBefore && i < bodyCount - kBodyMarginAfter)
        b = SixPoint(body.samples.data() + i, f - 0.5);

    const double tone = OnePoleStepWith(bodyLow, b - clickLowValue, RateCorrected(kBodyLowCoefficient * darkening.y, r));
    OnePoleStepWith(darkening, 0.0, darkeningStep);

    const double burst = context.NoiseSample() * noiseEnvelope.y * kNoiseLevel * noiseScale;
    const double noise = OnePoleStepWith(noiseLow, burst, noiseStep);
    OnePoleStepWith(noiseEnvelope, 0.0, noiseEnvelopeStep);
    const double h = tone + noise;

    // Envelope: the gain of this sample is the value before its step.
    const double g = std::clamp(envelope.y, -1.0, 1.0);
    if (stage == kStageAttack)
    {
        envelope.y += kAttackRise * r;
        if (envelope.y > 1.0)
        {
            envelope.y = 1.0;
            stage = kStageDecay;
        }
    }
    else if (stage == kStageDecay)
    {
        envelope.y = std::max(OnePoleStepWith(envelope, 0.0, decayStep), 0.0);
        if (timeSinceTrigger > kDecayStageSamples)
            stage = kStageRelease;
    }
    else
    {
        OnePoleStepWith(envelope, 0.0, releaseStep);
    }

    // Sweep: the pitch envelope falls, ever more slowly as the sweep speed glides down.
    pitchEnvelope.y = std::max(OnePoleStepWith(pitchEnvelope, 0.0, RateCorrected(sweepBase * sweepSpeed.y, r)), 0.0);
    OnePoleStepWith(sweepSpeed, 1.0 - pitchDecay, sweepSpeedStep);

    bodyPosition += static_cast<float>(tuneFactor * r * (1.0 + (2.0 + 2.0 * pitchDecay) * pitchEnvelope.y));
    clickPosition += static_cast<float>(r);
    if (bodyPosition > static_cast<float>(bodyCount))
        bodyPosition = 0.0f; // the cycle loops

    const double low = OnePoleStepWith(bandSplitLow, h, bandSplitStep);
    const double shaped = h + kUpperBandGain * (h - low);
    outputHold *= outputHoldFactor;
    if (outputHold < kSettledHold)
        outputHold = 0.0; // fully open: stop before the product sinks into denormals

    const double y = OnePoleStepWith(outputLow, (kAccentGain * accentState * accent + 1.0) * g * shaped, 1.0 - outputHold);
    timeSinceTrigger += static_cast<float>(r);

    if (stage == kStageRelease && envelope.y < kIdleLevel && std::fabs(y) < kIdleLevel)
    {
        GoIdle();
        return 0.0f;
    }

    const float out = level * kOutputGain * static_cast<float>(y);
    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
