// The "909" group: the TR-909 sample bank that the 909 machine plays with its improved model off,
// the files of the data folder's "Samples/909" folder (the same recordings, plus the bass drum's
// nine variations, its body cycle and its clicks).
//
// Pitches are set for how the engine plays them: with the improved model off, the bank's snare
// body and toms are played 0.52 and 0.4 octaves down at the initial tunings, so they are recorded
// that much higher than the drum should sound. The hats and cymbals are rounded to 6 bits before their envelope, as the
// 909's own cymbal samples were.

#include "soundgen/DrumModels.h"
#include "soundgen/MetalVoicings.h"
#include "soundgen/SampleBanks.h"

namespace vantrix::soundgen
{

namespace
{

// The group name passed to every BankRecipe below. Its internal linkage from the anonymous
// namespace lets the layers file define its own kGroup without a clash.
constexpr const char* kGroup = "909";

/** Bits of the 909's cymbal and hat samples. */
constexpr int kMetalBits = 6;

// This is the longest kick here, at 0.5 s. It glides from 210 to 52 Hz over 28 ms and decays over
// 160 ms, and clickWeight 0 leaves out the click that the nine variations mix in at 0.25.
std::vector<float> BassDrumNoClick()
{
    return Kick({ .seconds = 0.5,
                  .startHz = 210.0,
                  .endHz = 52.0,
                  .glideSeconds = 0.028,
                  .decaySeconds = 0.16,
                  .drive = 1.6,
                  .clickWeight = 0.0,
                  .clickDecaySeconds = 0.001,
                  .clickLowPassHz = 5000.0,
                  .seed = 0x909B0,
                  .peak = 0.89 });
}

/** Variation k (0..8) of the bass drum: tuned up step by step, shortening as it rises. */
template <int Variation>
std::vector<float> BassDrumVariation()
{
    // Each step raises the settled pitch by 2.5 Hz, and the start is always four times it.
    // Variation 0 glides from 184 to 46 Hz with a 170 ms decay; variation 8 glides from 264 to 66
    // Hz with 0.17 - 0.064 = 106 ms. Adding Variation to the seed gives each one its own seed.
    constexpr double endHz = 46.0 + 2.5 * Variation;
    return Kick({ .seconds = 0.4,
                  .startHz = 4.0 * endHz,
                  .endHz = endHz,
                  .glideSeconds = 0.026,
                  .decaySeconds = 0.17 - 0.008 * Variation,
                  .drive = 1.6,
                  .clickWeight = 0.25,
                  .clickDecaySeconds = 0.0015,
                  .clickLowPassHz = 5000.0,
                  .seed = 0x909B1 + Variation,
                  .peak = 0.89 });
}

// The longer, brighter click: 12 ms with an 1800 Hz knock and noise weight 1, against
// ClickVersusNoClick's 10 ms, 1500 Hz and 0.8.
std::vector<float> ClickThree()
{
    return Click({ .seconds = 0.012,
                   .knockHz = 1800.0,
                   .knockDecaySeconds = 0.0015,
                   .noiseWeight = 1.0,
                   .noiseLowPassHz = 6000.0,
                   .noiseDecaySeconds = 0.0012,
                   .seed = 0x909C3,
                   .peak = 0.7 });
}

std::vector<float> ClickVersusNoClick()
{
    return Click({ .seconds = 0.010,
                   .knockHz = 1500.0,
                   .knockDecaySeconds = 0.0012,
                   .noiseWeight = 0.8,
                   .noiseLowPassHz = 5000.0,
                   .noiseDecaySeconds = 0.001,
                   .seed = 0x909C2,
                   .peak = 0.7 });
}

/** One cycle at 55.1 Hz (800 samples): the engine sweeps it from about four times that down. */
std::vector<float> BodyCycle909()
{
    // A cycle of n samples repeats at the sample rate divided by n, so changing kCycleLength moves
    // the 55.1 Hz stated above.
    constexpr int kCycleLength = 800;
    constexpr double kSecondHarmonic = 0.5;
    return BodyCycle(kCycleLength, kSecondHarmonic, 2, 0.89);
}

std::vector<float> SnareBody()
{
    // 260 and 470 Hz, heard at about 180 and 330 Hz.
    return Snare({ .seconds = 0.3,
                   .lowModeHz = 260.0,
                   .highModeHz = 470.0,
                   .highModeWeight = 0.55,
                   .settleRatio = 1.35,
                   .settleSeconds = 0.006,
                   .bodyDecaySeconds = 0.055,
                   .bodyWeight = 1.0,
                   .noiseWeight = 0.0,
                   .noiseHighPassHz = 1000.0,
                   .noiseLowPassHz = 8000.0,
                   .noiseDecaySeconds = 0.05,
                   .seed = 0x909D0,
                   .peak = 0.85 });
}

// Only the noise branch is weighted: band-limited between 1.5 and 5.5 kHz with a 70 ms decay. The
// mode settings carry zero weight.
std::vector<float> SnareNoise()
{
    return Snare({ .seconds = 0.3,
                   .lowModeHz = 200.0,
                   .highModeHz = 400.0,
                   .highModeWeight = 0.0,
                   .settleRatio = 1.0,
                   .settleSeconds = 0.0,
                   .bodyDecaySeconds = 0.05,
                   .bodyWeight = 0.0,
                   .noiseWeight = 1.0,
                   .noiseHighPassHz = 1500.0,
                   .noiseLowPassHz = 5500.0,
                   .noiseDecaySeconds = 0.07,
                   .seed = 0x909D1,
                   .peak = 0.8 });
}

// The three toms differ only in pitch, length, decay and seed. The pitch-drop, overtone and slap
// settings are common to all of them.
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
             .slapWeight = 0.35,
             .slapHz = 2500.0,
             .slapQ = 0.8,
             .slapDecaySeconds = 0.004,
             .seed = seed,
             .peak = 0.85 };
}

// Heard at about 100, 135 and 180 Hz.
std::vector<float> LowTom()
{
    // Down 0.4 octaves (x0.758), the 135, 180 and 240 Hz heads land near 102, 136 and 182 Hz. Each
    // higher tom is also 50 ms shorter and decays 20 ms sooner.
    return DrumHead(Tom909(135.0, 0.5, 0.16, 0x909E0));
}
std::vector<float> MidTom()
{
    return DrumHead(Tom909(180.0, 0.45, 0.14, 0x909E1));
}
std::vector<float> HighTom()
{
    return DrumHead(Tom909(240.0, 0.4, 0.12, 0x909E2));
}

// The pitch drop is off (ratio 1, zero time). The overtone sits at 480 x 3.55 = 1704 Hz, which
// gives the 1.7 kHz ring, and fades within 8 ms.
std::vector<float> RimShot909()
{
    // The 909 rim: a knock at 480 Hz and a bright ring near 1.7 kHz, both gone within 50 ms.
    return DrumHead({ .seconds = 0.1,
                      .hz = 480.0,
                      .pitchDropRatio = 1.0,
                      .pitchDropSeconds = 0.0,
                      .decaySeconds = 0.012,
                      .overtoneRatio = 3.55,
                      .overtoneWeight = 0.8,
                      .overtoneDecaySeconds = 0.008,
                      .slapWeight = 0.8,
                      .slapHz = 4000.0,
                      .slapQ = 1.2,
                      .slapDecaySeconds = 0.0015,
                      .seed = 0x909F0,
                      .peak = 0.8 });
}

// Four bursts 11 ms apart, each decaying in 4 ms, then a tail at weight 0.7 decaying over 70 ms,
// all shaped by an 1100 Hz band.
std::vector<float> Clap909()
{
    return Clap({ .seconds = 0.3,
                  .bandHz = 1100.0,
                  .bandQ = 1.4,
                  .burstSeconds = { 0.0, 0.011, 0.022, 0.033 },
                  .burstDecaySeconds = 0.004,
                  .tailWeight = 0.7,
                  .tailDecaySeconds = 0.07,
                  .seed = 0x909A0,
                  .peak = 0.8 });
}

// quantiseBits = kMetalBits gives the 6-bit rounding. channels = 2 matches the two channels each
// hat is registered with.
MetalDesign Hat909(double seconds, double strikeDecaySeconds, double ringDecaySeconds, std::uint64_t seed)
{
    return { .seconds = seconds,
             .oscillatorHz = Metal909Hz(),
             .metalWeight = 1.0,
             .noiseWeight = 0.3,
             .highPassHz = 7000.0,
             .bandHz = 10000.0,
             .bandQ = 1.2,
             .bandShare = 0.5,
             .strikeWeight = 0.6,
             .strikeDecaySeconds = strikeDecaySeconds,
             .ringDecaySeconds = ringDecaySeconds,
             .attackSeconds = 0.0002,
             .quantiseBits = kMetalBits,
             .channels = 2,
             .seed = seed,
             .peak = 0.7 };
}

std::vector<float> ClosedHat909()
{
    // The closed hat is 0.2 s with an 8 ms strike and a 45 ms ring. The open hat stretches these
    // to 0.5 s, 15 ms and 160 ms.
    return Metal(Hat909(0.2, 0.008, 0.045, 0x90910));
}
std::vector<float> OpenHat909()
{
    return Metal(Hat909(0.5, 0.015, 0.16, 0x90911));
}

// Wider than the hats: the high-pass is at 4.5 kHz rather than 7 kHz, there is a Q 0.7 band at 7
// kHz, twice the hats' noise weight, and a 300 ms ring.
std::vector<float> Crash909()
{
    return Metal({ .seconds = 0.9,
                   .oscillatorHz = Metal909Hz(),
                   .metalWeight = 1.0,
                   .noiseWeight = 0.6,
                   .highPassHz = 4500.0,
                   .bandHz = 7000.0,
                   .bandQ = 0.7,
                   .bandShare = 0.5,
                   .strikeWeight = 0.35,
                   .strikeDecaySeconds = 0.05,
                   .ringDecaySeconds = 0.3,
                   .attackSeconds = 0.0003,
                   .quantiseBits = kMetalBits,
                   .channels = 2,
                   .seed = 0x90920,
                   .peak = 0.6 });
}

// Compared with the crash, the ride has more metal (1.2), less noise, a narrower Q 2.5 band lower
// at 6.5 kHz with bandShare 0.4, and a 20 ms strike.
std::vector<float> Ride909()
{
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
                   .quantiseBits = kMetalBits,
                   .channels = 2,
                   .seed = 0x90921,
                   .peak = 0.6 });
}

} // namespace

// Appends 25 recipes in call order to whatever registry already holds, each tagged with kGroup.
void AddSounds909Bank(std::vector<SoundRecipe>& registry)
{
    // synthesise is a plain function pointer taking no arguments. A template instantiation such as
    // BassDrumVariation<3> is its own function of that type, so it fits.
    const auto add = [&registry](const char* name, const char* symbol, const char* description,
                                 std::vector<float> (*synthesise)(), int channels, const char* fileName) {
        registry.push_back(BankRecipe(name, symbol, kGroup, description, synthesise, channels, fileName));
    };
    add("tr909_bd_noclick", "kTr909BassDrumNoClick", "909 bass drum without click, longest decay", &BassDrumNoClick, 1,
        "BD-Tune0-Attack0-Decay100-noclick-cycle_2.wav");
    add("tr909_bd_click3", "kTr909BassDrumClick3", "909 bass drum click, 12 ms", &ClickThree, 1,
        "vorel-bd909-click3.wav");
    add("tr909_sd_body", "kTr909SnareBody", "909 snare body: modes at 260 and 470 Hz, played lower", &SnareBody, 1,
        "vorel909-bd-tune100.wav");
    add("tr909_lt", "kTr909LowTom", "909 low tom at 135 Hz, played lower", &LowTom, 1, "real909-lt.wav");
    // A second entry, under its own name and symbol, that renders from the same LowTom function.
    add("tr909_lt_folder", "kTr909LowTomFolder", "909 low tom, the folder's copy", &LowTom, 1, "real909-lt.wav1");
    add("tr909_mt", "kTr909MidTom", "909 mid tom at 180 Hz, played lower", &MidTom, 1, "real909-mt.wav");
    add("tr909_ht", "kTr909HighTom", "909 high tom at 240 Hz, played lower", &HighTom, 1, "real909-ht.wav");
    add("tr909_rs", "kTr909RimShot", "909 rim shot", &RimShot909, 1, "909-RS.wav");
    add("tr909_cp", "kTr909Clap", "909 hand clap, stereo", &Clap909, 2, "CP_2.wav");
    // The hats, cymbals, clap and body cycle are registered as two channels; the drums and clicks
    // are mono.
    add("tr909_ch", "kTr909ClosedHat", "909 closed hi-hat, longest decay, 6-bit", &ClosedHat909, 2, "CH_Decay100.wav");
    add("tr909_oh", "kTr909OpenHat", "909 open hi-hat, longest decay, 6-bit", &OpenHat909, 2, "OH_Decay100.wav");
    add("tr909_cr", "kTr909Crash", "909 crash cymbal, 6-bit", &Crash909, 2, "CR_Tune50.wav");
    add("tr909_rd", "kTr909Ride", "909 ride cymbal, 6-bit", &Ride909, 2, "RD_Tune50.wav");
    add("tr909_sd_noise", "kTr909SnareNoise", "909 snare noise (snappy)", &SnareNoise, 1, "SD_noise.wav");
    // The variations are registered from lowest (0) to highest (8).
    add("tr909_bd0", "kTr909BassDrum0", "909 bass drum variation 0 (lowest)", &BassDrumVariation<0>, 1, "BD0.wav");
    add("tr909_bd1", "kTr909BassDrum1", "909 bass drum variation 1", &BassDrumVariation<1>, 1, "BD1.wav");
    add("tr909_bd2", "kTr909BassDrum2", "909 bass drum variation 2", &BassDrumVariation<2>, 1, "BD2.wav");
    add("tr909_bd3", "kTr909BassDrum3", "909 bass drum variation 3", &BassDrumVariation<3>, 1, "BD3.wav");
    add("tr909_bd4", "kTr909BassDrum4", "909 bass drum variation 4", &BassDrumVariation<4>, 1, "BD4.wav");
    add("tr909_bd5", "kTr909BassDrum5", "909 bass drum variation 5", &BassDrumVariation<5>, 1, "BD5.wav");
    add("tr909_bd6", "kTr909BassDrum6", "909 bass drum variation 6", &BassDrumVariation<6>, 1, "BD6.wav");
    add("tr909_bd7", "kTr909BassDrum7", "909 bass drum variation 7", &BassDrumVariation<7>, 1, "BD7.wav");
    add("tr909_bd8", "kTr909BassDrum8", "909 bass drum variation 8 (highest)", &BassDrumVariation<8>, 1, "BD8.wav");
    add("tr909_bd_cycle", "kTr909BassDrumCycle", "909 bass drum body: one cycle of 800 samples, stereo", &BodyCycle909,
        2, "Vorel909_BD_Cycle.wav");
    add("tr909_bd_click", "kTr909BassDrumClick", "909 bass drum click, 10 ms", &ClickVersusNoClick, 1,
        "vorel-bd909.wav-click-vs-noclick_2.wav");
}

} // namespace vantrix::soundgen
