#include "engine/voices/Bd606.h"

#include "engine/dsp/ControlValue.h"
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
{
}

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
    const float d = std::exp2(((1.0f - decay) - 0.5f) * kDecaySpanOctaves);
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

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
    {
        EnvelopeStep(envelopeLow);
        EnvelopeStep(envelopeHigh);
    }

    const float click = Interp16(clickPosition, clickTable, kClickLength);
    const float a = kAccentGain * accentAmount + 1.0f;

    // The oscillators' sines from before this sample's step.
    const float c = SoftClip((envelopeHigh.value * high.v + envelopeLow.value * low.v) * kClipScale);
    smooth1 += smoothStep * ((c / kClipScale * a * level + smooth1Offset) - smooth1);
    smooth1Offset = -smooth1Offset;
    smooth2 += smoothStep * ((smooth1 + smooth2Offset) - smooth2);
    smooth2Offset = -smooth2Offset;

    const float out = kClickGain * click * tone * level * a + smooth2 + TakeDenormalOffset();
    low.Step(lowStep);
    high.Step(highStep);
    ++counter;
    clickPosition += static_cast<float>(context.RateRatio());

    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
