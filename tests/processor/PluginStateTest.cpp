/*
 * Tests the instrument's saved-state format. Write turns a state into a block made of a four-byte
 * magic, a little-endian 32-bit text length, a one-line XML document and a closing zero byte;
 * ReadInstrumentState fills an InstrumentState from such a block. The tests cover exact round
 * trips, the order of elements and attributes, defaults for missing values, older element forms,
 * and damaged blocks being refused with no change to the target. They also cover bad encoded
 * blocks being skipped inside an otherwise valid document, out-of-range values being clamped, and
 * a state going into a Synth808 and back through EngineSnapshot. Most tests start from
 * PopulatedState, built with the fixture's temporary folder.
 */
#include "processor/PluginState.h"

#include "engine/AutomationTable.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "processor/EngineSnapshot.h"
#include "tests/processor/StateFixtures.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

/** Byte image of the plain-data part of a state plus its strings, for exact comparison. */
bool SameState(const InstrumentState& a, const InstrumentState& b)
{
    // Scalars are compared by value and arrays with memcmp, while the string members are compared
    // with == because their object bytes are not their text; Tempo is compared exactly, since a
    // round trip must keep every bit.
    const bool plain = a.uiWidth == b.uiWidth && a.uiHeight == b.uiHeight && a.MidiMode == b.MidiMode
                       && a.SyncMode == b.SyncMode && a.MidiOutput == b.MidiOutput && a.PatternLock == b.PatternLock
                       && a.Improved909 == b.Improved909 && a.Improved808 == b.Improved808
                       && a.Improved606 == b.Improved606 && a.MultioutEnabled == b.MultioutEnabled && a.Tempo == b.Tempo
                       && a.HasEngineSection == b.HasEngineSection && a.CurrentPattern == b.CurrentPattern
                       && a.ParameterCount == b.ParameterCount && a.PatternWriteMode == b.PatternWriteMode
                       && a.UsePitchMode == b.UsePitchMode && a.UseLatchPitch == b.UseLatchPitch
                       && a.UseOutputLimiter == b.UseOutputLimiter && a.UsePatternParameters == b.UsePatternParameters
                       && a.UseMidiNoteTrigger == b.UseMidiNoteTrigger && a.KitsToLoad == b.KitsToLoad;
    return plain && std::memcmp(a.Parameters, b.Parameters, sizeof(a.Parameters)) == 0
           && std::memcmp(a.PatternParameters, b.PatternParameters, sizeof(a.PatternParameters)) == 0
           && std::memcmp(a.PatternStore, b.PatternStore, sizeof(a.PatternStore)) == 0
           && std::memcmp(&a.Automation, &b.Automation, sizeof(a.Automation)) == 0
           && std::memcmp(&a.AutomationClipboard, &b.AutomationClipboard, sizeof(a.AutomationClipboard)) == 0
           && std::memcmp(a.KitPaths, b.KitPaths, sizeof(a.KitPaths)) == 0
           && std::memcmp(a.MidiCCMap, b.MidiCCMap, sizeof(a.MidiCCMap)) == 0
           && std::memcmp(a.MidiKeyMap, b.MidiKeyMap, sizeof(a.MidiKeyMap)) == 0 && a.SamplesFolder == b.SamplesFolder
           && a.PatternNames == b.PatternNames;
}

/** A container around raw document text: magic, the text's length, the text. */
juce::MemoryBlock ContainerBlock(std::string_view text)
{
    // Unlike Write's output, this adds no closing zero byte, and the length is appended in the
    // machine's own byte order; the reads below accept text without a terminator.
    juce::MemoryBlock block("VC2!", 4);
    const auto length = static_cast<uint32_t>(text.size());
    block.append(&length, 4);
    block.append(text.data(), text.size());
    return block;
}

class PluginStateTest : public ::testing::Test
{
protected:
    // The temporary file name is turned into a real directory in SetUp, so the fixtures and the
    // older-form test get a folder that exists.
    juce::TemporaryFile folder { "samples" };
    void SetUp() override { ASSERT_TRUE(folder.getFile().createDirectory()); }
    std::string FolderPath() const { return folder.getFile().getFullPathName().toStdString(); }

    std::unique_ptr<juce::XmlElement> Parse(const juce::MemoryBlock& block)
    {
        const auto* bytes = static_cast<const char*>(block.getData());
        // Skips the 8-byte header and leaves out the closing zero: a 1000-byte block yields 991
        // characters of text.
        return juce::parseXML(juce::String::fromUTF8(bytes + 8, static_cast<int>(block.getSize()) - 9));
    }
};

TEST_F(PluginStateTest, FullyPopulatedStateRoundTripsByteForByte)
{
    const auto saved = PopulatedState(FolderPath());
    // Write, read into a fresh state, compare field by field, then write again: equal bytes show
    // that the reader neither loses nor reorders anything the writer emits.
    const juce::MemoryBlock first = Write(*saved);

    auto restored = std::make_unique<InstrumentState>(); // a fresh instrument
    ASSERT_TRUE(ReadInstrumentState(first.getData(), static_cast<int>(first.getSize()), *restored));
    EXPECT_TRUE(SameState(*saved, *restored));

    const juce::MemoryBlock second = Write(*restored);
    EXPECT_EQ(first, second);
}

TEST_F(PluginStateTest, ContainerAndDocumentLayout)
{
    const auto state = PopulatedState(FolderPath());
    const juce::MemoryBlock block = Write(*state);
    const auto* bytes = static_cast<const uint8_t*>(block.getData());
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(std::memcmp(bytes, "VC2!", 4), 0);
    // The length is little-endian: bytes 10 00 00 00 give 16.
    const uint32_t length = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<uint32_t>(bytes[7]) << 24);
    // The length counts only the text, not the 8-byte header or the closing zero, hence size − 9.
    EXPECT_EQ(length, block.getSize() - 9);
    EXPECT_EQ(bytes[block.getSize() - 1], 0);
    EXPECT_EQ(std::memcmp(bytes + 8, "<?xml", 5), 0);
    EXPECT_EQ(std::memchr(bytes + 8, '\n', length), nullptr); // single-line form

    const auto root = Parse(block);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->hasTagName("MYPLUGINSETTINGS"));
    const std::vector<juce::String> rootAttributes { "uiWidth",     "uiHeight",        "MidiMode",    "SyncMode",
                                                     "MidiOutput",  "PatternLock",     "Improved909", "Improved808",
                                                     "Improved606", "MultioutEnabled", "Tempo" };
    // This fixes both the count and the order of the root attributes.
    ASSERT_EQ(root->getNumAttributes(), static_cast<int>(rootAttributes.size()));
    for (int i = 0; i < root->getNumAttributes(); ++i)
        EXPECT_EQ(root->getAttributeName(i), rootAttributes[static_cast<std::size_t>(i)]);
    // 133.25 is the populated state's tempo, written without trailing zeros.
    EXPECT_EQ(root->getStringAttribute("Tempo"), "133.25");

    ASSERT_EQ(root->getNumChildElements(), 3);
    EXPECT_EQ(root->getChildElement(0)->getTagName(), "VTX2");
    EXPECT_EQ(root->getChildElement(1)->getTagName(), "MidiCCMap");
    EXPECT_EQ(root->getChildElement(2)->getTagName(), "MidiKeyMap");
    // There is one attribute per controller, cc0 to cc127, so index 127 is cc127.
    EXPECT_EQ(root->getChildElement(1)->getNumAttributes(), 128);
    EXPECT_EQ(root->getChildElement(1)->getAttributeName(127), "cc127");
    EXPECT_EQ(root->getChildElement(2)->getAttributeName(5), "key5");

    const juce::XmlElement* engine = root->getChildElement(0);
    EXPECT_EQ(engine->getAttributeName(0), "CurrentPattern");
    EXPECT_EQ(engine->getAttributeName(1), "NumberOfParameters");
    EXPECT_EQ(engine->getIntAttribute("NumberOfParameters"), 166);
    EXPECT_EQ(engine->getAttributeName(2), "Parameter0");
    // Two attributes come before the parameters, so Parameter165 sits at index 2 + 165 = 167.
    EXPECT_EQ(engine->getAttributeName(167), "Parameter165");
    const std::vector<juce::String> tail { "PatternWrite",      "UsePitchMode",         "UseLatchPitch",
                                           "UseOutputLimiter",  "UsePatternParameters", "UseMidiNoteTrigger",
                                           "PatternParameters", "VTX2Patterns",         "VTX2Automation" };
    // 2 leading attributes plus 166 parameters make 168, and the nine tail attributes follow in
    // this order.
    ASSERT_EQ(engine->getNumAttributes(), 168 + static_cast<int>(tail.size()));
    for (std::size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ(engine->getAttributeName(168 + static_cast<int>(i)), tail[i]);
    // Each encoded block starts with its byte count and a dot; these prefixes pin the sizes of the
    // pattern-parameter, pattern and automation blocks.
    EXPECT_TRUE(engine->getStringAttribute("PatternParameters").startsWith("131072."));
    EXPECT_TRUE(engine->getStringAttribute("VTX2Patterns").startsWith("58112."));
    EXPECT_TRUE(engine->getStringAttribute("VTX2Automation").startsWith("32776."));

    // 128 kit elements, PCMPack0 to PCMPack127, then PatternNames last: 129 children.
    ASSERT_EQ(engine->getNumChildElements(), 129);
    for (int k = 0; k < 128; ++k)
    {
        const juce::XmlElement* kit = engine->getChildElement(k);
        ASSERT_EQ(kit->getTagName(), "PCMPack" + juce::String(k));
        // SampleDir plus pcmname0 to pcmname10 make 12 attributes, so pcmname10 is at index 11.
        ASSERT_EQ(kit->getNumAttributes(), 12);
        EXPECT_EQ(kit->getAttributeName(0), "SampleDir");
        EXPECT_EQ(kit->getAttributeName(11), "pcmname10");
    }
    EXPECT_EQ(engine->getChildElement(128)->getTagName(), "PatternNames");
    EXPECT_EQ(engine->getChildElement(128)->getNumAttributes(), 128);
}

TEST_F(PluginStateTest, MissingAttributesTakeDefaultsAndKeepWhatTheDocumentLacks)
{
    // Tempo "nan", CurrentPattern 200 and Parameter4 "7" are out of range, VTX2Patterns claims
    // 58112 bytes but carries only a few, and the root holds both the MidiCCMap element and the
    // older midicc form.
    const char* text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MYPLUGINSETTINGS Tempo=\"nan\">"
                       "<VTX2 CurrentPattern=\"200\" NumberOfParameters=\"10\" Parameter3=\"0.75\" "
                       "Parameter4=\"7\" VTX2Patterns=\"58112.AAAA\"/>"
                       "<MidiCCMap cc7=\"33\"/><midicc><midicc9 controller=\"12\"/></midicc></MYPLUGINSETTINGS>";
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(text), block);

    auto before = PopulatedState(FolderPath());
    // The target starts as a copy of the populated state, so values the document never sets can be
    // told apart from defaults.
    auto state = std::make_unique<InstrumentState>(*before);
    ASSERT_TRUE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state));
    EXPECT_EQ(state->uiWidth, 1234); // kept
    EXPECT_EQ(state->MidiMode, 0);
    EXPECT_EQ(state->SyncMode, 1);
    EXPECT_EQ(state->Improved808, 1);
    // "nan" is not a usable tempo, so the tempo falls back to 120.
    EXPECT_EQ(state->Tempo, 120.0);
    // CurrentPattern 200 is clamped to the last pattern, 127.
    EXPECT_EQ(state->CurrentPattern, 127);
    EXPECT_EQ(state->ParameterCount, 10);
    EXPECT_EQ(state->Parameters[3], 0.75f);
    // The stored 7 is clamped to the top of the 0 to 1 range.
    EXPECT_EQ(state->Parameters[4], 1.0f); // clamped
    // Parameter20 is absent from the document, so the copied value remains.
    EXPECT_EQ(state->Parameters[20], before->Parameters[20]);
    EXPECT_EQ(state->PatternWriteMode, 1);
    EXPECT_EQ(state->UseMidiNoteTrigger, 1);
    // A truncated block is ignored: the patterns are the old ones.
    EXPECT_EQ(std::memcmp(state->PatternStore, before->PatternStore, sizeof(before->PatternStore)), 0);
    // No kit elements: nothing to load, paths kept.
    for (bool load : state->KitsToLoad)
        EXPECT_FALSE(load);
    EXPECT_EQ(std::memcmp(state->KitPaths, before->KitPaths, sizeof(before->KitPaths)), 0);
    EXPECT_EQ(state->PatternNames, before->PatternNames);
    // The older map form runs first, then the map element sets every entry.
    EXPECT_EQ(state->MidiCCMap[7], 33);
    // cc9 is not named in the MidiCCMap element, so the 12 from the older form is replaced by −1.
    EXPECT_EQ(state->MidiCCMap[9], -1);
    // With no MidiKeyMap element, the key map keeps the copied entries.
    EXPECT_EQ(state->MidiKeyMap[5], before->MidiKeyMap[5]);
}

TEST_F(PluginStateTest, OlderFormsAreRead)
{
    const std::string folder = FolderPath();
    // VTX2PCMPack fills kit 0 and PCMPack5 fills kit 5, and Step2's FlagsN attributes land in lane
    // N of step 2.
    const std::string text =
        "<MYPLUGINSETTINGS><VTX2 CurrentPattern=\"-5\">"
        "<VTX2Pattern3 length=\"12\" shuffle=\"9\"><Step2 Flags1=\"2\" Flags12=\"5\"/></VTX2Pattern3>"
        "<VTX2PCMPack SampleDir=\""
        + folder
        + "\" pcmname0=\"a.wav\"/>"
          "<PCMPack5 SampleDir=\"/no/such/folder/anywhere\" pcmname10=\"z.wav\"/>"
          "</VTX2><midicc><midicc7 controller=\"40\"/></midicc></MYPLUGINSETTINGS>";
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*juce::parseXML(text), block);
    auto state = std::make_unique<InstrumentState>();
    // Non-default starting values show which entries the older forms set and which they leave
    // alone.
    state->SamplesFolder = "/here";
    state->MidiCCMap[8] = 2;
    ASSERT_TRUE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state));
    // CurrentPattern −5 is clamped up to 0.
    EXPECT_EQ(state->CurrentPattern, 0);
    const PatternRecord& r = state->PatternStore[3];
    EXPECT_EQ(r.length, 12);
    EXPECT_EQ(r.shuffle, 9);
    // No prescale attribute is given, and the read pattern holds 2.
    EXPECT_EQ(r.prescale, 2);
    EXPECT_EQ(r.steps[2].lanes[1], 2);
    EXPECT_EQ(r.steps[2].lanes[12], 5);
    EXPECT_STREQ(state->KitPaths[0][0], "a.wav");
    EXPECT_STREQ(state->KitPaths[5][10], "z.wav");
    // Kit 5 names only pcmname10, so its slot 0 stays empty.
    EXPECT_STREQ(state->KitPaths[5][0], "");
    EXPECT_TRUE(state->KitsToLoad[0]);
    EXPECT_TRUE(state->KitsToLoad[5]);
    // Kit 1 has no element, so it is not marked for loading.
    EXPECT_FALSE(state->KitsToLoad[1]);
    EXPECT_EQ(state->SamplesFolder, folder); // the missing folder of kit 5 did not replace it
    EXPECT_EQ(state->MidiCCMap[7], 40);
    // The older midicc form sets only the controllers it lists, so entry 8 keeps its 2.
    EXPECT_EQ(state->MidiCCMap[8], 2);
}

TEST_F(PluginStateTest, DamagedBlocksChangeNothing)
{
    const auto populated = PopulatedState(FolderPath());
    const juce::MemoryBlock good = Write(*populated);
    const auto* goodBytes = static_cast<const char*>(good.getData());

    std::vector<std::pair<std::string, juce::MemoryBlock>> damaged;
    // Cuts at 0, 4, 8 and 9 fall on the header boundaries: empty, magic only, header only, and
    // header plus one byte; size − 2 drops the last character and the closing zero.
    std::vector<std::size_t> cuts { 0, 4, 8, 9, 30, 60, 200, good.getSize() - 2 };
    static constexpr std::size_t kSpreadCuts = 40; // evenly through every element of the document
    for (std::size_t i = 1; i < kSpreadCuts; ++i)
        cuts.push_back(good.getSize() * i / kSpreadCuts);
    for (std::size_t cut : cuts)
        damaged.emplace_back("cut at " + std::to_string(cut), juce::MemoryBlock(goodBytes, cut));
    {
        juce::MemoryBlock b(good);
        // Byte 3 is the last character of the magic.
        static_cast<char*>(b.getData())[3] = '?';
        damaged.emplace_back("wrong magic", b);
    }
    // These lengths disagree with the block's size; they include 0 and values that are negative as
    // signed 32-bit numbers.
    for (uint32_t length : { 0u, 0x80000000u, 0xFFFFFFFFu })
    {
        juce::MemoryBlock b(good);
        std::memcpy(static_cast<char*>(b.getData()) + 4, &length, 4);
        damaged.emplace_back("length " + std::to_string(length), b);
    }
    {
        juce::MemoryBlock b;
        // This container is well formed, but its root is not MYPLUGINSETTINGS.
        juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("SOMETHINGELSE"), b);
        damaged.emplace_back("other root", b);
    }
    for (const char* text : { "<MYPLUGINSETTINGS a=\"\xF3\xF3\"/>", "<MYPLUGINSETTINGS/>\xC3", "<MYPLUGINSETTINGS",
                              "<MYPLUGINSETTINGS uiWidth=\"5\"" })
    {
        // Broken UTF-8 (a multi-byte sequence cut off at the end of the text) and broken XML.
        damaged.emplace_back(std::string("text ") + text, ContainerBlock(text));
    }

    auto state = std::make_unique<InstrumentState>();
    state->uiWidth = 999;
    state->MidiCCMap[3] = 4;
    // After each failed read the state must still equal this copy, so a read that fails changes
    // nothing.
    const auto before = std::make_unique<InstrumentState>(*state);
    for (const auto& [name, block] : damaged)
    {
        EXPECT_FALSE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state)) << name;
        EXPECT_TRUE(SameState(*state, *before)) << name;
    }
    // A null pointer with a nonzero size must also be refused.
    EXPECT_FALSE(ReadInstrumentState(nullptr, 100, *state));
}

// The framework's XML parser never returns from a processing instruction inside an element that
// text follows; such a state is refused before it reaches the parser. The first case is the input
// the state fuzzer found; without the check each of these reads runs for ever.
TEST_F(PluginStateTest, ProcessingInstructionsInsideTheDocumentAreRefused)
{
    // The cases are the fuzzer's input, instructions inside elements that text follows, one after
    // the root, and a declaration without its closing ?>.
    static constexpr std::string_view kTexts[] = {
        R"x(<?xml version="1.0" encoding="UTF-8"?> <2YPLUGINSETTINGS><VTX2 VTX~Patterns="2000000200.......)x"
        R"x(.................PatternNames.................uiWidth................<?xml version="1.0" encod)x"
        R"x(ing="UTF-8"?>                   ."/></MYPLUGINSETTINGS>)x",
        "<MYPLUGINSETTINGS><?pi?>text</MYPLUGINSETTINGS>",
        "<?xml version=\"1.0\"?><MYPLUGINSETTINGS><VTX2><?pi a?> <!-- c --> text</VTX2></MYPLUGINSETTINGS>",
        "<?xml version=\"1.0\"?><MYPLUGINSETTINGS uiWidth=\"5\"/><?pi?>",
        "<?xml version=\"1.0\"<MYPLUGINSETTINGS uiWidth=\"5\"/>",
    };
    // A filled state makes any partial change show up in SameState.
    auto state = PopulatedState(FolderPath());
    const auto before = std::make_unique<InstrumentState>(*state);
    for (const std::string_view text : kTexts)
    {
        const juce::MemoryBlock block = ContainerBlock(text);
        EXPECT_FALSE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state)) << text;
        EXPECT_TRUE(SameState(*state, *before)) << text;
    }

    // A declaration at the start, with or without white space in front, is read as before.
    for (const std::string_view text :
         { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MYPLUGINSETTINGS uiWidth=\"640\"/>",
           " \n<?xml version=\"1.0\"?><MYPLUGINSETTINGS uiWidth=\"640\"/>" })
    {
        const juce::MemoryBlock block = ContainerBlock(text);
        // A declaration is allowed at the very start, after optional white space, with CR LF after
        // it.
        ASSERT_TRUE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state)) << text;
        EXPECT_EQ(state->uiWidth, 640);
    }
}

TEST_F(PluginStateTest, BadBlocksInsideAGoodDocumentAreIgnored)
{
    const auto populated = PopulatedState(FolderPath());
    // The three encoded attributes of a good document are the base for the broken values.
    const auto root = Parse(Write(*populated));
    juce::XmlElement* engine = root->getChildByName("VTX2");
    const juce::String patterns = engine->getStringAttribute("VTX2Patterns");
    const juce::String automation = engine->getStringAttribute("VTX2Automation");
    const juce::String parameters = engine->getStringAttribute("PatternParameters");

    // Each entry replaces one attribute: a forged or negative byte count, text cut short, a '*' at
    // position 40 that base 64 does not use, a count 4 bytes short of 131072, and empty values.
    const std::vector<std::pair<const char*, juce::String>> bad {
        { "VTX2Patterns", "2000000000." + patterns.fromFirstOccurrenceOf(".", false, false) }, // forged count
        { "VTX2Patterns", "-5." + patterns.fromFirstOccurrenceOf(".", false, false) },
        { "VTX2Automation", automation.dropLastCharacters(10) },                                  // truncated text
        { "VTX2Automation", automation.replaceSection(40, 1, "*") },                              // not base 64
        { "PatternParameters", "131068." + parameters.fromFirstOccurrenceOf(".", false, false) }, // wrong size
        { "PatternParameters", "0." },
        { "VTX2Patterns", "" },
    };
    for (const auto& [attribute, value] : bad)
    {
        auto copy = std::make_unique<juce::XmlElement>(*root);
        copy->getChildByName("VTX2")->setAttribute(attribute, value);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary(*copy, block);
        // Each document is read into a fresh state, so a skipped block shows up as default
        // contents.
        auto state = std::make_unique<InstrumentState>(); // defaults everywhere
        const auto fresh = std::make_unique<InstrumentState>();
        // The read still succeeds: only the broken block is skipped and the rest of the document
        // is applied.
        ASSERT_TRUE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state)) << attribute;
        // A bad pattern block leaves the default patterns; in the other cases the good pattern
        // block is read and matches the populated one.
        if (juce::String(attribute) == "VTX2Patterns")
            EXPECT_EQ(std::memcmp(state->PatternStore, fresh->PatternStore, sizeof(fresh->PatternStore)), 0);
        else
            EXPECT_EQ(std::memcmp(state->PatternStore, populated->PatternStore, sizeof(fresh->PatternStore)), 0);
        if (juce::String(attribute) == "VTX2Automation")
            EXPECT_EQ(std::memcmp(&state->Automation, &fresh->Automation, sizeof(AutomationTable)), 0);
        if (juce::String(attribute) == "PatternParameters")
            EXPECT_EQ(std::memcmp(state->PatternParameters, fresh->PatternParameters, sizeof(fresh->PatternParameters)),
                      0);
    }
}

TEST_F(PluginStateTest, ValuesInsideGoodBlocksAreSanitised)
{
    auto wild = PopulatedState(FolderPath());
    // These values are out of range; the checks after the read show what each becomes.
    wild->PatternStore[2].length = 100;
    wild->PatternStore[2].prescale = -3;
    wild->PatternStore[2].steps[0].lanes[4] = 0xFF;
    wild->Automation.count = 5000;
    wild->Automation.entries[0] = { 999, 4, 2, 0.5f };
    wild->PatternParameters[1][2] = std::numeric_limits<float>::quiet_NaN();
    wild->PatternParameters[1][3] = 7.0f;
    wild->MidiCCMap[1] = 500;
    wild->MidiKeyMap[2] = -9;
    std::memset(wild->KitPaths[0][0], 'x', kPathSlotSize); // no terminator in the slot
    wild->Tempo = -10.0;

    const juce::MemoryBlock block = Write(*wild);
    auto state = std::make_unique<InstrumentState>();
    ASSERT_TRUE(ReadInstrumentState(block.getData(), static_cast<int>(block.getSize()), *state));
    // Length 100 is limited to 32 and prescale −3 is raised to 0.
    EXPECT_EQ(state->PatternStore[2].length, 32);
    EXPECT_EQ(state->PatternStore[2].prescale, 0);
    // 0xFF in a lane reads back as 0x07.
    EXPECT_EQ(state->PatternStore[2].steps[0].lanes[4], 0x07);
    // A count of 5000 is cut to the table's capacity, and parameter 999 is marked unused with −1.
    EXPECT_EQ(state->Automation.count, kAutomationCapacity);
    EXPECT_EQ(state->Automation.entries[0].parameter, -1);
    // NaN becomes 0.0 and 7.0 is clamped to 1.0.
    EXPECT_EQ(state->PatternParameters[1][2], 0.0f);
    EXPECT_EQ(state->PatternParameters[1][3], 1.0f);
    // Controller number 500 is out of range and becomes −1.
    EXPECT_EQ(state->MidiCCMap[1], -1);
    EXPECT_EQ(state->MidiKeyMap[2], -9); // the key map maps notes to values nothing reads: kept
    // The unterminated slot is cut to kPathSlotSize − 1 characters followed by a terminator.
    EXPECT_EQ(std::strlen(state->KitPaths[0][0]), static_cast<std::size_t>(kPathSlotSize - 1));
    // A negative tempo falls back to 120.
    EXPECT_EQ(state->Tempo, 120.0);
}

} // namespace

namespace
{

TEST_F(PluginStateTest, EngineShareGoesThroughTheEngineAndBack)
{
    // ApplyEngineState loads the state into the engine, EngineSnapshot::Capture reads the engine,
    // and CaptureEngineState copies the snapshot back into a state, in that order.
    const auto saved = PopulatedState(FolderPath());
    auto engine = std::make_unique<Synth808>();
    ApplyEngineState(*saved, *engine);
    // 77 is the populated state's current pattern.
    EXPECT_EQ(engine->CurrentPattern, 77);
    EXPECT_EQ(engine->Tempo, 133.25);
    // The samples folder a state names is the user's, not the engine's own.
    EXPECT_STREQ(engine->SampleFolder, "");

    auto snapshot = std::make_unique<EngineSnapshot>();
    snapshot->Capture(*engine);
    auto captured = std::make_unique<InstrumentState>(*saved);
    // The patterns and kit paths are zeroed first, so the equality below holds only if the capture
    // refilled them from the engine.
    std::memset(captured->PatternStore, 0, sizeof(captured->PatternStore));
    std::memset(captured->KitPaths, 0, sizeof(captured->KitPaths));
    CaptureEngineState(*snapshot, *captured);
    EXPECT_TRUE(SameState(*saved, *captured));
}

} // namespace
