/*
 * Checks the processor's fixed answers to the host, its 25 output buses and the one layout it
 * accepts, its host parameters (identifiers, names, defaults, text conversions and editor display
 * texts), the machine select parameters, two instances running side by side, and the data folder
 * and settings read on construction. Each test makes its own processor through MakeProcessor and
 * calls it directly with no host, so nothing one test changes reaches another.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using vantrix::PluginProcessor;

namespace
{
// Returned as a unique_ptr so a test can destroy an instance at a chosen point with reset, as the
// two-instance test does.
std::unique_ptr<PluginProcessor> MakeProcessor()
{
    return std::make_unique<PluginProcessor>();
}
} // namespace

TEST(PluginProcessor, AnswersTheFixedQueries)
{
    auto p = MakeProcessor();
    EXPECT_EQ(p->getName(), "Vantrix");
    EXPECT_TRUE(p->acceptsMidi());
    EXPECT_TRUE(p->producesMidi());
    EXPECT_EQ(p->getTailLengthSeconds(), 0.0);
    EXPECT_TRUE(p->hasEditor());
    EXPECT_FALSE(p->silenceInProducesSilenceOut());
    EXPECT_EQ(p->getNumPrograms(), 1);
    EXPECT_EQ(p->getProgramName(0), "Default");
    // Index 7 lies past the single program and still gets the name Default.
    EXPECT_EQ(p->getProgramName(7), "Default");

    // These channel queries are deprecated in JUCE, so the warnings are silenced around them.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    EXPECT_EQ(p->getOutputChannelName(0), "1");
    // Channel names are one-based: channel index 49 is named "50".
    EXPECT_EQ(p->getOutputChannelName(49), "50");
    // Channel 0 starts a stereo pair and channel 1 is its second half, so only the first reports a
    // pair.
    EXPECT_TRUE(p->isOutputChannelStereoPair(0));
    EXPECT_FALSE(p->isOutputChannelStereoPair(1));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

// There are no input buses; all 25 outputs default to stereo but only bus 0 starts enabled.
TEST(PluginProcessor, HasTwentyFiveStereoOutputsWithOnlyTheFirstActive)
{
    auto p = MakeProcessor();
    EXPECT_EQ(p->getBusCount(true), 0);
    ASSERT_EQ(p->getBusCount(false), 25);

    const char* expected[] = { "#1",  "#2",  "#3",  "#4",  "#5",  "#6",  "#7",  "#8",  "#9",
                               "#10", "#11", "#12", "#12", "#13", "#14", "#15", "#16", "#17",
                               "#18", "#19", "#20", "#21", "#23", "#24", "#25" };
    for (int i = 0; i < 25; ++i)
    {
        auto* bus = p->getBus(false, i);
        ASSERT_NE(bus, nullptr);
        EXPECT_EQ(bus->getName(), expected[i]) << i;
        EXPECT_EQ(bus->isEnabled(), i == 0) << i;
        EXPECT_EQ(bus->getDefaultLayout(), juce::AudioChannelSet::stereo()) << i;
    }
    // Only bus 0 is enabled, so the total is one stereo bus: 1 × 2 = 2 channels.
    EXPECT_EQ(p->getTotalNumOutputChannels(), 2);
}

TEST(PluginProcessor, SupportsOnlyAllTwentyFiveBusesStereo)
{
    auto p = MakeProcessor();
    auto allStereo = p->getBusesLayout();
    for (auto& bus : allStereo.outputBuses)
        bus = juce::AudioChannelSet::stereo();

    auto mainMono = allStereo;
    mainMono.outputBuses.getReference(0) = juce::AudioChannelSet::mono();

    auto onlyFirst = allStereo;
    for (int i = 1; i < onlyFirst.outputBuses.size(); ++i)
        onlyFirst.outputBuses.getReference(i) = juce::AudioChannelSet::disabled();

    auto tooFew = allStereo;
    // Dropping the last bus leaves 24, one short of the fixed count.
    tooFew.outputBuses.resize(24);

    const struct
    {
        const char* name;
        juce::AudioProcessor::BusesLayout layout;
        bool supported;
    } cases[] = {
        { "all 25 stereo", allStereo, true },
        { "main output mono", mainMono, false },
        { "only the first bus active", onlyFirst, false },
        { "24 buses", tooFew, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(p->checkBusesLayoutSupported(c.layout), c.supported) << c.name;

    // The processor has 25 output buses, so this expects that no output bus can be added.
    EXPECT_TRUE(p->canAddBus(false) == (p->getBusCount(false) < 16));
    EXPECT_FALSE(p->canAddBus(true));
    EXPECT_TRUE(p->canRemoveBus(false));
    EXPECT_FALSE(p->canRemoveBus(true));
}

TEST(PluginProcessor, ExposesNamedAndGenericHostParameters)
{
    auto p = MakeProcessor();
    const auto& params = p->getParameters();
    // The first 166 parameters are the named ones and the rest are generic; generic index i is
    // named param(i − 78), so index 83 is param5 and index 277 is param199.
    ASSERT_EQ(params.size(), 278);

    const struct
    {
        int index;
        const char* id;
        const char* name;
        float hostDefault;
        float initial;
    } cases[] = {
        { 0, "kLTSwitch", "LT/LC switch", 0.0f, 0.0f },   { 5, "kAClevel", "Accent level", 0.75f, 0.5f },
        { 11, "kSDsnappy", "SD snappy", 1.0f, 0.5f },     { 19, "kCPlevel", "HC/MA level", 0.75f, 0.75f },
        { 31, "kPCFdecay", "PCF Decay", 0.0f, 1.0f },     { 33, "kMasterVolume", "Master Volume", 0.5f, 0.5f },
        { 45, "kCrashTuning", "CB tuning2", 0.5f, 0.0f }, { 46, "kRideTune", "RD tuning", 0.5f, 0.0f },
        { 58, "kFlamAmount", "Flam Amonut", 0.0f, 0.0f }, { 59, "kBDfx", "BD fx", 0.0f, 1.0f },
        { 80, "kCHmute", "CH mute", 0.0f, 0.0f },         { 82, "kCHtuning", "CH tuning", 0.5f, 0.5f },
        { 83, "param5", "Param5", 0.0f, 0.0f },           { 89, "param11", "Param11", 0.0f, 0.5f },
        { 143, "param65", "Param65", 0.0f, 1.0f },        { 165, "param87", "Param87", 0.0f, 1.0f },
        { 166, "param88", "Param88", 0.0f, 0.0f },        { 277, "param199", "Param199", 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        auto* param = p->GetHostParameter(c.index);
        ASSERT_NE(param, nullptr) << c.index;
        EXPECT_EQ(param->getParameterID(), c.id) << c.index;
        EXPECT_EQ(param->getName(64), c.name) << c.index;
        // The host default and the initial value are separate: Accent level reports 0.75 as its
        // default but starts at 0.5.
        EXPECT_FLOAT_EQ(param->getDefaultValue(), c.hostDefault) << c.index;
        EXPECT_FLOAT_EQ(param->getValue(), c.initial) << c.index;
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
        EXPECT_FLOAT_EQ(p->getParameterDefaultValue(c.index), c.index < 166 ? c.initial : 0.0f) << c.index;
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
        EXPECT_EQ(param->getLabel(), "") << c.index;
    }
}

TEST(PluginProcessor, StoresTheInitialValuesInEveryPatternSet)
{
    auto p = MakeProcessor();
    auto& engine = p->GetEngine();
    for (int pattern : { 0, 64, 127 })
    {
        EXPECT_FLOAT_EQ(engine.PatternParameters[pattern][5], 0.5f);
        EXPECT_FLOAT_EQ(engine.PatternParameters[pattern][31], 1.0f);
        EXPECT_FLOAT_EQ(engine.PatternParameters[pattern][165], 1.0f);
        // Index 144 expects 0.0 next to index 143's initial 1.0, so each set is filled parameter
        // by parameter rather than with one value.
        EXPECT_FLOAT_EQ(engine.PatternParameters[pattern][144], 0.0f);
    }
    EXPECT_EQ(engine.CurrentPattern, 0);
}

TEST(PluginProcessor, ConvertsParameterValuesAndTexts)
{
    auto p = MakeProcessor();
    // Mode is a two-choice parameter, level a plain fraction and fx a value shown with two
    // decimals.
    auto* mode = p->GetHostParameter(32); // kPCFmode
    auto* level = p->GetHostParameter(6); // kBDlevel
    auto* fx = p->GetHostParameter(59);   // kBDfx

    EXPECT_EQ(mode->getText(1.0f, 64), "303 Square");
    EXPECT_EQ(mode->getText(0.0f, 64), "303 Saw");
    const struct
    {
        const char* text;
        float value;
    } modeTexts[] = {
        { "303 Square", 1.0f }, { "303 Saw", 0.0f }, { "2", 1.0f }, { "no digits", 0.0f }, { "1", 1.0f },
    };
    for (const auto& c : modeTexts)
        EXPECT_FLOAT_EQ(mode->getValueForText(c.text), c.value) << c.text;

    EXPECT_EQ(level->getText(0.75f, 64), "0.75");
    EXPECT_FLOAT_EQ(level->getValueForText("0.25"), 0.25f);
    EXPECT_EQ(fx->getText(1.0f, 64), "1.00");
    EXPECT_EQ(fx->getText(0.0f, 64), "0.00");
}

TEST(PluginProcessor, DisplayTextsForTheEditor)
{
    auto p = MakeProcessor();
    const struct
    {
        int index;
        float value;
        const char* text;
    } cases[] = {
        { 0, 0.0f, "Tuning: 0%, -12.0 semitones" },
        { 0, 1.0f, "Tuning: 100%, +12.0 semitones" },
        { 1, 1.0f, "Cutoff: 100%" },
        { 2, 0.0f, "Resonance: 0%" },
        { 5, 0.25f, "Accent: 25%" },
        { 7, 0.0f, "Classic Edit" },
        { 7, 0.5f, "Audio Analyzer" },
        { 7, 1.0f, "Preferences / Setup" },
        { 8, 0.0f, "Waveform: Saw" },
        { 8, 0.5f, "Waveform: Square" },
        { 12, 1.0f, "Fold" },
        { 12, 0.2f, "Saturate" },
        { 33, 0.5f, "Master Volume: 50%" },
        { 100, 0.0f, "Param22: 0%" },
    };
    for (const auto& c : cases)
    {
        // The value is set through the host parameter before the text is read, so the text follows
        // the stored value; a generic index shows its name, as index 100 becomes Param22 (100 −
        // 78).
        p->SetHostParameterValue(c.index, c.value);
        EXPECT_EQ(p->GetParameterDisplayText(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(PluginProcessor, SetsPartMachineTypesThroughTheSelectParameters)
{
    auto p = MakeProcessor();
    // Part 3 maps to select parameter 50 (47 + 3), and machine type 5 is stored as 5 / 16 =
    // 0.3125.
    p->SetPartMachineType(3, 5);
    EXPECT_FLOAT_EQ(p->GetHostParameterValue(50), 0.3125f);
    // Type 4 for the same part leaves the stored 0.3125 in place.
    p->SetPartMachineType(3, 4);
    EXPECT_FLOAT_EQ(p->GetHostParameterValue(50), 0.3125f);
    p->SetPartMachineType(11, 1);
    // The calls for parts 11 and −1 must leave the checked value alone; part 0 with type 8 gives 8
    // / 16 = 0.5 on parameter 47.
    p->SetPartMachineType(-1, 1);
    p->SetPartMachineType(0, 8);
    EXPECT_FLOAT_EQ(p->GetHostParameterValue(47), 0.5f);
}

TEST(PluginProcessor, TwoInstancesLiveSideBySideAndRenderSilence)
{
    auto a = MakeProcessor();
    auto b = MakeProcessor();
    a->setRateAndBufferSizeDetails(48000.0, 256);
    b->setRateAndBufferSizeDetails(96000.0, 64);
    a->prepareToPlay(48000.0, 256);
    b->prepareToPlay(96000.0, 64);

    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    // A single 1.0 sample goes into the buffer; a zero magnitude afterwards shows the block was
    // overwritten with silence rather than passed through.
    buffer.setSample(0, 0, 1.0f);
    a->processBlock(buffer, midi);
    EXPECT_EQ(buffer.getMagnitude(0, 256), 0.0f);

    // Destroying both and then constructing a third instance checks that teardown leaves nothing
    // behind that breaks a later one.
    a.reset();
    b.reset();
    auto again = MakeProcessor();
    EXPECT_EQ(again->getName(), "Vantrix");
}

TEST(PluginProcessor, ReadsItsDataFolderAndSettings)
{
    // CTest points VANTRIX_DATA_DIR at a test folder whose Config.ini turns the version check off.
    auto p = MakeProcessor();
    // The folder path keeps its trailing slash, which is what lets the samples path be formed by
    // appending "Samples/".
    EXPECT_EQ(p->DataFolderPath, juce::String(VANTRIX_TEST_DATA_DIR));
    EXPECT_TRUE(p->DataFolderPath.endsWithChar('/'));
    EXPECT_EQ(p->SampleFolderPath, p->DataFolderPath + "Samples/");
    // The engine's sample folder is a C string, so it is compared by content with the processor's
    // path.
    EXPECT_STREQ(p->GetEngine().SampleFolder, p->SampleFolderPath.toRawUTF8());
    EXPECT_EQ(p->PatternsFolder, p->DataFolder.getChildFile("Patterns"));
    EXPECT_EQ(p->CheckForUpdates, 0);
    EXPECT_EQ(p->EmulationEngine, 4);
    EXPECT_EQ(p->SyncMode, 1);
    EXPECT_EQ(p->MidiMode, 0);
}
