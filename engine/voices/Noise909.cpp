#include "engine/voices/Noise909.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/Tanh.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{

namespace
{

/** The noise is driven 12 times into a tanh: a hard-edged, saturated hiss. */
constexpr float kNoiseDrive = 12.0f;
/** The envelope is driven 3 times into a tanh before it scales the shaped noise. */
constexpr float kEnvelopeDrive = 3.0f;
/** Low-pass coefficients per tick: the burst's two stages, the high-pass's low part, the end. */
constexpr double kBurstLowCoefficient = 0.5;
constexpr double kHighPassLowCoefficient = 0.2;
constexpr double kFinalLowCoefficient = 0.5;
/** The burst falls by this share per tick, and enters doubled. */
constexpr double kBurstFall = 0.001;
constexpr double kBurstGain = 2.0;
/** State-variable sections: A single step, B and C double steps. */
constexpr float kSectionAF = 0.85f;
constexpr float kSectionAQ = 0.9f;
constexpr float kSectionBF = 0.45f;
constexpr float kSectionBQ = 0.7f;
constexpr float kSectionCF = 0.8f;
constexpr float kSectionCQ = 0.8f;
/** Output scale. */
constexpr float kOutputScale = 0.25f;
/** Hold: the envelope eases down by this share per tick. */
constexpr double kHoldFall = 0.0002;
/** Release coefficient per tick at decay 0 and decay 1 (blended by the square root of decay),
    and the extra linear fall, as a share of the coefficient, that brings it to exactly 0. */
constexpr float kReleaseShort = 0.004f;
constexpr float kReleaseLong = 0.00035f;
constexpr double kReleaseLinear = 0.005;
/** The accent state moves this share of the way at each hit. */
constexpr float kAccentFollow = 0.8f;
/** Setter limits of the gains and the peak: the engine passes at most 2 (twice "SD snappy"),
    1 (the channel weights) and 127 / 80 (the snare's velocity factor). */
constexpr float kMaxGain = 2.0f;
/** Largest velocity the step trigger produces; larger values are treated as this. */
constexpr int kMaxVelocity = 12;
/** Below this the released layer is inaudible (-120 dB) and goes idle. */
constexpr double kIdleLevel = 1e-6;

/** The single-step form of the state-variable section. */
void SingleStep(SvfState& s, float input, float f, float q) noexcept
{
    s.high = input - q * s.band - s.low;
    s.band += f * s.high;
    s.low += f * s.band;
}

} // namespace

Noise909::Noise909(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{}

void Noise909::SetNoiseGain(float x) noexcept
{
    gain = ClampControl(x, 0.0f, kMaxGain, 0.0f);
}

void Noise909::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.0f);
}

void Noise909::SetEnvelopeLevel(float x) noexcept
{
    peak = ClampControl(x, 0.0f, kMaxGain, 0.0f);
}

void Noise909::SetOutputGains(float left, float right) noexcept
{
    gainLeft = ClampControl(left, 0.0f, kMaxGain, 0.0f);
    gainRight = ClampControl(right, 0.0f, kMaxGain, 0.0f);
}

void Noise909::UpdateCoefficients() noexcept
{
    const float m = std::sqrt(decay);
    releaseCoefficient = (1.0f - m) * kReleaseShort + m * kReleaseLong;
}

void Noise909::StartHit(int hitVelocity) noexcept
{
    const float target = hitVelocity >= 2 ? static_cast<float>(std::min(hitVelocity, kMaxVelocity)) : 0.0f;
    accentState += (target - accentState) * kAccentFollow;
    if ((accentState * accent + 1.0f) * peak > state.envelope)
    {
        state.stage = kStageStart;
        state.ticks = 0.0f;
    }
}

int Noise909::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                           float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const bool alwaysRecompute = AlwaysRecompute();
    const float outputGain = gain * kOutputScale * level;
    const double k = releaseCoefficient;
    const double releaseFloor = kReleaseLinear * k;
    const float left = gainLeft;
    const float right = gainRight;
    float out = lastOut;

    // One 44.1 kHz tick. Every filter and the envelope take the same offset, whose sign then flips.
    const auto tick = [&](float noise) noexcept {
        // Both tanh in single precision: the saturation needs no more, and it halves their cost.
        // The envelope's tanh is kept and recomputed only when the envelope moved (it rests at 0
        // while the burst and the filters ring on after the release); when it moved, the two tanh
        // are taken side by side, bit for bit as one at a time.
        float noiseTanh = kNoiseDrive * noise; // the driven noise, then its tanh
        const float driven = kEnvelopeDrive * static_cast<float>(st.envelope);
        if (driven != st.saturationInput || alwaysRecompute)
        {
            st.saturationInput = driven;
            st.saturation = driven;
            TanhOfFloatPair(noiseTanh, st.saturation);
        }
        else
        {
            noiseTanh = TanhOfFloat(noiseTanh);
        }
        const double n = noiseTanh;
        const double offset = st.tickOffset;
        st.lowA += (n + offset - st.lowA) * kBurstLowCoefficient;
        const double a = st.lowA;
        st.lowB += (a + offset - st.lowB) * kBurstLowCoefficient;
        const double b = st.lowB;
        st.burst += (offset - st.burst) * kBurstFall;

        st.lowC += (n + offset - st.lowC) * kHighPassLowCoefficient;
        const double h = n - st.lowC;
        SingleStep(st.sectionA, static_cast<float>(h), kSectionAF, kSectionAQ);
        const float s = static_cast<float>(h) + st.sectionA.band;
        SvfStep(st.sectionB, s, kSectionBF, kSectionBQ);
        const double shaped = st.saturation * st.sectionB.low;
        const double u = shaped + (a - b) * kBurstGain * st.burst;
        SvfStep(st.sectionC, static_cast<float>(u), kSectionCF, kSectionCQ);
        st.lowE += (static_cast<double>(st.sectionC.low) + offset - st.lowE) * kFinalLowCoefficient;
        g.held = static_cast<float>(outputGain * st.lowE);

        st.tickOffset = -offset;
        if (st.stage == kStageStart)
        {
            st.envelope = (accentState * accent + 1.0f) * peak;
            st.burst = st.envelope;
            st.stage = kStageHold;
        }
        else if (st.stage == kStageHold)
        {
            st.envelope += (offset - st.envelope) * kHoldFall;
            if (st.ticks > kHoldTicks)
                st.stage = kStageRelease;
        }
        else
        {
            st.envelope = std::max(st.envelope + k * (offset - st.envelope) - releaseFloor, 0.0);
        }
        st.ticks += 1.0f;
    };

    int n = 0;
    while (n < count)
    {
        RunTicksInRun(g.tickPhase, rateRatio, n, noiseRows, tick);

        float* p = pair + n * stride;
        ++n;
        if (st.stage == kStageRelease && st.envelope <= 0.0 && std::fabs(st.burst) < kIdleLevel
            && std::fabs(st.lowE) < kIdleLevel)
        {
            // Silent from here on: this sample adds nothing and the voice rests.
            GoIdle();
            g.held = 0.0f;
            out = 0.0f;
            break;
        }
        // The value computed on the last tick is held in between.
        out = g.held;
        p[0] += out * left;
        p[1] += out * right;
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
