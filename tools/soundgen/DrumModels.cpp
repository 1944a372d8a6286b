/*
 * Synthesises each drum-machine instrument from a design. A model builds one buffer of doubles per
 * channel, sample by sample, from seeded white noise, stateful Biquad filters, oscillators, and
 * the Decay and SoftOnset envelopes at times from TimeOf. It then hands the channels to
 * FinishRecording with Finish's peak, fade length and DC cut. Every random element comes from the
 * design's seed, offset per channel and per stream, so the same design always renders the same
 * samples. BodyCycle is the exception: it scales one waveform cycle to the peak itself and gets no
 * finishing.
 */
#include "soundgen/DrumModels.h"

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

/** Seed offset between the left and the right channel of a stereo model. */
constexpr std::uint64_t kRightChannelSeed = 0x5EED0001;
/** Seed offset of a second noise stream within one channel. */
constexpr std::uint64_t kSecondStreamSeed = 0xB0B;

/** Fades take this share of a recording, within the limits below: long enough to hide the cut,
    short enough to leave the decay its own shape. */
constexpr double kFadeShare = 0.12;
constexpr double kShortestFadeSeconds = 0.002;
constexpr double kLongestFadeSeconds = 0.12;

/** Rise times of the onsets that start every model from exactly 0, in seconds. */
constexpr double kDrumRiseSeconds = 0.0003;
constexpr double kSharpRiseSeconds = 0.0001;

// Converts a sample index to seconds at the bank rate; every envelope and phase in this file is a
// function of this time.
double TimeOf(int index)
{
    return static_cast<double>(index) / kBankRateHz;
}

FinishSettings Finish(double seconds, double peak, double dcCutHz = 20.0)
{
    // The fade is 12% of the recording, clamped to 2–120 ms. A 0.5 s sound fades over 60 ms, a 2 s
    // sound over 120 ms rather than 240 ms, and a 10 ms click over 2 ms rather than 1.2 ms.
    return { peak, std::clamp(kFadeShare * seconds, kShortestFadeSeconds, kLongestFadeSeconds), dcCutHz };
}

double Sine(double cycles)
{
    return std::sin(kTwoPi * cycles);
}

/** A rise over `attackSeconds` then an exponential fall: one stroke of a shaker. */
double Stroke(double sinceStrokeSeconds, double attackSeconds, double decaySeconds)
{
    // A stroke scheduled later than t contributes nothing yet, so strokes can be summed over the
    // whole recording.
    if (sinceStrokeSeconds < 0.0)
        return 0.0;
    return SoftOnset(sinceStrokeSeconds, attackSeconds) * Decay(sinceStrokeSeconds, decaySeconds);
}

/** Metal is rolled off above this frequency, in Hz: the air that the drum machines' converters
    never passed. */
constexpr double kMetalTopHz = 16000.0;

/** Frequencies of a tambourine's jingles, in Hz: inharmonic, all in the top octaves. */
const std::vector<double>& JingleHz()
{
    static const std::vector<double> hz { 5270.0, 6630.0, 7410.0, 8890.0, 10150.0, 11730.0 };
    return hz;
}

} // namespace

std::vector<float> Kick(const KickDesign& d)
{
    const int n = SamplesFor(d.seconds);
    const std::vector<double> noise = WhiteNoise(n, d.seed);
    Biquad clickFilter = Biquad::LowPass(d.clickLowPassHz, kButterworthQ);
    // Dividing by tanh(drive) keeps the driven wave's crest at ±1 whatever the drive. With drive
    // 2, a sine value of 0.5 becomes tanh(1)/tanh(2) ≈ 0.790 instead of 0.5, which rounds the
    // wave.
    const double driveNorm = d.drive > 0.0 ? std::tanh(d.drive) : 1.0;

    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        double wave = Sine(GlidingCycles(t, d.startHz, d.endHz, d.glideSeconds));
        if (d.drive > 0.0)
            wave = std::tanh(d.drive * wave) / driveNorm;
        const double body = wave * Decay(t, d.decaySeconds) * SoftOnset(t, kDrumRiseSeconds);
        // clickFilter keeps state between calls, so it must see the noise once, in index order,
        // inside this loop.
        const double click = d.clickWeight * clickFilter.Process(noise[static_cast<std::size_t>(i)])
                             * Decay(t, d.clickDecaySeconds) * SoftOnset(t, kSharpRiseSeconds);
        x[static_cast<std::size_t>(i)] = body + click;
    }
    return FinishRecording({ std::move(x) }, Finish(d.seconds, d.peak));
}

std::vector<float> Snare(const SnareDesign& d)
{
    const int n = SamplesFor(d.seconds);
    std::vector<double> noise = WhiteNoise(n, d.seed);
    // High-pass then low-pass in place leaves the noise band-limited between the two corners
    // before any envelope is applied.
    Biquad::HighPass(d.noiseHighPassHz, kButterworthQ).ProcessAll(noise);
    Biquad::LowPass(d.noiseLowPassHz, kButterworthQ).ProcessAll(noise);

    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        // Both modes start settleRatio times above their final pitch and settle over the same
        // time, so their ratio stays fixed during the settle.
        const double low = Sine(GlidingCycles(t, d.lowModeHz * d.settleRatio, d.lowModeHz, d.settleSeconds));
        const double high = Sine(GlidingCycles(t, d.highModeHz * d.settleRatio, d.highModeHz, d.settleSeconds));
        const double body = (low + d.highModeWeight * high) * Decay(t, d.bodyDecaySeconds);
        const double snares = noise[static_cast<std::size_t>(i)] * Decay(t, d.noiseDecaySeconds);
        x[static_cast<std::size_t>(i)] =
            (d.bodyWeight * body + d.noiseWeight * snares) * SoftOnset(t, kDrumRiseSeconds);
    }
    return FinishRecording({ std::move(x) }, Finish(d.seconds, d.peak));
}

std::vector<float> DrumHead(const DrumHeadDesign& d)
{
    const int n = SamplesFor(d.seconds);
    std::vector<double> slap = WhiteNoise(n, d.seed);
    Biquad::BandPass(d.slapHz, d.slapQ).ProcessAll(slap);

    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        const double fundamental =
            Sine(GlidingCycles(t, d.hz * d.pitchDropRatio, d.hz, d.pitchDropSeconds)) * Decay(t, d.decaySeconds);
        const double overtoneHz = d.hz * d.overtoneRatio;
        // The overtone glides by the same ratio and over the same time as the fundamental, so it
        // stays at overtoneRatio times the fundamental throughout the drop.
        const double overtone = Sine(GlidingCycles(t, overtoneHz * d.pitchDropRatio, overtoneHz, d.pitchDropSeconds))
                                * Decay(t, d.overtoneDecaySeconds);
        const double stroke = slap[static_cast<std::size_t>(i)] * Decay(t, d.slapDecaySeconds);
        x[static_cast<std::size_t>(i)] =
            (fundamental + d.overtoneWeight * overtone + d.slapWeight * stroke) * SoftOnset(t, kDrumRiseSeconds);
    }
    return FinishRecording({ std::move(x) }, Finish(d.seconds, d.peak));
}

std::vector<float> Clap(const ClapDesign& d)
{
    const int n = SamplesFor(d.seconds);
    // The tail is timed from the fourth burst, so burstSeconds is expected to list the latest
    // burst last.
    const double lastBurst = d.burstSeconds[3];
    std::vector<std::vector<double>> channels;
    for (std::uint64_t c = 0; c < 2; ++c)
    {
        // The left channel uses the design seed itself and the right one is offset, so the two
        // noise streams are independent while the bursts land at the same times in both.
        std::vector<double> noise = WhiteNoise(n, d.seed + c * kRightChannelSeed);
        Biquad::BandPass(d.bandHz, d.bandQ).ProcessAll(noise);
        for (int i = 0; i < n; ++i)
        {
            const double t = TimeOf(i);
            double hands = 0.0;
            // Overlapping bursts take the louder envelope rather than adding up, so the hands stay
            // at or below 1 before the tail is added.
            for (double start : d.burstSeconds)
                if (t >= start)
                    hands = std::max(hands,
                                     Decay(t - start, d.burstDecaySeconds) * SoftOnset(t - start, kSharpRiseSeconds));
            const double tail = t >= lastBurst ? d.tailWeight * Decay(t - lastBurst, d.tailDecaySeconds)
                                                     * SoftOnset(t - lastBurst, 0.002)
                                               : 0.0;
            noise[static_cast<std::size_t>(i)] *= hands + tail;
        }
        channels.push_back(std::move(noise));
    }
    return FinishRecording(std::move(channels), Finish(d.seconds, d.peak));
}

std::vector<float> Cowbell(const CowbellDesign& d)
{
    const int n = SamplesFor(d.seconds);
    SquareOscillator low(d.lowHz, 0.0);
    SquareOscillator high(d.highHz, 0.0);
    Biquad band = Biquad::BandPass(d.bandHz, d.bandQ);

    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        // The oscillators and the band-pass keep state from sample to sample, so each must advance
        // exactly once per sample.
        const double tone = band.Process(low.Next() + high.Next());
        const double envelope =
            d.fastWeight * Decay(t, d.fastDecaySeconds) + (1.0 - d.fastWeight) * Decay(t, d.tailDecaySeconds);
        x[static_cast<std::size_t>(i)] = tone * envelope * SoftOnset(t, kDrumRiseSeconds);
    }
    return FinishRecording({ std::move(x) }, Finish(d.seconds, d.peak));
}

std::vector<float> Metal(const MetalDesign& d)
{
    const int n = SamplesFor(d.seconds);
    std::vector<std::vector<double>> channels;
    for (int c = 0; c < d.channels; ++c)
    {
        // Channel 0 uses the design seed unchanged, so a mono design renders the same source as
        // the left channel of a stereo design with the same seed.
        const std::uint64_t seed = d.seed + static_cast<std::uint64_t>(c) * kRightChannelSeed;
        const std::vector<double> metal = MetallicSquares(n, d.oscillatorHz, seed);
        const std::vector<double> noise = WhiteNoise(n, seed + kSecondStreamSeed);

        std::vector<double> source(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = d.metalWeight * metal[i] + d.noiseWeight * noise[i];
        // Fourth-order high-pass: two Butterworth sections.
        Biquad::HighPass(d.highPassHz, kButterworthQ).ProcessAll(source);
        Biquad::HighPass(d.highPassHz, kButterworthQ).ProcessAll(source);
        Biquad::LowPass(kMetalTopHz, kButterworthQ).ProcessAll(source);
        // The band-pass runs on a copy, so the mix below can blend the band-passed and the plain
        // high-passed signal by bandShare.
        std::vector<double> band = source;
        Biquad::BandPass(d.bandHz, d.bandQ).ProcessAll(band);
        for (std::size_t i = 0; i < source.size(); ++i)
            source[i] = d.bandShare * band[i] + (1.0 - d.bandShare) * source[i];

        if (d.quantiseBits > 0)
        {
            // The loudest magnitude is measured after filtering and mixing but before the
            // envelope, so the quantising steps are fixed for the whole recording and the decay
            // falls through them.
            double loudest = 0.0;
            for (double s : source)
                loudest = std::max(loudest, std::fabs(s));
            Quantise(source, d.quantiseBits, loudest);
        }

        for (int i = 0; i < n; ++i)
        {
            const double t = TimeOf(i);
            const double envelope = (d.strikeWeight * Decay(t, d.strikeDecaySeconds)
                                     + (1.0 - d.strikeWeight) * Decay(t, d.ringDecaySeconds))
                                    * SoftOnset(t, d.attackSeconds);
            source[static_cast<std::size_t>(i)] *= envelope;
        }
        channels.push_back(std::move(source));
    }
    return FinishRecording(std::move(channels), Finish(d.seconds, d.peak));
}

std::vector<float> Shaker(const ShakerDesign& d)
{
    const int n = SamplesFor(d.seconds);
    const std::vector<double>& jingleHz = JingleHz();
    std::vector<std::vector<double>> channels;
    for (int c = 0; c < d.channels; ++c)
    {
        const std::uint64_t seed = d.seed + static_cast<std::uint64_t>(c) * kRightChannelSeed;
        std::vector<double> noise = WhiteNoise(n, seed);
        Biquad::HighPass(d.highPassHz, kButterworthQ).ProcessAll(noise);
        Biquad::HighPass(d.highPassHz, kButterworthQ).ProcessAll(noise);
        Biquad::LowPass(d.lowPassHz, kButterworthQ).ProcessAll(noise);

        DeterministicRandom phases(seed + kSecondStreamSeed);
        std::vector<double> jinglePhase;
        // NextBipolar in -1..1 becomes a start phase of 0..1 cycles, so the six jingles do not all
        // start in step.
        for (std::size_t k = 0; k < jingleHz.size(); ++k)
            jinglePhase.push_back(0.5 * (phases.NextBipolar() + 1.0));

        for (int i = 0; i < n; ++i)
        {
            const double t = TimeOf(i);
            double strokes = 0.0;
            double ring = 0.0;
            // strokeCount indexes the three-element stroke arrays. Each stroke drives the noise
            // with decaySeconds and the jingles with jingleDecaySeconds, both rising over the same
            // attack.
            for (int s = 0; s < d.strokeCount; ++s)
            {
                strokes += d.strokeWeight[s] * Stroke(t - d.strokeSeconds[s], d.attackSeconds, d.decaySeconds);
                ring += d.strokeWeight[s] * Stroke(t - d.strokeSeconds[s], d.attackSeconds, d.jingleDecaySeconds);
            }
            double jingles = 0.0;
            // The jingle sum is skipped when its weight is 0. Dividing by the number of jingles
            // below keeps their sum within jingleWeight times the ring envelope.
            if (d.jingleWeight > 0.0)
                for (std::size_t k = 0; k < jingleHz.size(); ++k)
                    jingles += Sine(jingleHz[k] * t + jinglePhase[k]);
            // The filtered noise buffer is overwritten in place with the channel's output, so each
            // index is read before it is written.
            noise[static_cast<std::size_t>(i)] =
                noise[static_cast<std::size_t>(i)] * strokes
                + d.jingleWeight * jingles * ring / static_cast<double>(jingleHz.size());
        }
        channels.push_back(std::move(noise));
    }
    return FinishRecording(std::move(channels), Finish(d.seconds, d.peak));
}

std::vector<float> Bell(const BellDesign& d)
{
    const int n = SamplesFor(d.seconds);
    std::vector<double> strike = WhiteNoise(n, d.seed);
    Biquad::HighPass(2000.0, kButterworthQ).ProcessAll(strike); // a bright tick of the stick
    constexpr double kStrikeDecaySeconds = 0.002;

    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        double tone = 0.0;
        // partialCount indexes the four-element partial arrays, so it must stay between 0 and 4;
        // each partial decays on its own time.
        for (int p = 0; p < d.partialCount; ++p)
            tone += d.partialWeight[p] * Sine(d.partialHz[p] * t) * Decay(t, d.partialDecaySeconds[p]);
        const double tick = d.strikeWeight * strike[static_cast<std::size_t>(i)] * Decay(t, kStrikeDecaySeconds);
        x[static_cast<std::size_t>(i)] = (tone + tick) * SoftOnset(t, kSharpRiseSeconds);
    }
    return FinishRecording({ std::move(x) }, Finish(d.seconds, d.peak));
}

std::vector<float> Chime(const ChimeDesign& d)
{
    const int n = SamplesFor(d.seconds);
    // Each ping: a bar's fundamental and its first inharmonic overtone (2.76 x, shorter).
    constexpr double kOvertoneRatio = 2.76;
    constexpr double kOvertoneWeight = 0.35;
    constexpr double kOvertoneDecayShare = 0.4;

    std::vector<double> left(static_cast<std::size_t>(n));
    std::vector<double> right(static_cast<std::size_t>(n));
    for (int k = 0; k < d.pingCount; ++k)
    {
        // Spreads the pings evenly from 0 to 1; a single ping sits at 0.5, the centre of the
        // stereo field.
        const double position = d.pingCount > 1 ? static_cast<double>(k) / (d.pingCount - 1) : 0.5;
        // The pitch steps geometrically. With firstHz 1000, lastHz 2000 and five pings, the middle
        // ping at position 0.5 rings at about 1414 Hz.
        const double hz = d.firstHz * std::pow(d.lastHz / d.firstHz, position);
        const double start = k * d.spacingSeconds;
        // Equal-power pan: at position 0.5 both gains are about 0.707, and their squares always
        // sum to 1.
        const double leftGain = std::cos(0.5 * std::numbers::pi * position);
        const double rightGain = std::sin(0.5 * std::numbers::pi * position);
        // Starts at the ping's first sample; the check below skips any sample that SamplesFor's
        // rounding places just before the start. Overlapping pings add together.
        for (int i = SamplesFor(start); i < n; ++i)
        {
            const double since = TimeOf(i) - start;
            if (since < 0.0)
                continue;
            // The overtone sits under both its own shorter decay and the ping's decay, so it dies
            // faster than the fundamental.
            const double ping = (Sine(hz * since)
                                 + kOvertoneWeight * Sine(kOvertoneRatio * hz * since)
                                       * Decay(since, kOvertoneDecayShare * d.decaySeconds))
                                * Decay(since, d.decaySeconds) * SoftOnset(since, kDrumRiseSeconds);
            left[static_cast<std::size_t>(i)] += leftGain * ping;
            right[static_cast<std::size_t>(i)] += rightGain * ping;
        }
    }
    return FinishRecording({ std::move(left), std::move(right) }, Finish(d.seconds, d.peak));
}

std::vector<float> Whistle(const WhistleDesign& d)
{
    const int n = SamplesFor(d.seconds);
    std::vector<double> breath = WhiteNoise(n, d.seed);
    constexpr double kBreathQ = 2.0;
    Biquad::BandPass(d.hz, kBreathQ).ProcessAll(breath);

    // The breath stops: the tone falls by five time constants (about 43 dB) over the release.
    constexpr double kReleaseTimeConstants = 5.0;
    // Samples after this time take the release decay; the time constant is a fifth of
    // releaseSeconds, so a 0.1 s release decays with 20 ms.
    const double releaseStart = d.seconds - d.releaseSeconds;

    std::vector<double> x(static_cast<std::size_t>(n));
    double phase = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        const double hz = d.hz * (1.0 + d.trillDepth * Sine(d.trillHz * t));
        double envelope = SoftOnset(t, d.attackSeconds);
        if (t > releaseStart)
            envelope *= Decay(t - releaseStart, d.releaseSeconds / kReleaseTimeConstants);
        x[static_cast<std::size_t>(i)] =
            (Sine(phase) + d.breathWeight * breath[static_cast<std::size_t>(i)]) * envelope;
        // The phase is accumulated from the momentary frequency rather than computed as hz times
        // t. With hz times t, the trill's swing would scale with elapsed time instead of staying a
        // small warble. Wrapping keeps the phase in 0..1.
        phase += hz / kBankRateHz;
        phase -= std::floor(phase);
    }
    return FinishRecording({ std::move(x) }, Finish(d.seconds, d.peak));
}

std::vector<float> Rattle(const RattleDesign& d)
{
    const int n = SamplesFor(d.seconds);
    const std::vector<double> noise = WhiteNoise(n, d.seed);
    DeterministicRandom random(d.seed + kSecondStreamSeed);

    // The hits: evenly spaced, each a little early or late and a little louder or softer.
    constexpr double kJitterShare = 0.25;
    std::vector<double> hitStart;
    std::vector<double> hitLevel;
    const double spacing = 1.0 / d.hitsPerSecond;
    // Hits are spaced 1/hitsPerSecond apart. With 20 hits per second the spacing is 50 ms and each
    // later hit moves by up to ±12.5 ms.
    for (double start = 0.0; start < d.seconds; start += spacing)
    {
        // The first hit is never jittered, so the rattle starts at 0. Random numbers are drawn in
        // a fixed order, jitter then level, so reordering these calls changes every later hit.
        const double jitter = start > 0.0 ? kJitterShare * spacing * random.NextBipolar() : 0.0;
        hitStart.push_back(start + jitter);
        // Each hit's level is 0.6–1.0, further scaled by the overall decay at its nominal start
        // time, so the run dies away together.
        hitLevel.push_back((0.8 + 0.2 * random.NextBipolar()) * Decay(start, d.decaySeconds));
    }

    std::vector<double> excitation(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        double level = 0.0;
        // Overlapping hits take the louder envelope, as the clap's bursts do, rather than summing.
        for (std::size_t h = 0; h < hitStart.size(); ++h)
            if (t >= hitStart[h])
                level = std::max(level, hitLevel[h] * Decay(t - hitStart[h], d.hitDecaySeconds)
                                            * SoftOnset(t - hitStart[h], kSharpRiseSeconds));
        excitation[static_cast<std::size_t>(i)] = noise[static_cast<std::size_t>(i)] * level;
    }
    // The resonant ring is filtered from a copy, so the dry excitation is still there to add back.
    std::vector<double> ring = excitation;
    Biquad::BandPass(d.ringHz, d.ringQ).ProcessAll(ring);
    constexpr double kWoodShare = 0.3; // the dry click of tooth on bone beside the ring
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] += kWoodShare * excitation[i];
    return FinishRecording({ std::move(ring) }, Finish(d.seconds, d.peak));
}

std::vector<float> Click(const ClickDesign& d)
{
    const int n = SamplesFor(d.seconds);
    std::vector<double> noise = WhiteNoise(n, d.seed);
    Biquad::LowPass(d.noiseLowPassHz, kButterworthQ).ProcessAll(noise);

    // A sine knock and a low-passed noise burst, each with its own decay, under the sharpest
    // onset.
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const double t = TimeOf(i);
        const double knock = Sine(d.knockHz * t) * Decay(t, d.knockDecaySeconds);
        const double burst = d.noiseWeight * noise[static_cast<std::size_t>(i)] * Decay(t, d.noiseDecaySeconds);
        x[static_cast<std::size_t>(i)] = (knock + burst) * SoftOnset(t, kSharpRiseSeconds);
    }
    // The click is only milliseconds long: a DC cut would ring longer than the click itself.
    return FinishRecording({ std::move(x) }, Finish(d.seconds, d.peak, 0.0));
}

std::vector<float> BodyCycle(int length, double secondHarmonic, int channels, double peak)
{
    // A negative length gives an empty buffer, and a length of 0 skips the loop, so both return no
    // frames.
    std::vector<double> wave(static_cast<std::size_t>(std::max(length, 0)));
    double loudest = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const double x = kTwoPi * static_cast<double>(i) / static_cast<double>(length);
        // With secondHarmonic 0.5 the crest lies near x = 2π/3, about 1.299. The sampled maximum
        // is tracked instead, so the scaled wave reaches exactly peak on its loudest sample.
        wave[static_cast<std::size_t>(i)] = std::sin(x) - secondHarmonic * std::sin(2.0 * x);
        loudest = std::max(loudest, std::fabs(wave[static_cast<std::size_t>(i)]));
    }
    std::vector<float> frames;
    frames.reserve(wave.size() * static_cast<std::size_t>(channels));
    // Each sample is repeated `channels` times in a row, which interleaves identical channels
    // frame by frame.
    for (double s : wave)
        for (int c = 0; c < channels; ++c)
            frames.push_back(static_cast<float>(s * peak / loudest));
    return frames;
}

} // namespace vantrix::soundgen
