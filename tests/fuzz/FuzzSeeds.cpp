// Writes the seed corpus of every fuzz target:
//
//     vantrix_fuzz_seeds <folder>
//
// empties <folder>/<target> for each target and fills it with that target's seeds: files of the
// format the target reads, made with the instrument's own writers and the tests' builders where
// there are some, and by hand where a form is not written any more (older state forms, damaged
// files). The build's "fuzz_seeds" target runs it into tests/fuzz/corpus, the seeds the CTest fuzz
// runs start from; a test runs it into the build tree.
//
// Before it writes a seed the program hands it to the reader its target fuzzes and checks the
// verdict the seed was made for (read, or refused), so a seed that no longer reaches what it was
// made to reach fails the program instead of going stale unnoticed.

#include "editor/EmbeddedSkin.h"
#include "engine/AutomationTable.h"
#include "engine/KitFile.h"
#include "engine/ParameterTable.h"
#include "engine/PatternOperations.h"
#include "engine/PatternText.h"
#include "engine/WaveFileReader.h"
#include "files/AutomationFile.h"
#include "files/GuiSettingsFile.h"
#include "files/MidiMapFile.h"
#include "files/ParameterTextFile.h"
#include "files/PictureHeader.h"
#include "files/RebirthImport.h"
#include "files/SkinFile.h"
#include "files/SysExImport.h"
#include "processor/PluginState.h"
#include "tests/engine/WaveFixture.h"
#include "tests/files/RebirthSongBuilder.h"
#include "tests/files/SysExDumpBuilder.h"
#include "tests/processor/StateFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace vantrix;

namespace
{

using Bytes = std::vector<uint8_t>;

// The verdict each seed was made for; main compares it with what the target's reader says and
// skips the check for Either.
enum class Verdict
{
    Read,    // the reader takes it
    Refused, // the reader refuses it
    Either   // a borderline form whose verdict the seed does not depend on
};

// One corpus file: its name in the target's folder, its bytes and the verdict it must get.
struct Seed
{
    std::string name;
    Bytes bytes;
    Verdict verdict;
};

/** One fuzz target: its name (the corpus folder), what makes its seeds (given the folder, for
    writers that write files), and whether its reader takes a seed (written to `file` first). */
struct Target
{
    const char* name;
    std::function<std::vector<Seed>(const std::filesystem::path& scratch)> makeSeeds;
    // Gets both the bytes and the path main has just written them to, so readers that take only a
    // file name can read the seed.
    std::function<bool(const Bytes& bytes, const std::filesystem::path& file)> reads;
};

// Copies the text's bytes as they are, with no terminator.
Bytes FromText(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// Reads the whole file as binary bytes.
Bytes FromFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the block's bytes into a vector.
Bytes FromBlock(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const uint8_t*>(block.getData());
    return Bytes(data, data + block.getSize());
}

// --- The plug-in state ------------------------------------------------------------------------

/** A samples folder no computer has, so that reading a seed never depends on the disk. */
constexpr const char* kAbsentSamplesFolder = "/vantrix-fuzz/no such folder";

// The bytes exactly as the instrument's own writer stores a state.
Bytes StateBytes(const InstrumentState& state)
{
    juce::MemoryBlock block;
    WriteInstrumentState(state, block);
    return FromBlock(block);
}

/** A document in the framework's binary XML container, as a host gets it from the writer. */
Bytes DocumentBytes(const juce::String& xml)
{
    // A document that does not parse gives no bytes.
    const std::unique_ptr<juce::XmlElement> root = juce::parseXML(xml);
    if (root == nullptr)
        return {}; // read by no reader: the seed's check reports it
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*root, block);
    return FromBlock(block);
}

/** Raw text in the container: magic, the stated text length, the text and the closing zero. */
Bytes ContainerBytes(std::string_view text, uint32_t statedLength)
{
    // Builds the container by hand, so the stated length can disagree with the text. The length
    // follows the four magic bytes with its lowest byte first, so 0x80000000 becomes 00 00 00 80.
    Bytes bytes = FromText("VC2!");
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(statedLength >> shift));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

Bytes ContainerBytes(std::string_view text)
{
    // The stated length matches the text, so only the text decides the verdict.
    return ContainerBytes(text, static_cast<uint32_t>(text.size()));
}

/** Every section without the large blocks: root options, a few parameters, kits, names and both
    maps. Small, so the fuzzer works through it many times a second. */
juce::String SectionsDocument()
{
    // A name and a path use the XML escapes &amp;, &lt; and &gt;, which the XML parser must
    // decode.
    return "<MYPLUGINSETTINGS uiWidth=\"900\" uiHeight=\"700\" MidiMode=\"1\" SyncMode=\"0\" MidiOutput=\"1\" "
           "PatternLock=\"1\" Improved909=\"0\" Improved808=\"1\" Improved606=\"0\" MultioutEnabled=\"1\" "
           "Tempo=\"98.5\">"
           "<VTX2 CurrentPattern=\"12\" NumberOfParameters=\"4\" Parameter0=\"0.25\" Parameter1=\"1.0\" "
           "Parameter2=\"0\" Parameter3=\"0.125\" PatternWrite=\"0\" UsePitchMode=\"1\" UseLatchPitch=\"0\" "
           "UseOutputLimiter=\"0\" UsePatternParameters=\"1\" UseMidiNoteTrigger=\"0\">"
           "<PCMPack0 SampleDir=\"/no/folder\" pcmname0=\"Samples/909/bd.wav\" pcmname1=\"sd.wav\" pcmname10=\"\"/>"
           "<PCMPack127 SampleDir=\"\" pcmname5=\"Kits/rim &amp; shot.wav\"/>"
           "<PatternNames PatternName0=\"Intro\" PatternName12=\"Break &lt;2&gt;\" PatternName127=\"End\"/>"
           "</VTX2>"
           "<MidiCCMap cc0=\"-1\" cc1=\"7\" cc74=\"165\" cc127=\"3\"/>"
           "<MidiKeyMap key36=\"0\" key38=\"12\" key127=\"-1\"/>"
           "</MYPLUGINSETTINGS>";
}

/** Patterns as elements, one kit for the first pattern and the controller map as elements: the
    forms the reader takes from states written before the blocks. */
juce::String OlderFormsDocument()
{
    return "<MYPLUGINSETTINGS Tempo=\"140\"><VTX2 CurrentPattern=\"3\">"
           "<VTX2Pattern3 length=\"12\" shuffle=\"9\" prescale=\"1\" shuffleenabled=\"1\">"
           "<Step0 Flags0=\"1\" Flags1=\"2\"/><Step2 Flags1=\"2\" Flags12=\"5\" Flags13=\"200\"/></VTX2Pattern3>"
           "<VTX2Pattern127 length=\"40\" prescale=\"-7\"><Step31 Flags11=\"7\"/></VTX2Pattern127>"
           "<VTX2PCMPack SampleDir=\"/no/folder\" pcmname0=\"a.wav\" pcmname10=\"z.wav\"/>"
           "</VTX2><midicc><midicc7 controller=\"40\"/><midicc127 controller=\"500\"/></midicc></MYPLUGINSETTINGS>";
}

/** A state the writer writes from values a damaged or foreign saver could have left: the reader
    must bring every one of them into range. */
std::unique_ptr<InstrumentState> OutOfRangeState()
{
    // Starts from a populated state and overwrites single fields, so each bad value sits among
    // good ones.
    auto state = test::PopulatedState(kAbsentSamplesFolder);
    state->PatternStore[2].length = 100;
    state->PatternStore[2].prescale = -3;
    state->PatternStore[2].steps[0].lanes[4] = 0xFF;
    state->PatternStore[5].length = 0;
    state->Automation.count = 5000;
    state->Automation.entries[0] = { 999, 4, 2, 0.5f };
    state->Automation.entries[1] = { 3, 300, 40, 2.0f };
    state->AutomationClipboard.count = -4;
    state->PatternParameters[1][2] = std::numeric_limits<float>::quiet_NaN();
    state->PatternParameters[1][3] = 7.0f;
    state->PatternParameters[1][4] = -std::numeric_limits<float>::infinity();
    state->MidiCCMap[1] = 500;
    state->MidiKeyMap[2] = -9;
    // Fills the whole slot with 'x', leaving no zero byte to end the path.
    std::memset(state->KitPaths[0][0], 'x', kPathSlotSize); // no terminator in the slot
    state->Tempo = -10.0;
    state->CurrentPattern = 400;
    return state;
}

std::vector<Seed> StateSeeds(const std::filesystem::path&)
{
    std::vector<Seed> seeds;
    // A default-constructed state gives the plainest written form.
    seeds.push_back({ "default.state", StateBytes(InstrumentState {}), Verdict::Read });
    // kAbsentSamplesFolder keeps the reading of this seed from depending on files on disk.
    seeds.push_back({ "populated.state", StateBytes(*test::PopulatedState(kAbsentSamplesFolder)), Verdict::Read });
    seeds.push_back({ "out-of-range-values.state", StateBytes(*OutOfRangeState()), Verdict::Read });
    seeds.push_back({ "sections-without-blocks.state", DocumentBytes(SectionsDocument()), Verdict::Read });
    seeds.push_back({ "older-forms.state", DocumentBytes(OlderFormsDocument()), Verdict::Read });
    // A document with only the root options and a key map, with a tempo of "nan" and an oversized
    // width, must still be read.
    seeds.push_back({ "no-engine-section.state",
                      DocumentBytes("<MYPLUGINSETTINGS Tempo=\"nan\" uiWidth=\"99999999999\"><MidiKeyMap key1=\"2\"/>"
                                    "</MYPLUGINSETTINGS>"),
                      Verdict::Read });

    // Blocks that do not decode inside a good document: each is ignored, the rest is read.
    const juce::String patterns = juce::MemoryBlock(sizeof(PatternRecord) * kNumPatterns, true).toBase64Encoding();
    const juce::String automation = juce::MemoryBlock(2 * sizeof(AutomationTable), true).toBase64Encoding();
    const juce::String body = patterns.fromFirstOccurrenceOf(".", false, false);
    const struct
    {
        const char* name;
        const char* attribute;
        juce::String value;
    } badBlocks[] = {
        { "forged-count.state", "VTX2Patterns", "2000000000." + body.substring(0, 64) },
        { "negative-count.state", "VTX2Patterns", "-5." + body.substring(0, 64) },
        { "wrong-size.state", "PatternParameters", "131068.AAAA" },
        { "empty-block.state", "VTX2Automation", "0." },
        { "not-base-64.state", "VTX2Automation", automation.replaceSection(40, 1, "*") },
    };
    for (const auto& bad : badBlocks)
    {
        // The document is built as an element tree, so only the one attribute differs between
        // these seeds.
        juce::XmlElement root("MYPLUGINSETTINGS");
        root.createNewChildElement("VTX2")->setAttribute(bad.attribute, bad.value);
        seeds.push_back({ bad.name, DocumentBytes(root.toString()), Verdict::Read });
    }

    // Damaged containers, as the host tests hand them over: each is refused whole.
    const Bytes sections = DocumentBytes(SectionsDocument());
    // Only the first half of the container bytes.
    seeds.push_back(
        { "cut-in-half.state", Bytes(sections.begin(), sections.begin() + sections.size() / 2), Verdict::Refused });
    Bytes wrongMagic = sections;
    // Changing the first byte breaks the container's magic.
    wrongMagic[0] = 'X';
    seeds.push_back({ "wrong-magic.state", wrongMagic, Verdict::Refused });
    const std::string sectionsText = SectionsDocument().toStdString();
    // Both stated lengths disagree with the real text: zero, and 0x80000000, which is negative as
    // a signed 32-bit value.
    seeds.push_back({ "length-zero.state", ContainerBytes(sectionsText, 0), Verdict::Refused });
    seeds.push_back({ "length-negative.state", ContainerBytes(sectionsText, 0x80000000u), Verdict::Refused });
    // A well-formed document whose root is not MYPLUGINSETTINGS.
    seeds.push_back({ "other-root.state", DocumentBytes("<SOMETHINGELSE a=\"1\"/>"), Verdict::Refused });
    // Each \xF3 starts a four-byte UTF-8 sequence that the next byte cannot continue; in the
    // following seed, \xC3 at the end starts a sequence that never completes.
    seeds.push_back({ "broken-utf-8.state", ContainerBytes("<MYPLUGINSETTINGS a=\"\xF3\xF3\"/>"), Verdict::Refused });
    seeds.push_back({ "cut-utf-8.state", ContainerBytes("<MYPLUGINSETTINGS/>\xC3"), Verdict::Refused });
    // The text ends before the start tag closes.
    seeds.push_back({ "open-start-tag.state", ContainerBytes("<MYPLUGINSETTINGS uiWidth=\"5\""), Verdict::Refused });
    return seeds;
}

bool ReadsState(const Bytes& bytes, const std::filesystem::path&)
{
    // ReadInstrumentState takes an int size.
    auto state = std::make_unique<InstrumentState>();
    return ReadInstrumentState(bytes.data(), static_cast<int>(bytes.size()), *state);
}

// --- The importers ------------------------------------------------------------------------------

std::vector<Seed> SysexSeeds(const std::filesystem::path&)
{
    using namespace vantrix::testing::sysex;
    const Memory memory = BusyMemory();
    // The same memory in every layout the importer must accept, plus fifteen messages, one short
    // of a whole dump, which must be refused.
    std::vector<Seed> seeds {
        { "standard.syx", Dump(memory, Layout::Standard), Verdict::Read },
        { "back-to-back.syx", Dump(memory, Layout::BackToBack), Verdict::Read },
        { "short-first.syx", Dump(memory, Layout::ShortFirst), Verdict::Read },
        { "mixed.syx", Dump(memory, Layout::Mixed), Verdict::Read },
        { "with-strangers.syx", Dump(memory, Layout::WithStrangers), Verdict::Read },
        { "fifteen-messages.syx", Dump(memory, Layout::Standard, 15), Verdict::Refused },
    };
    // A whole dump of empty memory followed by one F0. The verdict is Either, so the seed check
    // does not depend on how the importer treats the stray byte.
    Bytes trailing = Dump(EmptyMemory(), Layout::Standard);
    trailing.push_back(0xF0);
    seeds.push_back({ "stray-byte-after.syx", trailing, Verdict::Either });
    return seeds;
}

bool ReadsSysex(const Bytes& bytes, const std::filesystem::path&)
{
    auto result = std::make_unique<PatternImport>();
    return ImportSysexDump(bytes.data(), bytes.size(), *result);
}

std::vector<Seed> RebirthSeeds(const std::filesystem::path&)
{
    using namespace vantrix::testing;
    // Songs with one machine each; only808 also carries a six-byte HEAD chunk.
    const Bytes only808 = Container("RB40", { Chunk("HEAD", Bytes(6, 1)), Chunk("808 ", Busy808().bytes) });
    const Bytes only909 = Container("RB40", { Chunk("909 ", Busy909(0x1F).bytes) });
    // An 808 chunk with step counts of 32 and 40 and a shuffle byte of 0xFF, next to a nine-byte
    // 909 chunk, nested three deep.
    MachineChunk long808 = Busy808(200);
    long808.StepCount(0) = 32;
    long808.StepCount(31) = 40;
    long808.Shuffle(3) = 0xFF;
    const Bytes deep = Nested(Container("RB40", { Chunk("808 ", long808.bytes), Chunk("909 ", Bytes(9, 3)) }), 3);
    // The chunk states a size of 0x7FFFFFFF, far past the bytes present, and must be refused.
    Bytes lying = Container("RB40", { Chunk("808 ", Busy808().bytes, 0x7FFFFFFF) });
    // The last seed nests one level deeper than kMaxRebirthNesting and must be refused.
    return {
        { "both-machines.rbs", Song(Busy808(), Busy909()), Verdict::Read },
        { "only-808.rbs", only808, Verdict::Read },
        { "only-909.rbs", only909, Verdict::Read },
        { "nested-and-short.rbs", deep, Verdict::Read },
        { "size-past-the-end.rbs", lying, Verdict::Refused },
        { "too-deep.rbs", Nested(only808, kMaxRebirthNesting + 1), Verdict::Refused },
    };
}

bool ReadsRebirth(const Bytes& bytes, const std::filesystem::path&)
{
    auto result = std::make_unique<PatternImport>();
    return ImportRebirthSong(bytes.data(), bytes.size(), *result);
}

// --- The text formats ---------------------------------------------------------------------------

std::vector<Seed> PatternTextSeeds(const std::filesystem::path& scratch)
{
    // Writes a filled record through the pattern text writer into the target's own folder, reads
    // the file back and removes it, so that only seeds stay in the corpus folder. Lane values (3 ×
    // step + lane) mod 6 run from 0 to 5; for example, step 1, lane 2 gives 5.
    auto written = [&scratch](int length, int shuffle, int prescale) {
        PatternRecord record {};
        InitPattern(record);
        record.length = static_cast<int8_t>(length);
        record.shuffle = static_cast<int8_t>(shuffle);
        record.prescale = static_cast<int8_t>(prescale);
        for (int step = 0; step < kMaxSteps; ++step)
            for (int lane = 0; lane < kNumEditLanes; ++lane)
                record.steps[step].lanes[lane] = static_cast<uint8_t>((step * 3 + lane) % 6);
        const std::filesystem::path path = scratch / "written.tmp";
        WritePatternTextFile(record, path.string().c_str());
        const Bytes bytes = FromFile(path);
        std::filesystem::remove(path);
        return bytes;
    };
    // Besides two written files, hand-made text covers a header alone, lines without a header that
    // end in CRLF, and numbers too large for their fields.
    return {
        { "full.vtx", written(kMaxSteps, 60, 3), Verdict::Read },
        { "sixteen-steps.vtx", written(16, 0, 2), Verdict::Read },
        { "header-only.vtx", FromText("101 1 0 0\n"), Verdict::Read },
        { "headerless-crlf.vtx", FromText("1 0 2 0 0 0 5 0 0 1 0 0 0\r\n0 1 0 0 0 0 0 0 2 0 0 1 0\r\n"),
          Verdict::Read },
        { "huge-numbers.vtx", FromText("101 99999999999 -5 7\n300 -1 2 3"), Verdict::Read },
    };
}

// The parser takes a file name, so it reads the copy main wrote to file just before.
bool ReadsPatternText(const Bytes&, const std::filesystem::path& file)
{
    PatternRecord record {};
    InitPattern(record);
    return ParsePatternTextFile(record, file.string().c_str());
}

std::vector<Seed> ParameterTextSeeds(const std::filesystem::path&)
{
    // Every parameter at its initial value, written as the writer writes it.
    ParameterValues values {};
    for (int i = 0; i < kNumParameters; ++i)
        values[static_cast<std::size_t>(i)] = kInitialParameterValues[static_cast<std::size_t>(i)];
    // The hand-made file has a name repeated in another letter case, an empty name, a value of
    // 1e3, a negative value and nan.
    return {
        { "initial.vtp", FromText(MakeParameterText(values)), Verdict::Read },
        { "by-hand.vtp",
          FromText("\"CB/RI select\" = 0.5\n\"Master Volume\" = 1\n\"BD level\" = 1e3\n\"Param5\" = -0.25\n"
                   "\"bd level\" = 0.5\n\"\" = 0.1\n\"SD tone\" = nan\n"),
          Verdict::Read },
    };
}

// The text counts as read when at least one parameter was found in it; a file with none gives
// false.
bool ReadsParameterText(const Bytes& bytes, const std::filesystem::path&)
{
    const ParameterTextContents contents =
        ParseParameterText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    for (const bool present : contents.present)
        if (present)
            return true;
    return false;
}

std::vector<Seed> MidiMapSeeds(const std::filesystem::path&)
{
    MidiMap cc = MakeEmptyMidiMap();
    MidiMap keys = MakeEmptyMidiMap();
    for (int i = 0; i < kMidiMapSize; ++i)
    {
        // Every third controller slot and every fourth key slot is -1; the others spread over the
        // parameter numbers and over 0 to 299.
        cc[static_cast<std::size_t>(i)] = i % 3 == 0 ? -1 : (i * 5) % kNumParameters;
        keys[static_cast<std::size_t>(i)] = i % 4 == 0 ? -1 : (i * 3) % 300;
    }
    // The hand-made map has a comment line, a blank line and a size written in hex; the next seed
    // gives the size in octal form.
    return {
        { "both-maps.map", FromText(MakeMidiMapText(cc, keys)), Verdict::Read },
        { "by-hand.map", FromText("; made by hand\n\nVersion = 2\nMidiMapSize = 0x4\n7\n-1\n200\n12\n36\n38\n"),
          Verdict::Read },
        { "octal-size.map", FromText("MidiMapSize = 020\n1\n2\n"), Verdict::Read },
    };
}

bool ReadsMidiMap(const Bytes& bytes, const std::filesystem::path&)
{
    MidiMap cc {};
    MidiMap keys {};
    return ParseMidiMapText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), cc, keys);
}

std::vector<Seed> AutomationSeeds(const std::filesystem::path&)
{
    auto table = std::make_unique<AutomationTable>();
    ClearAutomationTable(*table);
    // Entries at steps 0, 3, …, 30 of pattern 5, eleven in all, with values step / 31 running from
    // 0 to 30/31.
    for (int step = 0; step < kMaxSteps; step += 3)
        SetAutomation(*table, (step * 7) % kNumParameters, 5, step, static_cast<float>(step) / 31.0f);
    // The hand-made file mixes in a blank line and values outside their ranges, such as -1, 40 and
    // 2.0.
    return {
        { "entries.pcf", FromText(MakeAutomationText(*table, 5)), Verdict::Read },
        { "by-hand.pcf", FromText("4\n28 7 0 0.25\n\n-1 7 3 0.5\n170 1 1 0.5\n3 9 40 2.0\n12 0 31 1\n"),
          Verdict::Read },
    };
}

bool ReadsAutomation(const Bytes& bytes, const std::filesystem::path&)
{
    std::vector<AutomationEntry> entries;
    // Pattern 5 matches the pattern the seeds were written for.
    return ParseAutomationText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), 5, entries);
}

std::vector<Seed> KitSeeds(const std::filesystem::path&)
{
    KitPathSet paths;
    // Part 6 has an empty path; every other path ends in a non-ASCII UTF-8 character.
    for (int part = 0; part < kNumParts; ++part)
        paths[static_cast<std::size_t>(part)] =
            part == 6 ? std::string() : "Samples/Kits/part " + std::to_string(part) + " \xC3\xA9.wav";
    std::string written;
    MakeKitText(paths, written);
    // The hand-made kit has words after a closing quote, a line without quotes, an empty quoted
    // path and a quote that is never closed.
    return {
        { "eleven-parts.pcm", FromText(written), Verdict::Read },
        { "by-hand.pcm", FromText("\"Samples/909/bd.wav\" trailing words\nno quote here\n\"\"\n\"sd.wav"),
          Verdict::Read },
    };
}

bool ReadsKit(const Bytes& bytes, const std::filesystem::path&)
{
    KitPathSet paths;
    return ParseKitText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), paths);
}

// --- Sound files --------------------------------------------------------------------------------

/** A short sound written by the framework's own writer of `format`. */
Bytes FrameworkSoundFile(juce::AudioFormat& format, int channels, int bits)
{
    // 64 frames at 22050 Hz of a sine with amplitude 0.5, each channel at a different frequency.
    static constexpr int kFrames = 64;
    juce::AudioBuffer<float> buffer(channels, kFrames);
    for (int channel = 0; channel < channels; ++channel)
        for (int i = 0; i < kFrames; ++i)
            buffer.setSample(channel, i, 0.5f * std::sin(0.3f * static_cast<float>(i * (channel + 1))));
    juce::MemoryBlock block;
    {
        // The writer lives in its own scope so that it is destroyed, finishing the file in block,
        // before the block is copied. When the format cannot write this channel count and bit
        // depth, no bytes are returned.
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(
            new juce::MemoryOutputStream(block, false), 22050.0, static_cast<unsigned int>(channels), bits, {}, 0));
        if (writer == nullptr)
            return {};
        writer->writeFromAudioSampleBuffer(buffer, 0, kFrames);
    }
    return FromBlock(block);
}

std::vector<Seed> WaveSeeds(const std::filesystem::path&)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    // This seed comes from the tests' own 16-bit writer; the others come from the framework's WAV
    // and AIFF writers.
    const std::string ours = test::MakeWav16({ test::Sine(440.0, 8000, 0.01, 0.8f), test::Constant(-0.5f, 80) }, 8000);
    return {
        { "stereo-16-bit.wav", FromText(ours), Verdict::Read },
        { "mono-24-bit.wav", FrameworkSoundFile(wav, 1, 24), Verdict::Read },
        { "stereo-16-bit.aif", FrameworkSoundFile(aiff, 2, 16), Verdict::Read },
        { "mono-24-bit.aif", FrameworkSoundFile(aiff, 1, 24), Verdict::Read },
    };
}

bool ReadsWave(const Bytes& bytes, const std::filesystem::path&)
{
    DecodedSample decoded;
    return ReadWaveMemory(decoded, bytes, 0, nullptr);
}

// --- The skin, "Gui.ini" and pictures -----------------------------------------------------------

Bytes EmbeddedSkinBytes(std::string_view relativePath, std::size_t atMost)
{
    // Takes at most atMost bytes of an embedded skin file; a file that is not found gives no
    // bytes.
    const auto file = FindEmbeddedSkinFile(relativePath);
    const std::size_t size = file ? std::min(file->size, atMost) : 0;
    return file ? Bytes(file->data, file->data + size) : Bytes();
}

std::vector<Seed> SkinSeeds(const std::filesystem::path&)
{
    GuiSettings settings;
    settings.skinFileName = "Skins/Other.skn";
    settings.backgroundText = "Studio B";
    settings.skinScale = 1.25f;
    // The written Gui.ini text with colour lines appended, including a value of 300.
    const std::string guiIni =
        MakeGuiIniText(settings) + "TextColorR = 200\nTextColorG = 10\nLitColorA = 128\nUnlitColorB = 300\n; end\n";

    // A cleared 24 × 16 RGB picture, written as JPEG by the framework.
    const juce::Image picture(juce::Image::RGB, 24, 16, true);
    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream(picture, jpeg);
    const auto* jpegBytes = static_cast<const uint8_t*>(jpeg.getData());

    // The picture header check reads 24 bytes of a PNG; the rest is left out to keep the seed small.
    static constexpr std::size_t kPngHeaderBytes = 64;
    // The last seed is a path with . and .. parts and a backslash; no reader needs to take it, so
    // its verdict is Either.
    return {
        { "default-skin.skn", EmbeddedSkinBytes(kDefaultSkinFileName, kMaxSkinFileBytes), Verdict::Read },
        { "settings-and-offset.skn",
          FromText("; a skin of settings\nNAME \"Small\"\nSKIN_SCALE 0.5\nOFFSET 10,20\nBLENDMODE 1\n"
                   "BACKGROUND \"bg.png\" , 0,0,400,300\nTEMPOKNOB \"knob.png\" , 5,5,40,40,0\n"
                   "STEPDISPLAY \"digits.png\" , 50,5,30,20,5\nLCDLINE \"\" , 60,200,200,16,9\n"
                   "TextColorR = 200\nSkin = \"Coal-Medium.skn\"\n"),
          Verdict::Read },
        { "gui.ini", FromText(guiIni), Verdict::Read },
        { "png-header.png", EmbeddedSkinBytes("Coal-Medium/knob.png", kPngHeaderBytes), Verdict::Read },
        { "small.jpg", Bytes(jpegBytes, jpegBytes + jpeg.getDataSize()), Verdict::Read },
        { "names.txt", FromText("Coal-Medium/../Coal-Medium/./knob.png\\x"), Verdict::Either },
    };
}

/** True when any of the readers the skin target fuzzes finds its format in the bytes. */
bool ReadsSkin(const Bytes& bytes, const std::filesystem::path&)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    GuiSettings settings;
    ParseGuiSettingsText(text, settings, GuiSettingsKeys::All);
    // Every reader gets the same bytes. A skin with any widget, a picture whose size can be read,
    // or settings that differ from the defaults all count as read.
    return !ParseSkinText(text, 1.0f).widgets.empty() || ReadPictureSize(bytes.data(), bytes.size()).has_value()
           || !(settings == GuiSettings {});
}

// Each name is the target's folder under the corpus root; main writes the targets in this order.
const Target kTargets[] = {
    { "fuzz_plugin_state", StateSeeds, ReadsState },
    { "fuzz_sysex_import", SysexSeeds, ReadsSysex },
    { "fuzz_rebirth_import", RebirthSeeds, ReadsRebirth },
    { "fuzz_pattern_text", PatternTextSeeds, ReadsPatternText },
    { "fuzz_parameter_text", ParameterTextSeeds, ReadsParameterText },
    { "fuzz_midi_map", MidiMapSeeds, ReadsMidiMap },
    { "fuzz_automation_file", AutomationSeeds, ReadsAutomation },
    { "fuzz_kit_file", KitSeeds, ReadsKit },
    { "fuzz_wave_reader", WaveSeeds, ReadsWave },
    { "fuzz_skin_file", SkinSeeds, ReadsSkin },
};

const char* VerdictText(bool read)
{
    return read ? "read" : "refused";
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the corpus root, is taken; anything else prints the usage and exits
    // with 2.
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    int faults = 0;
    for (const Target& target : kTargets)
    {
        const std::filesystem::path folder = root / target.name;
        // The folder is emptied first, so seeds that are no longer made do not linger.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::size_t bytes = 0;
        // Seed makers get the folder itself as scratch space; the pattern text seeds remove the
        // file they put there.
        const std::vector<Seed> seeds = target.makeSeeds(folder);
        for (const Seed& seed : seeds)
        {
            const std::filesystem::path path = folder / seed.name;
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                      static_cast<std::streamsize>(seed.bytes.size()));
            out.close();
            // A failed write stops the program at once with 1, because some readers below read the
            // file.
            if (!out)
            {
                std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
                return 1;
            }
            // Reading comes after writing because some readers take the path instead of the bytes.
            const bool read = target.reads(seed.bytes, path);
            // A mismatch is reported and counted, but writing goes on, so one run lists every
            // stale seed; the exit status is 1 if any mismatch was found.
            if (seed.verdict != Verdict::Either && read != (seed.verdict == Verdict::Read))
            {
                std::fprintf(stderr, "%s/%s: %s, made to be %s\n", target.name, seed.name.c_str(), VerdictText(read),
                             VerdictText(seed.verdict == Verdict::Read));
                ++faults;
            }
            bytes += seed.bytes.size();
        }
        // One summary line per target, with its seed count and total bytes.
        std::printf("%-22s %2zu seeds, %7zu bytes\n", target.name, seeds.size(), bytes);
    }
    return faults == 0 ? 0 : 1;
}
