#pragma once

#include <vector>

namespace vantrix::soundgen
{

/** The six square-oscillator frequencies, in Hz, that give each machine's cymbals and hats their
    own clang (MetalDesign::oscillatorHz). Unrelated by any simple ratio, so their sum never
    settles into a chord. */

/** The 808's metal section. */
inline const std::vector<double>& Metal808Hz()
{
    static const std::vector<double> hz { 205.3, 304.4, 369.6, 522.7, 540.0, 800.0 };
    return hz;
}

/** Thinner and closer together: the 606. */
inline const std::vector<double>& Metal606Hz()
{
    static const std::vector<double> hz { 245.0, 306.0, 365.0, 415.0, 437.0, 619.0 };
    return hz;
}

inline const std::vector<double>& Metal909Hz()
{
    static const std::vector<double> hz { 263.0, 400.0, 421.0, 474.0, 587.0, 845.0 };
    return hz;
}

inline const std::vector<double>& Metal505Hz()
{
    static const std::vector<double> hz { 296.0, 357.0, 442.0, 513.0, 631.0, 893.0 };
    return hz;
}

inline const std::vector<double>& Metal707Hz()
{
    static const std::vector<double> hz { 281.0, 333.0, 412.0, 489.0, 604.0, 811.0 };
    return hz;
}

} // namespace vantrix::soundgen
