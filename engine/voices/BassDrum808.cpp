#include "engine/voices/BassDrum808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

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
        tuneFactor = std::exp2(tune - kTuneCentre);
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

    // Click through two low-pass stages; the envelope does not shape it.
    const float click = Interp16(static_cast<float>(clickPosition), clickTable, kClickLength);
    hasPlayed = 1;
    OnePoleStepWith(clickLow1, kClickDrive * click, clickStep);
    OnePoleStepWith(clickLow2, static_cast<double>(static_cast<float>(clickLow1.y)), clickStep);

    // Oscillator, using the phase before this sample's step.
    const float osc = std::sin(kTwoPi * static_cast<float>(oscPhase));
    const double increment = static_cast<double>(frequency) * context.SecondsPerSample();
    oscPhase += static_cast<double>(periodSkew) * increment * static_cast<double>(tuneFactor);
    if (oscPhase > 1.0)
    {
        oscPhase -= std::floor(oscPhase);
        periodSkew = 1.0f / periodSkew;
    }

    // Two smoothing stages after the oscillator (envelope value from before this sample's step).
    const float smoothK = static_cast<float>(smoothStep);
    const float shaped = gain * static_cast<float>(envelope.y) * level * osc;
    smooth1 += smoothK * ((shaped + smooth1Offset) - smooth1);
    smooth1Offset = -smooth1Offset;
    smooth2 += smoothK * ((smooth2Offset + smooth1) - smooth2);
    smooth2Offset = -smooth2Offset;

    // Pitch glide towards the target.
    frequency += (targetFrequency + denormalOffset - frequency) * static_cast<float>(glideStep);

    // Envelope: rise for the attack, then fall.
    if (static_cast<double>(counter) < attackSamples)
        OnePoleStepWith(envelope, 1.0, attackStep);
    else
        OnePoleStepWith(envelope, 0.0, decayStep);

    ++counter;

    const float out = static_cast<float>(clickLow2.y) * kClickOutput * gain * level + smooth2;
    clickPosition += context.RateRatio();

    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
