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
    : DrumVoice(voiceContext)
    , clickTable(SharedClickTable())
{
    state.envelopeLow.attackStep = kAttackStep;
    state.envelopeHigh.attackStep = kAttackStep;
}

void Bd606::SetTone(float x) noexcept
{
    tone = ClampControl(x, 0.0f, 1.0f, 0.0f);
}

void Bd606::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.5f);
}

void Bd606::SetTune(float x) noexcept
{
    StoreSetting(tune, x, 0.0f, 1.0f, 0.5f);
}

void Bd606::SetTuneRange(float value) noexcept
{
    if (value != tuneRange)
    {
        tuneRange = value;
        settingsChanged = true;
    }
}

void Bd606::UpdateCoefficients() noexcept
{
    const double ratio = context.RateRatio();
    const float g = GainAt((2.0f * tuneRange / kSemitonesPerOctave) * (tune - 0.5f));
    lowStep = static_cast<float>(kLowFrequencyHz * g * ratio * CoupledOscillator<float>::kRadiansPerHz);
    highStep = static_cast<float>(kHighFrequencyHz * g * ratio * CoupledOscillator<float>::kRadiansPerHz);
    const float d = Exp2Float(((1.0f - decay) - 0.5f) * kDecaySpanOctaves);
    state.envelopeLow.decayCoefficient = d * kLowDecayBase;
    state.envelopeHigh.decayCoefficient = d * kHighDecayBase;
    smoothStep = static_cast<float>(OnePoleCoefficient(kSmoothingCoefficient, ratio));
    activeLimit = SampleLimit(kActiveSeconds);
}

void Bd606::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    state.low.Restart();
    state.high.Restart();
    state.envelopeLow.Restart();
    state.envelopeHigh.Restart();
    state.clickPosition = 0.0f;
}

int Bd606::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                        float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory, or read
    // them anew, sample after sample.
    State st = state;
    Pulse g = TakePulse();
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
    float out = lastOut;

    // One 44.1 kHz tick: the envelopes.
    const auto tick = [&]() noexcept {
        EnvelopeStep(st.envelopeLow);
        EnvelopeStep(st.envelopeHigh);
    };

    int n = 0;
    for (; n < count && g.counter <= limit; ++n)
    {
        RunTicksInRun(g.tickPhase, ratio, n, tick);

        const float clickValue = Interp16(st.clickPosition, click, kClickLength);

        // The oscillators' sines from before this sample's step.
        const float c = SoftClip((st.envelopeHigh.value * st.high.v + st.envelopeLow.value * st.low.v) * kClipScale);
        st.smooth1 += smoothing * ((c / kClipScale * a * outputLevel + st.smooth1Offset) - st.smooth1);
        st.smooth1Offset = -st.smooth1Offset;
        st.smooth2 += smoothing * ((st.smooth1 + st.smooth2Offset) - st.smooth2);
        st.smooth2Offset = -st.smooth2Offset;

        out = kClickGain * clickValue * clickLevel * outputLevel * a + st.smooth2 + g.denormal;
        g.denormal = -g.denormal;
        st.low.Step(oscillatorLowStep);
        st.high.Step(oscillatorHighStep);
        ++g.counter;
        st.clickPosition += positionStep;

        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
