/*
 * Holds the bank manifest's tables: requirements per SoundRole, every recording with its role, the
 * construction loads copied from kEmbeddedLoads, and the 909 folder's files. Each table is a
 * function-local static built on first call and returned by reference, so pointers into it stay
 * valid while the program runs. FindBankRecording searches the recording list by exact name,
 * EmbeddedFileNames derives a duplicate-free list from the loads and adds three 727 files, and
 * NameOf gives a target's engine name.
 */
#include "soundgen/SampleBankManifest.h"

#include <algorithm>
#include <iterator>

namespace vantrix::soundgen
{

namespace
{

using R = SoundRole;
using T = SampleTarget;
using K = LoadKind;

} // namespace

// Rows are looked up by the enum's numeric value, so they must stay in SoundRole's order, twenty
// rows for twenty roles. A row inserted elsewhere hands every later role its neighbour's limits.
// The cymbal row, for example, asks for two channels and 0.80 to 1.60 s, which is 35280 to 70560
// samples.
const RoleRequirements& RequirementsOf(SoundRole role)
{
    // Lengths: long enough for the instrument's natural decay at its longest setting (the players
    // shorten it with their own envelopes), short enough to keep every bank lean in memory.
    static const RoleRequirements requirements[] = {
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
    // The role must be one of the listed enumerators; there is no bounds check.
    return requirements[static_cast<int>(role)];
}

const std::vector<BankRecording>& BankRecordings()
{
    // Names are matched exactly, so "real909-lt.wav" and "real909-lt.wav1" are separate
    // recordings. Each entry's role selects its RequirementsOf row.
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
    // This is a linear scan with case-sensitive content comparison. The returned pointer points
    // into the static list, so it stays valid.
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
    // This is reached only by a value that none of the cases names.
    return "?";
}

const std::vector<EmbeddedLoad>& EmbeddedLoads()
{
    // The array is copied once, keeping its order, which is the order of the processor's loads.
    static const std::vector<EmbeddedLoad> loads(std::begin(kEmbeddedLoads), std::end(kEmbeddedLoads));
    return loads;
}

std::vector<std::string> EmbeddedFileNames()
{
    std::vector<std::string> names;
    // A name already collected is skipped, so loads naming A, B, A give A, B in order of first
    // use.
    for (const EmbeddedLoad& load : EmbeddedLoads())
        if (std::find(names.begin(), names.end(), load.fileName) == names.end())
            names.emplace_back(load.fileName);
    // These are appended without a duplicate check, so they must not also appear among the loads
    // or they would be listed twice.
    for (const char* unplayed : { "Tesk-TR727-agogoLow.wav", "Tesk-TR727-shaker.wav", "Tesk-TR727-tambLow.wav" })
        names.emplace_back(unplayed);
    return names;
}

const std::vector<FolderFile>& SampleFolderFiles()
{
    using F = FolderLoadKind;
    // The order is the engine's read order. BankPlayer rows fill players 0 to 12, BankRecord rows
    // fill records 0 to 8 of player 0, and BassDrumRecord uses record 0 for the body and record 1
    // for the click.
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
