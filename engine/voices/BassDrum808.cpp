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
    : DrumVoice(voiceContext)
    , clickTable(SharedClickTable())
{
    // The counter of this model starts higher than the base's; it is reset at every hit.
    counter = 16777216;
}

void BassDrum808::SetTune(float x) noexcept
{
    StoreSetting(tune, x, kTuneCentre - kTuneLimitOctaves, kTuneCentre + kTuneLimitOctaves, kTuneCentre);
}

void BassDrum808::SetTone(float t) noexcept
{
    // The coefficient is the stored setting; it lies inside its range for every held tone.
    t = ClampControl(t, 0.0f, 1.0f, 0.0f);
    StoreSetting(clickCoef, kClickCoefficientBase + kClickCoefficientRange * t * t, kClickCoefficientBase,
                 kClickCoefficientBase + kClickCoefficientRange, kClickCoefficientBase);
}

void BassDrum808::SetDecay(float d) noexcept
{
    StoreSetting(decay, d, 0.0f, 1.0f, 0.0f);
}

void BassDrum808::UpdateCoefficients() noexcept
{
    const double ratio = context.RateRatio();
    tuneFactor = Exp2Float(tune - kTuneCentre);
    clickStep = OnePoleCoefficient(clickCoef, ratio);
    // ln 10 spread over the decay span counted in 44.1 kHz samples: a fall by a factor of 10.
    const float spanSeconds = (1.0f - decay) * kShortestDecaySeconds + decay;
    const auto decayCoef = static_cast<float>(std::numbers::ln10 / (spanSeconds * VoiceContext::kTickRateHz));
    decayStep = OnePoleCoefficient(decayCoef, ratio);
    smoothStep = OnePoleCoefficient(kSmoothingCoefficient, ratio);
    glideStep = OnePoleCoefficient(kGlideCoefficient, ratio);
    attackStep = OnePoleCoefficient(kAttackCoefficient, ratio);
    attackSamples = kAttackTicks / ratio;
    activeLimit = SampleLimit(kActiveSeconds);
}

void BassDrum808::StartHit(int hitVelocity) noexcept
{
    state.frequency = state.hasPlayed ? kHitFrequencyHz : kFirstHitFrequencyHz;
    gain = gain + (1.0f - gain) * kGainRecovery;
    if (hitVelocity > 1)
        gain = (2.0f * accent + 1.0f) * gain;
    state.oscPhase = 0.0;
    state.clickPosition = 0.0;
}

int BassDrum808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                              float& lastOut) noexcept
{
    // The counter counts output samples, so the samples left before it passes the limit are known
    // up front. A stretch is at most one run long (the oscillator's samples are kept for it).
    const int samples = std::min({ count, activeLimit - counter + 1, VoiceContext::kMaxRunSamples });
    if (samples <= 0)
        return 0;

    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample.
    State st = state;
    Pulse g = TakePulse();

    // The oscillator first, for the whole stretch: its phase and pitch glide use nothing else
    // (each sample's increment uses the frequency before that sample's glide), and the sines come
    // after them in a loop of their own. The sine is SinFloat, not the C library's: its last bit
    // differs between libraries, and this one is the same everywhere.
    float oscValues[VoiceContext::kMaxRunSamples];
    {
        const double secondsPerSample = context.SecondsPerSample();
        const double tuneScale = static_cast<double>(tuneFactor);
        const float glideTarget = kTargetFrequencyHz + g.denormal;
        const float glideK = static_cast<float>(glideStep);
        for (int n = 0; n < samples; ++n)
        {
            oscValues[n] = kTwoPi * static_cast<float>(st.oscPhase);
            const double increment = static_cast<double>(st.frequency) * secondsPerSample;
            st.oscPhase += static_cast<double>(st.periodSkew) * increment * tuneScale;
            if (st.oscPhase > 1.0)
            {
                st.oscPhase -= std::floor(st.oscPhase);
                st.periodSkew = 1.0f / st.periodSkew;
            }
            st.frequency += (glideTarget - st.frequency) * glideK;
        }
        for (int n = 0; n < samples; ++n)
            oscValues[n] = SinFloat(oscValues[n]);
    }

    // Then the click, the envelope and the smoothing.
    const std::int16_t* const click = clickTable;
    const double rateRatio = context.RateRatio();
    const double clickK = clickStep;
    const double attackK = attackStep;
    const double decayK = decayStep;
    const double attackEnd = attackSamples;
    const float smoothK = static_cast<float>(smoothStep);
    const float hitGain = gain;
    const float outputLevel = level;
    float out = lastOut;

    for (int n = 0; n < samples; ++n)
    {
        // Click through two low-pass stages; the envelope does not shape it.
        const float clickValue = Interp16(static_cast<float>(st.clickPosition), click, kClickLength);
        OnePoleStepWith(st.clickLow1, kClickDrive * clickValue, clickK);
        OnePoleStepWith(st.clickLow2, static_cast<double>(static_cast<float>(st.clickLow1.y)), clickK);

        // Two smoothing stages after the oscillator (envelope value from before this sample's step).
        const float shaped = hitGain * static_cast<float>(st.envelope.y) * outputLevel * oscValues[n];
        st.smooth1 += smoothK * ((shaped + st.smooth1Offset) - st.smooth1);
        st.smooth1Offset = -st.smooth1Offset;
        st.smooth2 += smoothK * ((st.smooth2Offset + st.smooth1) - st.smooth2);
        st.smooth2Offset = -st.smooth2Offset;

        // Envelope: rise for the attack, then fall.
        if (static_cast<double>(g.counter) < attackEnd)
            OnePoleStepWith(st.envelope, 1.0, attackK);
        else
            OnePoleStepWith(st.envelope, 0.0, decayK);

        ++g.counter;

        out = static_cast<float>(st.clickLow2.y) * kClickOutput * hitGain * outputLevel + st.smooth2;
        st.clickPosition += rateRatio;

        AddToPair(pair + n * stride, out);
    }

    st.hasPlayed = true;
    state = st;
    StorePulse(g);
    lastOut = out;
    return samples;
}

} // namespace vantrix
