#pragma once

#include <cstdint>
#include <vector>

namespace vantrix::soundgen
{

/*  Signal blocks of the sample-bank recordings (the drum machines' PCM banks, the 909 sample bank
    and the sample layers of the analog models).

    Everything runs in double precision at 44.1 kHz and is a pure function of its arguments:
    noise comes from seeded DeterministicRandom streams, phases from closed forms or from
    accumulators that start at a fixed value, so every run on every machine produces the same
    samples. A recording is built as one or two channels of doubles and turned into the
    interleaved floats that a recipe returns by FinishRecording, which also gives every
    recording the properties the loaders and voices rely on (see there). */

/** Rate of every bank recording, in Hz. */
inline constexpr int kBankRateHz = 44100;

/** Number of samples in `seconds` at kBankRateHz (rounded to the nearest sample). */
int SamplesFor(double seconds);

/** A second-order filter section (the audio-EQ-cookbook forms), direct form I. */
class Biquad
{
public:
    /** Low-pass with its corner at `cutoffHz` and quality `q` (0.7071 is Butterworth). */
    static Biquad LowPass(double cutoffHz, double q);
    /** High-pass with its corner at `cutoffHz` and quality `q`. */
    static Biquad HighPass(double cutoffHz, double q);
    /** Band-pass with 0 dB at `centreHz`; `q` sets its width (centre / bandwidth). */
    static Biquad BandPass(double centreHz, double q);

    /** Filters one sample. */
    double Process(double x);

    /** Filters a whole signal in place, starting from a cleared state. */
    void ProcessAll(std::vector<double>& signal);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

/** Butterworth quality of a single second-order section. */
inline constexpr double kButterworthQ = 0.70710678118654752;

/** A square wave (values -1 and +1) whose edges are smoothed with a two-sample polynomial
    band-limited step, which keeps the aliasing of its harmonics far below the audible partials.
    Starts at phase `startPhase` (0..1; 0 is the start of the high half). */
class SquareOscillator
{
public:
    SquareOscillator(double frequencyHz, double startPhase);

    /** The next sample. */
    double Next();

private:
    double increment;
    double phase;
};

/** White noise, uniform in -1..1, from the seeded generator. */
std::vector<double> WhiteNoise(int length, std::uint64_t seed);

/** exp(-t / seconds): a decay envelope with time constant `seconds`. */
double Decay(double timeSeconds, double seconds);

/** Phase, in cycles, of a tone whose frequency glides exponentially from `startHz` to `endHz`
    with time constant `glideSeconds` (0: no glide, the tone stays at `endHz`). */
double GlidingCycles(double timeSeconds, double startHz, double endHz, double glideSeconds);

/** Sums six (or however many are given) square waves at fixed, unrelated frequencies: the
    metallic source of analog cymbals and hi-hats. Each square starts at its own phase (taken
    from `phaseSeed`), so two channels made with different seeds are decorrelated. Scaled to
    about -1..1. */
std::vector<double> MetallicSquares(int length, const std::vector<double>& frequenciesHz, std::uint64_t phaseSeed);

/** Rounds `signal` to a grid of 2^(bits - 1) steps per unit of `fullScale`: the coarse converters
    of early sample-based drum machines. Zero stays zero. */
void Quantise(std::vector<double>& signal, int bits, double fullScale);

/** What FinishRecording does to the channels of a recording. */
struct FinishSettings
{
    /** Largest absolute sample of the result (over both channels); below full scale. */
    double peak;
    /** Length of the half-cosine fade that ends every channel at exactly 0, in seconds. */
    double fadeSeconds;
    /** Corner of the second-order high-pass that removes the slow offset a one-sided start (a
        kick's first half cycle) leaves; 0 leaves the signal unfiltered. */
    double dcCutHz = 20.0;
};

/** Turns one (mono) or two (left, right) channels of equal length into a recording:
    1. the optional DC high-pass (per channel);
    2. the half-cosine fade over the last fadeSeconds, so the last sample is exactly 0;
    3. the remaining mean of each channel taken out under a Hann window, which is 0 at both ends:
       the mean becomes 0 without moving the first or last sample;
    4. both channels scaled by one factor so the loudest sample is `peak`.
    The result holds the frames interleaved (left, right for stereo). Every channel must start at
    exactly 0 (the models start from silence), so a recording starts and ends without a step. */
std::vector<float> FinishRecording(std::vector<std::vector<double>> channels, const FinishSettings& finish);

} // namespace vantrix::soundgen
