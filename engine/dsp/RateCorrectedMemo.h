#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace vantrix
{

/** 1 - (1 - b)^ratio: the share per output sample of a one-pole that covers b per 44.1 kHz
    sample, at the rate ratio 44100 / rate. Exact (no transcendental function) at 44.1 kHz. */
inline double RateCorrectedShare(double b, double ratio) noexcept
{
    if (ratio == 1.0)
        return b;
    if (!(b > 0.0))
        return 0.0;
    if (b >= 1.0)
        return 1.0;
    return -std::expm1(ratio * std::log1p(-b));
}

/** `RateCorrectedShare` of float inputs that come back again and again, remembered: the sample
    voice's output glide opens along the same sequence of coefficients after every hit, so the
    players of one engine ask for the same few hundred values over and over, each costing a log
    and an exp away from 44.1 kHz. A small table keyed by the input's bits and the rate serial
    (see VoiceContext::RateSerial) returns the value computed before, bit for bit the same; a
    miss computes and keeps it. Fixed size, no allocation: for the audio thread of one engine. */
class RateCorrectedMemo
{
public:
    double Get(float b, double ratio, std::uint32_t rateSerial) noexcept
    {
        if (ratio == 1.0)
            return b;
        std::uint32_t bits;
        std::memcpy(&bits, &b, sizeof bits);
        Entry& entry = entries[(bits * kHashMultiplier) >> kHashShift];
        if (entry.bits != bits || entry.rateSerial != rateSerial)
            entry = { bits, rateSerial, RateCorrectedShare(b, ratio) };
        return entry.value;
    }

private:
    static constexpr int kIndexBits = 10;
    static constexpr std::uint32_t kHashMultiplier = 2654435761u; // Knuth's multiplicative hash
    static constexpr int kHashShift = 32 - kIndexBits;

    struct Entry
    {
        std::uint32_t bits = 0;
        std::uint32_t rateSerial = 0; // never a live serial: every entry starts empty
        double value = 0.0;
    };
    Entry entries[1 << kIndexBits] {};
};

} // namespace vantrix
