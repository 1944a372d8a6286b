#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/Simd.h"

#include <cstddef>

namespace vantrix
{

/** A bank of `N` independent biquads that run side by side, kept as structure of arrays so four
    of them step at once with SSE (`N` is a multiple of 4; lanes not designed stay at zero and
    output 0).

    Each lane computes exactly what `BiquadStep` computes, in the same order
    (b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, left to right, single precision), so a bank renders
    bit-identical samples to the same biquads stepped one by one. Without SSE2 (see Simd.h) the
    plain loop runs instead.

    Thread: audio thread for the steps; `Design` when settings change. */
template <int N>
struct BiquadBank
{
    static_assert(N > 0 && N % 4 == 0, "the bank steps four lanes at a time");
    static constexpr int kLanes = N;
    static constexpr std::size_t kSize = static_cast<std::size_t>(N);

    alignas(16) float b0[kSize] {};
    alignas(16) float b1[kSize] {};
    alignas(16) float b2[kSize] {};
    alignas(16) float a1[kSize] {};
    alignas(16) float a2[kSize] {};
    alignas(16) float x1[kSize] {};
    alignas(16) float x2[kSize] {};
    alignas(16) float y1[kSize] {};
    alignas(16) float y2[kSize] {};

    /** Gives lane `lane` the coefficients `c` (a0 is taken as 1, as every design leaves it). */
    void Design(int lane, const BiquadCoefficients& c) noexcept
    {
        b0[lane] = c.b0;
        b1[lane] = c.b1;
        b2[lane] = c.b2;
        a1[lane] = c.a1;
        a2[lane] = c.a2;
    }

    /** Steps a four-lane bank once, lane i taking `in<i>`, and writes the new outputs to
        `output` (4 floats, 16-byte aligned). The inputs go straight into the vector rather than
        through memory (a vector load of four single stores would wait for them). Audio thread. */
    void Step(float in0, float in1, float in2, float in3, float* output) noexcept requires(N == 4)
    {
#if VANTRIX_SIMD_SSE2
        StepFour(0, _mm_setr_ps(in0, in1, in2, in3), output);
#else
        const float input[4] = { in0, in1, in2, in3 };
        for (int i = 0; i < N; ++i)
            output[i] = StepLane(i, input[i]);
#endif
    }

    /** Steps every lane once with the same input `x` and writes the new outputs to `output`
        (`N` floats, 16-byte aligned). Audio thread. */
    void StepAll(float x, float* output) noexcept
    {
#if VANTRIX_SIMD_SSE2
        const __m128 in = _mm_set1_ps(x);
        for (int i = 0; i < N; i += 4)
            StepFour(i, in, output);
#else
        for (int i = 0; i < N; ++i)
            output[i] = StepLane(i, x);
#endif
    }

private:
#if VANTRIX_SIMD_SSE2
    void StepFour(int i, __m128 x, float* output) noexcept
    {
        const __m128 s1 = _mm_load_ps(x1 + i);
        const __m128 s2 = _mm_load_ps(x2 + i);
        const __m128 t1 = _mm_load_ps(y1 + i);
        const __m128 t2 = _mm_load_ps(y2 + i);
        __m128 y = _mm_mul_ps(_mm_load_ps(b0 + i), x);
        y = _mm_add_ps(y, _mm_mul_ps(_mm_load_ps(b1 + i), s1));
        y = _mm_add_ps(y, _mm_mul_ps(_mm_load_ps(b2 + i), s2));
        y = _mm_sub_ps(y, _mm_mul_ps(_mm_load_ps(a1 + i), t1));
        y = _mm_sub_ps(y, _mm_mul_ps(_mm_load_ps(a2 + i), t2));
        _mm_store_ps(x2 + i, s1);
        _mm_store_ps(x1 + i, x);
        _mm_store_ps(y2 + i, t1);
        _mm_store_ps(y1 + i, y);
        _mm_store_ps(output + i, y);
    }
#else
    float StepLane(int i, float x) noexcept
    {
        const float y = b0[i] * x + b1[i] * x1[i] + b2[i] * x2[i] - a1[i] * y1[i] - a2[i] * y2[i];
        x2[i] = x1[i];
        x1[i] = x;
        y2[i] = y1[i];
        y1[i] = y;
        return y;
    }
#endif
};

} // namespace vantrix
