#pragma once

namespace vantrix
{

/** State of the two-pass state-variable filter: its low-pass, band-pass and high-pass outputs. */
struct SvfState
{
    float low = 0.0f;
    float band = 0.0f;
    float high = 0.0f;
};

/** One sample of the state-variable filter, run as two updates with the same input for a
    steadier response at high frequency coefficients. `f` is the frequency coefficient
    (about 2 sin(pi fc / fs) at the rate it runs at), `q` the damping (1 / Q). Returns the new
    band-pass value; the low and high outputs are left in the state. Audio thread. */
inline float SvfStep(SvfState& state, float input, float f, float q) noexcept
{
    const float band1 = state.band + f * (input - q * state.band - state.low);
    const float low1 = state.low + f * band1;
    state.high = input - q * band1 - low1;
    state.band = band1 + f * state.high;
    state.low = low1 + f * state.band;
    return state.band;
}

} // namespace vantrix
