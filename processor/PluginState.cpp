#include "processor/PluginState.h"

#include "engine/ParameterTable.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "processor/EngineSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>

namespace vantrix
{

namespace
{

// Element and attribute names of the document.
const char* const kRootTag = "MYPLUGINSETTINGS";
const char* const kEngineTag = "VTX2";
const char* const kKitTagPrefix = "PCMPack";
const char* const kOlderKitTag = "VTX2PCMPack";
const char* const kOlderPatternTagPrefix = "VTX2Pattern";
const char* const kOlderStepTagPrefix = "Step";
const char* const kPatternNamesTag = "PatternNames";
const char* const kCCMapTag = "MidiCCMap";
const char* const kKeyMapTag = "MidiKeyMap";
const char* const kOlderCCMapTag = "midicc";
const char* const kSpareParametersTag = "SpareParameters";
const char* const kPatternParametersAttribute = "PatternParameters";
const char* const kPatternsAttribute = "VTX2Patterns";
const char* const kAutomationAttribute = "VTX2Automation";

/** Byte sizes of the three blocks: the raw images of the engine's structures. */
static constexpr std::size_t kPatternParametersBytes = sizeof(float) * kNumPatterns * kParameterSlots;
static constexpr std::size_t kPatternsBytes = sizeof(PatternRecord) * kNumPatterns;
static constexpr std::size_t kAutomationBytes = 2 * sizeof(AutomationTable);
static_assert(kPatternParametersBytes == 131072);
static_assert(kPatternsBytes == 58112);
static_assert(kAutomationBytes == 32776);

/** Pattern header bytes the older pattern form sets: length, shuffle, prescale, shuffle on. */
static constexpr int kOlderPatternHeaderBytes = 4;
/** Initial prescale of the older pattern form (speed factor 1.0). */
static constexpr int kOlderDefaultPrescale = 2;

/** The framework's base-64 characters. Its decoder skips any other character and still reports
    success, which would shift every later bit, so the text is checked first. */
const char* const kBase64Alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";

/** Longest decimal byte count in front of a base-64 block; no valid block needs more. */
static constexpr int kMaxCountDigits = 9;

juce::String Numbered(const char* prefix, int number)
{
    return juce::String(prefix) + juce::String(number);
}

/** The decimal integer an attribute starts with (after blanks, with an optional sign),
    saturated to the int range; `fallback` when the attribute is missing or has no digits. The
    framework's own reader wraps on overflow, which is undefined for signed types. */
int ReadInt(const juce::XmlElement& element, const juce::String& name, int fallback)
{
    if (!element.hasAttribute(name))
        return fallback;
    const juce::String text = element.getStringAttribute(name).trimStart();
    auto p = text.getCharPointer();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');
    if (!juce::CharacterFunctions::isDigit(*p))
        return fallback;
    int64_t value = 0;
    static constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int>::max()) + 1;
    while (juce::CharacterFunctions::isDigit(*p))
    {
        value = std::min(value * 10 + (p.getAndAdvance() - '0'), kLimit);
    }
    value = negative ? -value : value;
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double ReadDouble(const juce::XmlElement& element, const juce::String& name, double fallback)
{
    return element.hasAttribute(name) ? element.getDoubleAttribute(name, fallback) : fallback;
}

/** Decodes the framework's base-64 text ("<byte count>.<characters>") into `destination` when it
    holds exactly `size` bytes with exactly the characters that many bytes need; false (and
    `destination` unchanged) otherwise. The count is checked before anything is allocated, so a
    forged count never reserves memory. */
bool DecodeBlock(const juce::XmlElement& element, const char* name, void* destination, std::size_t size)
{
    if (!element.hasAttribute(name))
        return false;
    const juce::String text = element.getStringAttribute(name);
    const int dot = text.indexOfChar('.');
    if (dot <= 0 || dot > kMaxCountDigits)
        return false;
    const juce::String count = text.substring(0, dot);
    if (!count.containsOnly("0123456789") || static_cast<std::size_t>(count.getLargeIntValue()) != size)
        return false;
    // Six bits per character, no padding.
    static constexpr std::size_t kBitsPerCharacter = 6;
    const std::size_t characters = (size * 8 + kBitsPerCharacter - 1) / kBitsPerCharacter;
    const juce::String body = text.substring(dot + 1);
    if (static_cast<std::size_t>(body.length()) != characters || !body.containsOnly(kBase64Alphabet))
        return false;
    juce::MemoryBlock block;
    if (!block.fromBase64Encoding(text) || block.getSize() != size)
        return false;
    std::memcpy(destination, block.getData(), size);
    return true;
}

juce::String EncodeBlock(const void* data, std::size_t size)
{
    return juce::MemoryBlock(data, size).toBase64Encoding();
}

/** Copies `text` (UTF-8) into a path slot, cut at a character boundary so it ends NUL-terminated
    within the slot. */
void CopyPath(const juce::String& text, char (&slot)[kPathSlotSize])
{
    const char* utf8 = text.toRawUTF8();
    std::size_t length = std::strlen(utf8);
    if (length > kPathSlotSize - 1)
    {
        length = kPathSlotSize - 1;
        // Step back over continuation bytes (10xxxxxx) so no character is cut in half.
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(slot, utf8, length);
    std::memset(slot + length, 0, kPathSlotSize - length);
}

/** A saved samples folder is taken only when it exists here: a state from another computer
    keeps this computer's folder. */
void TakeSamplesFolder(const juce::XmlElement& kit, InstrumentState& state)
{
    const juce::String folder = kit.getStringAttribute("SampleDir");
    if (folder.isNotEmpty() && juce::File::isAbsolutePath(folder) && juce::File(folder).isDirectory())
        state.SamplesFolder = folder.toStdString();
}

void ReadKit(const juce::XmlElement& kit, int pattern, InstrumentState& state)
{
    TakeSamplesFolder(kit, state);
    for (int part = 0; part < kNumParts; ++part)
        CopyPath(kit.getStringAttribute(Numbered("pcmname", part)), state.KitPaths[pattern][part]);
    state.KitsToLoad[static_cast<std::size_t>(pattern)] = true;
}

void ReadOlderPatterns(const juce::XmlElement& engine, InstrumentState& state)
{
    static const char* const kHeaderNames[kOlderPatternHeaderBytes] = { "length", "shuffle", "prescale",
                                                                        "shuffleenabled" };
    static constexpr int kHeaderDefaults[kOlderPatternHeaderBytes] = { kInitialPatternLength, 0, kOlderDefaultPrescale,
                                                                       0 };
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
    {
        const juce::XmlElement* element = engine.getChildByName(Numbered(kOlderPatternTagPrefix, pattern));
        if (element == nullptr)
            continue;
        state.OlderPatterns[static_cast<std::size_t>(pattern)] = true;
        PatternRecord& record = state.PatternStore[pattern];
        int8_t* header[kOlderPatternHeaderBytes] = { &record.length, &record.shuffle, &record.prescale,
                                                     &record.shuffleEnabled };
        for (int i = 0; i < kOlderPatternHeaderBytes; ++i)
            *header[i] = static_cast<int8_t>(std::clamp(ReadInt(*element, kHeaderNames[i], kHeaderDefaults[i]),
                                                        static_cast<int>(std::numeric_limits<int8_t>::min()),
                                                        static_cast<int>(std::numeric_limits<int8_t>::max())));
        for (int step = 0; step < kMaxSteps; ++step)
        {
            const juce::XmlElement* stepElement = element->getChildByName(Numbered(kOlderStepTagPrefix, step));
            if (stepElement == nullptr)
                continue;
            state.OlderPatternSteps[static_cast<std::size_t>(pattern)] |= uint32_t { 1 } << step;
            for (int lane = 0; lane < kNumLanes; ++lane)
                record.steps[step].lanes[lane] =
                    static_cast<uint8_t>(std::clamp(ReadInt(*stepElement, Numbered("Flags", lane), 0), 0, 255));
        }
    }
}

void SanitizeParameterValues(InstrumentState& state)
{
    for (auto& set : state.PatternParameters)
        for (float& value : set)
            value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

int SanitizeMapEntry(int entry)
{
    return (entry >= 0 && entry < kNumParameters) ? entry : -1;
}

/** A parameter value from a document: finite and within 0..1, else `fallback`. */
float ReadParameterValue(const juce::XmlElement& element, const juce::String& name, float fallback)
{
    const double value = ReadDouble(element, name, fallback);
    return std::isfinite(value) ? std::clamp(static_cast<float>(value), 0.0f, 1.0f) : fallback;
}

void ReadEngineSection(const juce::XmlElement& engine, InstrumentState& state)
{
    state.HasEngineSection = true;
    const int requestedPattern = ReadInt(engine, "CurrentPattern", 0);
    // States written here always hold 166; never read past the parameter table.
    state.ParameterCount = std::clamp(ReadInt(engine, "NumberOfParameters", 0), 0, kNumParameters);
    for (int i = 0; i < state.ParameterCount; ++i)
        state.Parameters[i] =
            ReadParameterValue(engine, Numbered("Parameter", i), kInitialParameterValues[static_cast<std::size_t>(i)]);
    state.PatternWriteMode = ReadInt(engine, "PatternWrite", 1);
    state.UsePatternParameters = ReadInt(engine, "UsePatternParameters", 1);
    state.UseMidiNoteTrigger = ReadInt(engine, "UseMidiNoteTrigger", 1);
    state.UsePitchMode = ReadInt(engine, "UsePitchMode", 0);
    state.UseLatchPitch = ReadInt(engine, "UseLatchPitch", 1);
    state.UseOutputLimiter = ReadInt(engine, "UseOutputLimiter", 1);

    state.HasPatternParameters =
        DecodeBlock(engine, kPatternParametersAttribute, state.PatternParameters, kPatternParametersBytes);
    if (state.HasPatternParameters)
        SanitizeParameterValues(state);
    state.CurrentPattern = std::clamp(requestedPattern, 0, kNumPatterns - 1);

    // The automation and its clipboard travel as one block, read into a scratch pair so that a
    // block that fails leaves both tables alone.
    auto tables = std::make_unique<AutomationTable[]>(2);
    state.HasPatterns = DecodeBlock(engine, kPatternsAttribute, state.PatternStore, kPatternsBytes);
    state.HasAutomation = DecodeBlock(engine, kAutomationAttribute, tables.get(), kAutomationBytes);
    if (state.HasAutomation)
    {
        state.Automation = tables[0];
        state.AutomationClipboard = tables[1];
    }
    ReadOlderPatterns(engine, state);
    for (PatternRecord& record : state.PatternStore)
        SanitizePatternRecord(record);
    SanitizeAutomationTable(state.Automation);
    SanitizeAutomationTable(state.AutomationClipboard);

    if (const juce::XmlElement* olderKit = engine.getChildByName(kOlderKitTag))
        ReadKit(*olderKit, 0, state);
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
        if (const juce::XmlElement* kit = engine.getChildByName(Numbered(kKitTagPrefix, pattern)))
            ReadKit(*kit, pattern, state);

    if (const juce::XmlElement* names = engine.getChildByName(kPatternNamesTag))
        for (int i = 0; i < kNumPatterns; ++i)
            state.PatternNames[static_cast<std::size_t>(i)] =
                names->getStringAttribute(Numbered("PatternName", i)).toStdString();
}

void ReadMaps(const juce::XmlElement& root, InstrumentState& state)
{
    if (const juce::XmlElement* older = root.getChildByName(kOlderCCMapTag))
        for (int cc = 0; cc < InstrumentState::kMidiMapSize; ++cc)
            if (const juce::XmlElement* entry = older->getChildByName(Numbered("midicc", cc)))
                state.MidiCCMap[cc] = SanitizeMapEntry(ReadInt(*entry, "controller", -1));
    if (const juce::XmlElement* map = root.getChildByName(kCCMapTag))
        for (int cc = 0; cc < InstrumentState::kMidiMapSize; ++cc)
            state.MidiCCMap[cc] = SanitizeMapEntry(ReadInt(*map, Numbered("cc", cc), -1));
    // The key map holds values that nothing reads: they are kept as the document has them.
    if (const juce::XmlElement* map = root.getChildByName(kKeyMapTag))
        for (int key = 0; key < InstrumentState::kMidiMapSize; ++key)
            state.MidiKeyMap[key] = ReadInt(*map, Numbered("key", key), -1);
}

/** The spare parameters: the element's values, or all at their default 0 without it (a state in
    which none was set has no element). */
void ReadSpareParameters(const juce::XmlElement& root, InstrumentState& state)
{
    const juce::XmlElement* spare = root.getChildByName(kSpareParametersTag);
    for (int i = 0; i < InstrumentState::kNumSpareParameters; ++i)
        state.SpareParameters[i] =
            spare != nullptr ? ReadParameterValue(*spare, Numbered("Parameter", kNumParameters + i), 0.0f) : 0.0f;
}

/** True when `length` bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing
    above U+10FFFF). The framework's XML parser reads past the end of its text on a truncated
    multi-byte sequence, so the text is checked before it is handed over. */
bool IsWellFormedUtf8(const uint8_t* text, std::size_t length) noexcept
{
    std::size_t i = 0;
    while (i < length)
    {
        const uint8_t lead = text[i];
        std::size_t extra = 0;
        uint8_t low = 0x80, high = 0xBF; // allowed range of the first continuation byte
        if (lead < 0x80)
            extra = 0;
        else if (lead >= 0xC2 && lead <= 0xDF)
            extra = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            extra = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            extra = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        if (extra > length - i - 1)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            const uint8_t c = text[i + k];
            if (k == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF))
                return false;
        }
        i += extra + 1;
    }
    return true;
}

/** True when the text holds a processing instruction ("<?") anywhere but at its start, where the
    XML declaration stands. The framework's parser never returns from a processing instruction
    inside an element that text follows (its text reader stops at the '<' its white-space skipper
    has just passed, and the two take turns for ever); a state holds none. */
bool HasProcessingInstructionInside(std::string_view text) noexcept
{
    std::size_t from = 0;
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && text.compare(start, 2, "<?") == 0)
    {
        const std::size_t end = text.find("?>", start + 2);
        if (end == std::string_view::npos)
            return true;
        from = end + 2;
    }
    return text.find("<?", from) != std::string_view::npos;
}

/** The framework's binary XML container: magic "VC2!", a little-endian uint32 text length L, the
    text, a zero byte. The text read is min(L, size - 8) bytes; null unless the size is above 8,
    the magic matches, L is positive as an int, the text is well-formed UTF-8 with no processing
    instruction after the declaration, ends with a '>' and parses. */
std::unique_ptr<juce::XmlElement> ParseContainer(const void* data, int sizeInBytes)
{
    static constexpr int kHeaderBytes = 8;
    static constexpr uint32_t kMagic = 0x21324356; // "VC2!"
    if (data == nullptr || sizeInBytes <= kHeaderBytes)
        return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint32_t magic = juce::ByteOrder::littleEndianInt(bytes);
    const auto length = static_cast<int32_t>(juce::ByteOrder::littleEndianInt(bytes + 4));
    if (magic != kMagic || length <= 0)
        return nullptr;
    const int textBytes = std::min(length, sizeInBytes - kHeaderBytes);
    const uint8_t* text = bytes + kHeaderBytes;
    if (!IsWellFormedUtf8(text, static_cast<std::size_t>(textBytes))
        || HasProcessingInstructionInside({ reinterpret_cast<const char*>(text), static_cast<std::size_t>(textBytes) }))
        return nullptr;
    // The framework's parser takes a document cut off inside the root's start tag as a root
    // without children; a complete document always ends with the root's closing '>'.
    const juce::String document = juce::String::fromUTF8(reinterpret_cast<const char*>(text), textBytes);
    if (!document.trimEnd().endsWithChar('>'))
        return nullptr;
    return juce::parseXML(document);
}

} // namespace

InstrumentState::InstrumentState() noexcept
{
    for (int i = 0; i < kNumParameters; ++i)
        Parameters[i] = kInitialParameterValues[static_cast<std::size_t>(i)];
    for (PatternRecord& record : PatternStore)
        InitPattern(record);
    ClearAutomationTable(Automation);
    ClearAutomationTable(AutomationClipboard);
    std::fill(std::begin(MidiCCMap), std::end(MidiCCMap), -1);
    std::fill(std::begin(MidiKeyMap), std::end(MidiKeyMap), -1);
}

void WriteInstrumentState(const InstrumentState& state, juce::MemoryBlock& destination)
{
    juce::XmlElement root(kRootTag);
    root.setAttribute("uiWidth", state.uiWidth);
    root.setAttribute("uiHeight", state.uiHeight);
    root.setAttribute("MidiMode", state.MidiMode);
    root.setAttribute("SyncMode", state.SyncMode);
    root.setAttribute("MidiOutput", state.MidiOutput);
    root.setAttribute("PatternLock", state.PatternLock);
    root.setAttribute("Improved909", state.Improved909);
    root.setAttribute("Improved808", state.Improved808);
    root.setAttribute("Improved606", state.Improved606);
    root.setAttribute("MultioutEnabled", state.MultioutEnabled);
    root.setAttribute("Tempo", state.Tempo);

    auto* engine = root.createNewChildElement(kEngineTag);
    engine->setAttribute("CurrentPattern", state.CurrentPattern);
    engine->setAttribute("NumberOfParameters", kNumParameters);
    for (int i = 0; i < kNumParameters; ++i)
        engine->setAttribute(Numbered("Parameter", i), static_cast<double>(state.Parameters[i]));
    engine->setAttribute("PatternWrite", state.PatternWriteMode);
    engine->setAttribute("UsePitchMode", state.UsePitchMode);
    engine->setAttribute("UseLatchPitch", state.UseLatchPitch);
    engine->setAttribute("UseOutputLimiter", state.UseOutputLimiter);
    engine->setAttribute("UsePatternParameters", state.UsePatternParameters);
    engine->setAttribute("UseMidiNoteTrigger", state.UseMidiNoteTrigger);
    engine->setAttribute(kPatternParametersAttribute, EncodeBlock(state.PatternParameters, kPatternParametersBytes));
    engine->setAttribute(kPatternsAttribute, EncodeBlock(state.PatternStore, kPatternsBytes));
    {
        juce::MemoryBlock tables(kAutomationBytes);
        tables.copyFrom(&state.Automation, 0, sizeof(AutomationTable));
        tables.copyFrom(&state.AutomationClipboard, sizeof(AutomationTable), sizeof(AutomationTable));
        engine->setAttribute(kAutomationAttribute, tables.toBase64Encoding());
    }

    const juce::String samplesFolder = juce::String::fromUTF8(state.SamplesFolder.c_str());
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
    {
        auto* kit = engine->createNewChildElement(Numbered(kKitTagPrefix, pattern));
        kit->setAttribute("SampleDir", samplesFolder);
        for (int part = 0; part < kNumParts; ++part)
        {
            const char* path = state.KitPaths[pattern][part];
            kit->setAttribute(Numbered("pcmname", part),
                              juce::String::fromUTF8(path, static_cast<int>(strnlen(path, kPathSlotSize))));
        }
    }
    auto* names = engine->createNewChildElement(kPatternNamesTag);
    for (int i = 0; i < kNumPatterns; ++i)
        names->setAttribute(Numbered("PatternName", i),
                            juce::String::fromUTF8(state.PatternNames[static_cast<std::size_t>(i)].c_str()));

    auto* ccMap = root.createNewChildElement(kCCMapTag);
    for (int cc = 0; cc < InstrumentState::kMidiMapSize; ++cc)
        ccMap->setAttribute(Numbered("cc", cc), state.MidiCCMap[cc]);
    auto* keyMap = root.createNewChildElement(kKeyMapTag);
    for (int key = 0; key < InstrumentState::kMidiMapSize; ++key)
        keyMap->setAttribute(Numbered("key", key), state.MidiKeyMap[key]);

    const float* spareBegin = std::begin(state.SpareParameters);
    const float* spareEnd = std::end(state.SpareParameters);
    if (std::any_of(spareBegin, spareEnd, [](float value) { return value != 0.0f; }))
    {
        auto* spare = root.createNewChildElement(kSpareParametersTag);
        for (int i = 0; i < InstrumentState::kNumSpareParameters; ++i)
            spare->setAttribute(Numbered("Parameter", kNumParameters + i),
                                static_cast<double>(state.SpareParameters[i]));
    }

    destination.reset();
    juce::AudioProcessor::copyXmlToBinary(root, destination);
}

bool ReadInstrumentState(const void* data, int sizeInBytes, InstrumentState& out)
{
    const std::unique_ptr<juce::XmlElement> root = ParseContainer(data, sizeInBytes);
    if (root == nullptr || !root->hasTagName(kRootTag))
        return false;

    // Decode into a fresh copy; `out` changes only once the whole document has been read.
    auto state = std::make_unique<InstrumentState>(out);
    state->uiWidth = ReadInt(*root, "uiWidth", out.uiWidth);
    state->uiHeight = ReadInt(*root, "uiHeight", out.uiHeight);
    state->MidiMode = ReadInt(*root, "MidiMode", 0);
    state->SyncMode = ReadInt(*root, "SyncMode", 1);
    state->MidiOutput = ReadInt(*root, "MidiOutput", 0);
    const double tempo = ReadDouble(*root, "Tempo", InstrumentState::kDefaultTempo);
    state->Tempo = (std::isfinite(tempo) && tempo > 0.0) ? tempo : InstrumentState::kDefaultTempo;
    state->PatternLock = ReadInt(*root, "PatternLock", 0);
    state->Improved909 = ReadInt(*root, "Improved909", 1);
    state->Improved808 = ReadInt(*root, "Improved808", 1);
    state->Improved606 = ReadInt(*root, "Improved606", 1);
    state->MultioutEnabled = ReadInt(*root, "MultioutEnabled", 0);

    state->HasEngineSection = false;
    state->HasPatternParameters = false;
    state->HasPatterns = false;
    state->HasAutomation = false;
    state->OlderPatterns.fill(false);
    state->OlderPatternSteps.fill(0);
    state->KitsToLoad.fill(false);
    if (const juce::XmlElement* engine = root->getChildByName(kEngineTag))
        ReadEngineSection(*engine, *state);
    else
        state->ParameterCount = 0;
    ReadMaps(*root, *state);
    ReadSpareParameters(*root, *state);

    out = std::move(*state);
    return true;
}

void CaptureEngineState(const EngineSnapshot& snapshot, InstrumentState& state) noexcept
{
    static_cast<EngineDocument&>(state) = snapshot;
    state.CurrentPattern = std::clamp(snapshot.CurrentPattern, 0, kNumPatterns - 1);
    state.PatternWriteMode = snapshot.PatternWriteMode;
    state.HasEngineSection = true;
    state.HasPatternParameters = true;
    state.HasPatterns = true;
    state.HasAutomation = true;
}

namespace
{

/** Writes what the older pattern form set (header bytes 0..3 and the steps it named) over the
    engine's record. */
void ApplyOlderPattern(const PatternRecord& read, uint32_t steps, PatternRecord& record) noexcept
{
    record.length = read.length;
    record.shuffle = read.shuffle;
    record.prescale = read.prescale;
    record.shuffleEnabled = read.shuffleEnabled;
    for (int step = 0; step < kMaxSteps; ++step)
        if ((steps >> step) & 1U)
            record.steps[step] = read.steps[step];
    SanitizePatternRecord(record);
}

} // namespace

void ApplyEngineState(const InstrumentState& state, Synth808& engine) noexcept
{
    engine.SetTempo(state.Tempo);
    if (!state.HasEngineSection)
    {
        // A state without its engine section carries the root options alone.
        engine.Improved606 = state.Improved606;
        engine.Improved808 = state.Improved808;
        engine.Improved909 = state.Improved909;
        engine.MultioutEnabled = state.MultioutEnabled;
        return;
    }
    static_cast<EngineOptions&>(engine) = state;
    if (state.HasPatternParameters)
        std::memcpy(engine.PatternParameters, state.PatternParameters, sizeof(engine.PatternParameters));
    if (state.HasPatterns)
        std::memcpy(engine.PatternStore, state.PatternStore, sizeof(engine.PatternStore));
    else
        for (int p = 0; p < kNumPatterns; ++p)
            if (state.OlderPatterns[static_cast<std::size_t>(p)])
                ApplyOlderPattern(state.PatternStore[p], state.OlderPatternSteps[static_cast<std::size_t>(p)],
                                  engine.PatternStore[p]);
    if (state.HasAutomation)
    {
        engine.Automation = state.Automation;
        engine.AutomationClipboard = state.AutomationClipboard;
    }
    for (int p = 0; p < kNumPatterns; ++p)
        if (state.KitsToLoad[static_cast<std::size_t>(p)])
            std::memcpy(engine.KitPaths[p], state.KitPaths[p], sizeof(engine.KitPaths[p]));
    engine.PatternWriteMode = state.PatternWriteMode;
    engine.QueuePattern(state.CurrentPattern);
}

} // namespace vantrix
