#include "engine/voices/BassDrum808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/FloatMath.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vantrix
{

namespace
{

static_assert(tables::kBassDrum808ClickLength == BassDrum808::kClickLength,
              "the generated click must have the length the voice reads");

/** The click as 16-bit values, converted once for every bass drum in the process. */
const std::int16_t* SharedClickTable() noexcept
{
    static const std::array<std::int16_t, BassDrum808::kClickLength> table = [] {
        std::array<std::int16_t, BassDrum808::kClickLength> values {};
        ToInt16Table(tables::kBassDrum808Click, BassDrum808::kClickLength, values.data());
        return values;
    }();
    return table.data();
}

constexpr float kTwoPi = 6.2831852f;
/** Share of the distance to 1 that the hit gain recovers at each new hit. */
constexpr float kGainRecovery = 0.92f;
/** The click is doubled into its filter and halved on the way out. */
constexpr double kClickDrive = 2.0;
constexpr float kClickOutput = 0.5f;
/** Decay span (factor-of-10 fall) at decay 0 and decay 1, in seconds. */
constexpr float kShortestDecaySeconds = 0.1f;
/** Tone to click-filter mapping: 0.1 + 0.9 t^2. */
constexpr float kClickCoefficientBase = 0.1f;
constexpr float kClickCoefficientRange = 0.9f;
/** Tune is held inside +-8 octaves around the centre. */
constexpr float kTuneLimitOctaves = 8.0f;
constexpr float kTuneCentre = 0.5f;

} // namespace

BassDrum808::BassDrum808(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
    , clickTable(SharedClickTable())
{
    // The counter of this model starts higher than the base's; it is reset at every hit.
    counter = 16777216;
}

void BassDrum808::ApplyTune(float x) noexcept
{
    tuneInput = x;
    x = ClampControl(x, kTuneCentre - kTuneLimitOctaves, kTuneCentre + kTuneLimitOctaves, kTuneCentre);
    if (NeedsUpdate(x, tune))
    {
        tune = x;
        changedSettings |= kTuneChanged;
    }
}

void BassDrum808::ApplyTone(float t) noexcept
{
    toneInput = t;
    t = ClampControl(t, 0.0f, 1.0f, 0.0f);
    const float coefficient = kClickCoefficientBase + kClickCoefficientRange * t * t;
    if (NeedsUpdate(coefficient, clickCoef))
    {
        clickCoef = coefficient;
        changedSettings |= kToneChanged;
    }
}

void BassDrum808::ApplyDecay(float d) noexcept
{
    decayInput = d;
    d = ClampControl(d, 0.0f, 1.0f, 0.0f);
    if (NeedsUpdate(d, decay))
    {
        decay = d;
        // ln 10 spread over the decay span counted in 44.1 kHz samples: a fall by a factor of 10.
        const float spanSeconds = (1.0f - d) * kShortestDecaySeconds + d;
        decayCoef = static_cast<float>(std::numbers::ln10 / (spanSeconds * VoiceContext::kTickRateHz));
        changedSettings |= kDecayChanged;
    }
}

void BassDrum808::UpdateCoefficients() noexcept
{
    const bool rateChanged = RateNeedsUpdate(rateSerial);
    const double ratio = context.RateRatio();

    if (rateChanged || (changedSettings & kTuneChanged) != 0)
        tuneFactor = Exp2Float(tune - kTuneCentre);
    if (rateChanged || (changedSettings & kToneChanged) != 0)
        clickStep = OnePoleCoefficient(clickCoef, ratio);
    if (rateChanged || (changedSettings & kDecayChanged) != 0)
        decayStep = OnePoleCoefficient(decayCoef, ratio);
    if (rateChanged)
    {
        smoothStep = OnePoleCoefficient(kSmoothingCoefficient, ratio);
        glideStep = OnePoleCoefficient(glideCoef, ratio);
        attackStep = OnePoleCoefficient(attackCoef, ratio);
        attackSamples = kAttackTicks / ratio;
        activeLimit = SampleLimit(kActiveSeconds);
        rateSerial = context.RateSerial();
    }
    changedSettings = 0;
}

void BassDrum808::StartHit(int hitVelocity) noexcept
{
    frequency = hasPlayed == 0 ? startFrequency : kHitFrequencyHz;
    gain = gain + (1.0f - gain) * kGainRecovery;
    if (hitVelocity > 1)
        gain = (2.0f * accent + 1.0f) * gain;
    oscPhase = 0.0;
    clickPosition = 0.0;
}

float BassDrum808::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (changedSettings != 0 || RateNeedsUpdate(rateSerial))
        UpdateCoefficients();
    if (counter > activeLimit) // counts output samples
    {
        GoIdle();
        return 0.0f;
    }
    float out = 0.0f;
    RenderSteady(pair, 2, 1, out);
    return out;
}

void BassDrum808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, &rateSerial,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* /*noiseRows*/) noexcept {
                                   // A setting changed since the last render: the per-sample path derives it first.
                                   return changedSettings != 0 ? 0 : RenderSteady(pair, step, samples, out);
                               });
}

int BassDrum808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept
{
    // The counter counts output samples, so the samples left before it passes the limit are known
    // up front. A stretch is at most one run long (the oscillator's samples are kept for it).
    const int samples = std::min({ count, activeLimit - counter + 1, VoiceContext::kMaxRunSamples });
    if (samples <= 0)
        return 0;

    // The oscillator first, for the whole stretch: its phase and pitch glide use nothing else
    // (each sample's increment uses the frequency before that sample's glide), and the sines come
    // after them in a loop of their own. The sine is SinFloat, not the C library's: its last bit
    // differs between libraries, and this one is the same everywhere.
    float oscValues[VoiceContext::kMaxRunSamples];
    {
        const double secondsPerSample = context.SecondsPerSample();
        const double tuneScale = static_cast<double>(tuneFactor);
        const float glideTarget = targetFrequency + denormalOffset;
        const float glideK = static_cast<float>(glideStep);
        double phase = oscPhase;
        float skew = periodSkew;
        float glideFrequency = frequency;
        for (int n = 0; n < samples; ++n)
        {
            oscValues[n] = kTwoPi * static_cast<float>(phase);
            const double increment = static_cast<double>(glideFrequency) * secondsPerSample;
            phase += static_cast<double>(skew) * increment * tuneScale;
            if (phase > 1.0)
            {
                phase -= std::floor(phase);
                skew = 1.0f / skew;
            }
            glideFrequency += (glideTarget - glideFrequency) * glideK;
        }
        oscPhase = phase;
        periodSkew = skew;
        frequency = glideFrequency;
        for (int n = 0; n < samples; ++n)
            oscValues[n] = SinFloat(oscValues[n]);
    }

    // Then the click, the envelope and the smoothing, with their state in locals, so the stores
    // into the pairs cannot send it back to memory sample after sample.
    const std::int16_t* const click = clickTable;
    const double rateRatio = context.RateRatio();
    const double clickK = clickStep;
    const double attackK = attackStep;
    const double decayK = decayStep;
    const double attackEnd = attackSamples;
    const float smoothK = static_cast<float>(smoothStep);
    const float hitGain = gain;
    const float outputLevel = level;
    double position = clickPosition;
    OnePoleState low1 = clickLow1;
    OnePoleState low2 = clickLow2;
    OnePoleState env = envelope;
    float stage1 = smooth1;
    float stage1Offset = smooth1Offset;
    float stage2 = smooth2;
    float stage2Offset = smooth2Offset;
    int ticks = counter;
    float out = lastOut;

    for (int n = 0; n < samples; ++n)
    {
        // Click through two low-pass stages; the envelope does not shape it.
        const float clickValue = Interp16(static_cast<float>(position), click, kClickLength);
        OnePoleStepWith(low1, kClickDrive * clickValue, clickK);
        OnePoleStepWith(low2, static_cast<double>(static_cast<float>(low1.y)), clickK);

        // Two smoothing stages after the oscillator (envelope value from before this sample's step).
        const float shaped = hitGain * static_cast<float>(env.y) * outputLevel * oscValues[n];
        stage1 += smoothK * ((shaped + stage1Offset) - stage1);
        stage1Offset = -stage1Offset;
        stage2 += smoothK * ((stage2Offset + stage1) - stage2);
        stage2Offset = -stage2Offset;

        // Envelope: rise for the attack, then fall.
        if (static_cast<double>(ticks) < attackEnd)
            OnePoleStepWith(env, 1.0, attackK);
        else
            OnePoleStepWith(env, 0.0, decayK);

        ++ticks;

        out = static_cast<float>(low2.y) * kClickOutput * hitGain * outputLevel + stage2;
        position += rateRatio;

        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    hasPlayed = 1;
    clickPosition = position;
    clickLow1 = low1;
    clickLow2 = low2;
    envelope = env;
    smooth1 = stage1;
    smooth1Offset = stage1Offset;
    smooth2 = stage2;
    smooth2Offset = stage2Offset;
    counter = ticks;
    lastOut = out;
    return samples;
}

} // namespace vantrix
