#pragma once

// The embedded recordings the processor loads at construction, and where each goes. The table
// has no dependencies so that both the sound generator (which writes and checks the recordings)
// and the plug-in's processor (which decodes them into the engine's banks) compile it.

namespace vantrix::soundgen
{

/** The engine's sample players and records that receive recordings. */
enum class SampleTarget
{
    Bank909,
    Bank505,
    Bank505Alternates,
    Bank707,
    Bank727,
    /** The 909 bass drum's two sample records: 0 the body cycle, 1 the click. */
    BassDrum909,
    SampleLayers
};

/** How one recording reaches its target. */
enum class LoadKind
{
    /** The whole file into a player's two active records 0 and 1 (a mono file fills both), at
        the load gain. */
    WholeFile,
    /** Channel 0 into record `record`, channel 1 into record + 1 (a mono file gives its only
        channel to both); no gain. */
    ChannelPair,
    /** Channel 0 alone into record `record`; no gain. */
    FirstChannel
};

/** One load of the processor's construction. */
struct EmbeddedLoad
{
    /** Step of the construction table ('a' to 'f'). */
    char step;
    SampleTarget target;
    /** Player index in its bank (0 for BassDrum909). */
    int player;
    /** First record written (0 for whole-file loads). */
    int record;
    LoadKind kind;
    /** The processor's sample load gain in force (whole-file loads apply it). */
    float loadGain;
    const char* fileName;
};

/** Sample load gains of the construction steps: the 505 and 707 banks are loaded 20 % louder. */
inline constexpr float kUnityGain = 1.0f;
inline constexpr float kPcmBankGain = 1.2f;

namespace table_detail
{
using T = SampleTarget;
using K = LoadKind;

/** The loads of the processor's construction, in order. */
inline constexpr EmbeddedLoad kEmbeddedLoads[] = {
    // a: the 909 bank over what the "909" folder gave it (player 1 keeps the folder's click).
    { 'a', T::Bank909, 0, 0, K::WholeFile, kUnityGain, "BD-Tune0-Attack0-Decay100-noclick-cycle_2.wav" },
    { 'a', T::Bank909, 2, 0, K::WholeFile, kUnityGain, "vorel909-bd-tune100.wav" },
    { 'a', T::Bank909, 3, 0, K::WholeFile, kUnityGain, "real909-lt.wav" },
    { 'a', T::Bank909, 4, 0, K::WholeFile, kUnityGain, "real909-mt.wav" },
    { 'a', T::Bank909, 5, 0, K::WholeFile, kUnityGain, "real909-ht.wav" },
    { 'a', T::Bank909, 6, 0, K::WholeFile, kUnityGain, "909-RS.wav" },
    { 'a', T::Bank909, 7, 0, K::WholeFile, kUnityGain, "CP_2.wav" },
    { 'a', T::Bank909, 8, 0, K::WholeFile, kUnityGain, "CH_Decay100.wav" },
    { 'a', T::Bank909, 9, 0, K::WholeFile, kUnityGain, "OH_Decay100.wav" },
    { 'a', T::Bank909, 10, 0, K::WholeFile, kUnityGain, "CR_Tune50.wav" },
    { 'a', T::Bank909, 11, 0, K::WholeFile, kUnityGain, "RD_Tune50.wav" },
    { 'a', T::Bank909, 12, 0, K::WholeFile, kUnityGain, "SD_noise.wav" },
    // b: the 505. Players by the part that plays them: BD, SD, LT, MT, HT, RS, CP, CB (its
    // low cowbell), CY (its ride), OH, CH; the alternates LT (low conga), HT (timbale),
    // MT (high conga), RS (high cowbell, the short high knock in place of claves) and CP (its
    // crash, the one noise instrument left in place of maracas).
    { 'b', T::Bank505, 0, 0, K::WholeFile, kPcmBankGain, "TR-505-BASSDRUM.wav" },
    { 'b', T::Bank505, 1, 0, K::WholeFile, kPcmBankGain, "TR-505-SNAREDRUM.wav" },
    { 'b', T::Bank505, 2, 0, K::WholeFile, kPcmBankGain, "TR-505-LOWTOM.wav" },
    { 'b', T::Bank505, 3, 0, K::WholeFile, kPcmBankGain, "TR-505-MIDTOM.wav" },
    { 'b', T::Bank505, 4, 0, K::WholeFile, kPcmBankGain, "TR-505-HITOM.wav" },
    { 'b', T::Bank505, 5, 0, K::WholeFile, kPcmBankGain, "TR-505-RIMSHOT.wav" },
    { 'b', T::Bank505, 6, 0, K::WholeFile, kPcmBankGain, "TR-505-HANDCLAP.wav" },
    { 'b', T::Bank505, 7, 0, K::WholeFile, kPcmBankGain, "TR-505-LOW-COWBELL.wav" },
    { 'b', T::Bank505, 8, 0, K::WholeFile, kPcmBankGain, "TR-505-RIDE.wav" },
    { 'b', T::Bank505, 9, 0, K::WholeFile, kPcmBankGain, "TR-505-OPEN-HIHAT.wav" },
    { 'b', T::Bank505, 10, 0, K::WholeFile, kPcmBankGain, "TR-505-CLOSED-HIHAT.wav" },
    { 'b', T::Bank505Alternates, 0, 0, K::WholeFile, kPcmBankGain, "TR-505-LOW-CONGA.wav" },
    { 'b', T::Bank505Alternates, 1, 0, K::WholeFile, kPcmBankGain, "TR-505-TIMBALE.wav" },
    { 'b', T::Bank505Alternates, 2, 0, K::WholeFile, kPcmBankGain, "TR-505-HI-CONGA.wav" },
    { 'b', T::Bank505Alternates, 3, 0, K::WholeFile, kPcmBankGain, "TR-505-HI-COWBELL.wav" },
    { 'b', T::Bank505Alternates, 4, 0, K::WholeFile, kPcmBankGain, "TR-505-CRASH.wav" },
    // c: the 707. Players by part: 0 BD, 1 LT alternate (its second bass drum), 2 SD,
    // 3 MT alternate (its second snare), 4-6 the toms, 7 CH, 8 RS alternate (its crash),
    // 9 CB, 10 CP, 11 OH, 12 HT and CP alternate (its tambourine), 13 RS, 14 CY (its ride).
    { 'c', T::Bank707, 0, 0, K::WholeFile, kPcmBankGain, "707-Bass drum 1.wav" },
    { 'c', T::Bank707, 1, 0, K::WholeFile, kPcmBankGain, "707-Bass drum 2.wav" },
    { 'c', T::Bank707, 2, 0, K::WholeFile, kPcmBankGain, "707-Snare drum 1.wav" },
    { 'c', T::Bank707, 3, 0, K::WholeFile, kPcmBankGain, "707-Snare drum 2.wav" },
    { 'c', T::Bank707, 4, 0, K::WholeFile, kPcmBankGain, "707-Low tom.wav" },
    { 'c', T::Bank707, 5, 0, K::WholeFile, kPcmBankGain, "707-Mid tom.wav" },
    { 'c', T::Bank707, 6, 0, K::WholeFile, kPcmBankGain, "707-High tom.wav" },
    { 'c', T::Bank707, 7, 0, K::WholeFile, kPcmBankGain, "707-Closed high hat.wav" },
    { 'c', T::Bank707, 8, 0, K::WholeFile, kPcmBankGain, "707-Crash cymbals.wav" },
    { 'c', T::Bank707, 9, 0, K::WholeFile, kPcmBankGain, "707-Cowbell.wav" },
    { 'c', T::Bank707, 10, 0, K::WholeFile, kPcmBankGain, "707-Hand clap.wav" },
    { 'c', T::Bank707, 11, 0, K::WholeFile, kPcmBankGain, "707-Open high hat.wav" },
    { 'c', T::Bank707, 12, 0, K::WholeFile, kPcmBankGain, "707-Tambourine.wav" },
    { 'c', T::Bank707, 13, 0, K::WholeFile, kPcmBankGain, "707-Rimshot.wav" },
    { 'c', T::Bank707, 14, 0, K::WholeFile, kPcmBankGain, "707-Ride cymbals.wav" },
    // d: the 909 bass drum's body cycle and click (channel 0 of each).
    { 'd', T::BassDrum909, 0, 0, K::FirstChannel, kPcmBankGain, "Vorel909_BD_Cycle.wav" },
    { 'd', T::BassDrum909, 0, 1, K::FirstChannel, kPcmBankGain, "vorel-bd909.wav-click-vs-noclick_2.wav" },
    // e: the 727, a Latin percussion machine. Players by part: 0 BD (low conga), 1 SD (low
    // timbale), 2 LT with the switch up (muted conga), 3 LT (high conga), 4 MT (low bongo),
    // 5 unplayed, 6 HT (high bongo), 7 RS (high timbale), 8 RS with the switch up (whistle),
    // 9 CP (cabasa), 10 CP with the switch up (quijada), 11 CB and 12 CY (agogo), 13 OH
    // (tambourine), 14 CH (maracas); 15 and 16, never played, take the 707's tambourine.
    { 'e', T::Bank727, 0, 0, K::WholeFile, kUnityGain, "Tesk-TR727-congaLowl.wav" },
    { 'e', T::Bank727, 1, 0, K::WholeFile, kUnityGain, "Tesk-TR727-timbaleLow.wav" },
    { 'e', T::Bank727, 2, 0, K::WholeFile, kUnityGain, "Tesk-TR727-congaMute.wav" },
    { 'e', T::Bank727, 3, 0, K::WholeFile, kUnityGain, "Tesk-TR727-congaHigh.wav" },
    { 'e', T::Bank727, 4, 0, K::WholeFile, kUnityGain, "Tesk-TR727-bongoLow.wav" },
    { 'e', T::Bank727, 5, 0, K::WholeFile, kUnityGain, "Tesk-TR727-StarChime.wav" },
    { 'e', T::Bank727, 6, 0, K::WholeFile, kUnityGain, "Tesk-TR727-bongoHigh.wav" },
    { 'e', T::Bank727, 7, 0, K::WholeFile, kUnityGain, "Tesk-TR727-tibaleHigh.wav" },
    { 'e', T::Bank727, 8, 0, K::WholeFile, kUnityGain, "Tesk-TR-727-whistleShort.wav" },
    { 'e', T::Bank727, 9, 0, K::WholeFile, kUnityGain, "TR727-S950-cabasa 06.aif" },
    { 'e', T::Bank727, 10, 0, K::WholeFile, kUnityGain, "Tesk-TR727-quijada.wav" },
    { 'e', T::Bank727, 11, 0, K::WholeFile, kUnityGain, "Tesk-TR727-agogoHigh-.wav" },
    { 'e', T::Bank727, 12, 0, K::WholeFile, kUnityGain, "Tesk-TR727-agogoHigh-.wav" },
    { 'e', T::Bank727, 13, 0, K::WholeFile, kUnityGain, "Tesk-TR727-tambHigh.wav" },
    { 'e', T::Bank727, 14, 0, K::WholeFile, kUnityGain, "Tesk-TR727-maracas.wav" },
    { 'e', T::Bank727, 15, 0, K::WholeFile, kUnityGain, "707-Tambourine.wav" },
    { 'e', T::Bank727, 16, 0, K::WholeFile, kUnityGain, "707-Tambourine.wav" },
    // f: the sample layers, one stereo pair of records per recording.
    { 'f', T::SampleLayers, 0, 0, K::ChannelPair, kUnityGain, "my-606 - CY01.wav" },
    { 'f', T::SampleLayers, 1, 0, K::ChannelPair, kUnityGain, "my-606 - OH01.wav" },
    { 'f', T::SampleLayers, 2, 0, K::ChannelPair, kUnityGain, "my-606 - CH01.wav" },
    { 'f', T::SampleLayers, 3, 0, K::ChannelPair, kUnityGain, "my-808 - CP-01.wav" },
    { 'f', T::SampleLayers, 3, 2, K::ChannelPair, kUnityGain, "my-808 - CP-02.wav" },
    { 'f', T::SampleLayers, 3, 4, K::ChannelPair, kUnityGain, "my-808 - CP-03.wav" },
    { 'f', T::SampleLayers, 3, 6, K::ChannelPair, kUnityGain, "my-808 - CP-04.wav" },
    // The 808 cymbal layer cross-fades from its first pair (dark) to its second (bright).
    { 'f', T::SampleLayers, 4, 0, K::ChannelPair, kUnityGain, "my-808 - CY01.wav" },
    { 'f', T::SampleLayers, 4, 2, K::ChannelPair, kUnityGain, "my-808 - CY02.wav" },
    { 'f', T::SampleLayers, 5, 0, K::ChannelPair, kUnityGain, "my-808 - OH01.wav" },
    { 'f', T::SampleLayers, 5, 2, K::ChannelPair, kUnityGain, "my-808 - OH02.wav" },
    { 'f', T::SampleLayers, 5, 4, K::ChannelPair, kUnityGain, "my-808 - OH03.wav" },
    { 'f', T::SampleLayers, 5, 6, K::ChannelPair, kUnityGain, "my-808 - OH04.wav" },
    { 'f', T::SampleLayers, 6, 0, K::ChannelPair, kUnityGain, "my-808 - CH01.wav" },
    { 'f', T::SampleLayers, 6, 2, K::ChannelPair, kUnityGain, "my-808 - CH02.wav" },
    { 'f', T::SampleLayers, 6, 4, K::ChannelPair, kUnityGain, "my-808 - CH03.wav" },
    { 'f', T::SampleLayers, 6, 6, K::ChannelPair, kUnityGain, "my-808 - CH04.wav" },
    { 'f', T::SampleLayers, 7, 0, K::ChannelPair, kUnityGain, "my-909 - BD01.wav" },
    { 'f', T::SampleLayers, 8, 0, K::ChannelPair, kUnityGain, "my-909 - SD01.wav" },
    { 'f', T::SampleLayers, 8, 2, K::ChannelPair, kUnityGain, "my-909 - SD02.wav" },
    { 'f', T::SampleLayers, 9, 0, K::ChannelPair, kUnityGain, "my-909 - LT01.wav" },
    { 'f', T::SampleLayers, 10, 0, K::ChannelPair, kUnityGain, "my-909 - MT01.wav" },
    { 'f', T::SampleLayers, 11, 0, K::ChannelPair, kUnityGain, "my-909 - HT01.wav" },
    { 'f', T::SampleLayers, 12, 0, K::ChannelPair, kUnityGain, "my-909 - RS01.wav" },
    // Seven claps over eight pairs, the third filling two.
    { 'f', T::SampleLayers, 13, 0, K::ChannelPair, kUnityGain, "my-909 - CP01.wav" },
    { 'f', T::SampleLayers, 13, 2, K::ChannelPair, kUnityGain, "my-909 - CP02.wav" },
    { 'f', T::SampleLayers, 13, 4, K::ChannelPair, kUnityGain, "my-909 - CP03.wav" },
    { 'f', T::SampleLayers, 13, 6, K::ChannelPair, kUnityGain, "my-909 - CP03.wav" },
    { 'f', T::SampleLayers, 13, 8, K::ChannelPair, kUnityGain, "my-909 - CP04.wav" },
    { 'f', T::SampleLayers, 13, 10, K::ChannelPair, kUnityGain, "my-909 - CP05.wav" },
    { 'f', T::SampleLayers, 13, 12, K::ChannelPair, kUnityGain, "my-909 - CP06.wav" },
    { 'f', T::SampleLayers, 13, 14, K::ChannelPair, kUnityGain, "my-909 - CP07.wav" },
    { 'f', T::SampleLayers, 14, 0, K::ChannelPair, kUnityGain, "my-909 - CB01.wav" },
    { 'f', T::SampleLayers, 15, 0, K::ChannelPair, kUnityGain, "my-909 - CY01.wav" },
    { 'f', T::SampleLayers, 16, 0, K::ChannelPair, kUnityGain, "my-909 - OH01.wav" },
    { 'f', T::SampleLayers, 17, 0, K::ChannelPair, kUnityGain, "my-909 - CH01.wav" },
};
} // namespace table_detail

using table_detail::kEmbeddedLoads;

} // namespace vantrix::soundgen
