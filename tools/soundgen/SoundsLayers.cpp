// The "layers" group: the recordings the improved 606, 808 and 909 models play in place of (or
// beside) their circuit models. The 808 clap and hats come in four takes each and the 909 clap in
// seven, because the engine rotates through them from hit to hit; every take differs a little in
// its noise, timing and decay, as successive hits of the real instrument do. The two 808 cymbal
// takes are a dark and a bright one, cross-faded by the cymbal's tone control.

#include "soundgen/DrumModels.h"
#include "soundgen/MetalVoicings.h"
#include "soundgen/SampleBanks.h"

namespace vantrix::soundgen
{

namespace
{

// The group name for this file's recipes. Internal linkage keeps it apart from the bank file's
// kGroup.
constexpr const char* kGroup = "layers";

/** Bits of the 909's cymbal and hat samples. */
constexpr int kMetal909Bits = 6;

// The shared shape of the layer hats and cymbals: metal 1, noise 0.2, strike 0.5, a Q 1 band with
// share 0.55, stereo and peak 0.6. Callers choose the pitch set, length, filter corners, decays,
// bits and seed. The 606 and 808 callers pass 0 bits; the 909 callers pass kMetal909Bits.
MetalDesign MetalLayer(const std::vector<double>& oscillatorHz, double seconds, double highPassHz, double bandHz,
                       double strikeDecaySeconds, double ringDecaySeconds, int bits, std::uint64_t seed)
{
    return { .seconds = seconds,
             .oscillatorHz = oscillatorHz,
             .metalWeight = 1.0,
             .noiseWeight = 0.2,
             .highPassHz = highPassHz,
             .bandHz = bandHz,
             .bandQ = 1.0,
             .bandShare = 0.55,
             .strikeWeight = 0.5,
             .strikeDecaySeconds = strikeDecaySeconds,
             .ringDecaySeconds = ringDecaySeconds,
             .attackSeconds = 0.0002,
             .quantiseBits = bits,
             .channels = 2,
             .seed = seed,
             .peak = 0.6 };
}

// --- 606 -------------------------------------------------------------------------------------
std::vector<float> Cymbal606()
{
    // The three 606 layers share Metal606Hz. The cymbal is 0.9 s with a 280 ms ring, the open hat
    // 0.45 s with 100 ms, and the closed hat 0.1 s with 20 ms, while the high-pass climbs from 5
    // to 7 to 7.5 kHz.
    return Metal(MetalLayer(Metal606Hz(), 0.9, 5000.0, 8000.0, 0.04, 0.28, 0, 0x606C0));
}
std::vector<float> OpenHat606()
{
    return Metal(MetalLayer(Metal606Hz(), 0.45, 7000.0, 9500.0, 0.01, 0.1, 0, 0x606C1));
}
std::vector<float> ClosedHat606()
{
    return Metal(MetalLayer(Metal606Hz(), 0.1, 7500.0, 10000.0, 0.004, 0.02, 0, 0x606C2));
}

// --- 808 -------------------------------------------------------------------------------------
/** Take k (0..3) of the 808 clap: the bursts a little earlier or later, the band a little moved. */
template <int Take>
std::vector<float> Clap808()
{
    // Centred on 1.5, so the four takes sit evenly either side. spread is 0.94, 0.98, 1.02 and
    // 1.06, putting take 0's bursts at 0, 9.87, 19.74 and 29.61 ms. bandHz runs 955, 985, 1015 and
    // 1045 Hz. The first burst stays at 0 in every take, and the seed moves with Take.
    constexpr double spread = 1.0 + 0.04 * (Take - 1.5); // 0.94 .. 1.06
    return Clap({ .seconds = 0.25,
                  .bandHz = 1000.0 * (1.0 + 0.03 * (Take - 1.5)),
                  .bandQ = 1.2,
                  .burstSeconds = { 0.0, 0.0105 * spread, 0.021 * spread, 0.0315 * spread },
                  .burstDecaySeconds = 0.0035,
                  .tailWeight = 0.6,
                  .tailDecaySeconds = 0.055,
                  .seed = 0x808C0 + Take,
                  .peak = 0.8 });
}

std::vector<float> CymbalDark808()
{
    // Dark and bright differ only in high-pass (4.5 vs 6 kHz), band centre (6.5 vs 9 kHz) and
    // seed. MetalLayer has no parameters for noise, Q or strike, so both lower them afterwards
    // from 0.2, 1.0 and 0.5.
    MetalDesign design = MetalLayer(Metal808Hz(), 0.9, 4500.0, 6500.0, 0.05, 0.35, 0, 0x808D0);
    design.noiseWeight = 0.15;
    design.bandQ = 0.8;
    design.strikeWeight = 0.4;
    return Metal(design);
}

std::vector<float> CymbalBright808()
{
    MetalDesign design = MetalLayer(Metal808Hz(), 0.9, 6000.0, 9000.0, 0.05, 0.35, 0, 0x808D1);
    design.noiseWeight = 0.15;
    design.bandQ = 0.8;
    design.strikeWeight = 0.4;
    return Metal(design);
}

template <int Take>
std::vector<float> OpenHat808()
{
    // Only the ring changes between takes, in 5% steps around 110 ms: 101.75, 107.25, 112.75 and
    // 118.25 ms for takes 0 to 3.
    return Metal(
        MetalLayer(Metal808Hz(), 0.4, 6500.0, 8500.0, 0.012, 0.11 * (1.0 + 0.05 * (Take - 1.5)), 0, 0x808E0 + Take));
}

template <int Take>
std::vector<float> ClosedHat808()
{
    // The same 5% steps around 18 ms: 16.65, 17.55, 18.45 and 19.35 ms.
    return Metal(
        MetalLayer(Metal808Hz(), 0.1, 7000.0, 9000.0, 0.004, 0.018 * (1.0 + 0.05 * (Take - 1.5)), 0, 0x808F0 + Take));
}

// --- 909 -------------------------------------------------------------------------------------
std::vector<float> BassDrum909()
{
    // The kick layer glides from 230 to 52 Hz over 30 ms. Against the bank's variations, it has
    // more drive (1.8) and a heavier 0.3 click.
    return Kick({ .seconds = 0.45,
                  .startHz = 230.0,
                  .endHz = 52.0,
                  .glideSeconds = 0.03,
                  .decaySeconds = 0.15,
                  .drive = 1.8,
                  .clickWeight = 0.3,
                  .clickDecaySeconds = 0.0015,
                  .clickLowPassHz = 5000.0,
                  .seed = 0x909B8,
                  .peak = 0.89 });
}

std::vector<float> SnareDrum909A()
{
    // Both snare layers hold body and noise in one sample, unlike the bank's separate halves. B
    // raises the modes from 185/330 to 200/355 Hz, shortens the body decay by 5 ms, and lengthens
    // the noise decay from 70 to 85 ms at weight 1.8.
    return Snare({ .seconds = 0.3,
                   .lowModeHz = 185.0,
                   .highModeHz = 330.0,
                   .highModeWeight = 0.6,
                   .settleRatio = 1.3,
                   .settleSeconds = 0.005,
                   .bodyDecaySeconds = 0.05,
                   .bodyWeight = 1.0,
                   .noiseWeight = 1.4,
                   .noiseHighPassHz = 1500.0,
                   .noiseLowPassHz = 9000.0,
                   .noiseDecaySeconds = 0.07,
                   .seed = 0x909D8,
                   .peak = 0.85 });
}

std::vector<float> SnareDrum909B()
{
    // Tuned up and snappier.
    return Snare({ .seconds = 0.3,
                   .lowModeHz = 200.0,
                   .highModeHz = 355.0,
                   .highModeWeight = 0.6,
                   .settleRatio = 1.3,
                   .settleSeconds = 0.005,
                   .bodyDecaySeconds = 0.045,
                   .bodyWeight = 1.0,
                   .noiseWeight = 1.8,
                   .noiseHighPassHz = 1800.0,
                   .noiseLowPassHz = 9500.0,
                   .noiseDecaySeconds = 0.085,
                   .seed = 0x909D9,
                   .peak = 0.85 });
}

// Matches the bank's Tom909 apart from slapWeight 0.3 instead of 0.35. Each copy sits in its own
// anonymous namespace, so the two definitions never collide.
DrumHeadDesign Tom909(double hz, double seconds, double decaySeconds, std::uint64_t seed)
{
    return { .seconds = seconds,
             .hz = hz,
             .pitchDropRatio = 1.45,
             .pitchDropSeconds = 0.05,
             .decaySeconds = decaySeconds,
             .overtoneRatio = 1.6,
             .overtoneWeight = 0.25,
             .overtoneDecaySeconds = 0.06,
             .slapWeight = 0.3,
             .slapHz = 2500.0,
             .slapQ = 0.8,
             .slapDecaySeconds = 0.004,
             .seed = seed,
             .peak = 0.85 };
}

std::vector<float> LowTom909()
{
    // The toms are at 105, 145 and 195 Hz. Lengths step down by 50 ms and decays by 20 ms, each
    // decay 10 ms longer than the bank's tom of the same rank.
    return DrumHead(Tom909(105.0, 0.5, 0.17, 0x909E8));
}
std::vector<float> MidTom909()
{
    return DrumHead(Tom909(145.0, 0.45, 0.15, 0x909E9));
}
std::vector<float> HighTom909()
{
    return DrumHead(Tom909(195.0, 0.4, 0.13, 0x909EA));
}

std::vector<float> RimShot909()
{
    // A higher knock than the bank's rim (500 vs 480 Hz). The overtone ratio of 3.4 still puts the
    // ring at 1700 Hz, and it fades in 9 ms rather than 8.
    return DrumHead({ .seconds = 0.1,
                      .hz = 500.0,
                      .pitchDropRatio = 1.0,
                      .pitchDropSeconds = 0.0,
                      .decaySeconds = 0.012,
                      .overtoneRatio = 3.4,
                      .overtoneWeight = 0.8,
                      .overtoneDecaySeconds = 0.009,
                      .slapWeight = 0.8,
                      .slapHz = 4000.0,
                      .slapQ = 1.2,
                      .slapDecaySeconds = 0.0015,
                      .seed = 0x909F8,
                      .peak = 0.8 });
}

/** Take k (0..6) of the 909 clap. */
template <int Take>
std::vector<float> Clap909()
{
    // Seven takes centred on take 3. spread runs from 0.91 to 1.09 in 0.03 steps, and bandHz from
    // 1034 to 1166 Hz in 22 Hz steps. Take 3 has the bank clap's burst times and 1100 Hz band, but
    // a 0.25 s length and a 65 ms tail.
    constexpr double spread = 1.0 + 0.03 * (Take - 3); // 0.91 .. 1.09
    return Clap({ .seconds = 0.25,
                  .bandHz = 1100.0 * (1.0 + 0.02 * (Take - 3)),
                  .bandQ = 1.4,
                  .burstSeconds = { 0.0, 0.011 * spread, 0.022 * spread, 0.033 * spread },
                  .burstDecaySeconds = 0.004,
                  .tailWeight = 0.7,
                  .tailDecaySeconds = 0.065,
                  .seed = 0x909A8 + Take,
                  .peak = 0.8 });
}

std::vector<float> Cowbell909()
{
    // The two partials at 562 and 845 Hz stand about 1.5 apart. A fast part at weight 0.7 decays
    // over 12 ms and the tail over 90 ms. This design takes no seed.
    return Cowbell({ .seconds = 0.3,
                     .lowHz = 562.0,
                     .highHz = 845.0,
                     .bandHz = 2000.0,
                     .bandQ = 1.5,
                     .fastWeight = 0.7,
                     .fastDecaySeconds = 0.012,
                     .tailDecaySeconds = 0.09,
                     .peak = 0.7 });
}

std::vector<float> Ride909()
{
    // The same settings as the bank's Ride909 apart from the seed.
    return Metal({ .seconds = 0.9,
                   .oscillatorHz = Metal909Hz(),
                   .metalWeight = 1.2,
                   .noiseWeight = 0.3,
                   .highPassHz = 3500.0,
                   .bandHz = 6500.0,
                   .bandQ = 2.5,
                   .bandShare = 0.4,
                   .strikeWeight = 0.3,
                   .strikeDecaySeconds = 0.02,
                   .ringDecaySeconds = 0.35,
                   .attackSeconds = 0.0002,
                   .quantiseBits = kMetal909Bits,
                   .channels = 2,
                   .seed = 0x909C8,
                   .peak = 0.6 });
}

std::vector<float> OpenHat909()
{
    // Both 909 hat layers use a 7 kHz high-pass, a 10 kHz band and 6 bits. The open hat is 0.55 s
    // with a 15 ms strike and 150 ms ring; the closed hat is 0.15 s with 7 ms and 35 ms.
    return Metal(MetalLayer(Metal909Hz(), 0.55, 7000.0, 10000.0, 0.015, 0.15, kMetal909Bits, 0x909C9));
}

std::vector<float> ClosedHat909()
{
    return Metal(MetalLayer(Metal909Hz(), 0.15, 7000.0, 10000.0, 0.007, 0.035, kMetal909Bits, 0x909CA));
}

} // namespace

// Appends 35 recipes in call order: 3 for the 606, 14 for the 808 and 18 for the 909.
void AddSoundsLayers(std::vector<SoundRecipe>& registry)
{
    const auto add = [&registry](const char* name, const char* symbol, const char* description,
                                 std::vector<float> (*synthesise)(), int channels, const char* fileName) {
        registry.push_back(BankRecipe(name, symbol, kGroup, description, synthesise, channels, fileName));
    };
    add("layer606_cy", "kLayer606Cymbal", "606 cymbal layer", &Cymbal606, 2, "my-606 - CY01.wav");
    add("layer606_oh", "kLayer606OpenHat", "606 open hi-hat layer", &OpenHat606, 2, "my-606 - OH01.wav");
    add("layer606_ch", "kLayer606ClosedHat", "606 closed hi-hat layer", &ClosedHat606, 2, "my-606 - CH01.wav");
    // Names and file names count takes from 1 to 4, while the template arguments run from 0 to 3.
    add("layer808_cp1", "kLayer808Clap1", "808 clap layer, take 1", &Clap808<0>, 2, "my-808 - CP-01.wav");
    add("layer808_cp2", "kLayer808Clap2", "808 clap layer, take 2", &Clap808<1>, 2, "my-808 - CP-02.wav");
    add("layer808_cp3", "kLayer808Clap3", "808 clap layer, take 3", &Clap808<2>, 2, "my-808 - CP-03.wav");
    add("layer808_cp4", "kLayer808Clap4", "808 clap layer, take 4", &Clap808<3>, 2, "my-808 - CP-04.wav");
    add("layer808_cy_dark", "kLayer808CymbalDark", "808 cymbal layer, dark", &CymbalDark808, 2, "my-808 - CY01.wav");
    add("layer808_cy_bright", "kLayer808CymbalBright", "808 cymbal layer, bright", &CymbalBright808, 2,
        "my-808 - CY02.wav");
    add("layer808_oh1", "kLayer808OpenHat1", "808 open hi-hat layer, take 1", &OpenHat808<0>, 2, "my-808 - OH01.wav");
    add("layer808_oh2", "kLayer808OpenHat2", "808 open hi-hat layer, take 2", &OpenHat808<1>, 2, "my-808 - OH02.wav");
    add("layer808_oh3", "kLayer808OpenHat3", "808 open hi-hat layer, take 3", &OpenHat808<2>, 2, "my-808 - OH03.wav");
    add("layer808_oh4", "kLayer808OpenHat4", "808 open hi-hat layer, take 4", &OpenHat808<3>, 2, "my-808 - OH04.wav");
    add("layer808_ch1", "kLayer808ClosedHat1", "808 closed hi-hat layer, take 1", &ClosedHat808<0>, 2,
        "my-808 - CH01.wav");
    add("layer808_ch2", "kLayer808ClosedHat2", "808 closed hi-hat layer, take 2", &ClosedHat808<1>, 2,
        "my-808 - CH02.wav");
    add("layer808_ch3", "kLayer808ClosedHat3", "808 closed hi-hat layer, take 3", &ClosedHat808<2>, 2,
        "my-808 - CH03.wav");
    add("layer808_ch4", "kLayer808ClosedHat4", "808 closed hi-hat layer, take 4", &ClosedHat808<3>, 2,
        "my-808 - CH04.wav");
    add("layer909_bd", "kLayer909BassDrum", "909 bass drum layer: 230 Hz falling to 52 Hz", &BassDrum909, 1,
        "my-909 - BD01.wav");
    add("layer909_sd1", "kLayer909Snare1", "909 snare layer", &SnareDrum909A, 1, "my-909 - SD01.wav");
    add("layer909_sd2", "kLayer909Snare2", "909 snare layer, tuned up", &SnareDrum909B, 1, "my-909 - SD02.wav");
    add("layer909_lt", "kLayer909LowTom", "909 low tom layer at 105 Hz", &LowTom909, 1, "my-909 - LT01.wav");
    add("layer909_mt", "kLayer909MidTom", "909 mid tom layer at 145 Hz", &MidTom909, 1, "my-909 - MT01.wav");
    add("layer909_ht", "kLayer909HighTom", "909 high tom layer at 195 Hz", &HighTom909, 1, "my-909 - HT01.wav");
    add("layer909_rs", "kLayer909RimShot", "909 rim shot layer", &RimShot909, 1, "my-909 - RS01.wav");
    // Names 1 to 7 map to arguments 0 to 6, so take 4 is the centred one.
    add("layer909_cp1", "kLayer909Clap1", "909 clap layer, take 1", &Clap909<0>, 2, "my-909 - CP01.wav");
    add("layer909_cp2", "kLayer909Clap2", "909 clap layer, take 2", &Clap909<1>, 2, "my-909 - CP02.wav");
    add("layer909_cp3", "kLayer909Clap3", "909 clap layer, take 3", &Clap909<2>, 2, "my-909 - CP03.wav");
    add("layer909_cp4", "kLayer909Clap4", "909 clap layer, take 4", &Clap909<3>, 2, "my-909 - CP04.wav");
    add("layer909_cp5", "kLayer909Clap5", "909 clap layer, take 5", &Clap909<4>, 2, "my-909 - CP05.wav");
    add("layer909_cp6", "kLayer909Clap6", "909 clap layer, take 6", &Clap909<5>, 2, "my-909 - CP06.wav");
    add("layer909_cp7", "kLayer909Clap7", "909 clap layer, take 7", &Clap909<6>, 2, "my-909 - CP07.wav");
    add("layer909_cb", "kLayer909Cowbell", "909 cowbell layer: 562 and 845 Hz", &Cowbell909, 1, "my-909 - CB01.wav");
    add("layer909_cy", "kLayer909Cymbal", "909 ride cymbal layer, 6-bit", &Ride909, 2, "my-909 - CY01.wav");
    add("layer909_oh", "kLayer909OpenHat", "909 open hi-hat layer, 6-bit", &OpenHat909, 2, "my-909 - OH01.wav");
    add("layer909_ch", "kLayer909ClosedHat", "909 closed hi-hat layer, 6-bit", &ClosedHat909, 2, "my-909 - CH01.wav");
}

} // namespace vantrix::soundgen
