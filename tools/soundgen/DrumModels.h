#pragma once

#include <cstdint>
#include <vector>

namespace vantrix::soundgen
{

/*  Parameterised models of drum-machine instruments. Each takes a design (all times in seconds,
    all frequencies in Hz) and returns a finished recording at 44.1 kHz: interleaved frames,
    starting at 0, ending with a fade to exactly 0, without DC, its loudest sample at the design's
    peak (see FinishRecording). The bank files (Sounds505, Sounds707, Sounds727, Sounds909Bank,
    SoundsLayers) give each instrument of each machine its own design.

    Stereo models make their two channels from independently seeded noise and phases, so the
    instrument sounds wide; the tonal parts are the same in both. */

/** Bass drum: a sine whose pitch falls from startHz to endHz, gently driven (a rounder, 909-like
    wave), under a decay, with a short low-passed noise click on top. */
struct KickDesign
{
    double seconds;
    double startHz;
    double endHz;
    double glideSeconds;
    double decaySeconds;
    /** tanh drive of the body; 0 leaves a pure sine. */
    double drive;
    double clickWeight;
    double clickDecaySeconds;
    double clickLowPassHz;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Kick(const KickDesign& design);

/** Snare drum: two modes of the head (with a short pitch settle) and the snares' noise,
    band-limited between noiseHighPassHz and noiseLowPassHz. bodyWeight 0 gives the snares alone,
    noiseWeight 0 the body alone. */
struct SnareDesign
{
    double seconds;
    double lowModeHz;
    double highModeHz;
    double highModeWeight;
    double settleRatio;
    double settleSeconds;
    double bodyDecaySeconds;
    double bodyWeight;
    double noiseWeight;
    double noiseHighPassHz;
    double noiseLowPassHz;
    double noiseDecaySeconds;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Snare(const SnareDesign& design);

/** A struck drum head: toms, congas, bongos, timbales and rims. The fundamental glides down from
    pitchDropRatio x hz to hz; an overtone at overtoneRatio x hz rings with its own decay; a slap
    (band-passed noise around slapHz) marks the stroke. */
struct DrumHeadDesign
{
    double seconds;
    double hz;
    double pitchDropRatio;
    double pitchDropSeconds;
    double decaySeconds;
    double overtoneRatio;
    double overtoneWeight;
    double overtoneDecaySeconds;
    double slapWeight;
    double slapHz;
    double slapQ;
    double slapDecaySeconds;
    std::uint64_t seed;
    double peak;
};
std::vector<float> DrumHead(const DrumHeadDesign& design);

/** Hand clap: band-passed noise struck by four quick bursts (the hands), then a reverberant
    tail; stereo. */
struct ClapDesign
{
    double seconds;
    double bandHz;
    double bandQ;
    /** Start of each of the four bursts. */
    double burstSeconds[4];
    double burstDecaySeconds;
    double tailWeight;
    double tailDecaySeconds;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Clap(const ClapDesign& design);

/** Cowbell: two square waves a fifth-ish apart through a band-pass, with a fast drop and a
    ringing tail. */
struct CowbellDesign
{
    double seconds;
    double lowHz;
    double highHz;
    double bandHz;
    double bandQ;
    double fastWeight;
    double fastDecaySeconds;
    double tailDecaySeconds;
    double peak;
};
std::vector<float> Cowbell(const CowbellDesign& design);

/** Cymbals and hi-hats: six square oscillators at unrelated frequencies and noise, high-passed
    and shaped by a band-pass, under a two-stage decay (a bright strike that drops quickly into
    a longer ring). With quantiseBits the source is rounded to that many bits before the envelope
    is applied, as the coarse cymbal samples of early drum machines were. Stereo or mono. */
struct MetalDesign
{
    double seconds;
    std::vector<double> oscillatorHz;
    double metalWeight;
    double noiseWeight;
    double highPassHz;
    double bandHz;
    double bandQ;
    /** Share of the band-passed signal in the mix; the rest is the high-passed signal alone. */
    double bandShare;
    double strikeWeight;
    double strikeDecaySeconds;
    double ringDecaySeconds;
    double attackSeconds;
    int quantiseBits;
    int channels;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Metal(const MetalDesign& design);

/** Shakers, maracas, cabasa and tambourines: high-passed noise under up to three strokes (each a
    rise and a fall), with optional tambourine jingles (inharmonic high partials that ring with
    the strokes). */
struct ShakerDesign
{
    double seconds;
    double highPassHz;
    double lowPassHz;
    int strokeCount;
    double strokeSeconds[3];
    double strokeWeight[3];
    double attackSeconds;
    double decaySeconds;
    double jingleWeight;
    double jingleDecaySeconds;
    int channels;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Shaker(const ShakerDesign& design);

/** Bells (agogo): up to four decaying partials with a short strike noise. */
struct BellDesign
{
    double seconds;
    int partialCount;
    double partialHz[4];
    double partialWeight[4];
    double partialDecaySeconds[4];
    double strikeWeight;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Bell(const BellDesign& design);

/** Bar chimes: a run of bell pings from firstHz to lastHz, one every spacingSeconds, panned
    across the stereo field. */
struct ChimeDesign
{
    double seconds;
    int pingCount;
    double firstHz;
    double lastHz;
    double spacingSeconds;
    double decaySeconds;
    double peak;
};
std::vector<float> Chime(const ChimeDesign& design);

/** Whistle: a sine warbled by the pea (a fast trill), with breath noise, dying away over the last
    releaseSeconds as the breath stops. */
struct WhistleDesign
{
    double seconds;
    double hz;
    double trillHz;
    double trillDepth;
    double attackSeconds;
    double releaseSeconds;
    double breathWeight;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Whistle(const WhistleDesign& design);

/** Rattle (quijada): a run of short resonant clicks, the teeth of the jawbone rattling, dying
    away together. */
struct RattleDesign
{
    double seconds;
    double hitsPerSecond;
    double ringHz;
    double ringQ;
    double hitDecaySeconds;
    double decaySeconds;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Rattle(const RattleDesign& design);

/** The attack click of a bass drum: a sharp pulse of low-passed noise with a short tonal knock. */
struct ClickDesign
{
    double seconds;
    double knockHz;
    double knockDecaySeconds;
    double noiseWeight;
    double noiseLowPassHz;
    double noiseDecaySeconds;
    std::uint64_t seed;
    double peak;
};
std::vector<float> Click(const ClickDesign& design);

/** One cycle of a bass drum's body: sin(x) - secondHarmonic x sin(2x) over `length` samples.
    With secondHarmonic 0.5 the wave is flat at its ends (its slope there is 0), so it starts
    and ends at 0 and repeats without a step. Its mean is 0 by construction; no fade or filter is
    applied. `channels` copies of it, interleaved. */
std::vector<float> BodyCycle(int length, double secondHarmonic, int channels, double peak);

} // namespace vantrix::soundgen
