#include "engine/voices/Cy606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/SoftClip.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{

namespace
{

struct TypeSettings
{
    float smoothing;
    float rateA1;
    float rateA2;
    float rateB;
    float clipA;
    float clipB;
    float weightA;
    float weightB;
    float accentWeight;
};

constexpr TypeSettings kTypes[3] = {
    { 0.0015f, 0.0008f, 0.00008f, 0.00001f, 20.0f, 20.0f, 3.0f, 0.01f, 5.0f },  // cymbal
    { 0.0015f, 0.00003f, 0.00007f, 0.00005f, 10.0f, 20.0f, 1.0f, 0.0f, 5.0f },  // open hat
    { 0.0012f, 0.1f, 0.001f, 0.00005f, 20.0f, 20.0f, 1.0f, 0.0f, 20.0f },       // closed hat
};

/** Where the first fall of envelope A ends for the cymbal and the open hat. */
constexpr float kCymbalFloor = 0.1f;
constexpr float kOpenHatFloor = 0.3f;
/** A strong hit speeds the cymbal and open-hat falls: (2 - 1.3 a) and (2 - a) instead of 2. */
constexpr float kFallBase = 2.0f;
constexpr float kAccentFallA = 1.3f;
/** Path B enters the mix doubled; the sum is driven 10 times into the last clipper. */
constexpr float kPathBGain = 2.0f;
constexpr float kDrive = 10.0f;
/** After the last clipper: 1.5 times, limited to full scale; the cymbal doubled again. */
constexpr float kPostGain = 1.5f;
constexpr float kCymbalGain = 2.0f;
constexpr float kOutputGain = 1.5f;
/** The smoothed envelope A is set to 0 below this (-300 dB). */
constexpr float kSmoothedFloor = 1e-15f;

} // namespace

float Cy606::Path::Step(float input) noexcept
{
    const float band = SvfStep(filter, input, f, q);
    const float p = SoftClip(clip * band) / clip + offset1;
    offset1 = -offset1;
    low1 += (p - low1) * coefficient;
    const float h = (p - low1) + offset2;
    offset2 = -offset2;
    low2 += (h - low2) * coefficient;
    return h - low2;
}

Cy606::Cy606(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
    ApplyType(kCymbal);
}

void Cy606::ApplyType(int newType) noexcept
{
    type = newType;
    if (newType < kCymbal || newType > kClosedHat)
        return;
    const TypeSettings& s = kTypes[newType];
    smoothing = s.smoothing;
    rateA1 = s.rateA1;
    rateA2 = s.rateA2;
    rateB = s.rateB;
    pathA.clip = s.clipA;
    pathB.clip = s.clipB;
    weightA = s.weightA;
    weightB = s.weightB;
    accentWeight = s.accentWeight;
}

void Cy606::SetDecay(float x) noexcept
{
    x = ClampControl(x, 0.0f, 1.0f, 0.0f);
    if (x != decay)
    {
        decay = x;
        decayFactor = GainAt(1.0f - x);
    }
}

void Cy606::SetTone(float x) noexcept
{
    tone = ClampControl(x, 0.0f, 1.0f, 0.5f);
}

void Cy606::SetMetalInput(float m) noexcept
{
    metalInput = ClampControl(m, -4.0f, 4.0f, 0.0f);
}

void Cy606::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    envelopeA = 1.0f;
    envelopeB = 1.0f;
    smoothedA = 1.0f;
    stageA = kStageFirst;
}

void Cy606::RunTick() noexcept
{
    const float k = decayFactor;
    const float a = accentAmount;

    if (type == kClosedHat)
    {
        if (stageA == kStageFirst)
        {
            envelopeA -= k * rateA1;
            if (envelopeA < decay)
            {
                envelopeA = decay;
                stageA = kStageSecond;
            }
        }
        else if (stageA == kStageSecond)
        {
            envelopeA = std::max(envelopeA - k * rateA2, 0.0f);
        }
        envelopeB = std::max(envelopeB - k * rateB, 0.0f);
    }
    else
    {
        const float floor = type == kOpenHat ? kOpenHatFloor : kCymbalFloor;
        const float accentFall = kFallBase - kAccentFallA * a;
        if (stageA == kStageFirst)
        {
            envelopeA -= accentFall * rateA1 * k;
            if (envelopeA < floor)
            {
                envelopeA = floor;
                stageA = kStageSecond;
            }
        }
        else if (stageA == kStageSecond)
        {
            if (type == kOpenHat)
                envelopeA -= k * rateA2;
            else
                envelopeA += (denormalOffset - envelopeA) * rateA2 * accentFall * k;
            envelopeA = std::max(envelopeA, 0.0f);
        }
        envelopeB = std::max(envelopeB - (kFallBase - a) * rateB * k, 0.0f);
    }

    const float a1 = pathA.Step(metalInput);
    const float b1 = pathB.Step(metalInput);
    smoothedA += (envelopeA - smoothedA) * smoothing;
    if (std::fabs(smoothedA) < kSmoothedFloor)
        smoothedA = 0.0f; // after a hat's envelope reached 0: stop short of denormals

    const float mix = b1 * weightB * envelopeB * kPathBGain * tone + a1 * smoothedA * weightA;
    float y = SoftClip(mix * (a * accentWeight + 1.0f) * kDrive);
    y = std::clamp(kPostGain * y, -1.0f, 1.0f);
    if (type == kCymbal)
        y *= kCymbalGain;

    ++counter; // counts ticks
    heldOutput = y;
}

float Cy606::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (closedHatHit.load(std::memory_order_relaxed) != 0 && closedHatHit.exchange(0, std::memory_order_acquire) != 0)
    {
        // The open hat is cut at once; a cut during the first fall also ends that fall, which would
        // otherwise lift the envelope straight back to its floor on the next tick.
        envelopeA = 0.0f;
        if (stageA == kStageFirst)
            stageA = kStageSecond;
    }
    if (!active)
        return 0.0f;
    if (counter > TickLimit(kActiveSeconds))
    {
        GoIdle();
        return 0.0f;
    }

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick();

    TakeDenormalOffset();
    const float out = heldOutput * kOutputGain * level;
    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
