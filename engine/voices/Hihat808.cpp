#include "engine/voices/Hihat808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"

#include <algorithm>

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

bool Hihat808::RunTick() noexcept
{
    if (stage != kStageRise && envelope <= kSilentEnvelope)
        return false;

    const float o = TakeDenormalOffset();

    alignas(16) float squares[SquareBank::kLanes];
    oscillators.Step(kPulseThreshold, squares);
    float sum = 0.0f;
    for (int i = 0; i < kOscillators; ++i)
        sum += squares[i];
    const float band = SvfStep(filter1, sum, filter1F, filter1Q);
    const float clipped = std::clamp(band * clipGain, -1.0f, 1.0f);
    SvfStep(filter2, clipped, filter2F, filter2Q);
    const float sample = filter2.high * envelope * outputGain; // envelope before this tick's step

    envelope += o;
    if (variant == kClosed)
    {
        if (stage == kStageRise)
        {
            envelope += kClosedRise;
            if (envelope > 1.0f)
                stage = kStageSlowFall;
        }
        else
        {
            TakeClosedHatHit(); // a closed hat is not choked
            envelope *= 1.0f - closedFall;
        }
    }
    else if (stage == kStageRise)
    {
        // A closed hat's hit during the rise stays pending until the fall can use it.
        envelope += kOpenRise;
        if (envelope > 1.0f)
        {
            envelope = 1.0f;
            stage = kStageSlowFall;
        }
    }
    else if (stage == kStageSlowFall)
    {
        envelope -= kOpenSlowFall;
        if (TakeClosedHatHit() || envelope < 1.0f - decay)
            stage = kStageFastFall;
    }
    else
    {
        TakeClosedHatHit(); // already falling fast
        envelope -= kOpenFastFall;
    }
    envelope = std::max(envelope, 0.0f);

    ++counter; // counts ticks
    heldOutput = sample;
    return true;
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

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
    {
        if (!RunTick())
        {
            // Silent: end here, so the voice costs nothing until its next hit.
            envelope = 0.0f;
            heldOutput = 0.0f;
            GoIdle();
            return 0.0f;
        }
    }

    const float out = (accentAmount * accent + 1.0f) * heldOutput * level;
    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
