#pragma once

#include "engine/dsp/Simd.h"

namespace vantrix
{

/** Up to eight square oscillators that run side by side (the 808 metal sources), kept as
    structure of arrays so four step at once with SSE. Each phase advances by its own step per
    call and wraps back by 1 once past 1; its square is +1 while the phase is above the pulse
    threshold, else -1. Lanes whose step is 0 stay at phase 0 (square -1 for any threshold of 0
    or more); callers read only the lanes they use.

    Each lane computes exactly what the one-by-one form computes (phase += step; if above 1,
    phase -= 1), so the squares and phases are bit-identical to it. Without SSE2 (see Simd.h)
    the plain loop runs instead. Thread: audio thread. */
struct SquareBank
{
    static constexpr int kLanes = 8;

    alignas(16) float phases[kLanes] {};
    /** Phase advance per call of each lane (cycles per step). */
    alignas(16) float steps[kLanes] {};

    /** Advances every lane once and writes its square (+1 or -1) to `squares` (`kLanes` floats,
        16-byte aligned). Audio thread. */
    void Step(float threshold, float* squares) noexcept
    {
#if VANTRIX_SIMD_SSE2
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 minusOne = _mm_set1_ps(-1.0f);
        const __m128 pulse = _mm_set1_ps(threshold);
        for (int i = 0; i < kLanes; i += 4)
        {
            __m128 phase = _mm_add_ps(_mm_load_ps(phases + i), _mm_load_ps(steps + i));
            // Wrapping lanes subtract 1; the others subtract 0, which leaves them exactly as they are.
            phase = _mm_sub_ps(phase, _mm_and_ps(_mm_cmpgt_ps(phase, one), one));
            _mm_store_ps(phases + i, phase);
            const __m128 high = _mm_cmpgt_ps(phase, pulse);
            _mm_store_ps(squares + i, _mm_or_ps(_mm_and_ps(high, one), _mm_andnot_ps(high, minusOne)));
        }
#else
        for (int i = 0; i < kLanes; ++i)
        {
            phases[i] += steps[i];
            if (phases[i] > 1.0f)
                phases[i] -= 1.0f;
            squares[i] = phases[i] > threshold ? 1.0f : -1.0f;
        }
#endif
    }
};

} // namespace vantrix
