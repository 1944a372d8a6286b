#pragma once

/** Whether the engine's side-by-side filter banks step four lanes at a time with SSE.

    Only the x86-64 baseline (SSE2) is used, so the plug-ins run on any x86-64 processor; no
    wider instruction set is assumed. Elsewhere, or when built with VANTRIX_NO_SIMD (to check
    that both forms render the same samples), the plain per-lane loops run instead. Each lane
    computes the same single operations in the same order either way, so the results are
    bit-identical. */
#if defined(__SSE2__) && !defined(VANTRIX_NO_SIMD)
#define VANTRIX_SIMD_SSE2 1
#include <immintrin.h>
#else
#define VANTRIX_SIMD_SSE2 0
#endif
