// The "707" group: the fifteen recordings of the "707 PCM" machine, the mid-eighties digital
// drum machine: two bass drums and two snares, deep toms, a tambourine, and cymbals and hats
// rounded to 6 bits before their envelope, the grit of its cymbal samples.

#include "soundgen/DrumModels.h"
#include "soundgen/MetalVoicings.h"
#include "soundgen/SampleBanks.h"

namespace vantrix::soundgen
{

namespace
{

// Every recipe that add registers carries this group string, so selecting "707" picks all fifteen
// recordings.
constexpr const char* kGroup = "707";
// This is the quantiseBits value for the crash, the ride and both hats. At 6 bits it is coarser
// than the 505's 8.
constexpr int kMetalBits = 6;

// The first kick glides from 190 Hz to 55 Hz over 25 ms, with a 0.11 s decay and a drive of 1.4.
std::vector<float> BassDrum1()
{
    return Kick({ .seconds = 0.42,
                  .startHz = 190.0,
                  .endHz = 55.0,
                  .glideSeconds = 0.025,
                  .decaySeconds = 0.11,
                  .drive = 1.4,
                  .clickWeight = 0.3,
                  .clickDecaySeconds = 0.0012,
                  .clickLowPassHz = 6000.0,
                  .seed = 0x707B0,
                  .peak = 0.89 });
}

std::vector<float> BassDrum2()
{
    // Tighter and higher, with more beater.
    return Kick({ .seconds = 0.38,
                  .startHz = 240.0,
                  .endHz = 65.0,
                  .glideSeconds = 0.018,
                  .decaySeconds = 0.085,
                  .drive = 1.0,
                  .clickWeight = 0.45,
                  .clickDecaySeconds = 0.0015,
                  .clickLowPassHz = 8000.0,
                  .seed = 0x707B1,
                  .peak = 0.89 });
}

// The first snare has modes at 190 Hz and 350 Hz. Its noise, weighted 1.3, lies between 1.8 kHz
// and 9 kHz and decays over 65 ms.
std::vector<float> SnareDrum1()
{
    return Snare({ .seconds = 0.3,
                   .lowModeHz = 190.0,
                   .highModeHz = 350.0,
                   .highModeWeight = 0.55,
                   .settleRatio = 1.3,
                   .settleSeconds = 0.005,
                   .bodyDecaySeconds = 0.05,
                   .bodyWeight = 1.0,
                   .noiseWeight = 1.3,
                   .noiseHighPassHz = 1800.0,
                   .noiseLowPassHz = 9000.0,
                   .noiseDecaySeconds = 0.065,
                   .seed = 0x707D0,
                   .peak = 0.85 });
}

// Compared with snare 1, this one raises both modes to 225 Hz and 410 Hz, raises the noise weight
// to 1.8, shifts the noise band to 2.5–10 kHz and shortens every decay.
std::vector<float> SnareDrum2()
{
    // Higher, thinner and snappier.
    return Snare({ .seconds = 0.25,
                   .lowModeHz = 225.0,
                   .highModeHz = 410.0,
                   .highModeWeight = 0.5,
                   .settleRatio = 1.25,
                   .settleSeconds = 0.004,
                   .bodyDecaySeconds = 0.04,
                   .bodyWeight = 1.0,
                   .noiseWeight = 1.8,
                   .noiseHighPassHz = 2500.0,
                   .noiseLowPassHz = 10000.0,
                   .noiseDecaySeconds = 0.05,
                   .seed = 0x707D1,
                   .peak = 0.85 });
}

// The three toms share this design, with a deeper drop than the 505 toms (1.5 over 45 ms). Only
// pitch, length, decay and seed vary per tom.
DrumHeadDesign Tom707(double hz, double seconds, double decaySeconds, std::uint64_t seed)
{
    return { .seconds = seconds,
             .hz = hz,
             .pitchDropRatio = 1.5,
             .pitchDropSeconds = 0.045,
             .decaySeconds = decaySeconds,
             .overtoneRatio = 1.55,
             .overtoneWeight = 0.2,
             .overtoneDecaySeconds = 0.05,
             .slapWeight = 0.3,
             .slapHz = 2800.0,
             .slapQ = 0.9,
             .slapDecaySeconds = 0.003,
             .seed = seed,
             .peak = 0.85 };
}

// The toms step from 100 Hz to 140 Hz to 190 Hz, and each step up shortens the length by 0.05 s
// and the decay by 0.02 s.
std::vector<float> LowTom()
{
    return DrumHead(Tom707(100.0, 0.45, 0.15, 0x707E0));
}
std::vector<float> MidTom()
{
    return DrumHead(Tom707(140.0, 0.4, 0.13, 0x707E1));
}
std::vector<float> HighTom()
{
    return DrumHead(Tom707(190.0, 0.35, 0.11, 0x707E2));
}

// The rim shot uses a drop ratio of 1.0 with zero drop time, an overtone at 3.8 times 450 Hz (1710
// Hz) and a 1.2 ms slap at 4.2 kHz, all within 80 ms.
std::vector<float> RimShot()
{
    return DrumHead({ .seconds = 0.08,
                      .hz = 450.0,
                      .pitchDropRatio = 1.0,
                      .pitchDropSeconds = 0.0,
                      .decaySeconds = 0.011,
                      .overtoneRatio = 3.8,
                      .overtoneWeight = 0.85,
                      .overtoneDecaySeconds = 0.007,
                      .slapWeight = 0.75,
                      .slapHz = 4200.0,
                      .slapQ = 1.2,
                      .slapDecaySeconds = 0.0012,
                      .seed = 0x707F0,
                      .peak = 0.8 });
}

// The clap has four bursts exactly 10 ms apart, each with a 4 ms decay, and a 65 ms tail weighted
// 0.65. It is registered with 2 channels.
std::vector<float> HandClap()
{
    return Clap({ .seconds = 0.32,
                  .bandHz = 1200.0,
                  .bandQ = 1.5,
                  .burstSeconds = { 0.0, 0.010, 0.020, 0.030 },
                  .burstDecaySeconds = 0.004,
                  .tailWeight = 0.65,
                  .tailDecaySeconds = 0.065,
                  .seed = 0x707A0,
                  .peak = 0.8 });
}

// The two partials, 587 Hz and 880 Hz, stand in a ratio of about 1.5.
std::vector<float> CowbellSound()
{
    return Cowbell({ .seconds = 0.25,
                     .lowHz = 587.0,
                     .highHz = 880.0,
                     .bandHz = 2200.0,
                     .bandQ = 1.4,
                     .fastWeight = 0.6,
                     .fastDecaySeconds = 0.01,
                     .tailDecaySeconds = 0.08,
                     .peak = 0.7 });
}

// The tambourine uses one stroke at 0 s with weight 1.0. The second and third entries of both
// three-slot arrays are zero. Its design asks for 2 channels, which matches its registration.
std::vector<float> Tambourine()
{
    return Shaker({ .seconds = 0.35,
                    .highPassHz = 5000.0,
                    .lowPassHz = 14000.0,
                    .strokeCount = 1,
                    .strokeSeconds = { 0.0, 0.0, 0.0 },
                    .strokeWeight = { 1.0, 0.0, 0.0 },
                    .attackSeconds = 0.001,
                    .decaySeconds = 0.04,
                    .jingleWeight = 1.2,
                    .jingleDecaySeconds = 0.09,
                    .channels = 2,
                    .seed = 0x70740,
                    .peak = 0.6 });
}

// The crash differs from the ride in carrying more noise (0.6 against 0.25), a wider 8.5 kHz band
// (Q 0.7) and a 45 ms strike decay. Both use Metal707Hz and kMetalBits.
std::vector<float> Crash()
{
    return Metal({ .seconds = 0.9,
                   .oscillatorHz = Metal707Hz(),
                   .metalWeight = 1.0,
                   .noiseWeight = 0.6,
                   .highPassHz = 5000.0,
                   .bandHz = 8500.0,
                   .bandQ = 0.7,
                   .bandShare = 0.5,
                   .strikeWeight = 0.4,
                   .strikeDecaySeconds = 0.045,
                   .ringDecaySeconds = 0.3,
                   .attackSeconds = 0.0003,
                   .quantiseBits = kMetalBits,
                   .channels = 2,
                   .seed = 0x70720,
                   .peak = 0.6 });
}

// The ride has a heavier metal weight, a lower 4 kHz high-pass, a narrow 6 kHz band (Q 2.0) and
// the longest ring of the set, at 0.33 s.
std::vector<float> Ride()
{
    return Metal({ .seconds = 0.9,
                   .oscillatorHz = Metal707Hz(),
                   .metalWeight = 1.2,
                   .noiseWeight = 0.25,
                   .highPassHz = 4000.0,
                   .bandHz = 6000.0,
                   .bandQ = 2.0,
                   .bandShare = 0.45,
                   .strikeWeight = 0.3,
                   .strikeDecaySeconds = 0.02,
                   .ringDecaySeconds = 0.33,
                   .attackSeconds = 0.0002,
                   .quantiseBits = kMetalBits,
                   .channels = 2,
                   .seed = 0x70721,
                   .peak = 0.6 });
}

// The two hats share everything except length, strike decay, ring decay, high-pass and seed.
// Against the 505 hats, their noise is a little higher (0.35) and their band a little lower (9
// kHz).
MetalDesign Hat707(double seconds, double strikeDecaySeconds, double ringDecaySeconds, double highPassHz,
                   std::uint64_t seed)
{
    return { .seconds = seconds,
             .oscillatorHz = Metal707Hz(),
             .metalWeight = 1.0,
             .noiseWeight = 0.35,
             .highPassHz = highPassHz,
             .bandHz = 9000.0,
             .bandQ = 1.1,
             .bandShare = 0.5,
             .strikeWeight = 0.55,
             .strikeDecaySeconds = strikeDecaySeconds,
             .ringDecaySeconds = ringDecaySeconds,
             .attackSeconds = 0.0002,
             .quantiseBits = kMetalBits,
             .channels = 2,
             .seed = seed,
             .peak = 0.7 };
}

// The open hat runs 0.45 s with a 0.11 s ring. The closed hat is 0.1 s with a 17 ms ring and a
// high-pass raised from 6.5 kHz to 7 kHz.
std::vector<float> OpenHat()
{
    return Metal(Hat707(0.45, 0.012, 0.11, 6500.0, 0x70710));
}
std::vector<float> ClosedHat()
{
    return Metal(Hat707(0.1, 0.004, 0.017, 7000.0, 0x70711));
}

} // namespace

// The fifteen recipes are appended in this order, which becomes their registry and selection
// order.
void AddSounds707(std::vector<SoundRecipe>& registry)
{
    // The lambda fixes the group to kGroup. Each channels argument must match what its function
    // returns, since the recipe records that count.
    const auto add = [&registry](const char* name, const char* symbol, const char* description,
                                 std::vector<float> (*synthesise)(), int channels, const char* fileName) {
        registry.push_back(BankRecipe(name, symbol, kGroup, description, synthesise, channels, fileName));
    };
    // The file names contain spaces and mixed case. They are the exact names the recordings are
    // written and embedded under, and lookup by file name compares them exactly.
    add("tr707_bd1", "kTr707BassDrum1", "707 bass drum 1: 190 Hz falling to 55 Hz", &BassDrum1, 1,
        "707-Bass drum 1.wav");
    add("tr707_bd2", "kTr707BassDrum2", "707 bass drum 2: tighter, 240 Hz falling to 65 Hz", &BassDrum2, 1,
        "707-Bass drum 2.wav");
    add("tr707_sd1", "kTr707SnareDrum1", "707 snare 1: modes at 190 and 350 Hz", &SnareDrum1, 1,
        "707-Snare drum 1.wav");
    add("tr707_sd2", "kTr707SnareDrum2", "707 snare 2: higher and snappier", &SnareDrum2, 1, "707-Snare drum 2.wav");
    add("tr707_lt", "kTr707LowTom", "707 low tom at 100 Hz", &LowTom, 1, "707-Low tom.wav");
    add("tr707_mt", "kTr707MidTom", "707 mid tom at 140 Hz", &MidTom, 1, "707-Mid tom.wav");
    add("tr707_ht", "kTr707HighTom", "707 high tom at 190 Hz", &HighTom, 1, "707-High tom.wav");
    add("tr707_rs", "kTr707RimShot", "707 rim shot", &RimShot, 1, "707-Rimshot.wav");
    // Six recordings are stereo: the clap, tambourine, crash, ride, open hat and closed hat.
    add("tr707_cp", "kTr707HandClap", "707 hand clap, stereo", &HandClap, 2, "707-Hand clap.wav");
    add("tr707_cb", "kTr707Cowbell", "707 cowbell: 587 and 880 Hz", &CowbellSound, 1, "707-Cowbell.wav");
    add("tr707_tambourine", "kTr707Tambourine", "707 tambourine, stereo", &Tambourine, 2, "707-Tambourine.wav");
    add("tr707_cr", "kTr707Crash", "707 crash cymbal, 6-bit", &Crash, 2, "707-Crash cymbals.wav");
    add("tr707_rd", "kTr707Ride", "707 ride cymbal, 6-bit", &Ride, 2, "707-Ride cymbals.wav");
    add("tr707_oh", "kTr707OpenHat", "707 open hi-hat, 6-bit", &OpenHat, 2, "707-Open high hat.wav");
    add("tr707_ch", "kTr707ClosedHat", "707 closed hi-hat, 6-bit", &ClosedHat, 2, "707-Closed high hat.wav");
}

} // namespace vantrix::soundgen
