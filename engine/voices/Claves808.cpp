#include "engine/voices/Claves808.h"

#include "engine/dsp/ControlValue.h"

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
{
}

void Claves808::UpdateCoefficients() noexcept
{
    tune = ClampControl(tuneInput, kTuneMin, kTuneMax, 0.5f);
    decay = ClampControl(decayInput, 0.0f, 1.0f, 0.5f);
    const double pitchFactor = std::exp2(2.0 * (tune - 0.5));
    decayFactor = std::exp2(2.0f * (decay - 0.5f));
    const double stepAt44k = pitchFactor * kFrequencyHz * CoupledOscillator<float>::kRadiansPerHz;
    step = static_cast<float>(RateMatchedStep(stepAt44k, context.RateRatio()));
    levelCorrection = static_cast<float>(PeakOfU(stepAt44k) / PeakOfU(step));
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

void Claves808::RunTick() noexcept
{
    if (clickStage == kStageJump)
    {
        clickEnv += kClickJump;
        if (clickEnv > kClickJumpEnd)
            clickStage = kStageFall;
    }
    else if (clickStage == kStageFall)
    {
        clickEnv += (kClickFall - kClickFallAccent * accentAmount) * decayFactor * ((clickEnvOffset + 0.0f) - clickEnv);
        clickEnvOffset = -clickEnvOffset;
    }
    ++counter; // counts ticks
}

float Claves808::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (settingsChanged || RateNeedsUpdate(rateSerial))
        UpdateCoefficients();
    if (counter > TickLimit(kActiveSeconds))
    {
        GoIdle();
        return 0.0f;
    }

    const float u = osc.Step(step) * levelCorrection;
    const float out = (u * clickEnv + TakeDenormalOffset()) * kOutputGain * level * (kAccentGain * accentAmount + 1.0f);

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick();

    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
