#pragma once

#include "resources/EmbeddedLoadTable.h"

#include <string>
#include <vector>

namespace vantrix::soundgen
{

/*  Which recording the instrument loads where.

    Two sets of files carry the sample banks:
      - the embedded recordings, compiled into every deliverable and decoded by the processor at
        construction into the engine's banks and layers (EmbeddedLoads, in that order);
      - the "909" folder of the data folder's "Samples" folder, which the engine's built-in
        sample loader reads first (SampleFolderFiles, in its order, exact case-sensitive names).
    Every file of both sets is a recording of the generator (a SoundRecipe whose fileName is the
    file's name) with the role given by BankRecordings, which fixes how it must sound, how long
    it is and whether it is mono or stereo.

    Where a machine's recordings and its players' roles do not pair up one to one, each player
    gets the recording nearest to its part's role, whatever order the recordings are listed in:
    the players of the cymbal and hat parts get the machine's ride and hats; the 505's alternates
    (heard with the LT, MT, HT, RS and CP switches at their initial 0) get its congas, timbale,
    high cowbell and crash; the 707's get its second bass drum and snare, its crash and its
    tambourine; the 727, which has no drum kit, plays Latin percussion on every part. */

/** What a recording is, which fixes its channels, its length and how it is measured. */
enum class SoundRole
{
    Kick,
    Snare,
    SnareBody,
    SnareNoise,
    Tom,
    HandDrum, // congas, bongos, timbales
    RimShot,
    Clap,
    Cowbell,
    Cymbal,
    OpenHat,
    ClosedHat,
    Shaker, // maracas, cabasa, shaker
    Tambourine,
    Bell,
    Whistle,
    Chime,
    Rattle,
    Click,
    BodyCycle
};

/** How a role is told apart by measurement. */
enum class RoleMeasure
{
    /** No class measure beyond the checks every recording passes. */
    None,
    /** Most of the energy below 150 Hz. */
    LowEnergy,
    /** Between the kicks and the metal: little energy below 150 Hz, spectral centroid below 5 kHz. */
    Midrange,
    /** Spectral centroid above 5 kHz. */
    Bright
};

/** Channels, length and measure of a role. */
struct RoleRequirements
{
    const char* name;
    int channels;
    double minSeconds;
    double maxSeconds;
    RoleMeasure measure;
};

/** What a recording of a role must measure up to. */
const RoleRequirements& RequirementsOf(SoundRole role);

/** One recording the instrument loads by name. */
struct BankRecording
{
    const char* fileName;
    SoundRole role;
};

/** Every recording of both sets, each file name once. */
const std::vector<BankRecording>& BankRecordings();

/** The recording called `fileName`, or nullptr. */
const BankRecording* FindBankRecording(const std::string& fileName);

/** Name of a target as the engine calls it ("Bank909", ...). */
const char* NameOf(SampleTarget target);

/** The loads of the processor's construction, in order. */
const std::vector<EmbeddedLoad>& EmbeddedLoads();

/** Every embedded recording, each once: the files of EmbeddedLoads in order of first use, then
    the 727 recordings that no player of the table receives (embedded all the same, so the bank
    is complete). */
std::vector<std::string> EmbeddedFileNames();

/** Folder of the data folder's "Samples" folder that holds the 909 files. */
inline constexpr const char* kSampleFolder909 = "909";

/** How the engine's built-in loader reads one file of the "909" folder. */
enum class FolderLoadKind
{
    /** Into a Bank909 player's records 0 and 1 (channels 0 and 1). */
    BankPlayer,
    /** Channel 0 into record `record` of Bank909 player 0 (the nine bass-drum variations). */
    BankRecord,
    /** Channel 0 into the 909 bass drum's record `record` (0 body, 1 click). */
    BassDrumRecord
};

/** One file of the "909" folder. */
struct FolderFile
{
    const char* fileName;
    FolderLoadKind kind;
    int player;
    int record;
};

/** The files of the "909" folder, in the order the engine reads them. */
const std::vector<FolderFile>& SampleFolderFiles();

} // namespace vantrix::soundgen
