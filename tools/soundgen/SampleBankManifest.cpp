#include "soundgen/SampleBankManifest.h"

#include <algorithm>

namespace vantrix::soundgen
{

namespace
{

using R = SoundRole;
using T = SampleTarget;
using K = LoadKind;

/** Sample load gains of the construction steps: the 505 and 707 banks are loaded 20 % louder. */
constexpr float kUnityGain = 1.0f;
constexpr float kPcmBankGain = 1.2f;

} // namespace

const RoleSpec& SpecOf(SoundRole role)
{
    // Lengths: long enough for the instrument's natural decay at its longest setting (the players
    // shorten it with their own envelopes), short enough to keep every bank lean in memory.
    static const RoleSpec specs[] = {
        { "kick", 1, 0.30, 0.80, RoleMeasure::LowEnergy },
        { "snare", 1, 0.15, 0.50, RoleMeasure::Midrange },
        { "snare body", 1, 0.10, 0.50, RoleMeasure::Midrange },
        { "snare noise", 1, 0.15, 0.50, RoleMeasure::Midrange },
        { "tom", 1, 0.25, 0.80, RoleMeasure::None },
        { "hand drum", 1, 0.10, 0.60, RoleMeasure::None },
        { "rim shot", 1, 0.04, 0.20, RoleMeasure::None },
        { "clap", 2, 0.20, 0.50, RoleMeasure::Midrange },
        { "cowbell", 1, 0.15, 0.60, RoleMeasure::None },
        { "cymbal", 2, 0.80, 1.60, RoleMeasure::Bright },
        { "open hi-hat", 2, 0.30, 0.80, RoleMeasure::Bright },
        { "closed hi-hat", 2, 0.05, 0.25, RoleMeasure::Bright },
        { "shaker", 1, 0.08, 0.50, RoleMeasure::None },
        { "tambourine", 2, 0.20, 0.60, RoleMeasure::None },
        { "bell", 1, 0.15, 0.60, RoleMeasure::None },
        { "whistle", 1, 0.10, 0.50, RoleMeasure::None },
        { "chime", 2, 0.50, 1.50, RoleMeasure::None },
        { "rattle", 1, 0.20, 0.60, RoleMeasure::None },
        { "click", 1, 0.003, 0.03, RoleMeasure::None },
        // One cycle of 600 to 1200 samples: a body of 37 to 74 Hz at its base rate.
        { "body cycle", 2, 600.0 / 44100.0, 1200.0 / 44100.0, RoleMeasure::None },
    };
    return specs[static_cast<int>(role)];
}

const std::vector<BankRecording>& BankRecordings()
{
    static const std::vector<BankRecording> recordings {
        // TR-909: the sample bank, the bass drum's nine variations, body cycle and clicks.
        { "BD-Tune0-Attack0-Decay100-noclick-cycle_2.wav", R::Kick },
        { "vorel-bd909-click3.wav", R::Click },
        // Named after a tuned-up bass drum, but its player is the snare's body (the 909 snare
        // plays it beside the snare noise), so it is a snare body.
        { "vorel909-bd-tune100.wav", R::SnareBody },
        { "real909-lt.wav", R::Tom },
        { "real909-lt.wav1", R::Tom },
        { "real909-mt.wav", R::Tom },
        { "real909-ht.wav", R::Tom },
        { "909-RS.wav", R::RimShot },
        { "CP_2.wav", R::Clap },
        { "CH_Decay100.wav", R::ClosedHat },
        { "OH_Decay100.wav", R::OpenHat },
        { "CR_Tune50.wav", R::Cymbal },
        { "RD_Tune50.wav", R::Cymbal },
        { "SD_noise.wav", R::SnareNoise },
        { "BD0.wav", R::Kick },
        { "BD1.wav", R::Kick },
        { "BD2.wav", R::Kick },
        { "BD3.wav", R::Kick },
        { "BD4.wav", R::Kick },
        { "BD5.wav", R::Kick },
        { "BD6.wav", R::Kick },
        { "BD7.wav", R::Kick },
        { "BD8.wav", R::Kick },
        { "Vorel909_BD_Cycle.wav", R::BodyCycle },
        { "vorel-bd909.wav-click-vs-noclick_2.wav", R::Click },
        // TR-505.
        { "TR-505-BASSDRUM.wav", R::Kick },
        { "TR-505-SNAREDRUM.wav", R::Snare },
        { "TR-505-LOWTOM.wav", R::Tom },
        { "TR-505-MIDTOM.wav", R::Tom },
        { "TR-505-HITOM.wav", R::Tom },
        { "TR-505-RIMSHOT.wav", R::RimShot },
        { "TR-505-HANDCLAP.wav", R::Clap },
        { "TR-505-LOW-COWBELL.wav", R::Cowbell },
        { "TR-505-HI-COWBELL.wav", R::Cowbell },
        { "TR-505-CRASH.wav", R::Cymbal },
        { "TR-505-RIDE.wav", R::Cymbal },
        { "TR-505-OPEN-HIHAT.wav", R::OpenHat },
        { "TR-505-CLOSED-HIHAT.wav", R::ClosedHat },
        { "TR-505-LOW-CONGA.wav", R::HandDrum },
        { "TR-505-HI-CONGA.wav", R::HandDrum },
        { "TR-505-TIMBALE.wav", R::HandDrum },
        // TR-707.
        { "707-Bass drum 1.wav", R::Kick },
        { "707-Bass drum 2.wav", R::Kick },
        { "707-Snare drum 1.wav", R::Snare },
        { "707-Snare drum 2.wav", R::Snare },
        { "707-Low tom.wav", R::Tom },
        { "707-Mid tom.wav", R::Tom },
        { "707-High tom.wav", R::Tom },
        { "707-Rimshot.wav", R::RimShot },
        { "707-Hand clap.wav", R::Clap },
        { "707-Cowbell.wav", R::Cowbell },
        { "707-Tambourine.wav", R::Tambourine },
        { "707-Crash cymbals.wav", R::Cymbal },
        { "707-Ride cymbals.wav", R::Cymbal },
        { "707-Open high hat.wav", R::OpenHat },
        { "707-Closed high hat.wav", R::ClosedHat },
        // TR-727.
        { "Tesk-TR727-bongoHigh.wav", R::HandDrum },
        { "Tesk-TR727-bongoLow.wav", R::HandDrum },
        { "Tesk-TR727-congaHigh.wav", R::HandDrum },
        { "Tesk-TR727-congaLowl.wav", R::HandDrum },
        { "Tesk-TR727-congaMute.wav", R::HandDrum },
        { "Tesk-TR727-agogoHigh-.wav", R::Bell },
        { "Tesk-TR727-agogoLow.wav", R::Bell },
        { "Tesk-TR727-maracas.wav", R::Shaker },
        { "Tesk-TR727-quijada.wav", R::Rattle },
        { "Tesk-TR727-shaker.wav", R::Shaker },
        { "Tesk-TR727-StarChime.wav", R::Chime },
        { "Tesk-TR727-tambHigh.wav", R::Tambourine },
        { "Tesk-TR727-tambLow.wav", R::Tambourine },
        { "Tesk-TR727-tibaleHigh.wav", R::HandDrum },
        { "Tesk-TR727-timbaleLow.wav", R::HandDrum },
        { "Tesk-TR-727-whistleShort.wav", R::Whistle },
        { "TR727-S950-cabasa 06.aif", R::Shaker },
        // Sample layers of the improved 606, 808 and 909 models.
        { "my-606 - CY01.wav", R::Cymbal },
        { "my-606 - OH01.wav", R::OpenHat },
        { "my-606 - CH01.wav", R::ClosedHat },
        { "my-808 - CP-01.wav", R::Clap },
        { "my-808 - CP-02.wav", R::Clap },
        { "my-808 - CP-03.wav", R::Clap },
        { "my-808 - CP-04.wav", R::Clap },
        { "my-808 - CY01.wav", R::Cymbal },
        { "my-808 - CY02.wav", R::Cymbal },
        { "my-808 - OH01.wav", R::OpenHat },
        { "my-808 - OH02.wav", R::OpenHat },
        { "my-808 - OH03.wav", R::OpenHat },
        { "my-808 - OH04.wav", R::OpenHat },
        { "my-808 - CH01.wav", R::ClosedHat },
        { "my-808 - CH02.wav", R::ClosedHat },
        { "my-808 - CH03.wav", R::ClosedHat },
        { "my-808 - CH04.wav", R::ClosedHat },
        { "my-909 - BD01.wav", R::Kick },
        { "my-909 - SD01.wav", R::Snare },
        { "my-909 - SD02.wav", R::Snare },
        { "my-909 - LT01.wav", R::Tom },
        { "my-909 - MT01.wav", R::Tom },
        { "my-909 - HT01.wav", R::Tom },
        { "my-909 - RS01.wav", R::RimShot },
        { "my-909 - CP01.wav", R::Clap },
        { "my-909 - CP02.wav", R::Clap },
        { "my-909 - CP03.wav", R::Clap },
        { "my-909 - CP04.wav", R::Clap },
        { "my-909 - CP05.wav", R::Clap },
        { "my-909 - CP06.wav", R::Clap },
        { "my-909 - CP07.wav", R::Clap },
        { "my-909 - CB01.wav", R::Cowbell },
        { "my-909 - CY01.wav", R::Cymbal },
        { "my-909 - OH01.wav", R::OpenHat },
        { "my-909 - CH01.wav", R::ClosedHat },
    };
    return recordings;
}

const BankRecording* FindBankRecording(const std::string& fileName)
{
    for (const BankRecording& recording : BankRecordings())
        if (fileName == recording.fileName)
            return &recording;
    return nullptr;
}

const char* NameOf(SampleTarget target)
{
    switch (target)
    {
        case T::Bank909: return "Bank909";
        case T::Bank505: return "Bank505";
        case T::Bank505Alternates: return "Bank505Alternates";
        case T::Bank707: return "Bank707";
        case T::Bank727: return "Bank727";
        case T::BassDrum909: return "BassDrum909";
        case T::SampleLayers: return "SampleLayers";
    }
    return "?";
}

const std::vector<EmbeddedLoad>& EmbeddedLoads()
{
    static const std::vector<EmbeddedLoad> loads {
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
    return loads;
}

std::vector<std::string> EmbeddedFileNames()
{
    std::vector<std::string> names;
    for (const EmbeddedLoad& load : EmbeddedLoads())
        if (std::find(names.begin(), names.end(), load.fileName) == names.end())
            names.emplace_back(load.fileName);
    for (const char* unplayed : { "Tesk-TR727-agogoLow.wav", "Tesk-TR727-shaker.wav", "Tesk-TR727-tambLow.wav" })
        names.emplace_back(unplayed);
    return names;
}

const std::vector<FolderFile>& SampleFolderFiles()
{
    using F = FolderLoadKind;
    static const std::vector<FolderFile> files {
        { "BD-Tune0-Attack0-Decay100-noclick-cycle_2.wav", F::BankPlayer, 0, 0 },
        { "vorel-bd909-click3.wav", F::BankPlayer, 1, 0 },
        { "vorel909-bd-tune100.wav", F::BankPlayer, 2, 0 },
        // This name ends in ".wav1": the engine asks for exactly that.
        { "real909-lt.wav1", F::BankPlayer, 3, 0 },
        { "real909-mt.wav", F::BankPlayer, 4, 0 },
        { "real909-ht.wav", F::BankPlayer, 5, 0 },
        { "909-RS.wav", F::BankPlayer, 6, 0 },
        { "CP_2.wav", F::BankPlayer, 7, 0 },
        { "CH_Decay100.wav", F::BankPlayer, 8, 0 },
        { "OH_Decay100.wav", F::BankPlayer, 9, 0 },
        { "CR_Tune50.wav", F::BankPlayer, 10, 0 },
        { "RD_Tune50.wav", F::BankPlayer, 11, 0 },
        { "SD_noise.wav", F::BankPlayer, 12, 0 },
        { "BD0.wav", F::BankRecord, 0, 0 },
        { "BD1.wav", F::BankRecord, 0, 1 },
        { "BD2.wav", F::BankRecord, 0, 2 },
        { "BD3.wav", F::BankRecord, 0, 3 },
        { "BD4.wav", F::BankRecord, 0, 4 },
        { "BD5.wav", F::BankRecord, 0, 5 },
        { "BD6.wav", F::BankRecord, 0, 6 },
        { "BD7.wav", F::BankRecord, 0, 7 },
        { "BD8.wav", F::BankRecord, 0, 8 },
        { "Vorel909_BD_Cycle.wav", F::BassDrumRecord, 0, 0 },
        { "vorel-bd909.wav-click-vs-noclick_2.wav", F::BassDrumRecord, 0, 1 },
    };
    return files;
}

} // namespace vantrix::soundgen
