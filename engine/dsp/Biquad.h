#pragma once

namespace vantrix
{

/** Coefficients of a biquad in direct form: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.
    a0 is 1 after every design. */
struct BiquadCoefficients
{
    float a0 = 1.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float b0 = 1.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
};

/** The last two inputs and outputs of a biquad. */
struct BiquadState
{
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

/** Designs a high-pass at `w0` radians per sample with a bandwidth of `bandwidthOctaves`
    (the bandwidth form of the audio-EQ cookbook, single precision). `w0` is kept strictly
    inside 0..pi and a non-finite or non-positive bandwidth falls back to one octave, so the
    design never divides by zero. Runs when settings change, not per sample. */
void DesignHighPass(BiquadCoefficients& coefficients, float w0, float bandwidthOctaves) noexcept;

/** Designs a band-pass with a peak gain of 1 at `w0`; arguments as for `DesignHighPass`. */
void DesignBandPass(BiquadCoefficients& coefficients, float w0, float bandwidthOctaves) noexcept;

/** One sample through the biquad in direct form; shifts the state and returns y. Audio thread. */
inline float BiquadStep(const BiquadCoefficients& c, BiquadState& s, float x) noexcept
{
    const float y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

} // namespace vantrix
