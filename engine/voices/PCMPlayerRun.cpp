// The sample voice's run render: a sounding note over a stretch of a run, rendered from
// registers, sample for sample what RenderInto would render. Audio thread only.

#include "engine/voices/PCMPlayer.h"
#include "engine/voices/PCMPlayerShared.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/Simd.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <limits>

namespace vantrix
{
using namespace pcm_player;

namespace
{

/** A record's samples as a run reads them: no samples gives a null pointer and a count of 0. */
struct RecordView
{
    const float* samples = nullptr;
    std::int64_t count = 0;

    RecordView() noexcept = default;
    explicit RecordView(const SampleBuffer* record) noexcept
    {
        if (record != nullptr && record->samples != nullptr)
        {
            samples = record->samples.get();
            count = record->count;
        }
    }

    /** `Interpolate` at an index i >= 0: the plain two-sample read while i + 1 lies inside the
        record (the whole note, for a record as long as the note's range), the bounded one at and
        beyond its end. */
    float At(std::int64_t i, float fraction) const noexcept
    {
        if (i + 1 < count)
            return samples[i] * (1.0f - fraction) + samples[i + 1] * fraction;
        return Interpolate(samples, count, i, fraction);
    }
};

/** What a steady stretch of a run reads, taken once, and the state it carries in and out (the
    player's members, copied so the loops keep them in registers).

    Inside the steady range the read position stays below 2^32 (an int index minus an int start)
    and one step adds at most 96 (rate ratio) x 256 (pitch factor) x 3089 (bend) < 2^27, so the
    render's hold at kMaxPosition (2^40) never acts there and the loops leave it out.

    Every member is set before a loop reads it, so none has a default (no zero fill per run). */
struct SteadyRun
{
    // The note: its records (first pair, then the layered mode's second pair) and index range.
    RecordView records[4];
    std::int64_t first;
    std::int64_t steadyEnd;
    double firstShare;
    double mix;
    double gain1;
    double gain2;

    // Values that hold for the whole run.
    double ratio;
    double readStep;
    double glideCoefficient;
    double targetPitch;
    double levelTarget;
    double levelK;
    double accentGain;
    bool noiseOn;
    double noiseLevel;
    double noiseFilterK;
    double noiseDecayK;
    bool brightenOn;
    double brightenK;
    double panK;
    double panTarget;
    double bendDepth;
    double bendAccent;
    double pitchEnvelopeK;
    bool linear;
    /** The attack's rise and the linear decay's fall per 44.1 kHz tick; the loops multiply them
        by `ratio` in the render's own expression, so a compiler that fuses a multiply and an add
        fuses them alike. */
    double attackRise;
    double linearFall;
    double envelopeK;
    float holdTicks;
    float tickStep;
    float riseK;

    // State.
    double at;
    double glided;
    float d;
    OnePoleState level;
    OnePoleState pan;
    OnePoleState bend;
    OnePoleState noise;
    OnePoleState noiseLow;
    OnePoleState brightLeft;
    OnePoleState brightRight;
    OnePoleState envelope;
    OnePoleState outLeft;
    OnePoleState outRight;
    int stage;
    float elapsed;
    float smoothing;
    /** The output glide coefficient's cache: the input it was computed for, and the value. */
    double glideInput;
    double glideK;

    // Settled values by the parity of a sample within the stretch (`Settle`).
    double advance[2];
    double gainOffset[2];
    double panLeft[2];
    double panRight[2];
    bool smoothingSettled;
    /** No noise burst, no brightening, no pitch envelope depth and a read position that only moves
        forward: then the position is the only test a sample needs. */
    bool plain;

    /** The read positions of the steady range: first + trunc(at) lies in 0..steadyEnd - 1 exactly
        when atBegin <= at < atEnd, since the bounds are whole numbers (and a position below 0
        ends the stretch as well). */
    double atBegin;
    double atEnd;

    void SetRange(std::int64_t firstIndex, std::int64_t end) noexcept
    {
        first = firstIndex;
        steadyEnd = end;
        atBegin = std::max(0.0, static_cast<double>(-first));
        atEnd = static_cast<double>(steadyEnd - first);
    }

    /** True when the read position `at` lies in the steady range (false for NaN). */
    bool SteadyAt(double at) const noexcept { return at >= atBegin && at < atEnd; }

    /** True when the pitch glide, the level and the pan smoothers have settled into the two-sample
        cycle their flipping offsets leave them in: two steps lead back to the present state, bit
        for bit, so from here on every sample of one parity sees the same values. Then fills in
        those values and notes whether the output glide's coefficient still moves. */
    bool Settle() noexcept
    {
        const double dFirst = d;
        const double dSecond = -d;
        const double glided1 = glided + (targetPitch + dFirst - glided) * glideCoefficient;
        const double glided2 = glided1 + (targetPitch + dSecond - glided1) * glideCoefficient;
        OnePoleState level2 = level;
        const double level1 = OnePoleStepWith(level2, levelTarget, levelK);
        OnePoleStepWith(level2, levelTarget, levelK);
        OnePoleState pan2 = pan;
        const double pan1 = OnePoleStepWith(pan2, panTarget, panK);
        OnePoleStepWith(pan2, panTarget, panK);
        if (!SameBits(glided2, glided) || !SameBits(level2.y, level.y) || !SameBits(pan2.y, pan.y))
            return false;

        const double glidedBy[2] = { glided1, glided };
        const double levelBy[2] = { level1, level.y };
        const double panBy[2] = { pan1, pan.y };
        const double dBy[2] = { dFirst, dSecond };
        for (int p = 0; p < 2; ++p)
        {
            advance[p] = readStep * glidedBy[p];
            const double amplitude = kOutputGain * levelBy[p] * accentGain;
            gainOffset[p] = amplitude + dBy[p];
            panLeft[p] = std::min(1.0, 1.0 - 2.0 * (panBy[p] - 0.5));
            panRight[p] = std::min(1.0, 2.0 * panBy[p]);
        }
        const float nextSmoothing = smoothing + (kOutputSmoothingLimit - smoothing) * riseK;
        smoothingSettled = SameBits(nextSmoothing, smoothing) && SameBits(static_cast<double>(smoothing), glideInput);
        // With no depth the bend is exactly 1 (0 x a finite envelope, plus 1).
        plain = !noiseOn && !brightenOn && bendDepth == 0.0 && advance[0] >= 0.0 && advance[1] >= 0.0;
        return true;
    }

    /** After `rendered` samples of a settled stretch: an even count leads the pitch glide, the
        level and pan smoothers and every flipping offset back to where they started; an odd one
        leaves them one step on. */
    void FinishSettled(int rendered, bool envelopeStepped) noexcept
    {
        if ((rendered & 1) == 0)
            return;
        glided += (targetPitch + d - glided) * glideCoefficient;
        OnePoleStepWith(level, levelTarget, levelK);
        OnePoleStepWith(pan, panTarget, panK);
        d = -d;
        for (OnePoleState* state : { &bend, &outLeft, &outRight })
            state->offset = -state->offset;
        if (noiseOn)
        {
            noise.offset = -noise.offset;
            noiseLow.offset = -noiseLow.offset;
        }
        if (brightenOn)
        {
            brightLeft.offset = -brightLeft.offset;
            brightRight.offset = -brightRight.offset;
        }
        if (envelopeStepped)
            envelope.offset = -envelope.offset;
    }

    static bool SameBits(double a, double b) noexcept
    {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }
    static bool SameBits(float a, float b) noexcept
    {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    }
};

/** One step of the output glide's opening (`smoothing` rises by `riseK` of the rest) and its
    per-sample coefficient `glideK`, computed again only when its input `glideInput` moved. */
inline void StepOutputGlide(VoiceContext& context, float riseK, float& smoothing, double& glideInput,
                            double& glideK) noexcept
{
    smoothing += (kOutputSmoothingLimit - smoothing) * riseK;
    if (static_cast<double>(smoothing) != glideInput)
    {
        glideInput = smoothing;
        glideK = context.RateCorrectedShareOf(smoothing);
    }
}

/** The sample pair at index i >= 0: one slot, or the layered mode's cross-fade of two. */
template <bool Layered>
void FetchPair(const SteadyRun& r, std::int64_t i, float fraction, double& left, double& right) noexcept
{
    if constexpr (Layered)
    {
        left = r.firstShare * r.records[0].At(i, fraction) * r.gain1 + r.mix * r.records[2].At(i, fraction) * r.gain2;
        right = r.firstShare * r.records[1].At(i, fraction) * r.gain1 + r.mix * r.records[3].At(i, fraction) * r.gain2;
    }
    else
    {
        left = r.records[0].At(i, fraction);
        right = r.records[1].At(i, fraction);
    }
}

/** A steady stretch while the pitch glide, level or pan still move: RenderInto's steps one by one. */
template <bool Layered>
int RenderUnsettled(SteadyRun& r, VoiceContext& context, float* firstPair, std::ptrdiff_t stride, int from,
                    int count) noexcept
{
    double at = r.at;
    double glided = r.glided;
    float d = r.d;
    OnePoleState level = r.level;
    OnePoleState pan = r.pan;
    OnePoleState bend = r.bend;
    OnePoleState noise = r.noise;
    OnePoleState noiseLow = r.noiseLow;
    OnePoleState brightLeft = r.brightLeft;
    OnePoleState brightRight = r.brightRight;
    OnePoleState envelope = r.envelope;
    OnePoleState outLeft = r.outLeft;
    OnePoleState outRight = r.outRight;
    const int stageAtStart = r.stage;
    int stage = stageAtStart;
    float elapsed = r.elapsed;
    float smoothing = r.smoothing;
    double glideInput = r.glideInput;
    double glideK = r.glideK;
    const float holdTicks = r.holdTicks;
    const float tickStep = r.tickStep;
    const float riseK = r.riseK;

    int s = from;
    while (s < count && r.SteadyAt(at))
    {
        glided += (r.targetPitch + d - glided) * r.glideCoefficient;

        const auto whole = static_cast<std::int64_t>(at);
        const auto fraction = static_cast<float>(at - static_cast<double>(whole));
        double left;
        double right;
        FetchPair<Layered>(r, r.first + whole, fraction, left, right);

        OnePoleStepWith(level, r.levelTarget, r.levelK);
        const double amplitude = kOutputGain * level.y * r.accentGain;

        if (r.noiseOn)
        {
            const double hiss = context.RunNoise(s) * noise.y * r.noiseLevel;
            const double burst = OnePoleStepWith(noiseLow, hiss, r.noiseFilterK);
            OnePoleStepWith(noise, 0.0, r.noiseDecayK);
            left += burst;
            right += burst;
        }
        if (r.brightenOn)
        {
            left += kBrightenAmount * (left - OnePoleStepWith(brightLeft, left, r.brightenK));
            right += kBrightenAmount * (right - OnePoleStepWith(brightRight, right, r.brightenK));
        }

        OnePoleStepWith(pan, r.panTarget, r.panK);
        const double gainNow = envelope.y * kPanStageGain * (amplitude + d);
        left *= std::min(1.0, 1.0 - 2.0 * (pan.y - 0.5)) * gainNow;
        right *= std::min(1.0, 2.0 * pan.y) * gainNow;

        const double bendNow = 1.0 + r.bendDepth * bend.y * r.bendAccent;
        at += r.readStep * glided * bendNow; // stays far below kMaxPosition (see SteadyRun)
        OnePoleStepWith(bend, 0.0, r.pitchEnvelopeK);

        switch (stage)
        {
        case PCMPlayer::kStageAttack:
            envelope.y += r.attackRise * r.ratio;
            if (envelope.y >= 1.0)
            {
                envelope.y = 1.0;
                if (elapsed > holdTicks)
                    stage = PCMPlayer::kStageDecay;
            }
            break;
        case PCMPlayer::kStageDecay:
            if (r.linear)
                envelope.y -= r.linearFall * r.ratio;
            else
                OnePoleStepWith(envelope, 0.0, r.envelopeK);
            if (envelope.y < 0.0)
                envelope.y = 0.0;
            break;
        case PCMPlayer::kStageRelease: OnePoleStepWith(envelope, 0.0, r.envelopeK); break;
        default: break;
        }

        d = -d;
        elapsed += tickStep;

        StepOutputGlide(context, riseK, smoothing, glideInput, glideK);
        left = OnePoleStepWith(outLeft, left, glideK);
        right = OnePoleStepWith(outRight, right, glideK);

        float* pair = firstPair + s * stride;
        pair[0] += static_cast<float>(left);
        pair[1] += static_cast<float>(right);
        ++s;
        if (stage != stageAtStart)
            break; // the next stage takes other coefficients
    }

    r.at = at;
    r.glided = glided;
    r.d = d;
    r.level = level;
    r.pan = pan;
    r.bend = bend;
    r.noise = noise;
    r.noiseLow = noiseLow;
    r.brightLeft = brightLeft;
    r.brightRight = brightRight;
    r.envelope = envelope;
    r.outLeft = outLeft;
    r.outRight = outRight;
    r.stage = stage;
    r.elapsed = elapsed;
    r.smoothing = smoothing;
    r.glideInput = glideInput;
    r.glideK = glideK;
    return s;
}

/** The left and right values of a sample, stepped side by side: in one SSE2 register where the
    engine uses SSE (engine/dsp/Simd.h), as two doubles otherwise. Every lane takes the same single
    operations in the same order as the scalar render, so the results are bit-identical. */
#if VANTRIX_SIMD_SSE2
struct Lanes
{
    __m128d v;
};

inline Lanes Both(double x) noexcept
{
    return { _mm_set1_pd(x) };
}
inline Lanes LeftRight(double left, double right) noexcept
{
    return { _mm_setr_pd(left, right) };
}
inline Lanes operator+(Lanes a, Lanes b) noexcept
{
    return { _mm_add_pd(a.v, b.v) };
}
inline Lanes operator-(Lanes a, Lanes b) noexcept
{
    return { _mm_sub_pd(a.v, b.v) };
}
inline Lanes operator*(Lanes a, Lanes b) noexcept
{
    return { _mm_mul_pd(a.v, b.v) };
}

/** Both records' interpolation at index i (all four reads inside the records). */
inline Lanes ReadBoth(const float* left, const float* right, std::int64_t i, float fraction) noexcept
{
    const __m128 now = _mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i));
    const __m128 next = _mm_unpacklo_ps(_mm_load_ss(left + i + 1), _mm_load_ss(right + i + 1));
    const __m128 value =
        _mm_add_ps(_mm_mul_ps(now, _mm_set1_ps(1.0f - fraction)), _mm_mul_ps(next, _mm_set1_ps(fraction)));
    return { _mm_cvtps_pd(value) };
}

/** pair[0] += float(left), pair[1] += float(right). */
inline void AddInto(float* pair, Lanes x) noexcept
{
    const __m128 before = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(pair));
    const __m128 sum = _mm_add_ps(before, _mm_cvtpd_ps(x.v));
    _mm_storel_pi(reinterpret_cast<__m64*>(pair), sum);
}
#else
struct Lanes
{
    double left;
    double right;
};

inline Lanes Both(double x) noexcept
{
    return { x, x };
}
inline Lanes LeftRight(double left, double right) noexcept
{
    return { left, right };
}
inline Lanes operator+(Lanes a, Lanes b) noexcept
{
    return { a.left + b.left, a.right + b.right };
}
inline Lanes operator-(Lanes a, Lanes b) noexcept
{
    return { a.left - b.left, a.right - b.right };
}
inline Lanes operator*(Lanes a, Lanes b) noexcept
{
    return { a.left * b.left, a.right * b.right };
}

inline Lanes ReadBoth(const float* left, const float* right, std::int64_t i, float fraction) noexcept
{
    return { left[i] * (1.0f - fraction) + left[i + 1] * fraction,
             right[i] * (1.0f - fraction) + right[i + 1] * fraction };
}

inline void AddInto(float* pair, Lanes x) noexcept
{
    pair[0] += static_cast<float>(x.left);
    pair[1] += static_cast<float>(x.right);
}
#endif

/** Records `left` and `right` at index i >= 0; `Bounded`: both reads are known to lie inside. */
template <bool Bounded>
Lanes ReadPair(const RecordView& left, const RecordView& right, std::int64_t i, float fraction) noexcept
{
    if constexpr (Bounded)
        return ReadBoth(left.samples, right.samples, i, fraction);
    else
        return LeftRight(left.At(i, fraction), right.At(i, fraction));
}

/** A steady stretch once the pitch glide, level and pan have settled (`SteadyRun::Settle`): the
    same steps, with those three smoothers and every flipping offset taken from the sample's
    parity, two samples per pass, and the two channels side by side. */
template <bool Layered, bool Bounded, bool Plain>
int RenderSettled(SteadyRun& r, VoiceContext& context, float* firstPair, std::ptrdiff_t stride, int from,
                  int count) noexcept
{
    // Offsets by parity: each state here steps once per sample, so its offset alternates.
    const std::array<double, 2> bendTowardsZero { 0.0 + r.bend.offset, 0.0 + -r.bend.offset };
    const std::array<double, 2> envelopeTowardsZero { 0.0 + r.envelope.offset, 0.0 + -r.envelope.offset };
    const std::array<double, 2> noiseTowardsZero { 0.0 + r.noise.offset, 0.0 + -r.noise.offset };
    const std::array<double, 2> noiseLowOffset { r.noiseLow.offset, -r.noiseLow.offset };
    const std::array<Lanes, 2> brightOffset { LeftRight(r.brightLeft.offset, r.brightRight.offset),
                                              LeftRight(-r.brightLeft.offset, -r.brightRight.offset) };
    const std::array<Lanes, 2> outOffset { LeftRight(r.outLeft.offset, r.outRight.offset),
                                           LeftRight(-r.outLeft.offset, -r.outRight.offset) };
    const std::array<Lanes, 2> panGain { LeftRight(r.panLeft[0], r.panRight[0]),
                                         LeftRight(r.panLeft[1], r.panRight[1]) };
    const Lanes firstShare = Both(r.firstShare);
    const Lanes mix = Both(r.mix);
    const Lanes gain1 = Both(r.gain1);
    const Lanes gain2 = Both(r.gain2);
    const Lanes brightenK = Both(r.brightenK);
    const Lanes brightenAmount = Both(kBrightenAmount);

    double at = r.at;
    double bendY = r.bend.y;
    double envelopeY = r.envelope.y;
    double noiseY = r.noise.y;
    double noiseLowY = r.noiseLow.y;
    Lanes bright = LeftRight(r.brightLeft.y, r.brightRight.y);
    Lanes out = LeftRight(r.outLeft.y, r.outRight.y);
    const int stageAtStart = r.stage;
    int stage = stageAtStart;
    const bool linearDecay = stageAtStart == PCMPlayer::kStageDecay && r.linear;
    const bool exponentialDecay = stageAtStart == PCMPlayer::kStageDecay && !r.linear;
    float elapsed = r.elapsed;
    float smoothing = r.smoothing;
    double glideInput = r.glideInput;
    double glideK = r.glideK;
    const float holdTicks = r.holdTicks;
    const float tickStep = r.tickStep;
    const float riseK = r.riseK;
    const bool smoothingSettled = r.smoothingSettled;

    int s = from;
    // One sample of parity p; false when the stretch ends before it or after it. A sample known to
    // lie inside the run and the range skips those tests.
    const auto sample = [&](auto parity, auto tested) noexcept {
        constexpr int p = decltype(parity)::value;
        // A plain stretch starts inside the range and only moves forward.
        if (tested && (s >= count || (Plain ? !(at < r.atEnd) : !r.SteadyAt(at))))
            return false;
        const auto whole = static_cast<std::int64_t>(at);
        const auto fraction = static_cast<float>(at - static_cast<double>(whole));
        const std::int64_t i = r.first + whole;
        Lanes x = ReadPair<Bounded>(r.records[0], r.records[1], i, fraction);
        if constexpr (Layered)
            x = firstShare * x * gain1 + mix * ReadPair<Bounded>(r.records[2], r.records[3], i, fraction) * gain2;

        if (!Plain && r.noiseOn)
        {
            const double hiss = context.RunNoise(s) * noiseY * r.noiseLevel;
            noiseLowY += r.noiseFilterK * (hiss + noiseLowOffset[p] - noiseLowY);
            noiseY += r.noiseDecayK * (noiseTowardsZero[p] - noiseY);
            x = x + Both(noiseLowY);
        }
        if (!Plain && r.brightenOn)
        {
            bright = bright + brightenK * (x + brightOffset[p] - bright);
            x = x + brightenAmount * (x - bright);
        }

        const double gainNow = envelopeY * kPanStageGain * r.gainOffset[p];
        x = x * (panGain[p] * Both(gainNow));

        if constexpr (Plain)
            at += r.advance[p]; // x 1.0, the bend without depth
        else
            at += r.advance[p] * (1.0 + r.bendDepth * bendY * r.bendAccent);
        bendY += r.pitchEnvelopeK * (bendTowardsZero[p] - bendY);

        // The decay forms first: a stretch that starts decaying keeps decaying.
        if (linearDecay)
        {
            envelopeY -= r.linearFall * r.ratio;
            if (envelopeY < 0.0)
                envelopeY = 0.0;
        }
        else if (exponentialDecay)
        {
            envelopeY += r.envelopeK * (envelopeTowardsZero[p] - envelopeY);
            if (envelopeY < 0.0)
                envelopeY = 0.0;
        }
        else if (stage == PCMPlayer::kStageAttack)
        {
            envelopeY += r.attackRise * r.ratio;
            if (envelopeY >= 1.0)
            {
                envelopeY = 1.0;
                if (elapsed > holdTicks)
                    stage = PCMPlayer::kStageDecay;
            }
        }
        else if (stage == PCMPlayer::kStageRelease)
            envelopeY += r.envelopeK * (envelopeTowardsZero[p] - envelopeY);

        elapsed += tickStep;

        if (!smoothingSettled)
            StepOutputGlide(context, riseK, smoothing, glideInput, glideK);
        out = out + Both(glideK) * (x + outOffset[p] - out);
        AddInto(firstPair + s * stride, out);
        ++s;
        return stage == stageAtStart; // the next stage takes other coefficients
    };
    constexpr std::integral_constant<int, 0> even;
    constexpr std::integral_constant<int, 1> odd;
    constexpr std::true_type tested;
    constexpr std::false_type untested;
    bool going = true;
    if constexpr (Plain)
    {
        // Each step adds at most the larger advance plus its rounding (under an ulp of the range's
        // end), so these many samples certainly stay inside the range; one less for the rounding
        // of this estimate.
        const double largest = std::max(r.advance[0], r.advance[1]);
        const double perStep = largest + (r.atEnd + largest) * 0x1p-51;
        const double inside = std::floor((r.atEnd - at) / perStep) - 1.0;
        const int sure = inside <= 0.0 ? 0 : static_cast<int>(std::min(inside, static_cast<double>(count - s)));
        for (int pairs = sure / 2; pairs > 0 && going; --pairs)
            going = sample(even, untested) && sample(odd, untested);
    }
    while (going && sample(even, tested) && sample(odd, tested))
    {}

    const int rendered = s - from;
    r.at = at;
    r.bend.y = bendY;
    r.envelope.y = envelopeY;
    r.noise.y = noiseY;
    r.noiseLow.y = noiseLowY;
#if VANTRIX_SIMD_SSE2
    r.brightLeft.y = _mm_cvtsd_f64(bright.v);
    r.brightRight.y = _mm_cvtsd_f64(_mm_unpackhi_pd(bright.v, bright.v));
    r.outLeft.y = _mm_cvtsd_f64(out.v);
    r.outRight.y = _mm_cvtsd_f64(_mm_unpackhi_pd(out.v, out.v));
#else
    r.brightLeft.y = bright.left;
    r.brightRight.y = bright.right;
    r.outLeft.y = out.left;
    r.outRight.y = out.right;
#endif
    const bool envelopeStepped = exponentialDecay || stageAtStart == PCMPlayer::kStageRelease;
    r.stage = stage;
    r.elapsed = elapsed;
    r.smoothing = smoothing;
    r.glideInput = glideInput;
    r.glideK = glideK;
    r.FinishSettled(rendered, envelopeStepped);
    return s;
}

} // namespace

void PCMPlayer::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    int s = 0;
    while (s < count)
    {
        if (RendersNothing())
            return;
        if (!context.ReferenceRendering())
        {
            const int next = RenderSteadyRun(firstPair, stride, s, count);
            if (next > s)
            {
                s = next;
                continue;
            }
        }
        // Something the steady loop leaves to the full render: a hit, a choke, a silence request,
        // a new sample set, a stage change, the end of the note or a loop restart.
        context.SelectRunSample(s);
        RenderInto(firstPair + s * stride);
        ++s;
    }
}

int PCMPlayer::RenderSteadyRun(float* firstPair, std::ptrdiff_t stride, int from, int count) noexcept
{
    // Nothing waiting: then the render's opening steps (taking a set, a silence, a hit or a
    // choke) do nothing for the whole stretch.
    if (chokeFlag != 0 || velocity.load(std::memory_order_relaxed) != 0
        || incoming.load(std::memory_order_relaxed) != nullptr || silenceRequested.load(std::memory_order_relaxed))
        return from;
    if (std::isnan(position))
        return from; // not a number: left to the full render

    // What every render does before it looks at the read position.
    if (!latchPitch)
        PitchFactorFor(pitch);
    const double setRate = playing != nullptr ? playing->sampleRateHz : kDefaultSampleRateHz;
    sampleRatio = setRate * context.SecondsPerSample();

    if (position >= 0.0)
    {
        const std::int64_t i = static_cast<std::int64_t>(startIndex) + static_cast<std::int64_t>(position);
        const bool inRange = i >= 0 && i < static_cast<std::int64_t>(endIndex) - kEndMargin;
        if (inRange)
        {
            if (!active)
                return from; // a note brought back by a new position: the full render wakes it
            return layered ? RenderSteadySamples<true>(firstPair, stride, from, count)
                           : RenderSteadySamples<false>(firstPair, stride, from, count);
        }
        // Outside the range: the full render ends a sounding note, and restarts a looping one.
        if (active || (!layered && loop > 0.0f && i > static_cast<std::int64_t>(endIndex) - kLoopMargin))
            return from;
    }

    // Before the note's first sample, or after its end: each render only moves the pitch glide
    // (the denormal offset stays). A player that has stopped sounding is skipped once the glide
    // has arrived (`RendersNothing`, whose test reduces to that here); the first sample renders
    // in any case, since the caller found it not resting.
    const double glideCoefficient = Coefficient(pitchGlideCoefficient, kPitchGlide);
    const double glideTarget = pitchFactor + denormalOffset;
    double glided = smoothedPitchFactor;
    int s = from;
    for (; s < count; ++s)
    {
        const double next = glided + (glideTarget - glided) * glideCoefficient;
        if (s > from && !active && next == glided)
            break;
        glided = next;
    }
    smoothedPitchFactor = glided;
    context.SelectRunSample(s - 1);
    return s;
}

/** The render of a sounding note over a stretch of a run, from registers: everything that cannot
    change within the run is taken once, and every step is RenderInto's, in the same order and the
    same precision, so the output is bit-identical. Stops before a sample that needs the full render
    (the note's end, a loop restart, a read position before the note) and after a stage change;
    returns the first sample it has not rendered. */
template <bool Layered>
int PCMPlayer::RenderSteadySamples(float* firstPair, std::ptrdiff_t stride, int from, int count) noexcept
{
    SteadyRun r;
    // The steady range of the index: inside the note's range, and short of the point where a
    // looping single pair restarts.
    const int margin = (!Layered && loop > 0.0f) ? kLoopMargin - 1 : kEndMargin;
    r.SetRange(startIndex, static_cast<std::int64_t>(endIndex) - margin);
    if (!r.SteadyAt(position))
        return from; // a looping note about to restart

    r.records[0] = RecordView(PlayingRecord(slot));
    r.records[1] = RecordView(PlayingRecord(slot + 1));
    if constexpr (Layered)
    {
        r.records[2] = RecordView(PlayingRecord(secondSlot));
        r.records[3] = RecordView(PlayingRecord(secondSlot + 1));
    }
    r.mix = layerMix;
    r.firstShare = 1.0 - r.mix;
    r.gain1 = layerGain1;
    r.gain2 = layerGain2;

    r.ratio = context.RateRatio();
    r.readStep = sampleRatio;
    r.glideCoefficient = Coefficient(pitchGlideCoefficient, kPitchGlide);
    r.targetPitch = pitchFactor;
    r.levelTarget = std::min(static_cast<double>(level) * level * GetGain(), kMaxLevelTarget);
    r.levelK = Coefficient(levelCoefficient, kLevelSmoothing);
    r.accentGain = 2.0 * accentState + 1.0;

    r.noiseOn = noiseLevel > 0.0f;
    r.noiseLevel = noiseLevel;
    r.noiseFilterK = 0.0;
    r.noiseDecayK = 0.0;
    r.brightenK = 0.0;
    if (r.noiseOn)
    {
        r.noiseFilterK = Coefficient(noiseFilterCoefficient, noiseFilter);
        r.noiseDecayK = Coefficient(noiseDecayCoefficient, noiseDecay);
    }
    r.brightenOn = (flags & kFlagBrighten) != 0;
    if (r.brightenOn)
        r.brightenK = Coefficient(brightenCoefficient, kBrightenSmoothing);

    r.panK = Coefficient(panCoefficient, kPanSmoothing);
    r.panTarget = pan;

    r.bendDepth = pitchEnvelopeAmount;
    r.bendAccent = 1.0 + pitchEnvelopeAccent * accentState;
    const double pitchFall = (1.0 - pitchEnvelopeDecay) * kPitchEnvelopeFast + pitchEnvelopeDecay * kPitchEnvelopeSlow;
    r.pitchEnvelopeK = Coefficient(pitchEnvelopeCoefficient, pitchFall);

    // The envelope stage's step; a stage change ends the stretch, so one of them is used.
    r.stage = stage;
    r.linear = linearDecay;
    r.attackRise = 0.0;
    r.linearFall = 0.0;
    r.envelopeK = 0.0;
    if (r.stage == kStageAttack)
        r.attackRise = 1.0 / (attack * kTickRateHz + (1.0 - attack));
    else if (r.stage == kStageDecay && r.linear)
        r.linearFall = (1.0 - decay) * kLinearDecayStep;
    else if (r.stage == kStageDecay)
    {
        decayCoefficient = (1.0f - decay) * decayRateShort + decay * decayRateLong;
        r.envelopeK = Coefficient(decayStepCoefficient, decayCoefficient);
    }
    else if (r.stage == kStageRelease)
        r.envelopeK = Coefficient(releaseCoefficient, kReleaseCoefficient);
    r.holdTicks = hold;
    r.tickStep = static_cast<float>(r.ratio);

    r.riseK = static_cast<float>(Coefficient(outputRiseCoefficient, kOutputRise));
    // The output glide's coefficient follows `outputSmoothing`; the cache's own test, in locals.
    r.glideInput = outputGlideCoefficient.b;
    r.glideK = outputGlideCoefficient.perSample;
    if (outputGlideCoefficient.rateSerial != context.RateSerial())
        r.glideInput = std::numeric_limits<double>::quiet_NaN(); // never equal: recompute

    r.at = position;
    r.glided = smoothedPitchFactor;
    r.d = denormalOffset;
    r.level = levelSmooth;
    r.pan = panSmooth;
    r.bend = pitchEnvelope;
    r.noise = noiseEnvelope;
    r.noiseLow = noiseLow;
    r.brightLeft = brightenLeft;
    r.brightRight = brightenRight;
    r.envelope = envelope;
    r.outLeft = outputLeft;
    r.outRight = outputRight;
    r.elapsed = timeSinceTrigger;
    r.smoothing = outputSmoothing;

    int s = from;
    if (r.Settle())
    {
        bool bounded = true; // every record read holds the whole steady range
        for (int k = 0; k < (Layered ? 4 : 2); ++k)
            bounded = bounded && r.records[k].count > r.steadyEnd;
        if (bounded)
            s = r.plain ? RenderSettled<Layered, true, true>(r, context, firstPair, stride, from, count)
                        : RenderSettled<Layered, true, false>(r, context, firstPair, stride, from, count);
        else
            s = r.plain ? RenderSettled<Layered, false, true>(r, context, firstPair, stride, from, count)
                        : RenderSettled<Layered, false, false>(r, context, firstPair, stride, from, count);
    }
    else
        s = RenderUnsettled<Layered>(r, context, firstPair, stride, from, count);

    const int rendered = s - from;
    if (rendered == 0)
        return from;
    position = r.at;
    smoothedPitchFactor = r.glided;
    denormalOffset = r.d;
    levelSmooth = r.level;
    panSmooth = r.pan;
    pitchEnvelope = r.bend;
    noiseEnvelope = r.noise;
    noiseLow = r.noiseLow;
    brightenLeft = r.brightLeft;
    brightenRight = r.brightRight;
    envelope = r.envelope;
    outputLeft = r.outLeft;
    outputRight = r.outRight;
    stage = r.stage;
    timeSinceTrigger = r.elapsed;
    outputSmoothing = r.smoothing;
    outputGlideCoefficient = { r.glideInput, context.RateSerial(), r.glideK };
    counter = counter >= INT_MAX - rendered ? INT_MAX : counter + rendered;
    context.SelectRunSample(s - 1);
    return s;
}

} // namespace vantrix
