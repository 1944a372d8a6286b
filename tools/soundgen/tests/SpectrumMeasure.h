#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace vantrix::soundgen::test
{

/** In-place radix-2 FFT (size a power of two). */
inline void Fft(std::vector<std::complex<double>>& x)
{
    const std::size_t n = x.size();
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(x[i], x[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length)
        {
            std::complex<double> w(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k)
            {
                const std::complex<double> even = x[start + k];
                const std::complex<double> odd = x[start + k + length / 2] * w;
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

/** The energy spectrum of a whole sound: the power of Hann-windowed frames of `frameSize`
    samples (a power of two), hopping by half a frame, summed; the last frame is zero-padded, so
    a sound shorter than one frame is one padded frame. Bin k lies at k x rate / frameSize Hz;
    bins 0 .. frameSize / 2. */
inline std::vector<double> EnergySpectrum(const std::vector<float>& x, std::size_t frameSize)
{
    std::vector<double> power(frameSize / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame(frameSize);
    const std::size_t hop = frameSize / 2;
    for (std::size_t start = 0; start == 0 || start < x.size(); start += hop)
    {
        for (std::size_t i = 0; i < frameSize; ++i)
        {
            const double hann =
                0.5
                * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frameSize)));
            const std::size_t at = start + i;
            frame[i] = at < x.size() ? hann * x[at] : 0.0;
        }
        Fft(frame);
        for (std::size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm(frame[k]);
    }
    return power;
}

/** Frequency of bin k, in Hz. */
inline double BinHz(std::size_t k, double rate, std::size_t frameSize)
{
    return static_cast<double>(k) * rate / static_cast<double>(frameSize);
}

/** The energy-weighted mean frequency, in Hz. */
inline double SpectralCentroidHz(const std::vector<double>& power, double rate, std::size_t frameSize)
{
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k)
    {
        weighted += BinHz(k, rate, frameSize) * power[k];
        total += power[k];
    }
    return total > 0.0 ? weighted / total : 0.0;
}

/** Share (0..1) of the energy in the bins below `hz`. */
inline double EnergyShareBelow(const std::vector<double>& power, double hz, double rate, std::size_t frameSize)
{
    double below = 0.0;
    double total = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k)
    {
        if (BinHz(k, rate, frameSize) < hz)
            below += power[k];
        total += power[k];
    }
    return total > 0.0 ? below / total : 0.0;
}

/** The strongest frequency between minHz and maxHz, in Hz, refined between bins by a parabola
    through the peak bin and its neighbours (in dB). */
inline double DominantFrequencyHz(const std::vector<double>& power, double rate, std::size_t frameSize, double minHz,
                                  double maxHz)
{
    std::size_t best = 0;
    for (std::size_t k = 1; k + 1 < power.size(); ++k)
    {
        const double hz = BinHz(k, rate, frameSize);
        if (hz >= minHz && hz <= maxHz && (best == 0 || power[k] > power[best]))
            best = k;
    }
    if (best == 0)
        return 0.0;
    const double a = 10.0 * std::log10(power[best - 1] + 1e-300);
    const double b = 10.0 * std::log10(power[best] + 1e-300);
    const double c = 10.0 * std::log10(power[best + 1] + 1e-300);
    const double denominator = a - 2.0 * b + c;
    const double offset = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return BinHz(best, rate, frameSize) + offset * rate / static_cast<double>(frameSize);
}

} // namespace vantrix::soundgen::test
