#pragma once

// Small measurement helpers for voice tests: level, pitch and decay measured from rendered audio.
// Everything works on mono float buffers with a known sample rate; times are in seconds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vantrix::test
{

/** A time-stamped level: an envelope point or an instantaneous frequency. */
struct TimedValue
{
    double timeSeconds;
    double value;
};

inline std::size_t IndexAt(double seconds, double sampleRate, std::size_t size)
{
    if (!(seconds > 0.0))
        return 0;
    return std::min(size, static_cast<std::size_t>(seconds * sampleRate));
}

/** Root mean square of x[begin, end). */
inline double Rms(const std::vector<float>& x, std::size_t begin, std::size_t end)
{
    end = std::min(end, x.size());
    if (begin >= end)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

/** Root mean square over a time window. */
inline double RmsBetween(const std::vector<float>& x, double sampleRate, double fromSeconds, double toSeconds)
{
    return Rms(x, IndexAt(fromSeconds, sampleRate, x.size()), IndexAt(toSeconds, sampleRate, x.size()));
}

/** Largest absolute value of x[begin, end). */
inline double Peak(const std::vector<float>& x, std::size_t begin = 0, std::size_t end = static_cast<std::size_t>(-1))
{
    end = std::min(end, x.size());
    double peak = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
    return peak;
}

inline double ToDb(double ratio)
{
    return 20.0 * std::log10(ratio);
}

/** True when every sample of x[begin, end) is exactly 0.0. */
inline bool IsExactlySilent(const std::vector<float>& x, std::size_t begin = 0,
                            std::size_t end = static_cast<std::size_t>(-1))
{
    end = std::min(end, x.size());
    for (std::size_t i = begin; i < end; ++i)
        if (x[i] != 0.0f)
            return false;
    return true;
}

/** Times of the zero crossings (both directions) in a window, linearly interpolated between the
    two samples around each crossing. */
inline std::vector<double> ZeroCrossingTimes(const std::vector<float>& x, double sampleRate, double fromSeconds = 0.0,
                                             double toSeconds = 1e9)
{
    std::vector<double> times;
    const std::size_t begin = std::max<std::size_t>(1, IndexAt(fromSeconds, sampleRate, x.size()));
    const std::size_t end = IndexAt(toSeconds, sampleRate, x.size());
    for (std::size_t i = begin; i < end; ++i)
    {
        const double a = x[i - 1];
        const double b = x[i];
        if ((a < 0.0 && b >= 0.0) || (a > 0.0 && b <= 0.0))
        {
            const double fraction = a / (a - b);
            times.push_back((static_cast<double>(i - 1) + fraction) / sampleRate);
        }
    }
    return times;
}

/** Mean frequency over a window from its rising zero crossings: (crossings - 1) periods between
    the first and the last. 0 when fewer than two crossings. */
inline double FrequencyByZeroCrossings(const std::vector<float>& x, double sampleRate, double fromSeconds,
                                       double toSeconds)
{
    std::vector<double> rising;
    const std::size_t begin = std::max<std::size_t>(1, IndexAt(fromSeconds, sampleRate, x.size()));
    const std::size_t end = IndexAt(toSeconds, sampleRate, x.size());
    for (std::size_t i = begin; i < end; ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double a = x[i - 1];
            const double b = x[i];
            rising.push_back((static_cast<double>(i - 1) + a / (a - b)) / sampleRate);
        }
    if (rising.size() < 2)
        return 0.0;
    return static_cast<double>(rising.size() - 1) / (rising.back() - rising.front());
}

/** Instantaneous frequency from successive zero crossings: each half period gives
    0.5 / its length, stamped at its middle. */
inline std::vector<TimedValue> HalfPeriodFrequencies(const std::vector<float>& x, double sampleRate,
                                                     double fromSeconds = 0.0, double toSeconds = 1e9)
{
    const std::vector<double> crossings = ZeroCrossingTimes(x, sampleRate, fromSeconds, toSeconds);
    std::vector<TimedValue> result;
    for (std::size_t i = 1; i < crossings.size(); ++i)
        result.push_back({ 0.5 * (crossings[i] + crossings[i - 1]), 0.5 / (crossings[i] - crossings[i - 1]) });
    return result;
}

/** Frequency of the strongest autocorrelation peak between minHz and maxHz over a window. */
inline double FrequencyByAutocorrelation(const std::vector<float>& x, double sampleRate, double fromSeconds,
                                         double toSeconds, double minHz, double maxHz)
{
    const std::size_t begin = IndexAt(fromSeconds, sampleRate, x.size());
    const std::size_t end = IndexAt(toSeconds, sampleRate, x.size());
    const auto minLag = static_cast<std::size_t>(sampleRate / maxHz);
    const auto maxLag = static_cast<std::size_t>(sampleRate / minHz);
    if (end <= begin + maxLag + 2)
        return 0.0;
    auto correlation = [&](std::size_t lag) {
        double sum = 0.0;
        for (std::size_t i = begin; i + lag < end; ++i)
            sum += static_cast<double>(x[i]) * x[i + lag];
        return sum / static_cast<double>(end - begin - lag);
    };
    std::size_t bestLag = minLag;
    double best = correlation(minLag);
    for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag)
    {
        const double c = correlation(lag);
        if (c > best)
        {
            best = c;
            bestLag = lag;
        }
    }
    // Parabolic refinement around the best lag.
    double lag = static_cast<double>(bestLag);
    if (bestLag > minLag && bestLag < maxLag)
    {
        const double left = correlation(bestLag - 1);
        const double right = correlation(bestLag + 1);
        const double denominator = left - 2.0 * best + right;
        if (denominator != 0.0)
            lag += 0.5 * (left - right) / denominator;
    }
    return sampleRate / lag;
}

/** Envelope of a tonal sound: the largest |x| between successive zero crossings, stamped at
    where it occurs. Follows a decaying tone closely without the ripple of a windowed RMS. */
inline std::vector<TimedValue> HalfCyclePeakEnvelope(const std::vector<float>& x, double sampleRate)
{
    std::vector<TimedValue> envelope;
    double peak = 0.0;
    std::size_t peakIndex = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const bool crossing = i > 0 && ((x[i - 1] < 0.0f && x[i] >= 0.0f) || (x[i - 1] > 0.0f && x[i] <= 0.0f));
        if (crossing && peak > 0.0)
        {
            envelope.push_back({ static_cast<double>(peakIndex) / sampleRate, peak });
            peak = 0.0;
        }
        if (std::fabs(x[i]) > peak)
        {
            peak = std::fabs(x[i]);
            peakIndex = i;
        }
    }
    if (peak > 0.0)
        envelope.push_back({ static_cast<double>(peakIndex) / sampleRate, peak });
    return envelope;
}

/** Envelope of any sound as RMS over consecutive windows, stamped at each window's middle. */
inline std::vector<TimedValue> RmsEnvelope(const std::vector<float>& x, double sampleRate, double windowSeconds)
{
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(windowSeconds * sampleRate));
    std::vector<TimedValue> envelope;
    for (std::size_t begin = 0; begin + window <= x.size(); begin += window)
        envelope.push_back({ (static_cast<double>(begin) + 0.5 * static_cast<double>(window)) / sampleRate,
                             Rms(x, begin, begin + window) });
    return envelope;
}

/** Time after which an envelope stays more than `dropDb` below its maximum: the last point at or
    above that level, interpolated in dB towards the point after it. Using the last such point
    makes a momentary dip (two zero crossings close together, a beat) harmless. -1 when the
    envelope never falls that far. */
inline double TimeToFall(const std::vector<TimedValue>& envelope, double dropDb)
{
    if (envelope.empty())
        return -1.0;
    const auto top = std::max_element(envelope.begin(), envelope.end(),
                                      [](const TimedValue& a, const TimedValue& b) { return a.value < b.value; });
    const double thresholdDb = ToDb(top->value) - dropDb;
    auto levelDb = [](const TimedValue& p) { return p.value > 0.0 ? ToDb(p.value) : -1000.0; };
    auto last = envelope.end() - 1;
    while (last != top && levelDb(*last) < thresholdDb)
        --last;
    if (last == envelope.end() - 1)
        return -1.0; // still above the threshold at the end
    const auto next = last + 1;
    const double fraction = (levelDb(*last) - thresholdDb) / (levelDb(*last) - levelDb(*next));
    return last->timeSeconds + fraction * (next->timeSeconds - last->timeSeconds);
}

/** Energy decay curve (backward integration of the squared signal, as used for reverberation
    times): at each hop, the square root of the energy still to come, so it reads in the same dB
    as an amplitude envelope. Smooth and monotonic even for noise, and it falls at the rate of the
    sound's exponential decay. */
inline std::vector<TimedValue> EnergyDecayCurve(const std::vector<float>& x, double sampleRate, double hopSeconds)
{
    const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(hopSeconds * sampleRate));
    std::vector<double> remaining(x.size() + 1, 0.0);
    for (std::size_t i = x.size(); i-- > 0;)
        remaining[i] = remaining[i + 1] + static_cast<double>(x[i]) * x[i];
    std::vector<TimedValue> curve;
    for (std::size_t i = 0; i < x.size(); i += hop)
        curve.push_back({ static_cast<double>(i) / sampleRate, std::sqrt(remaining[i]) });
    return curve;
}

/** How far past `toDb` a slope fit keeps looking, for envelopes that wobble across the limit. */
inline constexpr double kSlopeStopMarginDb = 10.0;

/** Least-squares slope, in dB per second, of an envelope over the stretch where it lies between
    `fromDb` and `toDb` below its maximum (after the maximum). 0 when fewer than two points. */
inline double DecaySlopeDbPerSecond(const std::vector<TimedValue>& envelope, double fromDb, double toDb)
{
    if (envelope.empty())
        return 0.0;
    const auto top = std::max_element(envelope.begin(), envelope.end(),
                                      [](const TimedValue& a, const TimedValue& b) { return a.value < b.value; });
    const double topDb = ToDb(top->value);
    double n = 0.0, st = 0.0, sd = 0.0, stt = 0.0, std2 = 0.0;
    for (auto it = top; it != envelope.end(); ++it)
    {
        if (!(it->value > 0.0))
            break;
        const double below = topDb - ToDb(it->value);
        if (below > toDb + kSlopeStopMarginDb)
            break; // well past the stretch: stop before any floor
        if (below < fromDb || below > toDb)
            continue;
        n += 1.0;
        st += it->timeSeconds;
        sd += ToDb(it->value);
        stt += it->timeSeconds * it->timeSeconds;
        std2 += it->timeSeconds * ToDb(it->value);
    }
    const double denominator = n * stt - st * st;
    if (n < 2.0 || denominator == 0.0)
        return 0.0;
    return (n * std2 - st * sd) / denominator;
}

/** Element-wise difference a - b (the shorter length). */
inline std::vector<float> Difference(const std::vector<float>& a, const std::vector<float>& b)
{
    std::vector<float> d(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < d.size(); ++i)
        d[i] = a[i] - b[i];
    return d;
}

/** Relative difference |a - b| / |reference|. */
inline double RelativeError(double a, double b)
{
    return std::fabs(a - b) / std::fabs(b);
}

} // namespace vantrix::test
