#include "engine/voices/Claves808.h"

#include "engine/dsp/FloatMath.h"

#include <cmath>

namespace vantrix
{

namespace
{

/** Click envelope: its value at the hit, the jump at the first tick, the end of the jump stage,
    the base fall per tick and its reduction per unit of accent. */
constexpr float kClickAtHit = 1.0f;
constexpr float kClickJump = 0.8f;
constexpr float kClickJumpEnd = 0.99f;
constexpr float kClickFall = 0.0025f;
constexpr float kClickFallAccent = 0.001f;
/** Output gain and the strong hit's lift per unit of accent. */
constexpr float kOutputGain = 0.7f;
constexpr float kAccentGain = 2.0f;
/** Tune is held inside -2..3, a pitch factor of 1/32..32 (the engine passes -0.5..1.5); the
    oscillator's turn per sample is limited further. */
constexpr float kTuneMin = -2.0f;
constexpr float kTuneMax = 3.0f;

} // namespace

Claves808::Claves808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{}

void Claves808::SetTune(float x) noexcept
{
    StoreSetting(tune, x, kTuneMin, kTuneMax, 0.5f);
}

void Claves808::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.5f);
}

void Claves808::UpdateCoefficients() noexcept
{
    const double pitchFactor = std::exp2(2.0 * (tune - 0.5));
    decayFactor = Exp2Float(2.0f * (decay - 0.5f));
    const double stepAt44k = pitchFactor * kFrequencyHz * CoupledOscillator<float>::kRadiansPerHz;
    const RateMatchedTuning next = RateMatchedTuning::For(stepAt44k, context.RateRatio());
    // A hit taken after this restarts the oscillator, so carrying over a stale one does no harm.
    CarryOver(state.osc, tuning, next);
    tuning = next;
}

void Claves808::StartHit(int hitVelocity) noexcept
{
    state.osc.Restart();
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
    state.clickEnv = kClickAtHit;
    state.clickStage = kStageJump;
}

int Claves808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                            float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const float w = tuning.step;
    const float oscLevel = tuning.level;
    const float fallPerTick = (kClickFall - kClickFallAccent * accentAmount) * decayFactor;
    const float accentLift = kAccentGain * accentAmount + 1.0f;
    const float outputLevel = level;
    float out = lastOut;

    // One 44.1 kHz tick of the click envelope.
    const auto tick = [&]() noexcept {
        if (st.clickStage == kStageJump)
        {
            st.clickEnv += kClickJump;
            if (st.clickEnv > kClickJumpEnd)
                st.clickStage = kStageFall;
        }
        else if (st.clickStage == kStageFall)
        {
            st.clickEnv += fallPerTick * ((st.clickEnvOffset + 0.0f) - st.clickEnv);
            st.clickEnvOffset = -st.clickEnvOffset;
        }
        ++g.counter; // the counter counts ticks
    };

    int n = 0;
    for (; n < count && g.counter <= ActiveLimit(); ++n)
    {
        const float u = st.osc.Step(w);
        out = (u * oscLevel * st.clickEnv + g.denormal) * kOutputGain * outputLevel * accentLift;
        g.denormal = -g.denormal;

        RunTicksInRun(g.tickPhase, rateRatio, n, tick);

        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
