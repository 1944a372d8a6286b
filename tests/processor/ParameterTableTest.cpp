// Every host parameter that drives a voice changes the rendered part the way the voice's mapping
// says, measured on the output; the parameters with no part in the sound change nothing at all.
// The parts measured are those whose voices exist: the 808 bass drum and snare.

#include "ProcessorRig.h"

#include "tests/engine/AudioMeasure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

constexpr double kTableRate = 44100.0;
constexpr int kPlainBassDrum = 35;
constexpr int kStrongBassDrum = 36;
constexpr int kPlainSnare = 38;
constexpr int kStrongSnare = 40;

/** Renders `seconds` of the main output after `notes` at sample 0 (velocity 80: the sequencer's
    level), with host parameters set first. */
std::vector<float> Render(std::initializer_list<int> notes, const std::vector<std::pair<int, float>>& settings,
                          double seconds = 1.0)
{
    ProcessorRig rig(kTableRate, 512);
    for (const auto& [index, value] : settings)
        rig->GetHostParameter(index)->setValue(value);
    rig.WarmUp();
    juce::MidiBuffer midi;
    for (int note : notes)
        AddNote(midi, 0, note, 80);
    rig.Block(midi);
    while (rig.Left().size() < static_cast<std::size_t>(seconds * kTableRate))
        rig.Block();
    return rig.Left();
}

/** Energy of the sample-to-sample difference: the brightness of a window. */
double DifferenceRms(const std::vector<float>& x, double fromSeconds, double toSeconds)
{
    std::vector<float> d(x.size(), 0.0f);
    for (std::size_t i = 1; i < x.size(); ++i)
        d[i] = x[i] - x[i - 1];
    return RmsBetween(d, kTableRate, fromSeconds, toSeconds);
}

double Level(const std::vector<float>& x)
{
    return RmsBetween(x, kTableRate, 0.0, 0.2);
}

struct MappedCase
{
    const char* name;
    int note;
    int index;
    float low;
    float high;
    /** The measured quantity; the mapping says how it must move from low to high. */
    std::function<double(const std::vector<float>&)> measure;
    double minRatio; // measure(high) / measure(low) lies within [minRatio, maxRatio]
    double maxRatio;
};

} // namespace

TEST(ParameterTable, MappedParametersChangeTheirPartAsTheMappingSays)
{
    const auto lateLevel = [](const std::vector<float>& x) { return RmsBetween(x, kTableRate, 0.3, 0.6); };
    const auto bodyPitch = [](const std::vector<float>& x) {
        return FrequencyByZeroCrossings(x, kTableRate, 0.1, 0.3);
    };
    const auto clickBrightness = [](const std::vector<float>& x) { return DifferenceRms(x, 0.0, 0.01); };
    const auto noiseBrightness = [](const std::vector<float>& x) { return DifferenceRms(x, 0.0, 0.1); };
    const auto snareTail = [](const std::vector<float>& x) { return RmsBetween(x, kTableRate, 0.08, 0.25); };

    const MappedCase cases[] = {
        // Levels scale the part: L = velocity factor x level; the master chain is nearly linear
        // at the default master volume.
        { "BD level", kStrongBassDrum, 6, 0.375f, 0.75f, Level, 1.9, 2.1 },
        { "SD level", kPlainSnare, 9, 0.375f, 0.75f, Level, 1.9, 2.1 },
        // Master volume m = v squared: twice the volume, four times the level.
        { "Master Volume", kStrongBassDrum, 33, 0.25f, 0.5f, Level, 3.6, 4.4 },
        // A strong hit is raised by 2 x accent + 1.
        { "Accent level on a strong bass drum", kStrongBassDrum, 5, 0.0f, 1.0f, Level, 2.4, 3.3 },
        { "Accent level on a strong snare", kStrongSnare, 5, 0.0f, 1.0f, Level, 2.5, 5.0 },
        // Tune in octaves around 0.5: a whole step of the knob is half an octave.
        { "BD tuning", kStrongBassDrum, 39, 0.5f, 1.0f, bodyPitch, 1.33, 1.50 },
        // The tone opens the click's low-pass.
        { "BD tone", kStrongBassDrum, 7, 0.0f, 1.0f, clickBrightness, 1.2, 1e9 },
        // The decay stretches the envelope: 0.1 s to 1 s per factor of ten.
        { "BD decay", kStrongBassDrum, 8, 0.2f, 0.8f, lateLevel, 4.0, 1e9 },
        // Snappy is the noise amount; tone slows the noise's fall.
        { "SD snappy", kPlainSnare, 11, 0.1f, 1.0f, noiseBrightness, 1.5, 1e9 },
        { "SD tone", kPlainSnare, 10, 0.0f, 1.0f, snareTail, 1.5, 1e9 },
    };
    for (const auto& c : cases)
    {
        const double low = c.measure(Render({ c.note }, { { c.index, c.low } }));
        const double high = c.measure(Render({ c.note }, { { c.index, c.high } }));
        ASSERT_GT(low, 0.0) << c.name;
        const double ratio = high / low;
        std::printf("%-36s %8.4g -> %8.4g  (x %.3f)\n", c.name, low, high, ratio);
        EXPECT_GE(ratio, c.minRatio) << c.name << ": " << low << " -> " << high;
        EXPECT_LE(ratio, c.maxRatio) << c.name << ": " << low << " -> " << high;
    }
}

TEST(ParameterTable, TheSnareTuningCrossfadesItsBodies)
{
    // Tune 0 plays one body, 1 the other: the sound changes, the level stays of the same order.
    const auto low = Render({ kPlainSnare }, { { 40, 0.0f }, { 11, 0.0f } }, 0.2);
    const auto high = Render({ kPlainSnare }, { { 40, 1.0f }, { 11, 0.0f } }, 0.2);
    EXPECT_GT(Peak(Difference(low, high)), 0.1 * Peak(low));
    EXPECT_GT(Level(high), 0.3 * Level(low));
    EXPECT_LT(Level(high), 3.0 * Level(low));
}

TEST(ParameterTable, RoutingMutesAndMachineSelectionReachThePart)
{
    const auto plain = Render({ kStrongBassDrum }, {}, 0.3);

    // A muted part fades out: after the warm-up it is silent.
    EXPECT_LT(Level(Render({ kStrongBassDrum }, { { 70, 1.0f } }, 0.3)), 1e-4 * Level(plain));
    EXPECT_EQ(Render({ kStrongBassDrum }, { { 71, 1.0f } }, 0.3), plain) << "the snare's mute leaves the bass drum";

    // With the "PCF Switch" on, a part with its fx switch on is heard through the effect path;
    // with its fx switch off it stays dry, as with the switch off (the effect path, running on
    // the other parts' silence, may add only a trace).
    const double peak = Peak(plain);
    EXPECT_GT(Peak(Difference(Render({ kStrongBassDrum }, { { 29, 1.0f }, { 59, 1.0f } }, 0.3), plain)), 0.01 * peak);
    EXPECT_LT(Peak(Difference(Render({ kStrongBassDrum }, { { 29, 1.0f }, { 59, 0.0f } }, 0.3), plain)), 1e-4 * peak);
    EXPECT_EQ(Render({ kStrongBassDrum }, { { 29, 0.0f }, { 59, 1.0f } }, 0.3), plain);

    // Another machine plays the part with other voices.
    EXPECT_NE(Render({ kStrongBassDrum }, { { 47, 1.0f / 16.0f } }, 0.3), plain);

    // A plain hit takes no accent; the 808 bass drum does not follow the master tune.
    const auto plainHit = Render({ kPlainBassDrum }, {}, 0.3);
    EXPECT_EQ(Render({ kPlainBassDrum }, { { 5, 1.0f } }, 0.3), plainHit);
    EXPECT_EQ(Render({ kStrongBassDrum }, { { 142, 0.9f } }, 0.3), plain);
}

TEST(ParameterTable, ParametersWithoutAPartInTheSoundChangeNothing)
{
    // Every part at once, twice.
    std::initializer_list<int> everyPart = { 35, 37, 38, 39, 41, 42, 45, 46, 48, 49, 51, 52 };
    const auto reference = Render(everyPart, {}, 0.5);

    const auto range = [](int first, int last) {
        std::vector<int> indices;
        for (int i = first; i <= last; ++i)
            indices.push_back(i);
        return indices;
    };
    const struct
    {
        const char* name;
        std::vector<int> indices;
    } groups[] = {
        { "offset", range(97, 107) },
        { "length", range(108, 118) },
        { "attack", range(119, 129) },
        { "pan", range(131, 141) },
        { "decay 1..11", range(155, 165) },
        { "PCF Drive, CY tuning, CR and RD tuning, flam amount", { 37, 38, 45, 46, 58 } },
        { "unnamed and the rest", { 83, 84, 85, 86, 87, 88, 89, 90, 91, 95, 96, 130, 143, 144, 150, 154 } },
    };
    for (const auto& group : groups)
        for (const float value : { 0.0f, 0.9f })
        {
            std::vector<std::pair<int, float>> settings;
            for (int index : group.indices)
                settings.push_back({ index, value });
            EXPECT_EQ(Render(everyPart, settings, 0.5), reference) << group.name << " at " << value;
        }
}
