#include "engine/voices/Clap808.h"

#include "engine/dsp/FloatMath.h"

#include <cmath>

namespace vantrix
{

namespace
{

/** Filter frequency coefficients at tune 0.5 and their shared damping. */
constexpr float kBandPassF = 0.0836f;
constexpr float kHighPassF = 0.187f;
constexpr float kFilterQ = 0.42f;
/** Envelope rates per tick of the first three bursts (rise and fall alike). */
constexpr float kBurstRate = 0.01f;
/** The fourth burst: the high-pass envelope's fall, the band-pass envelope's starting fall (less
    per unit of accent), the fall it eases towards and how fast it eases. */
constexpr float kTailHighPassFall = 0.002f;
constexpr float kTailFall = 0.0007f;
constexpr float kTailFallAccent = 0.0001f;
constexpr float kTailFallFloor = 0.00002f;
constexpr float kTailEase = 0.00012f;
/** Output: two low-pass stages (share of the distance per tick); the second takes the mix minus
    half the first (a gentle shelf). */
constexpr float kLow1Coefficient = 0.11f;
constexpr float kLow2Coefficient = 0.25f;
constexpr float kShelfDepth = 0.5f;
constexpr float kOutputGain = 4.0f;
/** Tune is held inside this range (the engine passes -0.7..1.7); at its top the high-pass
    coefficient stays well inside the filter's stable range. */
constexpr float kTuneMin = -1.0f;
constexpr float kTuneMax = 1.8f;

} // namespace

Clap808::Clap808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{
    state.env1.attackStep = kBurstRate;
    state.env2.attackStep = kBurstRate;
}

void Clap808::SetTune(float x) noexcept
{
    StoreSetting(tune, x, kTuneMin, kTuneMax, 0.5f);
}

void Clap808::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.5f);
}

void Clap808::UpdateCoefficients() noexcept
{
    decayFactor = Exp2Float(2.0f * ((1.0f - decay) - 0.5f));
    const float tuneFactor = Exp2Float(2.0f * (tune - 0.5f));
    bandPassF = tuneFactor * kBandPassF;
    highPassF = tuneFactor * kHighPassF;
}

void Clap808::StartHit(int hitVelocity) noexcept
{
    state.env1Decay = kBurstRate;
    state.env2Decay = kBurstRate;
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
}

int Clap808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const float fall = decayFactor;
    const float f1 = bandPassF;
    const float f2 = highPassF;
    const float accentNow = accentAmount;
    const float outputLevel = level;
    float out = lastOut;

    // One 44.1 kHz tick: the bursts' envelopes, the two filters and the output stages.
    const auto tick = [&](float noise) noexcept {
        const int c = g.counter; // ticks since the hit
        if (c == kBurstTicks[0] || c == kBurstTicks[1] || c == kBurstTicks[2])
        {
            st.env1.Restart();
            st.env2.Restart();
        }
        else if (c == kBurstTicks[3])
        {
            st.env1.Restart();
            st.env2.Restart();
            st.env2Decay = kTailHighPassFall;
            st.env1Decay = kTailFall - kTailFallAccent * accentNow;
        }
        else if (c > kBurstTicks[3])
        {
            st.env1Decay += (kTailFallFloor - st.env1Decay) * kTailEase;
        }

        st.env1.decayCoefficient = fall * st.env1Decay;
        st.env2.decayCoefficient = fall * st.env2Decay;
        EnvelopeStep(st.env1);
        EnvelopeStep(st.env2);
        ++g.counter;

        const float band = SvfStep(st.bandPass, noise, f1, kFilterQ);
        SvfStep(st.highPass, noise, f2, kFilterQ);
        const float mix = st.highPass.high * st.env2.value + band * st.env1.value;

        st.low1 += kLow1Coefficient * ((st.low1Offset + mix) - st.low1);
        st.low1Offset = -st.low1Offset;
        st.low2 += kLow2Coefficient * (((mix - kShelfDepth * st.low1) + st.low2Offset) - st.low2);
        st.low2Offset = -st.low2Offset;
        g.held = st.low2 + g.denormal;
        g.denormal = -g.denormal;
    };

    int n = 0;
    for (; n < count && g.counter <= ActiveLimit(); ++n)
    {
        RunTicksInRun(g.tickPhase, rateRatio, n, noiseRows, tick);

        out = g.held * kOutputGain * outputLevel * (accentNow + 1.0f);
        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
