#pragma once

#include <cmath>

namespace vantrix
{

/** Holds a control value inside lo..hi before a voice derives coefficients from it; NaN becomes
    `fallback`. Parameters arrive as 0..1 (plus pitch offsets), so for every valid input this is
    the identity; it only keeps stray values from producing unstable filters or NaN states.
    Audio thread; no allocation. */
inline float ClampControl(float value, float lo, float hi, float fallback) noexcept
{
    if (std::isnan(value))
        return fallback;
    return value < lo ? lo : (value > hi ? hi : value);
}

/** Stores `ClampControl(value, lo, hi, fallback)` in `field`; true when that changed it. For
    setters whose voice refreshes derived coefficients only after a change. */
inline bool StoreControl(float& field, float value, float lo, float hi, float fallback) noexcept
{
    const float clamped = ClampControl(value, lo, hi, fallback);
    if (clamped == field)
        return false;
    field = clamped;
    return true;
}

} // namespace vantrix
