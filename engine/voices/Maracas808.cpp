#include "engine/voices/Maracas808.h"

#include <algorithm>
#include <cstdint>

namespace vantrix
{

namespace
{

/** The output is four times the filtered noise; a strong hit adds half the accent on top. */
constexpr float kOutputGain = 4.0f;
constexpr float kAccentGain = 0.5f;

} // namespace

Maracas808::Maracas808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{}

void Maracas808::StartHit(int hitVelocity) noexcept
{
    state.envelope.Restart();
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
}

int Maracas808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                             float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const float outputLevel = level;
    const float outputAccent = kAccentGain * accentAmount + 1.0f;
    float out = lastOut;

    // One 44.1 kHz tick.
    const auto tick = [&](float noise) noexcept {
        SvfStep(st.svf, noise, kSvfF, kSvfQ);
        // The envelope value from before this tick's step.
        const float x = st.svf.high * st.envelope.value + st.low1Offset;
        st.low1Offset = -st.low1Offset;
        st.low1 += (x - st.low1) * kLow1Coefficient;
        // The second stage low-passes what the first removed: a band around the rattle.
        st.low2 += ((x - st.low1) + st.low2Offset - st.low2) * kLow2Coefficient;
        st.low2Offset = -st.low2Offset;
        EnvelopeStep(st.envelope);
        ++g.counter;
        g.held = st.low2 + g.denormal;
        g.denormal = -g.denormal;
    };

    int n = 0;
    for (; n < count && g.counter <= ActiveLimit(); ++n)
    {
        RunTicksInRun(g.tickPhase, rateRatio, n, noiseRows, tick);

        out = g.held * kOutputGain * outputLevel * outputAccent;
        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
