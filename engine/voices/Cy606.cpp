#include "engine/voices/Cy606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/Simd.h"
#include "engine/dsp/SoftClip.h"
#include "engine/dsp/StateVariableFilter.h"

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
    { 0.0015f, 0.0008f, 0.00008f, 0.00001f, 20.0f, 20.0f, 3.0f, 0.01f, 5.0f }, // cymbal
    { 0.0015f, 0.00003f, 0.00007f, 0.00005f, 10.0f, 20.0f, 1.0f, 0.0f, 5.0f }, // open hat
    { 0.0012f, 0.1f, 0.001f, 0.00005f, 20.0f, 20.0f, 1.0f, 0.0f, 20.0f },      // closed hat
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

void Cy606::PathPair::Step(float input, float& a, float& b) noexcept
{
#if VANTRIX_SIMD_SSE2
    // The state-variable band-pass (as SvfStep), four lanes at once.
    const __m128 x = _mm_set1_ps(input);
    const __m128 vf = _mm_load_ps(f);
    const __m128 vq = _mm_load_ps(q);
    const __m128 oldLow = _mm_load_ps(low);
    const __m128 oldBand = _mm_load_ps(band);
    const __m128 band1 =
        _mm_add_ps(oldBand, _mm_mul_ps(vf, _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(vq, oldBand)), oldLow)));
    const __m128 lowHalf = _mm_add_ps(oldLow, _mm_mul_ps(vf, band1));
    const __m128 high = _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(vq, band1)), lowHalf);
    const __m128 newBand = _mm_add_ps(band1, _mm_mul_ps(vf, high));
    _mm_store_ps(band, newBand);
    _mm_store_ps(low, _mm_add_ps(lowHalf, _mm_mul_ps(vf, newBand)));

    // SoftClip of the two working lanes, in double as SoftClip computes it, then the two cases
    // beyond the knee.
    const __m128 vclip = _mm_load_ps(clip);
    const __m128 driven = _mm_mul_ps(vclip, newBand);
    const __m128d d = _mm_cvtps_pd(driven);
    const __m128d d2 = _mm_mul_pd(d, d);
    const __m128d curve = _mm_div_pd(_mm_mul_pd(d, _mm_add_pd(d2, _mm_set1_pd(27.0))),
                                     _mm_add_pd(_mm_mul_pd(_mm_set1_pd(9.0), d2), _mm_set1_pd(27.0)));
    const __m128 below = _mm_cmplt_ps(driven, _mm_set1_ps(-3.0f));
    const __m128 above = _mm_cmpgt_ps(driven, _mm_set1_ps(3.0f));
    __m128 clipped = _mm_cvtpd_ps(curve);
    clipped = _mm_or_ps(_mm_andnot_ps(above, clipped), _mm_and_ps(above, _mm_set1_ps(1.0f)));
    clipped = _mm_or_ps(_mm_andnot_ps(below, clipped), _mm_and_ps(below, _mm_set1_ps(-1.0f)));

    // The two high-pass stages, each subtracting a one-pole low-pass, with flipping offsets.
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 vcoefficient = _mm_load_ps(coefficient);
    const __m128 o1 = _mm_load_ps(offset1);
    const __m128 o2 = _mm_load_ps(offset2);
    _mm_store_ps(offset1, _mm_xor_ps(o1, sign));
    _mm_store_ps(offset2, _mm_xor_ps(o2, sign));
    const __m128 p = _mm_add_ps(_mm_div_ps(clipped, vclip), o1);
    __m128 l1 = _mm_load_ps(low1);
    l1 = _mm_add_ps(l1, _mm_mul_ps(_mm_sub_ps(p, l1), vcoefficient));
    _mm_store_ps(low1, l1);
    const __m128 h = _mm_add_ps(_mm_sub_ps(p, l1), o2);
    __m128 l2 = _mm_load_ps(low2);
    l2 = _mm_add_ps(l2, _mm_mul_ps(_mm_sub_ps(h, l2), vcoefficient));
    _mm_store_ps(low2, l2);
    const __m128 out = _mm_sub_ps(h, l2);
    a = _mm_cvtss_f32(out);
    b = _mm_cvtss_f32(_mm_shuffle_ps(out, out, _MM_SHUFFLE(1, 1, 1, 1)));
#else
    float out[2];
    for (int i = 0; i < 2; ++i)
    {
        SvfState filter { low[i], band[i], 0.0f };
        const float bandOut = SvfStep(filter, input, f[i], q[i]);
        low[i] = filter.low;
        band[i] = filter.band;
        const float p = SoftClip(clip[i] * bandOut) / clip[i] + offset1[i];
        offset1[i] = -offset1[i];
        low1[i] += (p - low1[i]) * coefficient[i];
        const float h = (p - low1[i]) + offset2[i];
        offset2[i] = -offset2[i];
        low2[i] += (h - low2[i]) * coefficient[i];
        out[i] = h - low2[i];
    }
    a = out[0];
    b = out[1];
#endif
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
    paths.clip[0] = s.clipA;
    paths.clip[1] = s.clipB;
    weightA = s.weightA;
    weightB = s.weightB;
    accentWeight = s.accentWeight;
}

void Cy606::SetDecay(float x) noexcept
{
    x = ClampControl(x, 0.0f, 1.0f, 0.0f);
    if (NeedsUpdate(x, decay))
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

    float a1;
    float b1;
    paths.Step(metalInput, a1, b1);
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
