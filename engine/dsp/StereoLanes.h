#pragma once

#include "engine/dsp/Simd.h"

#include <cstdint>

namespace vantrix
{

/** The left and right values of a stereo sample, stepped side by side: in one SSE2 register where
    the engine uses SSE (engine/dsp/Simd.h), as two doubles otherwise. Every lane takes the same
    single operations in the same order as a scalar computation per channel, so the results are
    bit-identical either way. */
#if VANTRIX_SIMD_SSE2
struct StereoLanes
{
    __m128d v;
};

inline StereoLanes Both(double x) noexcept
{
    return { _mm_set1_pd(x) };
}
inline StereoLanes LeftRight(double left, double right) noexcept
{
    return { _mm_setr_pd(left, right) };
}
inline double Left(StereoLanes x) noexcept
{
    return _mm_cvtsd_f64(x.v);
}
inline double Right(StereoLanes x) noexcept
{
    return _mm_cvtsd_f64(_mm_unpackhi_pd(x.v, x.v));
}
inline StereoLanes operator+(StereoLanes a, StereoLanes b) noexcept
{
    return { _mm_add_pd(a.v, b.v) };
}
inline StereoLanes operator-(StereoLanes a, StereoLanes b) noexcept
{
    return { _mm_sub_pd(a.v, b.v) };
}
inline StereoLanes operator*(StereoLanes a, StereoLanes b) noexcept
{
    return { _mm_mul_pd(a.v, b.v) };
}
/** Both lanes with their signs flipped (exactly -x, zeros included). */
inline StereoLanes operator-(StereoLanes x) noexcept
{
    return { _mm_xor_pd(x.v, _mm_set1_pd(-0.0)) };
}

/** The linear interpolation of two records at index i, in single precision, widened: both reads
    of each record lie inside it. */
inline StereoLanes InterpolateBoth(const float* left, const float* right, std::int64_t i, float fraction) noexcept
{
    const __m128 now = _mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i));
    const __m128 next = _mm_unpacklo_ps(_mm_load_ss(left + i + 1), _mm_load_ss(right + i + 1));
    const __m128 value =
        _mm_add_ps(_mm_mul_ps(now, _mm_set1_ps(1.0f - fraction)), _mm_mul_ps(next, _mm_set1_ps(fraction)));
    return { _mm_cvtps_pd(value) };
}

/** pair[0] += float(left), pair[1] += float(right). */
inline void AddInto(float* pair, StereoLanes x) noexcept
{
    const __m128 before = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(pair));
    const __m128 sum = _mm_add_ps(before, _mm_cvtpd_ps(x.v));
    _mm_storel_pi(reinterpret_cast<__m64*>(pair), sum);
}
#else
struct StereoLanes
{
    double left;
    double right;
};

inline StereoLanes Both(double x) noexcept
{
    return { x, x };
}
inline StereoLanes LeftRight(double left, double right) noexcept
{
    return { left, right };
}
inline double Left(StereoLanes x) noexcept
{
    return x.left;
}
inline double Right(StereoLanes x) noexcept
{
    return x.right;
}
inline StereoLanes operator+(StereoLanes a, StereoLanes b) noexcept
{
    return { a.left + b.left, a.right + b.right };
}
inline StereoLanes operator-(StereoLanes a, StereoLanes b) noexcept
{
    return { a.left - b.left, a.right - b.right };
}
inline StereoLanes operator*(StereoLanes a, StereoLanes b) noexcept
{
    return { a.left * b.left, a.right * b.right };
}
inline StereoLanes operator-(StereoLanes x) noexcept
{
    return { -x.left, -x.right };
}

inline StereoLanes InterpolateBoth(const float* left, const float* right, std::int64_t i, float fraction) noexcept
{
    return { left[i] * (1.0f - fraction) + left[i + 1] * fraction,
             right[i] * (1.0f - fraction) + right[i + 1] * fraction };
}

inline void AddInto(float* pair, StereoLanes x) noexcept
{
    pair[0] += static_cast<float>(x.left);
    pair[1] += static_cast<float>(x.right);
}
#endif

/** One-pole states of both channels, as `OnePoleState` keeps one: the values and the tiny offsets
    whose signs flip at each step. */
struct StereoOnePole
{
    StereoLanes y = Both(0.0);
    StereoLanes offset = Both(1e-8);
};

} // namespace vantrix
