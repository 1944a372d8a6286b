#include "engine/voices/Clap909.h"

#include "engine/dsp/ControlValue.h"

#include <algorithm>

namespace vantrix
{

namespace
{

/** Section A (band-pass) and B (high-pass) of the noise: frequency coefficients and damping. */
constexpr float kSectionAF = 0.076f;
constexpr float kSectionBF = 0.119f;
constexpr float kSectionQ = 0.32f;
/** One-pole coefficients per tick: the slow smoother subtracted from the mix, and the output. */
constexpr float kSmootherCoefficient = 0.05f;
constexpr float kOutputCoefficient = 0.23f;
/** Half of the slow smoother is subtracted: a gentle low cut. */
constexpr float kSmootherSubtract = 0.5f;
/** Burst envelopes at each strike: rise per tick and fall per tick. */
constexpr float kBurstAttack = 0.1f;
constexpr float kBurstDecay = 0.005f;
/** From the last strike: slower falls; each unit of accent state slows burst A by 0.0001 more. */
constexpr float kLastStrikeDecayB = 0.002f;
constexpr float kLastStrikeDecayA = 0.00065f;
constexpr float kAccentDecayA = 0.0001f;
/** After the fade tick: burst A's fall eases towards this value at this rate, mix halved. */
constexpr float kLateDecayA = 0.00002f;
constexpr float kLateDecayEase = 0.000082f;
constexpr float kLateMixGain = 0.5f;
constexpr float kTailDecay = 0.00005f;
/** A plain hit keeps this share of the previous accent state. */
constexpr float kAccentCarry = 0.2f;
constexpr float kOutputGain = 4.0f;
/** Largest velocity the step trigger produces (strong step, strongest accent); larger values
    are treated as this, so no hit can push the burst envelope into growth. */
constexpr int kMaxVelocity = 12;

} // namespace

Clap909::Clap909(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{
    state.burstA.attackStep = kBurstAttack;
    state.burstB.attackStep = kBurstAttack;
    state.tail.decayCoefficient = kTailDecay;
}

void Clap909::SetReverbAttack(float x) noexcept
{
    reverbAttack = ClampControl(x, 0.0f, 1.0f, 1.0f);
}

void Clap909::StartHit(int hitVelocity) noexcept
{
    state.burstADecay = kBurstDecay;
    state.burstBDecay = kBurstDecay;
    state.mixGain = 1.0f;
    if (hitVelocity >= 2)
        accentState = static_cast<float>(std::min(hitVelocity, kMaxVelocity)) * accent;
    else
        accentState += (0.0f - accentState) * (1.0f - kAccentCarry);
    state.tail.Restart();
}

int Clap909::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample. The settings do not change within a run.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const float outputGain = (accentState + 1.0f) * level * kOutputGain;
    const float accentNow = accentState;
    st.tail.attackStep = reverbAttack;
    float out = lastOut;

    // One 44.1 kHz tick: the strikes, the envelopes and the filtered noise.
    const auto tick = [&](float noise) noexcept {
        const int c = g.counter; // ticks since the hit
        if (c == kStrikeTicks[0] || c == kStrikeTicks[1] || c == kStrikeTicks[2])
        {
            st.burstA.Restart();
            st.burstB.Restart();
        }
        else if (c == kStrikeTicks[3])
        {
            st.burstA.Restart();
            st.burstB.Restart();
            st.burstBDecay = kLastStrikeDecayB;
            // Never below 0: a fall, however slow, never a growth.
            st.burstADecay = std::max(kLastStrikeDecayA - accentNow * kAccentDecayA, 0.0f);
        }
        else if (c > kFadeTick)
        {
            st.mixGain = kLateMixGain;
            st.burstADecay += (kLateDecayA - st.burstADecay) * kLateDecayEase;
        }

        st.burstA.decayCoefficient = st.burstADecay;
        st.burstB.decayCoefficient = st.burstBDecay;
        EnvelopeStep(st.burstA);
        EnvelopeStep(st.burstB);
        EnvelopeStep(st.tail);

        SvfStep(st.sectionA, noise, kSectionAF, kSectionQ);
        SvfStep(st.sectionB, noise, kSectionBF, kSectionQ);
        const float mix = st.sectionA.band * st.burstA.value + st.sectionB.high * st.burstB.value;

        st.smoother += (mix + st.tickOffset - st.smoother) * kSmootherCoefficient;
        st.output +=
            ((mix - kSmootherSubtract * st.smoother) * st.mixGain + st.tickOffset - st.output) * kOutputCoefficient;
        g.held = st.output * st.tail.value + st.tickOffset;
        st.tickOffset = -st.tickOffset;
        ++g.counter;
    };

    int n = 0;
    for (; n < count && g.counter <= ActiveLimit(); ++n)
    {
        RunTicksInRun(g.tickPhase, rateRatio, n, noiseRows, tick);

        // The value computed on the last tick is held in between.
        out = outputGain * g.held;
        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
