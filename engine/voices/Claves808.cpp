#include "engine/voices/Claves808.h"

#include "engine/dsp/ControlValue.h"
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
    : Generator(voiceContext)
{}

void Claves808::UpdateCoefficients(bool ringing) noexcept
{
    tune = ClampControl(tuneInput, kTuneMin, kTuneMax, 0.5f);
    decay = ClampControl(decayInput, 0.0f, 1.0f, 0.5f);
    const double pitchFactor = std::exp2(2.0 * (tune - 0.5));
    decayFactor = Exp2Float(2.0f * (decay - 0.5f));
    const double stepAt44k = pitchFactor * kFrequencyHz * CoupledOscillator<float>::kRadiansPerHz;
    const RateMatchedTuning next = RateMatchedTuning::For(stepAt44k, context.RateRatio());
    if (ringing)
        CarryOver(osc, tuning, next);
    tuning = next;
    rateSerial = context.RateSerial();
    settingsChanged = false;
}

void Claves808::StartHit(int hitVelocity) noexcept
{
    osc.Restart();
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
    clickEnv = kClickAtHit;
    clickStage = kStageJump;
}

float Claves808::RenderSounding(float* pair) noexcept
{
    const int hitVelocity = TakeTrigger();
    if (hitVelocity != 0)
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    // A hit has just restarted the oscillator at the new tuning: nothing to carry over.
    if (settingsChanged || RateNeedsUpdate(rateSerial))
        UpdateCoefficients(hitVelocity == 0);
    if (counter > TickLimit(kActiveSeconds))
    {
        GoIdle();
        return 0.0f;
    }
    float out = 0.0f;
    RenderSteady(pair, 2, 1, out);
    return out;
}

void Claves808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(
        *this, firstPair, stride, count, &rateSerial,
        [&](float* pair, std::ptrdiff_t pairStride, int samples, const float* /*noiseRows*/) noexcept {
            // A setting changed since the last render: the per-sample path derives it first.
            return settingsChanged ? 0 : RenderSteady(pair, pairStride, samples, out);
        });
}

int Claves808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept
{
    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample.
    const int limit = TickLimit(kActiveSeconds);
    const double rateRatio = context.RateRatio();
    const float w = tuning.step;
    const float oscLevel = tuning.level;
    const float fallPerTick = (kClickFall - kClickFallAccent * accentAmount) * decayFactor;
    const float accentLift = kAccentGain * accentAmount + 1.0f;
    const float outputLevel = level;
    double phase = tickPhase;
    int ticks = counter;
    int stage = clickStage;
    float env = clickEnv;
    float envOffset = clickEnvOffset;
    float u = osc.u;
    float v = osc.v;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick of the click envelope.
    const auto tick = [&]() noexcept {
        if (stage == kStageJump)
        {
            env += kClickJump;
            if (env > kClickJumpEnd)
                stage = kStageFall;
        }
        else if (stage == kStageFall)
        {
            env += fallPerTick * ((envOffset + 0.0f) - env);
            envOffset = -envOffset;
        }
        ++ticks; // the counter counts ticks
    };

    int n = 0;
    for (; n < count && ticks <= limit; ++n)
    {
        u -= v * w;
        v += u * w;
        out = (u * oscLevel * env + denormal) * kOutputGain * outputLevel * accentLift;
        denormal = -denormal;

        RunTicksInRun(phase, rateRatio, n, tick);

        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = ticks;
    clickStage = stage;
    clickEnv = env;
    clickEnvOffset = envOffset;
    osc.u = u;
    osc.v = v;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
