#include "engine/voices/Hihat808.h"

#include "engine/dsp/GainCurve.h"

#include <algorithm>
#include <cstdint>

namespace vantrix
{

namespace
{

/** The metallic source: six square waves, each +1 while its phase is above the threshold. */
constexpr float kOscillatorHz[6] = { 106.75f, 189.0f, 140.5f, 203.75f, 250.0f, 130.5f };
constexpr float kPulseThreshold = 0.67f;
/** The oscillators run at twice their nominal frequencies. */
constexpr float kOscillatorMultiplier = 2.0f;

/** Filters, clip gain and output gain of the two variants. */
struct Variant
{
    float filter1F;
    float filter1Q;
    float filter2F;
    float filter2Q;
    float clipGain;
    float outputGain;
};
constexpr Variant kOpenVariant { 0.53f, 1.0f, 0.53f, 0.75f, 20.0f, 0.4f };
constexpr Variant kClosedVariant { 0.53f, 1.0f, 0.6f, 0.75f, 1.0f, 0.8f };

/** Envelope steps per tick. */
constexpr float kOpenRise = 0.04f;
constexpr float kOpenSlowFall = 0.00004f;
constexpr float kOpenFastFall = 0.0004f;
constexpr float kClosedRise = 0.05f;
constexpr float kClosedFall = 0.0012f;

} // namespace

Hihat808::Hihat808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{
    for (int i = 0; i < kOscillators; ++i)
        state.oscillators.steps[i] =
            kOscillatorMultiplier * kOscillatorHz[i] / static_cast<float>(VoiceContext::kTickRateHz);
}

void Hihat808::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.5f);
}

void Hihat808::UpdateCoefficients() noexcept
{
    closedFall = kClosedFall * GainAt(1.0f - decay);
}

void Hihat808::SetType(int t) noexcept
{
    if (t == variant)
        return;
    variant = t;
    if (t != kOpen && t != kClosed)
        return;
    const Variant& v = t == kClosed ? kClosedVariant : kOpenVariant;
    filter1F = v.filter1F;
    filter1Q = v.filter1Q;
    filter2F = v.filter2F;
    filter2Q = v.filter2Q;
    clipGain = v.clipGain;
    outputGain = v.outputGain;
}

void Hihat808::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    state.stage = kStageRise; // the envelope climbs from where it is
    closedHatHit.store(0, std::memory_order_relaxed);
}

int Hihat808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                           float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory sample
    // after sample.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const bool closed = variant == kClosed;
    const float f1 = filter1F;
    const float q1 = filter1Q;
    const float f2 = filter2F;
    const float q2 = filter2Q;
    const float clip = clipGain;
    const float gain = outputGain;
    const float closedStep = closedFall;
    const float sustainEnd = 1.0f - decay;
    const float lift = accentAmount * accent + 1.0f;
    const float outputLevel = level;
    float out = lastOut;

    // One 44.1 kHz tick; false when the envelope has fallen silent (nothing was computed).
    const auto tick = [&]() noexcept {
        if (st.stage != kStageRise && st.envelope <= kSilentEnvelope)
            return false;

        const float o = g.denormal;
        g.denormal = -g.denormal;

        alignas(16) float squares[SquareBank::kLanes];
        st.oscillators.Step(kPulseThreshold, squares);
        float sum = 0.0f;
        for (int i = 0; i < kOscillators; ++i)
            sum += squares[i];
        const float filtered = SvfStep(st.bandPass, sum, f1, q1);
        const float clipped = std::clamp(filtered * clip, -1.0f, 1.0f);
        SvfStep(st.highPass, clipped, f2, q2);
        const float sample = st.highPass.high * st.envelope * gain; // envelope before this tick's step

        float& env = st.envelope;
        env += o;
        if (closed)
        {
            if (st.stage == kStageRise)
            {
                env += kClosedRise;
                if (env > 1.0f)
                    st.stage = kStageSlowFall;
            }
            else
            {
                TakeClosedHatHit(); // a closed hat is not choked
                env *= 1.0f - closedStep;
            }
        }
        else if (st.stage == kStageRise)
        {
            // A closed hat's hit during the rise stays pending until the fall can use it.
            env += kOpenRise;
            if (env > 1.0f)
            {
                env = 1.0f;
                st.stage = kStageSlowFall;
            }
        }
        else if (st.stage == kStageSlowFall)
        {
            env -= kOpenSlowFall;
            if (TakeClosedHatHit() || env < sustainEnd)
                st.stage = kStageFastFall;
        }
        else
        {
            TakeClosedHatHit(); // already falling fast
            env -= kOpenFastFall;
        }
        env = std::max(env, 0.0f);

        ++g.counter;
        g.held = sample;
        return true;
    };

    int n = 0;
    bool silent = false;
    for (; n < count && g.counter <= ActiveLimit(); ++n)
    {
        const int ticksDue = AdvancePhaseInRun(g.tickPhase, rateRatio, n);
        for (int k = 0; k < ticksDue && !silent; ++k)
            silent = !tick();
        if (silent)
        {
            // Silent: this sample adds nothing and the voice ends here, so it costs nothing until
            // its next hit.
            st.envelope = 0.0f;
            g.held = 0.0f;
            out = 0.0f;
            ++n;
            break;
        }

        out = lift * g.held * outputLevel;
        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    if (silent)
        GoIdle();
    return n;
}

} // namespace vantrix
