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

/** How an oscillator at the current rate stands for the 44.1 kHz oscillator of a drum model.

    It runs with `step` (see `RateMatchedStep`), and times `level` it has the 44.1 kHz
    oscillator's amplitude. Started together at u = 1, v = 0, both follow v = A sin p and
    u = A cos(p - t / 2), for the same phase p at the same moment and a turn t per sample. So a
    state (u, v) here stands for the 44.1 kHz state (u + shear x v, level x v), with
    shear = (level x 44.1 kHz step - step) / 2.

    When the pitch moves while the oscillator rings, the 44.1 kHz oscillator keeps its state and
    only its step changes, and its amplitude changes with the moment of the cycle at which that
    happens. `CarryOver` makes the same change here: without it a ringing oscillator keeps its
    own amplitude while `level` jumps, far louder or softer than the 44.1 kHz sound where the
    step is large (high tunes at low rates). At 44.1 kHz the oscillator is the 44.1 kHz one and
    nothing is carried over. */
struct RateMatchedTuning
{
    float step = 0.0f;
    float level = 1.0f;
    double shear = 0.0;
    /** True at 44.1 kHz. */
    bool atTickRate = true;

    /** The tuning for the 44.1 kHz step `stepAt44k` at the rate ratio 44100 / rate. */
    static RateMatchedTuning For(double stepAt44k, double rateRatio) noexcept
    {
        RateMatchedTuning tuning;
        tuning.step = static_cast<float>(RateMatchedStep(stepAt44k, rateRatio));
        tuning.level = static_cast<float>(PeakOfU(stepAt44k) / PeakOfU(tuning.step));
        tuning.shear = 0.5 * (tuning.level * stepAt44k - tuning.step);
        tuning.atTickRate = rateRatio == 1.0;
        return tuning;
    }

    bool operator==(const RateMatchedTuning&) const noexcept = default;
};

/** Moves a ringing oscillator's state from tuning `from` to tuning `to` (see `RateMatchedTuning`):
    through the 44.1 kHz state it stands for, which keeps its values across the change. */
inline void CarryOver(CoupledOscillator<float>& oscillator, const RateMatchedTuning& from,
                      const RateMatchedTuning& to) noexcept
{
    if ((from.atTickRate && to.atTickRate) || from == to)
        return;
    const double v = oscillator.v;
    const double uAt44k = oscillator.u + from.shear * v;
    const double vAt44k = from.level * v;
    const double carried = vAt44k / to.level;
    oscillator.u = static_cast<float>(uAt44k - to.shear * carried);
    oscillator.v = static_cast<float>(carried);
}

} // namespace vantrix
