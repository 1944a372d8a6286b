/*
 * Renders the 606 cymbal, open hat and closed hat on a fixed 44.1 kHz tick. ApplyType copies a
 * per-type row into `shape` and the paths' clip drives, UpdateCoefficients turns decay into the
 * fall factor, and StartHit restarts both envelopes. For each output sample, RenderSteady first
 * takes any pending closed-hat cut, then ends the sound past the tick limit, then runs the tick
 * and adds the held value to the pair. The tick steps envelope A through two stages and envelope
 * B, feeds the metallic input through both paths at once, then mixes, drives and clips them; all
 * state is stepped in place.
 */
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

// One row per type: envelope A's smoothing, the two falls of A and the fall of B per tick, the
// clip drive of paths A and B, their weights in the mix, and the accent weight.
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

// Indexed by type. Both hats have path B weight 0, so only the cymbal hears path B.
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

// Each lane runs a two-pass state-variable band-pass, then soft-clips clip x band and divides by
// clip again, so small signals keep unit gain and only large ones flatten, then two one-pole
// high-passes. Idle lanes hold clip 1, which keeps that division defined.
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
    // The curve d(d^2 + 27)/(9 d^2 + 27) reaches exactly 1 at d = 3 (108/108), so the clamps
    // beyond plus and minus 3 join it without a step; d = 1 gives 28/36, about 0.78.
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
    // XOR with -0.0 flips only the sign bit, so each offset alternates sign per call and adds no
    // lasting bias.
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
    // Lane 0 is read directly; lane 1 is shuffled to the low position first; lanes 2 and 3 are
    // dropped.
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
    : DrumVoice(voiceContext)
{
    // Sets type to 0, so a later SetType(kCymbal) finds it unchanged and does nothing.
    ApplyType(kCymbal);
}

void Cy606::ApplyType(int newType) noexcept
{
    type = newType;
    // An out-of-range type is stored but keeps the previous row. The tick then uses the cymbal
    // floor for it but skips the cymbal's doubling.
    if (newType < kCymbal || newType > kClosedHat)
        return;
    const TypeSettings& s = kTypes[newType];
    shape.smoothing = s.smoothing;
    shape.rateA1 = s.rateA1;
    shape.rateA2 = s.rateA2;
    shape.rateB = s.rateB;
    // The clip drives live in the path lanes because PathPair::Step reads them from there.
    state.paths.clip[0] = s.clipA;
    state.paths.clip[1] = s.clipB;
    shape.weightA = s.weightA;
    shape.weightB = s.weightB;
    shape.accentWeight = s.accentWeight;
}

void Cy606::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.0f);
}

void Cy606::SetTone(float x) noexcept
{
    // The tick reads tone and the metal input directly, so unlike decay they need no
    // UpdateCoefficients pass.
    tone = ClampControl(x, 0.0f, 1.0f, 0.5f);
}

void Cy606::SetMetalInput(float m) noexcept
{
    metalInput = ClampControl(m, -4.0f, 4.0f, 0.0f);
}

void Cy606::UpdateCoefficients() noexcept
{
    // Only decay feeds this factor, which multiplies every fall in the tick.
    shape.decayFactor = GainAt(1.0f - decay);
}

void Cy606::StartHit(int hitVelocity) noexcept
{
    // Velocities below 2 get accent 0, so the falls and the drive stay at their plain values.
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    state.envelopeA = 1.0f;
    state.envelopeB = 1.0f;
    // smoothedA also jumps to 1, so a hit starts at full level instead of ramping up from the last
    // sound. The path filters are not reset and carry over.
    state.smoothedA = 1.0f;
    state.stageA = kStageFirst;
}

int Cy606::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                        float& lastOut) noexcept
{
    State& st = state;
    Pulse g = TakePulse();
    const Shape& s = shape;
    const double ratio = context.RateRatio();
    const float k = s.decayFactor;
    const float a = accentAmount;
    float out = lastOut;

    // One 44.1 kHz tick.
    const auto tick = [&]() noexcept {
        // With k at 1 and decay 0.45, six ticks of 0.1 take A to about 0.4, which is raised to
        // 0.45 and starts the second fall.
        if (type == kClosedHat)
        {
            if (st.stageA == kStageFirst)
            {
                st.envelopeA -= k * s.rateA1;
                if (st.envelopeA < decay)
                {
                    st.envelopeA = decay;
                    st.stageA = kStageSecond;
                }
            }
            else if (st.stageA == kStageSecond)
            {
                st.envelopeA = std::max(st.envelopeA - k * s.rateA2, 0.0f);
            }
            st.envelopeB = std::max(st.envelopeB - k * s.rateB, 0.0f);
        }
        else
        {
            const float floor = type == kOpenHat ? kOpenHatFloor : kCymbalFloor;
            // For the cymbal with k at 1: accent 0 falls 0.0016 per tick, reaching the 0.1 floor
            // after 563 ticks. Accent 1 falls only 0.00056 per tick.
            const float accentFall = kFallBase - kAccentFallA * a;
            if (st.stageA == kStageFirst)
            {
                st.envelopeA -= accentFall * s.rateA1 * k;
                if (st.envelopeA < floor)
                {
                    st.envelopeA = floor;
                    st.stageA = kStageSecond;
                }
            }
            else if (st.stageA == kStageSecond)
            {
                if (type == kOpenHat)
                    st.envelopeA -= k * s.rateA2;
                else
                    st.envelopeA += (g.denormal - st.envelopeA) * s.rateA2 * accentFall * k;
                st.envelopeA = std::max(st.envelopeA, 0.0f);
            }
            st.envelopeB = std::max(st.envelopeB - (kFallBase - a) * s.rateB * k, 0.0f);
        }

        float a1;
        float b1;
        st.paths.Step(metalInput, a1, b1);
        // Share s.smoothing per tick, which softens the corner at the stage change and at a
        // closed-hat cut.
        st.smoothedA += (st.envelopeA - st.smoothedA) * s.smoothing;
        if (std::fabs(st.smoothedA) < kSmoothedFloor)
            st.smoothedA = 0.0f; // after a hat's envelope reached 0: stop short of denormals

        // Path B is scaled by envelope B, twice its weight and tone; path A by smoothed envelope A
        // and its weight.
        const float mix = b1 * s.weightB * st.envelopeB * kPathBGain * tone + a1 * st.smoothedA * s.weightA;
        float y = SoftClip(mix * (a * s.accentWeight + 1.0f) * kDrive);
        // Each tick's value stays within 1, or 2 for the cymbal, before the output gain.
        y = std::clamp(kPostGain * y, -1.0f, 1.0f);
        if (type == kCymbal)
            y *= kCymbalGain;

        ++g.counter; // counts ticks
        g.held = y;
    };

    int n = 0;
    for (; n < count; ++n)
    {
        // The relaxed load spares the exchange when nothing is pending. The exchange clears the
        // value, so each cut applies once.
        if (closedHatHit.load(std::memory_order_relaxed) != 0
            && closedHatHit.exchange(0, std::memory_order_acquire) != 0)
        {
            // The open hat is cut at once; a cut during the first fall also ends that fall, which
            // would otherwise lift the envelope straight back to its floor on the next tick.
            st.envelopeA = 0.0f;
            if (st.stageA == kStageFirst)
                st.stageA = kStageSecond;
        }
        // This runs after the cut, so a cut still lands on the sample the voice ends.
        if (g.counter > TickLimit(kActiveSeconds))
        {
            GoIdle();
            break;
        }

        // g.held keeps the last tick's value for samples in which no tick runs.
        RunTicksInRun(g.tickPhase, ratio, n, tick);

        // Flips once per output sample, not per tick. It is the cymbal's second-stage target.
        g.denormal = -g.denormal;
        out = g.held * kOutputGain * level;
        AddToPair(pair + n * stride, out);
    }

    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
