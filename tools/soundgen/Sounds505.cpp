// The "505" group: the sixteen recordings of the "505 PCM" machine, a compact sample-based drum
// machine of the mid-eighties: short, punchy drums, bright toms and congas, and cymbals and hats
// rounded to 8 bits before their envelope, as its small sample memory held them.

#include "soundgen/DrumModels.h"
#include "soundgen/MetalVoicings.h"
#include "soundgen/SampleBanks.h"

namespace vantrix::soundgen
{

namespace
{

// Every recipe that add registers carries this group string, so selecting group "505" picks all
// sixteen recordings.
constexpr const char* kGroup = "505";
// This is the quantiseBits value of the crash, the ride and both hats, so changing it changes all
// four metal sounds together.
constexpr int kMetalBits = 8;

// The kick design runs 0.4 s, with start and end pitches of 170 Hz and 58 Hz and a 22 ms glide.
// Its fixed seed means every run produces the same samples.
std::vector<float> BassDrum()
{
    return Kick({ .seconds = 0.4,
                  .startHz = 170.0,
                  .endHz = 58.0,
                  .glideSeconds = 0.022,
                  .decaySeconds = 0.1,
                  .drive = 1.2,
                  .clickWeight = 0.35,
                  .clickDecaySeconds = 0.001,
                  .clickLowPassHz = 7000.0,
                  .seed = 0x505B0,
                  .peak = 0.89 });
}

// The snare's two modes sit at 200 Hz and 380 Hz. Its noise weight of 1.6 is above its body weight
// of 1.0, which the description calls bright snares.
std::vector<float> SnareDrum()
{
    return Snare({ .seconds = 0.28,
                   .lowModeHz = 200.0,
                   .highModeHz = 380.0,
                   .highModeWeight = 0.5,
                   .settleRatio = 1.25,
                   .settleSeconds = 0.004,
                   .bodyDecaySeconds = 0.045,
                   .bodyWeight = 1.0,
                   .noiseWeight = 1.6,
                   .noiseHighPassHz = 2000.0,
                   .noiseLowPassHz = 9000.0,
                   .noiseDecaySeconds = 0.06,
                   .seed = 0x505D0,
                   .peak = 0.85 });
}

// The three toms share this design and differ only in pitch, length, body decay and seed. Pitch
// drop, overtone and slap settings are fixed here, so a change made here alters all three toms.
DrumHeadDesign Tom505(double hz, double seconds, double decaySeconds, std::uint64_t seed)
{
    return { .seconds = seconds,
             .hz = hz,
             .pitchDropRatio = 1.35,
             .pitchDropSeconds = 0.035,
             .decaySeconds = decaySeconds,
             .overtoneRatio = 1.5,
             .overtoneWeight = 0.2,
             .overtoneDecaySeconds = 0.05,
             .slapWeight = 0.25,
             .slapHz = 3000.0,
             .slapQ = 1.0,
             .slapDecaySeconds = 0.003,
             .seed = seed,
             .peak = 0.85 };
}

// The low tom runs at 110 Hz for 0.4 s with a 0.14 s decay. Each higher tom is both shorter and
// faster to decay: 150 Hz runs 0.35 s with 0.12 s, and 205 Hz runs 0.3 s with 0.1 s.
std::vector<float> LowTom()
{
    return DrumHead(Tom505(110.0, 0.4, 0.14, 0x505E0));
}
std::vector<float> MidTom()
{
    return DrumHead(Tom505(150.0, 0.35, 0.12, 0x505E1));
}
std::vector<float> HighTom()
{
    return DrumHead(Tom505(205.0, 0.3, 0.1, 0x505E2));
}

// Unlike the toms, the rim shot sets a drop ratio of 1.0 and a drop time of zero. Its weights lean
// on the overtone at 3.3 times 520 Hz (about 1716 Hz) and on a 1.2 ms slap at 4.5 kHz, which
// leaves a short, bright click of 80 ms.
std::vector<float> RimShot()
{
    return DrumHead({ .seconds = 0.08,
                      .hz = 520.0,
                      .pitchDropRatio = 1.0,
                      .pitchDropSeconds = 0.0,
                      .decaySeconds = 0.01,
                      .overtoneRatio = 3.3,
                      .overtoneWeight = 0.9,
                      .overtoneDecaySeconds = 0.007,
                      .slapWeight = 0.7,
                      .slapHz = 4500.0,
                      .slapQ = 1.2,
                      .slapDecaySeconds = 0.0012,
                      .seed = 0x505F0,
                      .peak = 0.8 });
}

// The clap has four bursts starting 9 ms apart, at 0, 9, 18 and 27 ms, each with a 3.5 ms decay,
// followed by a tail weighted 0.6. It is registered below with 2 channels.
std::vector<float> HandClap()
{
    return Clap({ .seconds = 0.3,
                  .bandHz = 1300.0,
                  .bandQ = 1.6,
                  .burstSeconds = { 0.0, 0.009, 0.018, 0.027 },
                  .burstDecaySeconds = 0.0035,
                  .tailWeight = 0.6,
                  .tailDecaySeconds = 0.06,
                  .seed = 0x505A0,
                  .peak = 0.8 });
}

// The two partials stand in a ratio of 1.5, since 530 × 1.5 = 795.
std::vector<float> LowCowbell()
{
    return Cowbell({ .seconds = 0.25,
                     .lowHz = 530.0,
                     .highHz = 795.0,
                     .bandHz = 1700.0,
                     .bandQ = 1.4,
                     .fastWeight = 0.65,
                     .fastDecaySeconds = 0.01,
                     .tailDecaySeconds = 0.07,
                     .peak = 0.7 });
}

// The high cowbell's lower partial, 795 Hz, is the low cowbell's upper one. Its upper partial,
// 1190 Hz, is about 1.5 times that. Its band, 2.5 kHz, and its two decays are set higher and
// shorter than the low cowbell's.
std::vector<float> HighCowbell()
{
    return Cowbell({ .seconds = 0.2,
                     .lowHz = 795.0,
                     .highHz = 1190.0,
                     .bandHz = 2500.0,
                     .bandQ = 1.4,
                     .fastWeight = 0.65,
                     .fastDecaySeconds = 0.008,
                     .tailDecaySeconds = 0.055,
                     .peak = 0.7 });
}

// The crash uses the same oscillator set as the ride and hats. It differs from the ride in
// carrying more noise (0.6 against 0.25), a wider band (Q 0.7 against 2.0) and a longer strike
// decay. It asks for 2 channels, which matches its registration.
std::vector<float> Crash()
{
    return Metal({ .seconds = 0.9,
                   .oscillatorHz = Metal505Hz(),
                   .metalWeight = 1.0,
                   .noiseWeight = 0.6,
                   .highPassHz = 5000.0,
                   .bandHz = 8000.0,
                   .bandQ = 0.7,
                   .bandShare = 0.5,
                   .strikeWeight = 0.4,
                   .strikeDecaySeconds = 0.04,
                   .ringDecaySeconds = 0.28,
                   .attackSeconds = 0.0003,
                   .quantiseBits = kMetalBits,
                   .channels = 2,
                   .seed = 0x50520,
                   .peak = 0.6 });
}

// The ride has a heavier metal weight of 1.2, a lower high-pass at 4 kHz, a narrow 6 kHz band and
// a 0.32 s ring, so its tone is more pitched and longer-ringing than the crash's.
std::vector<float> Ride()
{
    return Metal({ .seconds = 0.9,
                   .oscillatorHz = Metal505Hz(),
                   .metalWeight = 1.2,
                   .noiseWeight = 0.25,
                   .highPassHz = 4000.0,
                   .bandHz = 6000.0,
                   .bandQ = 2.0,
                   .bandShare = 0.45,
                   .strikeWeight = 0.3,
                   .strikeDecaySeconds = 0.02,
                   .ringDecaySeconds = 0.32,
                   .attackSeconds = 0.0002,
                   .quantiseBits = kMetalBits,
                   .channels = 2,
                   .seed = 0x50521,
                   .peak = 0.6 });
}

// The two hats share everything except length, strike decay, ring decay, high-pass and seed. Like
// the cymbals, they are stereo and quantised with kMetalBits.
MetalDesign Hat505(double seconds, double strikeDecaySeconds, double ringDecaySeconds, double highPassHz,
                   std::uint64_t seed)
{
    return { .seconds = seconds,
             .oscillatorHz = Metal505Hz(),
             .metalWeight = 1.0,
             .noiseWeight = 0.3,
             .highPassHz = highPassHz,
             .bandHz = 9500.0,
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

// The open hat runs 0.45 s with a 0.1 s ring. The closed hat cuts this to 0.1 s with a 16 ms ring
// and raises its high-pass from 7 kHz to 7.5 kHz.
std::vector<float> OpenHat()
{
    return Metal(Hat505(0.45, 0.012, 0.1, 7000.0, 0x50510));
}
std::vector<float> ClosedHat()
{
    return Metal(Hat505(0.1, 0.004, 0.016, 7500.0, 0x50511));
}

// The congas share a small, quick pitch drop (1.08 over 6 ms), an overtone at 2.2 times the pitch
// and a 1.2 kHz slap weighted 0.5. Only pitch, length, decay and seed vary.
DrumHeadDesign Conga505(double hz, double seconds, double decaySeconds, std::uint64_t seed)
{
    return { .seconds = seconds,
             .hz = hz,
             .pitchDropRatio = 1.08,
             .pitchDropSeconds = 0.006,
             .decaySeconds = decaySeconds,
             .overtoneRatio = 2.2,
             .overtoneWeight = 0.15,
             .overtoneDecaySeconds = 0.03,
             .slapWeight = 0.5,
             .slapHz = 1200.0,
             .slapQ = 1.2,
             .slapDecaySeconds = 0.004,
             .seed = seed,
             .peak = 0.8 };
}

// The high conga is a 1.5 ratio above the low one, since 190 × 1.5 = 285, and is also shorter and
// faster to decay.
std::vector<float> LowConga()
{
    return DrumHead(Conga505(190.0, 0.3, 0.09, 0x50530));
}
std::vector<float> HighConga()
{
    return DrumHead(Conga505(285.0, 0.25, 0.07, 0x50531));
}

std::vector<float> Timbale()
{
    // A shallow metal shell: a strong inharmonic ring above the head and a bright stick.
    return DrumHead({ .seconds = 0.3,
                      .hz = 380.0,
                      .pitchDropRatio = 1.03,
                      .pitchDropSeconds = 0.004,
                      .decaySeconds = 0.1,
                      .overtoneRatio = 2.65,
                      .overtoneWeight = 0.45,
                      .overtoneDecaySeconds = 0.12,
                      .slapWeight = 0.6,
                      .slapHz = 3500.0,
                      .slapQ = 1.5,
                      .slapDecaySeconds = 0.005,
                      .seed = 0x50532,
                      .peak = 0.8 });
}

} // namespace

// The sixteen recipes are appended in this order, and that order is their place in the registry
// and in any selection.
void AddSounds505(std::vector<SoundRecipe>& registry)
{
    // The lambda fixes the group to kGroup. The channels given for each sound must match what its
    // synthesise function returns, because the recipe records that count.
    const auto add = [&registry](const char* name, const char* symbol, const char* description,
                                 std::vector<float> (*synthesise)(), int channels, const char* fileName) {
        registry.push_back(BankRecipe(name, symbol, kGroup, description, synthesise, channels, fileName));
    };
    // Each file name is the exact name the recording is written and embedded under, and
    // FindSoundByNameOrFile matches it exactly. These names do not always follow one pattern, as
    // "TR-505-HITOM.wav" shows.
    add("tr505_bd", "kTr505BassDrum", "505 bass drum: 170 Hz falling to 58 Hz", &BassDrum, 1, "TR-505-BASSDRUM.wav");
    add("tr505_sd", "kTr505SnareDrum", "505 snare: modes at 200 and 380 Hz, bright snares", &SnareDrum, 1,
        "TR-505-SNAREDRUM.wav");
    add("tr505_lt", "kTr505LowTom", "505 low tom at 110 Hz", &LowTom, 1, "TR-505-LOWTOM.wav");
    add("tr505_mt", "kTr505MidTom", "505 mid tom at 150 Hz", &MidTom, 1, "TR-505-MIDTOM.wav");
    add("tr505_ht", "kTr505HighTom", "505 high tom at 205 Hz", &HighTom, 1, "TR-505-HITOM.wav");
    add("tr505_rs", "kTr505RimShot", "505 rim shot", &RimShot, 1, "TR-505-RIMSHOT.wav");
    // Five recordings are stereo: the clap, crash, ride, open hat and closed hat.
    add("tr505_cp", "kTr505HandClap", "505 hand clap, stereo", &HandClap, 2, "TR-505-HANDCLAP.wav");
    add("tr505_cb_low", "kTr505LowCowbell", "505 low cowbell: 530 and 795 Hz", &LowCowbell, 1,
        "TR-505-LOW-COWBELL.wav");
    add("tr505_cb_high", "kTr505HighCowbell", "505 high cowbell: 795 and 1190 Hz", &HighCowbell, 1,
        "TR-505-HI-COWBELL.wav");
    add("tr505_cr", "kTr505Crash", "505 crash cymbal, 8-bit", &Crash, 2, "TR-505-CRASH.wav");
    add("tr505_rd", "kTr505Ride", "505 ride cymbal, 8-bit", &Ride, 2, "TR-505-RIDE.wav");
    add("tr505_oh", "kTr505OpenHat", "505 open hi-hat, 8-bit", &OpenHat, 2, "TR-505-OPEN-HIHAT.wav");
    add("tr505_ch", "kTr505ClosedHat", "505 closed hi-hat, 8-bit", &ClosedHat, 2, "TR-505-CLOSED-HIHAT.wav");
    add("tr505_conga_low", "kTr505LowConga", "505 low conga at 190 Hz", &LowConga, 1, "TR-505-LOW-CONGA.wav");
    add("tr505_conga_high", "kTr505HighConga", "505 high conga at 285 Hz", &HighConga, 1, "TR-505-HI-CONGA.wav");
    add("tr505_timbale", "kTr505Timbale", "505 timbale at 380 Hz", &Timbale, 1, "TR-505-TIMBALE.wav");
}

} // namespace vantrix::soundgen
