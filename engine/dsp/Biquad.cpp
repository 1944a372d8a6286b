#include "engine/dsp/Biquad.h"

#include <cmath>

namespace vantrix
{

namespace
{

/** Smallest distance of w0 from 0 and pi: keeps sin(w0) away from zero. */
constexpr float kMinimumAngle = 1e-4f;
constexpr float kPi = 3.14159265358979f;
constexpr float kFallbackBandwidthOctaves = 1.0f;
/** Upper bound of the sinh argument: far beyond any useful bandwidth, and keeps alpha finite. */
constexpr float kMaxSinhArgument = 20.0f;

struct DesignTerms
{
    float cosine;
    float alpha;
};

DesignTerms ComputeTerms(float w0, float bandwidthOctaves) noexcept
{
    if (std::isnan(w0))
        w0 = kMinimumAngle;
    w0 = std::fmin(std::fmax(w0, kMinimumAngle), kPi - kMinimumAngle);
    if (!(bandwidthOctaves > 0.0f) || !std::isfinite(bandwidthOctaves))
        bandwidthOctaves = kFallbackBandwidthOctaves;

    const float s = std::sin(w0);
    const float k = std::cos(w0);
    // alpha = sin w0 x sinh(ln 2 / 2 x bw x w0 / sin w0)
    const float halfLn2 = 0.5f * std::log(2.0f);
    const float argument = std::fmin(halfLn2 * bandwidthOctaves * w0 / s, kMaxSinhArgument);
    const float alpha = s * std::sinh(argument);
    return { k, alpha };
}

void Normalise(BiquadCoefficients& c, float alpha, float k) noexcept
{
    const float norm = 1.0f / (1.0f + alpha);
    c.a0 = 1.0f;
    c.a1 = -2.0f * k * norm;
    c.a2 = (1.0f - alpha) * norm;
    c.b0 *= norm;
    c.b1 *= norm;
    c.b2 *= norm;
}

} // namespace

void DesignHighPass(BiquadCoefficients& coefficients, float w0, float bandwidthOctaves) noexcept
{
    const DesignTerms t = ComputeTerms(w0, bandwidthOctaves);
    coefficients.b0 = (1.0f + t.cosine) * 0.5f;
    coefficients.b1 = -(1.0f + t.cosine);
    coefficients.b2 = (1.0f + t.cosine) * 0.5f;
    Normalise(coefficients, t.alpha, t.cosine);
}

void DesignBandPass(BiquadCoefficients& coefficients, float w0, float bandwidthOctaves) noexcept
{
    const DesignTerms t = ComputeTerms(w0, bandwidthOctaves);
    coefficients.b0 = t.alpha;
    coefficients.b1 = 0.0f;
    coefficients.b2 = -t.alpha;
    Normalise(coefficients, t.alpha, t.cosine);
}

} // namespace vantrix
