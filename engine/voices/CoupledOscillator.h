#pragma once

#include <cmath>

namespace vantrix
{

/** The sine oscillator of the 808 toms, congas, rim shot and claves: the coupled form
    u := u - v w, then v := v + u w, started at u = 1, v = 0 (so u starts like a cosine).

    Its amplitude never grows or fades whatever the step w (for 0 < w < 2), and changing w while
    it runs glides the pitch without a click. One step of w turns it by 2 asin(w / 2) radians,
    which is w for small steps and a little more for large ones.

    Angular steps are written as a frequency in Hz times `kRadiansPerHz` times the rate ratio
    44100 / rate. `kRadiansPerHz` is the drum circuits' calibration, just below 2 pi / 44100: a
    nominal frequency f sounds at 0.998113 f.

    Thread: audio thread; no allocation. */
template <typename Real>
struct CoupledOscillator
{
    /** Angular step per Hz per 44.1 kHz sample. */
    static constexpr double kRadiansPerHz = 0.000142207053469852;

    Real u = 1;
    Real v = 0;

    /** Restarts the oscillation at its peak (a new hit). */
    void Restart() noexcept
    {
        u = 1;
        v = 0;
    }

    /** One step of `w` radians (roughly); returns the new u. */
    Real Step(Real w) noexcept
    {
        u -= v * w;
        v += u * w;
        return u;
    }
};

/** Largest turn per output sample that `RateMatchedStep` allows: just below half a turn, where
    the coupled form stays well-conditioned. */
inline constexpr double kMaxOscillatorTurnRadians = 3.1;

/** The coupled-form step at the current rate that turns the oscillator exactly as far per second
    as `stepAt44k` does at 44.1 kHz: the 44.1 kHz turn 2 asin(w / 2) is scaled by the rate ratio
    and turned back into a step. So a fixed-pitch oscillator sounds the same pitch at every rate,
    including the slight sharpening that large steps give at 44.1 kHz. The turn is held below
    `kMaxOscillatorTurnRadians`. Computes asin and sin: call it when the pitch or the rate
    changes, not per sample. */
inline double RateMatchedStep(double stepAt44k, double rateRatio) noexcept
{
    if (!(stepAt44k > 0.0) || !(rateRatio > 0.0))
        return 0.0;
    const double half = stepAt44k < 2.0 ? stepAt44k * 0.5 : 1.0;
    double turn = 2.0 * std::asin(half) * rateRatio;
    if (turn > kMaxOscillatorTurnRadians)
        turn = kMaxOscillatorTurnRadians;
    return 2.0 * std::sin(0.5 * turn);
}

/** Peak of u for a step `w` when started at u = 1, v = 0: 1 / sqrt(1 - w^2 / 4), a little above
    1 for large steps (the coupled form keeps u^2 + v^2 - w u v constant). Dividing by it and
    multiplying by its 44.1 kHz value keeps an oscillator's level the same at every rate. */
inline double PeakOfU(double w) noexcept
{
    const double q = 1.0 - 0.25 * w * w;
    return q > 0.0 ? 1.0 / std::sqrt(q) : 1.0;
}

} // namespace vantrix
