/*
 * Provides the sample-level building blocks of the bank recordings. These are sample counts at the
 * bank rate, cookbook biquads normalised by a0, a PolyBLEP square oscillator, seeded noise and
 * summed metallic squares, closed-form envelope and glide phase, and quantisation. FinishRecording
 * runs each channel through a fresh high-pass, an end fade and a windowed mean removal, then
 * scales all channels by one shared factor and interleaves them. Each Biquad keeps its own
 * history, which ProcessAll clears before filtering.
 */
#include "soundgen/DrumSynthesis.h"

#include "soundgen/Synthesis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vantrix::soundgen
{

namespace
{

constexpr double kTwoPi = 2.0 * std::numbers::pi;

/** Polynomial band-limited step: the correction added around a discontinuity of a naive
    waveform, for the phase `t` (0..1) and the per-sample increment `dt`. */
double PolyBlep(double t, double dt)
{
    // Just after the rising edge at phase 0, x runs 0..1 and 2x - x² - 1 climbs from -1 to 0; with
    // dt = 0.01 and t = 0.005, x = 0.5 gives -0.25.
    if (t < dt)
    {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    // Just before the wrap, x runs -1..0 and (x + 1)² climbs from 0 to 1, so the step is smoothed
    // on both sides.
    if (t > 1.0 - dt)
    {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

} // namespace

int SamplesFor(double seconds)
{
    // std::lround rounds to nearest with halves away from zero, so 0.3 s gives 13230 samples.
    return static_cast<int>(std::lround(seconds * kBankRateHz));
}

// Dividing every coefficient by a0 makes the output coefficient 1, so Process needs no a0 term.
Biquad::Biquad(double b0In, double b1In, double b2In, double a0, double a1In, double a2In)
    : b0(b0In / a0)
    , b1(b1In / a0)
    , b2(b2In / a0)
    , a1(a1In / a0)
    , a2(a2In / a0)
{}

Biquad Biquad::LowPass(double cutoffHz, double q)
{
    // w0 is the corner in radians per sample; 20 Hz gives about 0.00285.
    const double w0 = kTwoPi * cutoffHz / kBankRateHz;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    // At DC the numerator and denominator both sum to 2(1 - c), so the gain there is exactly 1.
    return Biquad((1.0 - c) * 0.5, 1.0 - c, (1.0 - c) * 0.5, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::HighPass(double cutoffHz, double q)
{
    const double w0 = kTwoPi * cutoffHz / kBankRateHz;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    // The numerator sums to zero at DC, which is why FinishRecording uses this form to strip a
    // constant offset.
    return Biquad((1.0 + c) * 0.5, -(1.0 + c), (1.0 + c) * 0.5, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

Biquad Biquad::BandPass(double centreHz, double q)
{
    const double w0 = kTwoPi * centreHz / kBankRateHz;
    const double alpha = std::sin(w0) / (2.0 * q);
    const double c = std::cos(w0);
    // The zeros at DC and at half the rate leave only the band around centreHz.
    return Biquad(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

double Biquad::Process(double x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // Each history value must be shifted before it is overwritten, so x2 takes x1 before x1 takes
    // the new input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void Biquad::ProcessAll(std::vector<double>& signal)
{
    // Clearing the history makes the result depend only on this signal, not on anything filtered
    // before.
    x1 = x2 = y1 = y2 = 0.0;
    for (double& s : signal)
        s = Process(s);
}

SquareOscillator::SquareOscillator(double frequencyHz, double startPhase)
    : increment(frequencyHz / kBankRateHz)
    , phase(startPhase - std::floor(startPhase))
{}

double SquareOscillator::Next()
{
    double value = phase < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase, increment);
    const double half = phase + 0.5;
    // Shifting the phase by half a cycle moves the falling edge at 0.5 to 0, so the same
    // correction applies, subtracted because that edge falls.
    value -= PolyBlep(half - std::floor(half), increment);
    phase += increment;
    // One subtraction wraps correctly only while increment stays below 1.
    if (phase >= 1.0)
        phase -= 1.0;
    return value;
}

std::vector<double> WhiteNoise(int length, std::uint64_t seed)
{
    DeterministicRandom random(seed);
    // A negative length yields an empty signal.
    std::vector<double> noise(static_cast<std::size_t>(std::max(length, 0)));
    for (double& n : noise)
        n = random.NextBipolar();
    return noise;
}

double Decay(double timeSeconds, double seconds)
{
    // At timeSeconds == seconds the envelope is e⁻¹, about 0.368.
    return std::exp(-timeSeconds / seconds);
}

double GlidingCycles(double timeSeconds, double startHz, double endHz, double glideSeconds)
{
    // This is the integral of endHz + (startHz - endHz)·e^(-t/τ); with 200 to 50 Hz, τ = 0.1 and t
    // = 0.1 it gives 5 + 150·0.1·0.632 ≈ 14.48 cycles.
    const double glide =
        glideSeconds > 0.0 ? (startHz - endHz) * glideSeconds * (1.0 - std::exp(-timeSeconds / glideSeconds)) : 0.0;
    return endHz * timeSeconds + glide;
}

std::vector<double> MetallicSquares(int length, const std::vector<double>& frequenciesHz, std::uint64_t phaseSeed)
{
    DeterministicRandom random(phaseSeed);
    std::vector<SquareOscillator> oscillators;
    for (double hz : frequenciesHz)
        oscillators.emplace_back(hz, 0.5 * (random.NextBipolar() + 1.0));
    // Dividing by the count bounds the sum to about -1..1, and an empty list yields silence
    // instead of a division by zero.
    const double scale = frequenciesHz.empty() ? 0.0 : 1.0 / static_cast<double>(frequenciesHz.size());

    std::vector<double> sum(static_cast<std::size_t>(std::max(length, 0)));
    for (double& s : sum)
    {
        double value = 0.0;
        for (SquareOscillator& oscillator : oscillators)
            value += oscillator.Next();
        s = value * scale;
    }
    return sum;
}

void Quantise(std::vector<double>& signal, int bits, double fullScale)
{
    // With bits 8 and fullScale 1 there are 128 steps per unit, so 0.3 becomes round(38.4) / 128 =
    // 0.296875.
    const double steps = std::ldexp(1.0, bits - 1) / fullScale;
    for (double& s : signal)
        s = std::round(s * steps) / steps;
}

std::vector<float> FinishRecording(std::vector<std::vector<double>> channels, const FinishSettings& finish)
{
    // All channels are taken to be as long as the first.
    const std::size_t length = channels.empty() ? 0 : channels.front().size();
    // The fade is clamped to the channel length.
    const int fadeSamples = std::min(SamplesFor(finish.fadeSeconds), static_cast<int>(length));

    for (std::vector<double>& channel : channels)
    {
        if (finish.dcCutHz > 0.0)
            Biquad::HighPass(finish.dcCutHz, kButterworthQ).ProcessAll(channel);

        for (int i = 0; i < fadeSamples; ++i)
        {
            // Weight 1 at the start of the fade, exactly 0 at the last sample.
            const double x = static_cast<double>(i + 1) / static_cast<double>(fadeSamples);
            // This weights the last fadeSamples samples; with 4 the weights are 0.854, 0.5, 0.146
            // and 0.
            channel[length - static_cast<std::size_t>(fadeSamples) + static_cast<std::size_t>(i)] *=
                0.5 * (1.0 + std::cos(std::numbers::pi * x));
        }
        // This keeps the last sample at exactly zero, whatever the rounding.
        if (fadeSamples > 0)
            channel.back() = 0.0;

        // The mean, taken out under a Hann window (0 at both ends, sum = (length - 1) / 2).
        if (length > 2)
        {
            double sum = 0.0;
            for (double s : channel)
                sum += s;
            // The Hann weights over 0..length-1 sum to (length - 1) / 2, so subtracting offset
            // times each weight removes exactly the channel's total.
            const double windowSum = 0.5 * static_cast<double>(length - 1);
            const double offset = sum / windowSum;
            for (std::size_t i = 0; i < length; ++i)
            {
                // The weight is 0 at the first and last index, so both ends stay exactly where the
                // fade and the start left them.
                const double hann =
                    0.5 * (1.0 - std::cos(kTwoPi * static_cast<double>(i) / static_cast<double>(length - 1)));
                channel[i] -= offset * hann;
            }
        }
    }

    // One peak taken over every channel keeps the stereo balance when all are scaled.
    double loudest = 0.0;
    for (const std::vector<double>& channel : channels)
        for (double s : channel)
            loudest = std::max(loudest, std::fabs(s));
    // An all-zero recording gets scale 0 rather than a division by zero.
    const double scale = loudest > 0.0 ? finish.peak / loudest : 0.0;

    const std::size_t count = channels.size();
    // Frame i of channel c goes to index i·count + c, so in stereo sample 3 of the right channel
    // lands at 7.
    std::vector<float> frames(length * count);
    for (std::size_t c = 0; c < count; ++c)
        for (std::size_t i = 0; i < length; ++i)
            frames[i * count + c] = static_cast<float>(channels[c][i] * scale);
    return frames;
}

} // namespace vantrix::soundgen
