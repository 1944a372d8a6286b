// The sample banks: every recording the instrument embeds or reads from its "Samples/909" folder,
// decoded the way the build writes it (16-bit files through the engine's own reader) and measured
// against its role; the construction table against the players' roles; the memory it all takes.

#include "SampleBankFileLists.h"
#include "SpectrumMeasure.h"

#include "engine/WaveFileReader.h"
#include "soundgen/AiffWriter.h"
#include "soundgen/SampleBankManifest.h"
#include "soundgen/SoundFile.h"
#include "soundgen/SoundRegistry.h"
#include "soundgen/WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace vantrix::soundgen
{
namespace
{

constexpr double kRate = 44100.0;
/** The build writes the banks at 16 bits (resources/CMakeLists.txt). */
constexpr int kBankBits = 16;
/** Frames of the spectra: 4096 (10.8 Hz bins) for the energy shares and centroids, 16384 for
    the pitch of the toms. */
constexpr std::size_t kSpectrumFrame = 4096;
constexpr std::size_t kPitchFrame = 16384;

/** The samples of a recording as its recipe makes them (interleaved), made once per test run. */
const std::vector<float>& Rendered(const std::string& fileName)
{
    static std::map<std::string, std::vector<float>> cache;
    auto found = cache.find(fileName);
    if (found == cache.end())
    {
        const SoundRecipe* recipe = FindSoundByNameOrFile(fileName);
        found = cache.emplace(fileName, recipe != nullptr ? recipe->synthesise() : std::vector<float>()).first;
    }
    return found->second;
}

/** The file image the build writes for a recording. */
std::vector<std::uint8_t> FileImage(const std::string& fileName)
{
    const SoundRecipe* recipe = FindSoundByNameOrFile(fileName);
    return recipe != nullptr ? EncodeSoundFile(*recipe, Rendered(fileName), kBankBits) : std::vector<std::uint8_t>();
}

/** Channel `channel` of a recording, decoded from its file image by the engine's reader. */
DecodedSample Decode(const std::string& fileName, int channel)
{
    const std::vector<std::uint8_t> image = FileImage(fileName);
    DecodedSample decoded;
    EXPECT_TRUE(ReadWaveMemory(decoded, std::span<const std::uint8_t>(image), channel)) << fileName;
    return decoded;
}

/** Channel `channel` of interleaved frames. */
std::vector<float> ChannelOf(const std::vector<float>& frames, int channels, int channel)
{
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < frames.size(); i += static_cast<std::size_t>(channels))
        out.push_back(frames[i]);
    return out;
}

double PeakOf(const std::vector<float>& x, std::size_t begin = 0, std::size_t end = static_cast<std::size_t>(-1))
{
    double peak = 0.0;
    for (std::size_t i = begin; i < std::min(end, x.size()); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
    return peak;
}

double MeanOf(const std::vector<float>& x)
{
    double sum = 0.0;
    for (float s : x)
        sum += s;
    return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

double RmsOf(const std::vector<float>& x)
{
    double sum = 0.0;
    for (float s : x)
        sum += static_cast<double>(s) * s;
    return x.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(x.size()));
}

// --- Every recording, measured --------------------------------------------------------------

class BankRecordingTest : public ::testing::TestWithParam<BankRecording>
{};

std::string TestNameOf(const ::testing::TestParamInfo<BankRecording>& info)
{
    std::string name;
    for (const char c : std::string(info.param.fileName))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

TEST_P(BankRecordingTest, DecodesWithItsRoleShapeAndLevel)
{
    const BankRecording& recording = GetParam();
    const RoleRequirements& needs = RequirementsOf(recording.role);
    const SoundRecipe* recipe = FindSoundByNameOrFile(recording.fileName);
    ASSERT_NE(recipe, nullptr) << "no recipe writes " << recording.fileName;
    EXPECT_EQ(recipe->channels, needs.channels);

    for (int channel = 0; channel < needs.channels; ++channel)
    {
        SCOPED_TRACE(std::string(recording.fileName) + " channel " + std::to_string(channel));
        const DecodedSample decoded = Decode(recording.fileName, channel);
        const std::vector<float>& x = decoded.samples;
        ASSERT_FALSE(x.empty());
        EXPECT_EQ(decoded.sampleRate, 44100);
        EXPECT_EQ(decoded.channelCount, needs.channels);
        EXPECT_EQ(decoded.bitsPerSample, kBankBits);

        const double seconds = static_cast<double>(x.size()) / kRate;
        EXPECT_GE(seconds, needs.minSeconds - 1e-9);
        EXPECT_LE(seconds, needs.maxSeconds + 1e-9);

        // Audible, below full scale, centred.
        const double peak = PeakOf(x);
        EXPECT_GT(peak, 0.3);
        EXPECT_LT(peak, 0.95);
        EXPECT_GT(RmsOf(x), 0.005);
        EXPECT_LE(std::fabs(MeanOf(x)), 0.002 * peak);

        // Starts from silence, without a jump.
        EXPECT_LE(std::fabs(x[0]), 0.01 * peak);
        EXPECT_LE(std::fabs(x[1] - x[0]), 0.3 * peak);

        // Ends in silence (the body cycle instead loops, tested below).
        if (recording.role != SoundRole::BodyCycle)
        {
            const std::size_t window = std::min(static_cast<std::size_t>(0.005 * kRate), x.size() / 10);
            EXPECT_LE(PeakOf(x, x.size() - window), 0.02 * peak);
        }
    }
}

TEST_P(BankRecordingTest, MeasuresAsItsRole)
{
    const BankRecording& recording = GetParam();
    const RoleRequirements& needs = RequirementsOf(recording.role);
    const std::vector<float> left = ChannelOf(Rendered(recording.fileName), needs.channels, 0);
    ASSERT_FALSE(left.empty());
    const std::vector<double> power = test::EnergySpectrum(left, kSpectrumFrame);
    const double lowShare = test::EnergyShareBelow(power, 150.0, kRate, kSpectrumFrame);
    const double centroidHz = test::SpectralCentroidHz(power, kRate, kSpectrumFrame);
    SCOPED_TRACE(std::string(recording.fileName) + ": energy below 150 Hz " + std::to_string(lowShare) + ", centroid "
                 + std::to_string(centroidHz) + " Hz");

    switch (needs.measure)
    {
    case RoleMeasure::LowEnergy:
        EXPECT_GT(lowShare, 0.5);
        EXPECT_LT(centroidHz, 1000.0);
        break;
    case RoleMeasure::Midrange:
        EXPECT_LT(lowShare, 0.2);
        EXPECT_GT(centroidHz, 150.0);
        EXPECT_LT(centroidHz, 5000.0);
        break;
    case RoleMeasure::Bright:
        EXPECT_GT(centroidHz, 5000.0);
        EXPECT_LT(lowShare, 0.01);
        break;
    case RoleMeasure::None: break;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRecording, BankRecordingTest, ::testing::ValuesIn(BankRecordings()), TestNameOf);

TEST(SampleBanks, BodyCycleLoopsWithoutAStep)
{
    const char* fileName = "Vorel909_BD_Cycle.wav";
    const std::vector<float> cycle = ChannelOf(Rendered(fileName), RequirementsOf(SoundRole::BodyCycle).channels, 0);
    ASSERT_GT(cycle.size(), 100u);
    double largestStep = 0.0;
    for (std::size_t i = 1; i < cycle.size(); ++i)
        largestStep = std::max(largestStep, static_cast<double>(std::fabs(cycle[i] - cycle[i - 1])));
    // Starts and ends at zero, and the join from the last sample back to the first is no bigger
    // than a hundredth of the steepest step inside the cycle: no click at the loop point.
    EXPECT_EQ(cycle.front(), 0.0f);
    EXPECT_LE(std::fabs(cycle.back()), 1e-5);
    EXPECT_LE(std::fabs(cycle.front() - cycle.back()), 0.01 * largestStep);
    // One cycle: the wave crosses zero once between its ends (rising at the start, falling once).
    int crossings = 0;
    for (std::size_t i = 2; i + 1 < cycle.size(); ++i)
        if ((cycle[i - 1] > 0.0f) != (cycle[i] > 0.0f))
            ++crossings;
    EXPECT_EQ(crossings, 1);
}

// --- Toms: each bank's three fall in pitch from high to low ---------------------------------

const EmbeddedLoad* LoadOf(SampleTarget target, int player, int record = 0)
{
    for (const EmbeddedLoad& load : EmbeddedLoads())
        if (load.target == target && load.player == player && load.record == record)
            return &load;
    return nullptr;
}

double PitchOf(const std::string& fileName)
{
    const RoleRequirements& needs = RequirementsOf(FindBankRecording(fileName)->role);
    const std::vector<float> left = ChannelOf(Rendered(fileName), needs.channels, 0);
    return test::DominantFrequencyHz(test::EnergySpectrum(left, kPitchFrame), kRate, kPitchFrame, 40.0, 1500.0);
}

TEST(SampleBanks, TomsOfEachBankFallFromHighToLow)
{
    struct TomSet
    {
        const char* name;
        SampleTarget target;
        int low, mid, high;
    };
    const TomSet sets[] = {
        { "909 bank", SampleTarget::Bank909, 3, 4, 5 },
        { "909 layers", SampleTarget::SampleLayers, 9, 10, 11 },
        { "505 toms", SampleTarget::Bank505, 2, 3, 4 },
        { "505 congas (alternates)", SampleTarget::Bank505Alternates, 0, 2, 1 },
        { "707 toms", SampleTarget::Bank707, 4, 5, 6 },
        { "727 LT MT HT", SampleTarget::Bank727, 3, 4, 6 },
        { "727 LT (switch up) MT HT", SampleTarget::Bank727, 2, 4, 6 },
    };
    for (const TomSet& set : sets)
    {
        SCOPED_TRACE(set.name);
        const EmbeddedLoad* low = LoadOf(set.target, set.low);
        const EmbeddedLoad* mid = LoadOf(set.target, set.mid);
        const EmbeddedLoad* high = LoadOf(set.target, set.high);
        ASSERT_TRUE(low != nullptr && mid != nullptr && high != nullptr);
        const double lowHz = PitchOf(low->fileName);
        const double midHz = PitchOf(mid->fileName);
        const double highHz = PitchOf(high->fileName);
        SCOPED_TRACE(std::to_string(lowHz) + " < " + std::to_string(midHz) + " < " + std::to_string(highHz) + " Hz");
        // At least a whole tone between neighbours.
        EXPECT_GT(midHz, 1.12 * lowHz);
        EXPECT_GT(highHz, 1.12 * midHz);
    }
}

TEST(SampleBanks, TomPitchesAreWhereTheyAreTuned)
{
    // The measure itself, on recordings of known tuning: the 707's toms at 100, 140 and 190 Hz
    // (the pitch settles there within 50 ms; the louder start sits a little higher).
    EXPECT_NEAR(PitchOf("707-Low tom.wav"), 100.0, 12.0);
    EXPECT_NEAR(PitchOf("707-Mid tom.wav"), 140.0, 15.0);
    EXPECT_NEAR(PitchOf("707-High tom.wav"), 190.0, 20.0);
}

// --- The construction table and the folder --------------------------------------------------

TEST(SampleBankManifest, EveryRecordingIsWrittenByARecipeOfItsRoleShape)
{
    std::set<std::string> names;
    for (const BankRecording& recording : BankRecordings())
    {
        EXPECT_TRUE(names.insert(recording.fileName).second) << "listed twice: " << recording.fileName;
        const SoundRecipe* recipe = FindSoundByNameOrFile(recording.fileName);
        ASSERT_NE(recipe, nullptr) << recording.fileName;
        EXPECT_EQ(FileNameOf(*recipe), recording.fileName);
        EXPECT_EQ(recipe->output, SoundOutput::Wav);
        EXPECT_EQ(recipe->sampleRateHz, 44100);
        EXPECT_EQ(recipe->channels, RequirementsOf(recording.role).channels) << recording.fileName;
    }
    // And no recipe writes a named file that the instrument does not load.
    for (const SoundRecipe& recipe : AllSounds())
        if (recipe.fileName != nullptr)
            EXPECT_NE(FindBankRecording(recipe.fileName), nullptr) << recipe.fileName;
}

TEST(SampleBankManifest, ConstructionFillsEveryPlayerWithARecordingOfItsRole)
{
    // Loads per step: the 909 bank but player 1, the 505 and its alternates, the 707, the 909
    // bass drum's two records, every 727 player, and the layers' 36 pairs.
    std::map<char, int> perStep;
    std::set<std::tuple<SampleTarget, int, int>> written;
    for (const EmbeddedLoad& load : EmbeddedLoads())
    {
        ++perStep[load.step];
        EXPECT_TRUE(written.insert({ load.target, load.player, load.record }).second)
            << NameOf(load.target) << " " << load.player << " record " << load.record << " loaded twice";
        ASSERT_NE(FindBankRecording(load.fileName), nullptr) << load.fileName;
        const bool louder = load.step == 'b' || load.step == 'c';
        if (load.kind == LoadKind::WholeFile)
            EXPECT_FLOAT_EQ(load.loadGain, louder ? 1.2f : 1.0f) << load.fileName;
    }
    EXPECT_EQ(perStep['a'], 12);
    EXPECT_EQ(perStep['b'], 16);
    EXPECT_EQ(perStep['c'], 15);
    EXPECT_EQ(perStep['d'], 2);
    EXPECT_EQ(perStep['e'], 17);
    EXPECT_EQ(perStep['f'], 36);                          // 35 recordings, the third 909 clap twice
    EXPECT_EQ(LoadOf(SampleTarget::Bank909, 1), nullptr); // keeps the folder's click

    // The role each player's part gives it (505 and 707 alternates: their nearest kin).
    using R = SoundRole;
    struct Expected
    {
        SampleTarget target;
        int player;
        int record;
        SoundRole role;
    };
    const Expected expected[] = {
        { SampleTarget::Bank909, 0, 0, R::Kick },
        { SampleTarget::Bank909, 2, 0, R::SnareBody },
        { SampleTarget::Bank909, 3, 0, R::Tom },
        { SampleTarget::Bank909, 4, 0, R::Tom },
        { SampleTarget::Bank909, 5, 0, R::Tom },
        { SampleTarget::Bank909, 6, 0, R::RimShot },
        { SampleTarget::Bank909, 7, 0, R::Clap },
        { SampleTarget::Bank909, 8, 0, R::ClosedHat },
        { SampleTarget::Bank909, 9, 0, R::OpenHat },
        { SampleTarget::Bank909, 10, 0, R::Cymbal },
        { SampleTarget::Bank909, 11, 0, R::Cymbal },
        { SampleTarget::Bank909, 12, 0, R::SnareNoise },
        { SampleTarget::Bank505, 0, 0, R::Kick },
        { SampleTarget::Bank505, 1, 0, R::Snare },
        { SampleTarget::Bank505, 2, 0, R::Tom },
        { SampleTarget::Bank505, 3, 0, R::Tom },
        { SampleTarget::Bank505, 4, 0, R::Tom },
        { SampleTarget::Bank505, 5, 0, R::RimShot },
        { SampleTarget::Bank505, 6, 0, R::Clap },
        { SampleTarget::Bank505, 7, 0, R::Cowbell },
        { SampleTarget::Bank505, 8, 0, R::Cymbal },
        { SampleTarget::Bank505, 9, 0, R::OpenHat },
        { SampleTarget::Bank505, 10, 0, R::ClosedHat },
        { SampleTarget::Bank505Alternates, 0, 0, R::HandDrum },
        { SampleTarget::Bank505Alternates, 1, 0, R::HandDrum },
        { SampleTarget::Bank505Alternates, 2, 0, R::HandDrum },
        { SampleTarget::Bank707, 0, 0, R::Kick },
        { SampleTarget::Bank707, 2, 0, R::Snare },
        { SampleTarget::Bank707, 4, 0, R::Tom },
        { SampleTarget::Bank707, 5, 0, R::Tom },
        { SampleTarget::Bank707, 6, 0, R::Tom },
        { SampleTarget::Bank707, 7, 0, R::ClosedHat },
        { SampleTarget::Bank707, 9, 0, R::Cowbell },
        { SampleTarget::Bank707, 10, 0, R::Clap },
        { SampleTarget::Bank707, 11, 0, R::OpenHat },
        { SampleTarget::Bank707, 12, 0, R::Tambourine },
        { SampleTarget::Bank707, 13, 0, R::RimShot },
        { SampleTarget::Bank707, 14, 0, R::Cymbal },
        { SampleTarget::BassDrum909, 0, 0, R::BodyCycle },
        { SampleTarget::BassDrum909, 0, 1, R::Click },
        { SampleTarget::Bank727, 9, 0, R::Shaker },
        { SampleTarget::Bank727, 13, 0, R::Tambourine },
        { SampleTarget::Bank727, 14, 0, R::Shaker },
        { SampleTarget::SampleLayers, 0, 0, R::Cymbal },
        { SampleTarget::SampleLayers, 1, 0, R::OpenHat },
        { SampleTarget::SampleLayers, 2, 0, R::ClosedHat },
        { SampleTarget::SampleLayers, 3, 6, R::Clap },
        { SampleTarget::SampleLayers, 4, 2, R::Cymbal },
        { SampleTarget::SampleLayers, 5, 6, R::OpenHat },
        { SampleTarget::SampleLayers, 6, 6, R::ClosedHat },
        { SampleTarget::SampleLayers, 7, 0, R::Kick },
        { SampleTarget::SampleLayers, 8, 2, R::Snare },
        { SampleTarget::SampleLayers, 9, 0, R::Tom },
        { SampleTarget::SampleLayers, 10, 0, R::Tom },
        { SampleTarget::SampleLayers, 11, 0, R::Tom },
        { SampleTarget::SampleLayers, 12, 0, R::RimShot },
        { SampleTarget::SampleLayers, 13, 14, R::Clap },
        { SampleTarget::SampleLayers, 14, 0, R::Cowbell },
        { SampleTarget::SampleLayers, 15, 0, R::Cymbal },
        { SampleTarget::SampleLayers, 16, 0, R::OpenHat },
        { SampleTarget::SampleLayers, 17, 0, R::ClosedHat },
    };
    for (const Expected& e : expected)
    {
        const EmbeddedLoad* load = LoadOf(e.target, e.player, e.record);
        ASSERT_NE(load, nullptr) << NameOf(e.target) << " " << e.player << " record " << e.record;
        EXPECT_EQ(FindBankRecording(load->fileName)->role, e.role)
            << NameOf(e.target) << " " << e.player << ": " << load->fileName;
    }

    // What the table fixes: the AIFF on 727 player 9, one recording on players 11 and 12, the
    // 707's player 12 on 727 players 15 and 16, the third 909 clap on two pairs, the named layers.
    EXPECT_STREQ(LoadOf(SampleTarget::Bank727, 9)->fileName, "TR727-S950-cabasa 06.aif");
    EXPECT_STREQ(LoadOf(SampleTarget::Bank727, 11)->fileName, LoadOf(SampleTarget::Bank727, 12)->fileName);
    EXPECT_STREQ(LoadOf(SampleTarget::Bank727, 15)->fileName, LoadOf(SampleTarget::Bank707, 12)->fileName);
    EXPECT_STREQ(LoadOf(SampleTarget::Bank727, 16)->fileName, LoadOf(SampleTarget::Bank707, 12)->fileName);
    EXPECT_STREQ(LoadOf(SampleTarget::SampleLayers, 13, 4)->fileName,
                 LoadOf(SampleTarget::SampleLayers, 13, 6)->fileName);
    EXPECT_STREQ(LoadOf(SampleTarget::SampleLayers, 3, 0)->fileName, "my-808 - CP-01.wav");
    EXPECT_STREQ(LoadOf(SampleTarget::SampleLayers, 5, 6)->fileName, "my-808 - OH04.wav");
    EXPECT_STREQ(LoadOf(SampleTarget::SampleLayers, 6, 2)->fileName, "my-808 - CH02.wav");
    EXPECT_STREQ(LoadOf(SampleTarget::SampleLayers, 12, 0)->fileName, "my-909 - RS01.wav");
}

TEST(SampleBankManifest, FolderHoldsTheFilesTheEngineReadsUnderTheirExactNames)
{
    const std::vector<FolderFile>& files = SampleFolderFiles();
    ASSERT_EQ(files.size(), 24u); // 13 bank players, 9 bass-drum variations, body and click
    for (const FolderFile& file : files)
        EXPECT_NE(FindBankRecording(file.fileName), nullptr) << file.fileName;
    // The low tom is asked for as "real909-lt.wav1"; the embedded one is "real909-lt.wav".
    EXPECT_STREQ(files[3].fileName, "real909-lt.wav1");
    EXPECT_EQ(files[3].player, 3);
    for (int k = 0; k < 9; ++k)
    {
        const FolderFile& variation = files[13 + static_cast<std::size_t>(k)];
        EXPECT_EQ(variation.fileName, "BD" + std::to_string(k) + ".wav");
        EXPECT_EQ(variation.kind, FolderLoadKind::BankRecord);
        EXPECT_EQ(variation.record, k);
    }
    EXPECT_EQ(FindBankRecording(files[22].fileName)->role, SoundRole::BodyCycle);
    EXPECT_EQ(FindBankRecording(files[23].fileName)->role, SoundRole::Click);
}

TEST(SampleBankManifest, CMakeListsMatchTheManifest)
{
    const std::vector<std::string> embedded(std::begin(kCMakeEmbeddedFiles), std::end(kCMakeEmbeddedFiles));
    EXPECT_EQ(embedded, EmbeddedFileNames());

    std::vector<std::string> folder;
    for (const FolderFile& file : SampleFolderFiles())
        folder.emplace_back(file.fileName);
    EXPECT_EQ(std::vector<std::string>(std::begin(kCMakeFolderFiles), std::end(kCMakeFolderFiles)), folder);
}

// --- Memory -----------------------------------------------------------------------------------

std::size_t FramesOf(const std::string& fileName)
{
    const BankRecording* recording = FindBankRecording(fileName);
    return Rendered(fileName).size() / static_cast<std::size_t>(RequirementsOf(recording->role).channels);
}

TEST(SampleBanks, DecodedContentOfOneInstanceStaysUnderSixteenMegabytes)
{
    // What stays allocated after construction, as 32-bit floats:
    //  - from the "909" folder: each bank player's pair of records (a whole-file load moves the
    //    folder's pair to the player's spare set, where it stays), but player 0's pair, which the
    //    nine variations replace, and the nine variations themselves; the bass drum's two folder
    //    records are freed when the embedded ones replace them;
    //  - every embedded load: a pair of records per whole-file or channel-pair load, one record
    //    per single-channel load.
    constexpr std::size_t kFloatBytes = 4;
    constexpr double kBudgetBytes = 16.0 * 1024.0 * 1024.0;
    std::size_t floats = 0;
    for (const FolderFile& file : SampleFolderFiles())
    {
        if (file.kind == FolderLoadKind::BankPlayer && file.player != 0)
            floats += 2 * FramesOf(file.fileName);
        else if (file.kind == FolderLoadKind::BankRecord)
            floats += FramesOf(file.fileName);
    }
    for (const EmbeddedLoad& load : EmbeddedLoads())
        floats += (load.kind == LoadKind::FirstChannel ? 1 : 2) * FramesOf(load.fileName);

    const double bytes = static_cast<double>(floats * kFloatBytes);
    RecordProperty("DecodedBytes", std::to_string(static_cast<long long>(bytes)));
    std::printf("decoded sample content per instance: %.2f MiB\n", bytes / (1024.0 * 1024.0));
    EXPECT_LT(bytes, kBudgetBytes);
}

// --- Writers ------------------------------------------------------------------------------------

std::uint32_t ReadBe(const std::vector<std::uint8_t>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

TEST(AiffWriter, HeaderFieldsAndStereoSamplesReadBack)
{
    // Three stereo frames; the engine's reader gives every channel's last frame as 0.
    const std::vector<float> frames { 0.5f, -0.25f, -1.0f, 0.75f, 0.0f, 0.0f };
    const std::vector<std::uint8_t> aiff = EncodeAiff(frames, 44100, 16, 2);
    ASSERT_EQ(aiff.size(), 12u + 26u + 16u + 12u);
    EXPECT_EQ(std::string(aiff.begin(), aiff.begin() + 4), "FORM");
    EXPECT_EQ(ReadBe(aiff, 4, 4), aiff.size() - 8);
    EXPECT_EQ(std::string(aiff.begin() + 8, aiff.begin() + 16), "AIFFCOMM");
    EXPECT_EQ(ReadBe(aiff, 16, 4), 18u);
    EXPECT_EQ(ReadBe(aiff, 20, 2), 2u); // channels
    EXPECT_EQ(ReadBe(aiff, 22, 4), 3u); // frames
    EXPECT_EQ(ReadBe(aiff, 26, 2), 16u);
    // 44100 as an 80-bit extended float: exponent 0x400E, mantissa 0xAC44 followed by zeros.
    EXPECT_EQ(ReadBe(aiff, 28, 2), 0x400Eu);
    EXPECT_EQ(ReadBe(aiff, 30, 4), 0xAC440000u);
    EXPECT_EQ(ReadBe(aiff, 34, 4), 0u);
    EXPECT_EQ(std::string(aiff.begin() + 38, aiff.begin() + 42), "SSND");
    EXPECT_EQ(ReadBe(aiff, 42, 4), 8u + 12u);

    DecodedSample left;
    DecodedSample right;
    ASSERT_TRUE(ReadWaveMemory(left, std::span<const std::uint8_t>(aiff), 0));
    ASSERT_TRUE(ReadWaveMemory(right, std::span<const std::uint8_t>(aiff), 1));
    EXPECT_EQ(left.sampleRate, 44100);
    EXPECT_EQ(left.channelCount, 2);
    ASSERT_EQ(left.samples.size(), 3u);
    EXPECT_NEAR(left.samples[0], 0.5f, 1e-4);
    EXPECT_NEAR(left.samples[1], -1.0f, 1e-4);
    EXPECT_NEAR(right.samples[0], -0.25f, 1e-4);
    EXPECT_NEAR(right.samples[1], 0.75f, 1e-4);
}

TEST(WavWriter, StereoFramesInterleaveAndPartialFramesAreRefused)
{
    const std::vector<float> frames { 0.5f, -0.5f, 0.25f, -0.25f, 0.0f, 0.0f };
    const std::vector<std::uint8_t> wav = EncodeWav(frames, 44100, 16, 2);
    ASSERT_EQ(wav.size(), 44u + 12u);
    DecodedSample right;
    ASSERT_TRUE(ReadWaveMemory(right, std::span<const std::uint8_t>(wav), 1));
    EXPECT_EQ(right.channelCount, 2);
    ASSERT_EQ(right.samples.size(), 3u);
    EXPECT_NEAR(right.samples[0], -0.5f, 1e-4);
    EXPECT_NEAR(right.samples[1], -0.25f, 1e-4);

    EXPECT_TRUE(EncodeWav({ 0.0f, 0.0f, 0.0f }, 44100, 16, 2).empty());
    EXPECT_TRUE(EncodeAiff({ 0.0f, 0.0f, 0.0f }, 44100, 16, 2).empty());
    EXPECT_TRUE(EncodeWav({ 0.0f }, 44100, 16, 0).empty());
}

TEST(SoundFile, NamesFormatsAndLookUpByFileName)
{
    const SoundRecipe* cabasa = FindSoundByNameOrFile("TR727-S950-cabasa 06.aif");
    ASSERT_NE(cabasa, nullptr);
    EXPECT_EQ(FindSoundByNameOrFile(cabasa->name), cabasa);
    const std::vector<std::uint8_t> image = EncodeSoundFile(*cabasa, Rendered(cabasa->fileName), 16);
    ASSERT_GT(image.size(), 12u);
    EXPECT_EQ(std::string(image.begin() + 8, image.begin() + 12), "AIFF");

    const SoundRecipe* table = FindSound("bd808_click");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(FileNameOf(*table), "bd808_click.wav");
    EXPECT_TRUE(IsAiffFileName("x.AIFF"));
    EXPECT_FALSE(IsAiffFileName("real909-lt.wav1"));
    EXPECT_EQ(FindSoundByNameOrFile("no such file.wav"), nullptr);
}

} // namespace
} // namespace vantrix::soundgen
