#include "engine/voices/PCF.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/SoftClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrix
{

namespace
{

/** The cutoff curve: entry i = e^(5 i / 1024 - 5) - e^-5, limited to 0.00001 .. 1. It reaches 1
    just past entry 1024, so positions up to 1 span about 60 dB of frequency factor. */
constexpr double kCurveSpan = 5.0;
constexpr double kCurveStepsPerUnit = 1024.0;
constexpr float kCurveFloor = 0.00001f;
constexpr float kCurveCeiling = 1.0f;

const std::array<float, PCF::kCurveSize>& CutoffCurve() noexcept
{
    static const std::array<float, PCF::kCurveSize> curve = [] {
        std::array<float, PCF::kCurveSize> values {};
        for (int i = 0; i < PCF::kCurveSize; ++i)
        {
            const double v = std::exp(kCurveSpan * i / kCurveStepsPerUnit - kCurveSpan) - std::exp(-kCurveSpan);
            values[static_cast<std::size_t>(i)] = std::clamp(static_cast<float>(v), kCurveFloor, kCurveCeiling);
        }
        return values;
    }();
    return curve;
}

/** Cutoff and drive follow their controls with this share per 44.1 kHz sample (23 ms). */
constexpr double kControlSmoothing = 0.001;
/** Input conditioning: two DC-removing high-passes and two softening low-passes. */
constexpr double kDcBlockCoefficient = 0.005;
constexpr double kSoftenCoefficient = 0.5;
/** Drive: the blend reaches the clipped copy alone at drive 0.5; its gain is 1 + 100 x drive;
    it enters at half level. */
constexpr float kDriveBlend = 2.0f;
constexpr float kDriveGain = 100.0f;
constexpr float kDrivenLevel = 0.5f;
/** Envelope: attack switches to decay above this; decay falls towards this floor. */
constexpr float kAttackEnd = 0.9f;
constexpr float kDecayFloor = 0.00001f;
/** Attack and decay times at 0 and 1, in seconds, and the share of the way they measure (90 %). */
constexpr double kShortestTimeSeconds = 0.005;
constexpr double kLongestTimeSeconds = 1.0;
/** Without resonance the cutoff reads 0.7 of the curve; resonance raises it to the full curve. */
constexpr double kLowResonanceCutoff = 0.7;
/** The frequency factor: 1.4 x the curve value (never below 0.001 of it). */
constexpr double kMinCurveValue = 0.001;
constexpr double kMaxFactor = 1.4;
/** Damping limits; the band-pass reads resonance as at least 0.12 for its damping. */
constexpr double kMinDamping = 0.1;
constexpr double kMaxDamping = 2.0;
constexpr double kBandPassMinResonance = 0.12;
/** The damping stays this share inside the bound 2 / F - F / 2 beyond which the filter rings
    forever or grows (at the bound itself a pole sits on the unit circle). */
constexpr double kStabilityMargin = 0.9;
constexpr double kBandPassGain = 2.0;
/** Output gain 2 - curve value: up to 6 dB for a closed filter. */
constexpr double kOutputGainBase = 2.0;

} // namespace

PCF::PCF(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
    (void)CutoffCurve(); // fill the shared curve here, not on the audio thread
    UpdateRate();
    UpdateTimes();
}

float PCF::CurveAt(int i) noexcept
{
    return CutoffCurve()[static_cast<std::size_t>(std::clamp(i, 0, kCurveSize - 1))];
}

void PCF::UpdateTimes() noexcept
{
    // ln 10 over the time in 44.1 kHz samples, then corrected for the rate.
    auto share = [this](float x) {
        const double seconds = (1.0 - x) * kShortestTimeSeconds + x * kLongestTimeSeconds;
        const double at44k = std::numbers::ln10 / (seconds * VoiceContext::kTickRateHz);
        return static_cast<float>(OnePoleCoefficient(at44k, context.RateRatio()));
    };
    attackStep = share(attackTime);
    decayStep = share(decayTime);
    timesChanged = false;
}

void PCF::UpdateRate() noexcept
{
    const double r = context.RateRatio();
    controlSmoothStep = OnePoleCoefficient(kControlSmoothing, r);
    dcBlockStep = OnePoleCoefficient(kDcBlockCoefficient, r);
    softenStep = OnePoleCoefficient(kSoftenCoefficient, r);

    // The filter runs two passes per sample. A factor F turns the state by 2 asin(F / 2) per
    // pass; the same frequency at this rate turns it r times as far, F' = 2 sin(r asin(F / 2)).
    // Factors beyond the filter's limit of 1.4 (only below 44.1 kHz) are held at the limit.
    if (warpSerial != context.RateSerial())
    {
        for (int j = 0; j <= kWarpSize; ++j)
        {
            const double factor = kMaxFactor * j / kWarpSize;
            const double halfAngle = r * std::asin(0.5 * factor);
            warp[static_cast<std::size_t>(j)] =
                halfAngle >= 0.5 * std::numbers::pi ? kMaxFactor : std::min(2.0 * std::sin(halfAngle), kMaxFactor);
        }
        warpSerial = context.RateSerial();
    }
    rateSerial = context.RateSerial();
    timesChanged = true;
}

double PCF::ResonanceDamping() noexcept
{
    if (resonance != dampingResonance || filterType != dampingType || AlwaysRecompute())
    {
        dampingResonance = resonance;
        dampingType = filterType;
        const double rho = filterType == kBandPass ? std::max(resonance, kBandPassMinResonance) : resonance;
        resonanceDamping = 2.0 * (1.0 - std::sqrt(rho));
    }
    return resonanceDamping;
}

double PCF::FrequencyFactor(double factorAt44k) const noexcept
{
    if (context.RateRatio() == 1.0)
        return factorAt44k;
    const double position = std::clamp(factorAt44k / kMaxFactor, 0.0, 1.0) * kWarpSize;
    const int j = std::min(static_cast<int>(position), kWarpSize - 1);
    const double f = position - j;
    return warp[static_cast<std::size_t>(j)] * (1.0 - f) + warp[static_cast<std::size_t>(j + 1)] * f;
}

float PCF::FilterSample(float x) noexcept
{
    if (RateNeedsUpdate(rateSerial))
        UpdateRate();
    if (timesChanged)
        UpdateTimes();
    if (!std::isfinite(x))
        x = 0.0f;
    const float d = denormalOffset;

    OnePoleStepWith(cutoffSmooth, cutoff, controlSmoothStep);

    // Envelope.
    if (TakeTrigger() != 0)
    {
        stage = kStageAttack;
        envelope = d + (1.0f - d) * attackStep; // the attack starts from zero
    }
    else
    {
        envelope += d;
        if (stage == kStageAttack)
            envelope += (1.0f - envelope) * attackStep;
        else if (stage == kStageDecay)
            envelope += (kDecayFloor - envelope) * decayStep;
    }
    if (stage == kStageAttack && envelope > kAttackEnd)
        stage = kStageDecay;

    const float driveValue = static_cast<float>(OnePoleStepWith(driveSmooth, drive, controlSmoothStep));

    // Input conditioning for the driven copy: DC removed twice, then softened twice.
    const float a = x - static_cast<float>(OnePoleStepWith(dcBlock1, x, dcBlockStep));
    const float b2 = a - static_cast<float>(OnePoleStepWith(dcBlock2, a, dcBlockStep));
    const float s = static_cast<float>(OnePoleStepWith(smooth1, b2, softenStep));
    const float t = static_cast<float>(OnePoleStepWith(smooth2, s, softenStep));

    // Drive blend: the clean share uses the unconditioned input.
    const float blend = std::min(1.0f, kDriveBlend * driveValue);
    const double u = kDrivenLevel * blend * SoftClip((1.0f + kDriveGain * driveValue) * t) + (1.0f - blend) * x + d;

    // Cutoff position on the curve, held within it.
    const std::array<float, kCurveSize>& curve = CutoffCurve();
    const double position = (envelope * envelopeAmount + cutoffSmooth.y) * kCurveStepsPerUnit;
    double k;
    if (!(position > 0.0)) // also NaN
        k = curve[0];
    else if (position >= kCurveSize - 1)
        k = curve[kCurveSize - 1];
    else
    {
        const int n = static_cast<int>(position);
        const double phi = position - n;
        k = curve[static_cast<std::size_t>(n)] * (1.0 - phi) + curve[static_cast<std::size_t>(n + 1)] * phi;
    }
    k = (1.0 - resonance) * kLowResonanceCutoff * k + resonance * k;

    // Filter coefficients.
    const double m = std::max(k, kMinCurveValue);
    const double frequency = FrequencyFactor(kMaxFactor * m);
    const double bound = kStabilityMargin * (2.0 / frequency - 0.5 * frequency);
    const double q = std::max(kMinDamping, std::min({ ResonanceDamping(), kMaxDamping, bound }));

    // Two passes of the state-variable filter with the same input.
    const double band1 = band + frequency * (u - q * band - low);
    const double low1 = low + frequency * band1;
    high = u - q * band1 - low1;
    band = band1 + frequency * high;
    low = low1 + frequency * band;

    double out;
    switch (filterType)
    {
    case kLowPass: out = low; break;
    case kBandPass: out = kBandPassGain * band; break;
    case kHighPass: out = high; break;
    default: out = u; break;
    }

    const float result = static_cast<float>((out + d) * (kOutputGainBase - k));
    TakeDenormalOffset();
    return result;
}

} // namespace vantrix
