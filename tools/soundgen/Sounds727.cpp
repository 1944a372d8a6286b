// The "727" group: the seventeen recordings of the "727 PCM" machine, the Latin percussion
// companion of the 707: bongos, congas, timbales, agogo bells, shakers, tambourines, a whistle, a
// quijada rattle and bar chimes.

#include "soundgen/DrumModels.h"
#include "soundgen/SampleBanks.h"

namespace vantrix::soundgen
{

namespace
{

// Passed as the group of every recipe that AddSounds727 appends, so all seventeen share it.
constexpr const char* kGroup = "727";

/** A hand drum: a slight drop of pitch as the skin settles, an overtone, and the slap of the hand. */
DrumHeadDesign HandDrum727(double hz, double seconds, double decaySeconds, double slapWeight, double slapHz,
                           std::uint64_t seed)
{
    // The shared shape of the four open hand drums. Only the arguments vary. The overtone decay is
    // tied to the main decay: for BongoHigh it is 0.4 × 0.05 = 0.02 s.
    return { .seconds = seconds,
             .hz = hz,
             .pitchDropRatio = 1.06,
             .pitchDropSeconds = 0.004,
             .decaySeconds = decaySeconds,
             .overtoneRatio = 1.9,
             .overtoneWeight = 0.2,
             .overtoneDecaySeconds = 0.4 * decaySeconds,
             .slapWeight = slapWeight,
             .slapHz = slapHz,
             .slapQ = 1.3,
             .slapDecaySeconds = 0.003,
             .seed = seed,
             .peak = 0.8 };
}

std::vector<float> BongoHigh()
{
    // Arguments in order are hz, seconds, decaySeconds, slapWeight, slapHz and seed.
    return DrumHead(HandDrum727(600.0, 0.2, 0.05, 0.5, 2500.0, 0x727B0));
}
std::vector<float> BongoLow()
{
    return DrumHead(HandDrum727(420.0, 0.25, 0.065, 0.5, 2200.0, 0x727B1));
}
std::vector<float> CongaHigh()
{
    // Lower drums get longer recordings and slower decays: CongaHigh decays in 0.09 s over 0.3 s,
    // against 0.05 s over 0.2 s for BongoHigh.
    return DrumHead(HandDrum727(300.0, 0.3, 0.09, 0.4, 1500.0, 0x727C0));
}
std::vector<float> CongaLow()
{
    return DrumHead(HandDrum727(200.0, 0.35, 0.11, 0.4, 1300.0, 0x727C1));
}

// Starts from the hand drum design and changes one field afterwards, so all the other HandDrum727
// values still apply.
std::vector<float> CongaMute()
{
    // The hand stays on the skin: a short tone and a strong slap.
    DrumHeadDesign design = HandDrum727(330.0, 0.15, 0.025, 0.9, 2000.0, 0x727C2);
    // Lower than the default 1.3 that HandDrum727 sets.
    design.slapQ = 1.0;
    return DrumHead(design);
}

DrumHeadDesign Timbale727(double hz, double seconds, double decaySeconds, std::uint64_t seed)
{
    return { .seconds = seconds,
             .hz = hz,
             .pitchDropRatio = 1.02,
             .pitchDropSeconds = 0.003,
             .decaySeconds = decaySeconds,
             .overtoneRatio = 2.65,
             .overtoneWeight = 0.5,
             .overtoneDecaySeconds = 1.3 * decaySeconds,
             .slapWeight = 0.8,
             .slapHz = 4000.0,
             .slapQ = 1.5,
             .slapDecaySeconds = 0.003,
             .seed = seed,
             .peak = 0.8 };
}

std::vector<float> TimbaleHigh()
{
    return DrumHead(Timbale727(520.0, 0.25, 0.07, 0x727D0));
}
std::vector<float> TimbaleLow()
{
    return DrumHead(Timbale727(390.0, 0.3, 0.085, 0x727D1));
}

// For AgogoHigh at 880 Hz the partialHz entries are 880, 2129.6 and 3608. partialCount is 3, so
// the arrays' fourth slot lies beyond the counted partials.
BellDesign Agogo(double hz, double seconds, std::uint64_t seed)
{
    // A cast bell: its fundamental and two inharmonic partials that die sooner.
    return { .seconds = seconds,
             .partialCount = 3,
             .partialHz = { hz, 2.42 * hz, 4.1 * hz, 0.0 },
             .partialWeight = { 1.0, 0.5, 0.2, 0.0 },
             .partialDecaySeconds = { 0.09, 0.05, 0.02, 1.0 },
             .strikeWeight = 0.3,
             .seed = seed,
             .peak = 0.7 };
}

std::vector<float> AgogoHigh()
{
    return Bell(Agogo(880.0, 0.3, 0x727E0));
}
std::vector<float> AgogoLow()
{
    return Bell(Agogo(660.0, 0.35, 0x727E1));
}

// A single stroke at time 0 and jingleWeight 0 leave just one burst of noise between 5 and 15 kHz,
// rising in 4 ms and decaying in 18 ms.
std::vector<float> Maracas()
{
    return Shaker({ .seconds = 0.1,
                    .highPassHz = 5000.0,
                    .lowPassHz = 15000.0,
                    .strokeCount = 1,
                    .strokeSeconds = { 0.0, 0.0, 0.0 },
                    .strokeWeight = { 1.0, 0.0, 0.0 },
                    .attackSeconds = 0.004,
                    .decaySeconds = 0.018,
                    .jingleWeight = 0.0,
                    .jingleDecaySeconds = 0.05,
                    .channels = 1,
                    .seed = 0x727F0,
                    .peak = 0.6 });
}

std::vector<float> ShakerSound()
{
    // Forward and back.
    return Shaker({ .seconds = 0.3,
                    .highPassHz = 4000.0,
                    .lowPassHz = 12000.0,
                    .strokeCount = 2,
                    .strokeSeconds = { 0.0, 0.12, 0.0 },
                    .strokeWeight = { 0.8, 1.0, 0.0 },
                    .attackSeconds = 0.02,
                    .decaySeconds = 0.04,
                    .jingleWeight = 0.0,
                    .jingleDecaySeconds = 0.05,
                    .channels = 1,
                    .seed = 0x727F1,
                    .peak = 0.6 });
}

std::vector<float> Cabasa()
{
    // Beads scraped over the metal: a slower rise than the maracas and a brighter band.
    return Shaker({ .seconds = 0.2,
                    .highPassHz = 6000.0,
                    .lowPassHz = 16000.0,
                    .strokeCount = 1,
                    .strokeSeconds = { 0.0, 0.0, 0.0 },
                    .strokeWeight = { 1.0, 0.0, 0.0 },
                    .attackSeconds = 0.012,
                    .decaySeconds = 0.04,
                    .jingleWeight = 0.0,
                    .jingleDecaySeconds = 0.05,
                    .channels = 1,
                    .seed = 0x727F2,
                    .peak = 0.6 });
}

// jingleWeight 1.3 adds the jingle component that the shakers leave at 0. The 0.8 ms attack is far
// shorter than the maracas' 4 ms. channels is 2, matching the 2 passed when it is registered.
std::vector<float> TambourineHigh()
{
    return Shaker({ .seconds = 0.4,
                    .highPassHz = 5500.0,
                    .lowPassHz = 15000.0,
                    .strokeCount = 1,
                    .strokeSeconds = { 0.0, 0.0, 0.0 },
                    .strokeWeight = { 1.0, 0.0, 0.0 },
                    .attackSeconds = 0.0008,
                    .decaySeconds = 0.05,
                    .jingleWeight = 1.3,
                    .jingleDecaySeconds = 0.12,
                    .channels = 2,
                    .seed = 0x72740,
                    .peak = 0.6 });
}

// The second stroke comes at 0.09 s, at 0.7 of the first.
std::vector<float> TambourineLow()
{
    // Shaken rather than struck: two strokes, a darker noise.
    return Shaker({ .seconds = 0.4,
                    .highPassHz = 4000.0,
                    .lowPassHz = 12000.0,
                    .strokeCount = 2,
                    .strokeSeconds = { 0.0, 0.09, 0.0 },
                    .strokeWeight = { 1.0, 0.7, 0.0 },
                    .attackSeconds = 0.002,
                    .decaySeconds = 0.045,
                    .jingleWeight = 1.0,
                    .jingleDecaySeconds = 0.1,
                    .channels = 2,
                    .seed = 0x72741,
                    .peak = 0.6 });
}

// At 28 hits per second the 0.45 s recording spans about 12.6 hit intervals, each ringing near
// 2300 Hz with quality 6.
std::vector<float> Quijada()
{
    return Rattle({ .seconds = 0.45,
                    .hitsPerSecond = 28.0,
                    .ringHz = 2300.0,
                    .ringQ = 6.0,
                    .hitDecaySeconds = 0.004,
                    .decaySeconds = 0.12,
                    .seed = 0x72750,
                    .peak = 0.7 });
}

// The design has no seed field. Ten pings 0.045 s apart span 9 × 0.045 = 0.405 s from first to
// last, out of the 0.8 s recording.
std::vector<float> StarChime()
{
    return Chime({ .seconds = 0.8,
                   .pingCount = 10,
                   .firstHz = 2800.0,
                   .lastHz = 5200.0,
                   .spacingSeconds = 0.045,
                   .decaySeconds = 0.35,
                   .peak = 0.6 });
}

// A 2350 Hz tone with a 28 Hz trill of depth 0.025, plus breath noise at weight 0.2.
std::vector<float> WhistleShort()
{
    return Whistle({ .seconds = 0.22,
                     .hz = 2350.0,
                     .trillHz = 28.0,
                     .trillDepth = 0.025,
                     .attackSeconds = 0.008,
                     .releaseSeconds = 0.04,
                     .breathWeight = 0.2,
                     .seed = 0x72760,
                     .peak = 0.5 });
}

} // namespace

// Appends the seventeen recipes in the order of the calls below. Each channel count given here
// should agree with what the synthesis function produces; the Shaker designs state theirs
// explicitly.
void AddSounds727(std::vector<SoundRecipe>& registry)
{
    // The lambda captures the registry by reference and fills in kGroup. The pointer type requires
    // every synthesis function to take no arguments and return samples.
    const auto add = [&registry](const char* name, const char* symbol, const char* description,
                                 std::vector<float> (*synthesise)(), int channels, const char* fileName) {
        registry.push_back(BankRecipe(name, symbol, kGroup, description, synthesise, channels, fileName));
    };
    // Each call gives name, symbol, description, synthesis function, channel count and file name.
    // The descriptions restate frequencies from the code above, so they need updating with it.
    add("tr727_bongo_high", "kTr727BongoHigh", "727 high bongo at 600 Hz", &BongoHigh, 1, "Tesk-TR727-bongoHigh.wav");
    add("tr727_bongo_low", "kTr727BongoLow", "727 low bongo at 420 Hz", &BongoLow, 1, "Tesk-TR727-bongoLow.wav");
    add("tr727_conga_high", "kTr727CongaHigh", "727 open high conga at 300 Hz", &CongaHigh, 1,
        "Tesk-TR727-congaHigh.wav");
    add("tr727_conga_low", "kTr727CongaLow", "727 low conga at 200 Hz", &CongaLow, 1, "Tesk-TR727-congaLowl.wav");
    add("tr727_conga_mute", "kTr727CongaMute", "727 muted high conga", &CongaMute, 1, "Tesk-TR727-congaMute.wav");
    add("tr727_agogo_high", "kTr727AgogoHigh", "727 high agogo bell at 880 Hz", &AgogoHigh, 1,
        "Tesk-TR727-agogoHigh-.wav");
    add("tr727_agogo_low", "kTr727AgogoLow", "727 low agogo bell at 660 Hz", &AgogoLow, 1, "Tesk-TR727-agogoLow.wav");
    add("tr727_maracas", "kTr727Maracas", "727 maracas", &Maracas, 1, "Tesk-TR727-maracas.wav");
    add("tr727_quijada", "kTr727Quijada", "727 quijada rattle", &Quijada, 1, "Tesk-TR727-quijada.wav");
    add("tr727_shaker", "kTr727Shaker", "727 shaker, forward and back", &ShakerSound, 1, "Tesk-TR727-shaker.wav");
    // Registered with 2 channels, like both tambourines.
    add("tr727_star_chime", "kTr727StarChime", "727 star chime: ten bar pings rising across the stereo field",
        &StarChime, 2, "Tesk-TR727-StarChime.wav");
    add("tr727_tamb_high", "kTr727TambourineHigh", "727 struck tambourine, stereo", &TambourineHigh, 2,
        "Tesk-TR727-tambHigh.wav");
    add("tr727_tamb_low", "kTr727TambourineLow", "727 shaken tambourine, stereo", &TambourineLow, 2,
        "Tesk-TR727-tambLow.wav");
    add("tr727_timbale_high", "kTr727TimbaleHigh", "727 high timbale at 520 Hz", &TimbaleHigh, 1,
        "Tesk-TR727-tibaleHigh.wav");
    add("tr727_timbale_low", "kTr727TimbaleLow", "727 low timbale at 390 Hz", &TimbaleLow, 1,
        "Tesk-TR727-timbaleLow.wav");
    add("tr727_whistle_short", "kTr727WhistleShort", "727 short whistle at 2.35 kHz", &WhistleShort, 1,
        "Tesk-TR-727-whistleShort.wav");
    // The only entry with an AIFF file name; it is registered last, after the whistle.
    add("tr727_cabasa", "kTr727Cabasa", "727 cabasa (AIFF)", &Cabasa, 1, "TR727-S950-cabasa 06.aif");
}

} // namespace vantrix::soundgen
