#include "engine/voices/Hihat808.h"

#include "engine/dsp/ControlValue.h"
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
    : Generator(voiceContext)
{
    for (int i = 0; i < kOscillators; ++i)
        oscillators.steps[i] = kOscillatorMultiplier * kOscillatorHz[i] / static_cast<float>(VoiceContext::kTickRateHz);
    SetDecay(decay);
}

void Hihat808::SetDecay(float x) noexcept
{
    if (!NeedsUpdate(x, decayInput))
        return; // the renderer repeats the same value every sample
    decayInput = x;
    decay = ClampControl(x, 0.0f, 1.0f, 0.5f);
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
    stage = kStageRise; // the envelope climbs from where it is
    closedHatHit.store(0, std::memory_order_relaxed);
}

float Hihat808::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (counter > TickLimit(kActiveSeconds))
    {
        GoIdle();
        return 0.0f;
    }

    float out = 0.0f;
    RenderSteady(pair, 2, 1, out);
    return out;
}

void Hihat808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, nullptr,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float*) noexcept {
                                   return RenderSteady(pair, step, samples, out);
                               });
}

int Hihat808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept
{
    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample.
    const int limit = TickLimit(kActiveSeconds);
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
    double phase = tickPhase;
    int ticks = counter;
    float env = envelope;
    int envelopeStage = stage;
    SvfState band = filter1;
    SvfState high = filter2;
    float held = heldOutput;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick; false when the envelope has fallen silent (nothing was computed).
    const auto tick = [&]() noexcept {
        if (envelopeStage != kStageRise && env <= kSilentEnvelope)
            return false;

        const float o = denormal;
        denormal = -denormal;

        alignas(16) float squares[SquareBank::kLanes];
        oscillators.Step(kPulseThreshold, squares);
        float sum = 0.0f;
        for (int i = 0; i < kOscillators; ++i)
            sum += squares[i];
        const float filtered = SvfStep(band, sum, f1, q1);
        const float clipped = std::clamp(filtered * clip, -1.0f, 1.0f);
        SvfStep(high, clipped, f2, q2);
        const float sample = high.high * env * gain; // envelope before this tick's step

        env += o;
        if (closed)
        {
            if (envelopeStage == kStageRise)
            {
                env += kClosedRise;
                if (env > 1.0f)
                    envelopeStage = kStageSlowFall;
            }
            else
            {
                TakeClosedHatHit(); // a closed hat is not choked
                env *= 1.0f - closedStep;
            }
        }
        else if (envelopeStage == kStageRise)
        {
            // A closed hat's hit during the rise stays pending until the fall can use it.
            env += kOpenRise;
            if (env > 1.0f)
            {
                env = 1.0f;
                envelopeStage = kStageSlowFall;
            }
        }
        else if (envelopeStage == kStageSlowFall)
        {
            env -= kOpenSlowFall;
            if (TakeClosedHatHit() || env < sustainEnd)
                envelopeStage = kStageFastFall;
        }
        else
        {
            TakeClosedHatHit(); // already falling fast
            env -= kOpenFastFall;
        }
        env = std::max(env, 0.0f);

        ++ticks;
        held = sample;
        return true;
    };

    int n = 0;
    bool silent = false;
    for (; n < count && ticks <= limit; ++n)
    {
        const int ticksDue = AdvancePhaseInRun(phase, rateRatio, n);
        for (int k = 0; k < ticksDue && !silent; ++k)
            silent = !tick();
        if (silent)
        {
            // Silent: this sample adds nothing and the voice ends here, so it costs nothing until
            // its next hit.
            env = 0.0f;
            held = 0.0f;
            out = 0.0f;
            ++n;
            break;
        }

        out = lift * held * outputLevel;
        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = ticks;
    envelope = env;
    stage = envelopeStage;
    filter1 = band;
    filter2 = high;
    heldOutput = held;
    denormalOffset = denormal;
    lastOut = out;
    if (silent)
        GoIdle();
    return n;
}

} // namespace vantrix
