#include "processor/PluginProcessor.h"

#include "editor/PluginEditor.h"
#include "engine/ParameterText.h"
#include "files/ConfigFile.h"
#include "files/DataFolder.h"
#include "processor/CountedParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace vantrix
{

namespace
{
constexpr int kNumOutputBuses = 25;
constexpr int kMaxOutputBusesToAdd = 16;
constexpr int kMaxPatternIndex = kNumPatterns - 1;

/** Output bus names. The thirteenth bus repeats "#12" and none is numbered 22: hosts that saved
        routings by bus name know them like this. */
const char* const kOutputBusNames[kNumOutputBuses] = { "#1",  "#2",  "#3",  "#4",  "#5",  "#6",  "#7",  "#8",  "#9",
                                                       "#10", "#11", "#12", "#12", "#13", "#14", "#15", "#16", "#17",
                                                       "#18", "#19", "#20", "#21", "#23", "#24", "#25" };

juce::String TwoDecimals(float value)
{
    return juce::String(value, 2);
}

juce::String PcfModeText(int value)
{
    return value == 1 ? "303 Square" : "303 Saw";
}

int PcfModeFromText(const juce::String& text)
{
    if (text == "303 Saw")
        return 0;
    if (text == "303 Square")
        return 1;
    return std::atoi(text.toRawUTF8());
}

/** Clears every output channel that the engine does not overwrite in full this block: the
        engine adds into bus 1, and with multi-output on it writes every sample of each part bus
        that has two channels (buses 2..12, see BuildOutputTable); any other channel must start
        from silence. Clearing only these keeps a block with all 25 buses from zeroing 50
        channels of which 22 are written again at once. The buffer's own clear leaves a buffer
        alone that is marked clear already (a wrapper that cleared every output for us), so this
        runs before any of its write pointers is taken, which unmarks it. Audio thread. */
void ClearChannelsNotOverwritten(const OutputBusTable& buses, juce::AudioBuffer<float>& buffer,
                                 bool multiOutput) noexcept
{
    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    const auto clear = [&](int first, int count) noexcept {
        for (int channel = first; channel < std::min(first + count, numChannels); ++channel)
            buffer.clear(channel, 0, numSamples);
    };
    int firstChannel = 0;
    for (int bus = 0; bus < buses.Buses() && firstChannel < numChannels; ++bus)
    {
        const int channels = buses.Channels(bus);
        const bool partBus = bus >= 1 && bus <= kNumParts;
        const bool overwritten = multiOutput && partBus && channels == 2 && firstChannel + 1 < numChannels;
        if (!overwritten)
            clear(firstChannel, channels);
        firstChannel += channels;
    }
    clear(firstChannel, numChannels - firstChannel);
}

} // namespace

//==============================================================================
PluginProcessor::BusesProperties PluginProcessor::MakeBusesProperties()
{
    BusesProperties buses;
    for (int i = 0; i < kNumOutputBuses; ++i)
        buses = buses.withOutput(kOutputBusNames[i], juce::AudioChannelSet::stereo(), i == 0);
    return buses;
}

juce::AudioProcessorValueTreeState::ParameterLayout PluginProcessor::MakeNamedParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (int i = 0; i < kNumNamedHostParameters; ++i)
    {
        const ParameterRow& p = ParameterInfo(i);
        const juce::ParameterID id { p.hostId, 1 };
        switch (p.kind)
        {
        case HostParameterKind::Float:
            layout.add(std::make_unique<CountedFloatParameter>(
                id, p.hostName, juce::NormalisableRange<float>(0.0f, 1.0f, 0.0f, 1.0f), p.hostDefault,
                juce::AudioParameterFloatAttributes()
                    .withStringFromValueFunction([](float v, int) { return TwoDecimals(v); })
                    .withValueFromStringFunction([](const juce::String& t) { return t.getFloatValue(); })));
            break;

        case HostParameterKind::Integer:
            layout.add(std::make_unique<CountedIntParameter>(
                id, p.hostName, 0, 1, static_cast<int>(p.hostDefault),
                juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction([](int v, int) { return TwoDecimals(static_cast<float>(v)); })
                    .withValueFromStringFunction(
                        [](const juce::String& t) { return static_cast<int>(t.getFloatValue()); })));
            break;

        case HostParameterKind::PcfText:
            layout.add(std::make_unique<CountedIntParameter>(
                id, p.hostName, 0, 1, static_cast<int>(p.hostDefault),
                juce::AudioParameterIntAttributes()
                    .withStringFromValueFunction([](int v, int) { return PcfModeText(v); })
                    .withValueFromStringFunction([](const juce::String& t) { return PcfModeFromText(t); })));
            break;

        case HostParameterKind::Generic: break; // the generic ones are added after the layout
        }
    }
    return layout;
}

//==============================================================================
PluginProcessor::PluginProcessor()
    : juce::AudioProcessor(MakeBusesProperties())
    , engine(std::make_unique<Synth808>())
    , bridge(*engine, this)
    , state(*this, nullptr, "state", MakeNamedParameterLayout())
{
    uiWidth = 760;
    uiHeight = 897;
    LastPosition.resetToDefault();
    MidiOutput = 0;
    SampleLoadGain = 1.0f;

    SetMidiMode(0);
    SetSyncMode(1);

    for (int h = kFirstGenericHostParameter; h < kNumHostParameters; ++h)
        addParameter(new CountedFloatParameter(juce::ParameterID { HostParameterId(h), 1 }, HostParameterName(h),
                                               juce::NormalisableRange<float>(0.0f, 1.0f), 0.0f));
    for (int i = 0; i < kNumParameters; ++i)
    {
        engineParameters[static_cast<size_t>(i)] = getParameters()[i];
        engineParameterValues.Bind(i, getParameters()[i]);
    }

    MidiLearn = 0;
    midiInput.ClearMidiMaps();
    LockToPresetLengths = 0;
    EmulationEngine = 4;
    UseOutputLimiter = 1;
    UseMidiNoteTrigger = 1;
    NumberOfParameters = kNumParameters;

    DefaultParameterTable = kInitialParameterValues;

    // The instrument starts from its own initial values, which differ from some host defaults.
    // They are the engine's own from the start: no edit is ordered after them.
    for (int i = 0; i < NumberOfParameters; ++i)
    {
        SetHostParameterValue(i, DefaultParameterTable[static_cast<size_t>(i)]);
        engineParameterValues.UnmarkLastWrite(i);
    }
    hostWritesAtBlockEnd = engineParameterValues.WriteCount();

    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
        for (int i = 0; i < NumberOfParameters; ++i)
            engine->PatternParameters[pattern][i] = DefaultParameterTable[static_cast<size_t>(i)];

    engine->QueuePattern(0);

    formatManager = std::make_unique<juce::AudioFormatManager>();
    formatManager->registerBasicFormats();

    FindDataFolder();

    CheckForUpdates = 1;
    SetDefaultSettings();
    {
        ConfigSettings settings { LockToPresetLengths, CheckForUpdates, EmulationEngine };
        ReadConfigFile(DataFolderPath.toStdString(), kConfigFileName, settings);
        LockToPresetLengths = settings.LockToPresetLengths;
        CheckForUpdates = settings.CheckForUpdates;
        EmulationEngine = settings.EmulationEngine;
        UpdateServiceAddress = juce::String::fromUTF8(settings.UpdateService.c_str());
        ProductPageAddress = juce::String::fromUTF8(settings.ProductPage.c_str());
    }
    MidiActivity = 0;

    SampleFolderPath = DataFolderPath + "Samples/";
    engine->SetEngineSampleFolder(SampleFolderPath.toRawUTF8());

    for (auto& name : PatternNames)
        name = {};

    // The 909 bank's folder files first, then the embedded recordings over them (the bank's
    // player 1 keeps the folder's click).
    engine->LoadBuiltInSamples();
    LoadEmbeddedContent();
    SampleLoadGain = 1.0f;
}

PluginProcessor::~PluginProcessor()
{
    formatManager.reset();
    engine.reset();
    std::printf("Version: %s\n", kVersionText);
}

//==============================================================================
void PluginProcessor::FindDataFolder()
{
    DataFolderPath = juce::String::fromUTF8(vantrix::FindDataFolder().c_str());
    DataFolder = juce::File(DataFolderPath);
    PatternsFolder = DataFolder.getChildFile("Patterns");
    SamplesFolder = DataFolder.getChildFile("Samples");
}

void PluginProcessor::SetDefaultSettings()
{
    SyncMode = 1;
    MidiMode = 0;
    PatternLock = 0;
    Playing = 0;
    PanelPlay = 0;
    EmulationEngine = 4;
    CheckForUpdates = 1;
}

void PluginProcessor::SetSyncMode(int mode)
{
    SyncMode.store(mode, std::memory_order_relaxed);
}

void PluginProcessor::SetMidiMode(int mode)
{
    MidiMode.store(mode, std::memory_order_relaxed);
}

void PluginProcessor::SetOption(EngineOption option, bool on)
{
    bridge.Post(EngineCommand::SetOption(option, on ? 1 : 0));
}

void PluginProcessor::SetTempo(double bpm)
{
    if (std::isfinite(bpm))
        bridge.Post(EngineCommand::SetTempo(std::max(bpm, kSlowestEditorTempoBpm)));
}

void PluginProcessor::StepTempo(double bpm)
{
    bridge.Post(EngineCommand::StepTempo(bpm));
}

void PluginProcessor::SetPlaying(bool on)
{
    Playing.store(on ? 1 : 0, std::memory_order_relaxed);
    bridge.Post(EngineCommand::SetRunning(on));
}

void PluginProcessor::PostWritingHostValues(EngineCommand command)
{
    command.writesWhenPosted = engineParameterValues.WriteCount();
    bridge.Post(command);
    hostValueNotices.Expect();
}

void PluginProcessor::SelectPattern(int pattern)
{
    PostWritingHostValues(EngineCommand::Client(ClientSelectPattern, std::clamp(pattern, 0, kMaxPatternIndex)));
}

void PluginProcessor::ApplyPatternParameters()
{
    PostWritingHostValues(EngineCommand::Client(ClientApplyPatternParameters));
}

void PluginProcessor::ApplyPatternParametersWhenSelecting()
{
    PostWritingHostValues(EngineCommand::Client(ClientApplyPatternParametersWhenSelecting));
}

/** A bulk change with the host values that belong to it (see PostChangeWithHostValues). */
class PluginProcessor::HostValueChange final : public BulkChange
{
public:
    HostValueChange(PluginProcessor& owner, std::unique_ptr<BulkChange> change, const HostValues& hostValues,
                    bool applyStoredParameters, uint64_t hostWritesWhenPosted)
        : processor(owner)
        , inner(std::move(change))
        , values(hostValues)
        , applyPatternParameters(applyStoredParameters)
        , writesWhenPosted(hostWritesWhenPosted)
    {}

    void Apply(Synth808& target) noexcept override
    {
        if (inner != nullptr)
            inner->Apply(target);
        processor.FinishHostValueChange(target, values, applyPatternParameters, writesWhenPosted);
    }

private:
    PluginProcessor& processor;
    std::unique_ptr<BulkChange> inner;
    HostValues values;
    bool applyPatternParameters;
    uint64_t writesWhenPosted;
};

void PluginProcessor::PostChangeWithHostValues(std::unique_ptr<BulkChange> change, const HostValues& values,
                                               bool applyPatternParameters)
{
    // From here until the change is applied, no block hands host values to the engine (see
    // RenderSegment): the values set below belong to the document the change brings.
    hostValueHolds.fetch_add(1);
    for (int i = 0; i < kNumParameters; ++i)
        if (values.given.test(static_cast<size_t>(i)))
            engineParameters[static_cast<size_t>(i)]->setValueNotifyingHost(values.value[static_cast<size_t>(i)]);
    // Counted after the values above: they come before the change, a host write after them
    // comes after it.
    const uint64_t writesWhenPosted = engineParameterValues.WriteCount();
    bridge.PostBulk(
        std::make_unique<HostValueChange>(*this, std::move(change), values, applyPatternParameters, writesWhenPosted));
    hostValueNotices.Expect();
}

void PluginProcessor::FinishHostValueChange(Synth808& target, const HostValues& values, bool applyPatternParameters,
                                            uint64_t writesWhenPosted) noexcept
{
    const bool elsewhere =
        values.pattern >= 0 && values.pattern != target.CurrentPattern && target.UsePatternParameters != 0;
    // The document's values, set before the change was posted, are set again here (a pattern
    // selected by a note in the meantime applied the old document's stored values over them), or,
    // when the document's pattern no longer plays (a note or a queued pattern moved on meanwhile),
    // left to that pattern's stored set. A host write after the post keeps its value.
    for (int i = 0; i < kNumParameters; ++i)
    {
        if (!values.given.test(static_cast<size_t>(i)) || engineParameterValues.WrittenAfter(i, writesWhenPosted))
            continue;
        if (elsewhere)
            engineParameterValues.UnmarkLastWrite(i);
        else if (SetHostValueForEngine(i, std::clamp(values.value[static_cast<size_t>(i)], 0.0f, 1.0f)))
            hostValueNotices.Mark(i);
    }
    // With the document's pattern elsewhere the host shows the playing pattern's values.
    if (elsewhere || applyPatternParameters)
        ApplyPatternParametersNow(target, HostValuesToKeep(writesWhenPosted), true);
    hostValueHolds.fetch_sub(1);
}

void PluginProcessor::ReselectCurrentPattern()
{
    PostWritingHostValues(EngineCommand::Client(ClientReselectCurrentPattern));
}

void PluginProcessor::HandleClientCommand(Synth808& target, const EngineCommand& command) noexcept
{
    const uint64_t posted = command.writesWhenPosted;
    switch (command.a)
    {
    case ClientSelectPattern: SelectPatternNow(target, command.b, posted); break;
    case ClientApplyPatternParameters: ApplyPatternParametersNow(target, HostValuesToKeep(posted), true); break;
    case ClientReselectCurrentPattern: SelectPatternNow(target, -1, posted); break;
    case ClientApplyPatternParametersWhenSelecting:
        if (target.PatternWriteMode == 0)
            ApplyPatternParametersNow(target, HostValuesToKeep(posted), true);
        break;
    case ClientSetEditLaneLevel: SetEditLaneLevelNow(target, static_cast<float>(command.value), posted); break;
    default: break;
    }
}

uint64_t PluginProcessor::HostValuesToKeep(uint64_t writesWhenPosted) const noexcept
{
    // A block applies the edit before its first poll: what the host wrote since the block before
    // ended came in the same block as the edit, and stays.
    if (bridge.ApplyingForBlock())
        return std::min(writesWhenPosted, hostWritesAtBlockEnd);
    return writesWhenPosted;
}

void PluginProcessor::SelectPatternNow(Synth808& target, int pattern, uint64_t writesWhenPosted) noexcept
{
    target.QueuePattern(std::clamp(pattern >= 0 ? pattern : target.CurrentPattern, 0, kMaxPatternIndex));
    ApplyPatternParametersNow(target, HostValuesToKeep(writesWhenPosted), true);
}

void PluginProcessor::ApplyPatternParametersNow(Synth808& target, uint64_t keepWrittenAfter, bool tellHost) noexcept
{
    const int pattern = std::clamp(target.CurrentPattern, 0, kMaxPatternIndex);
    if (target.UsePatternParameters != 0)
    {
        for (int i = 0; i < kNumParameters; ++i)
        {
            const float value = target.PatternParameters[pattern][i];
            // The master volume stays where the user has it; a stored value that is not a number
            // (a damaged set) leaves the host value alone, and so does a host value that came
            // after the edit that applies the set.
            if (i == ParamMasterVolume || !std::isfinite(value)
                || engineParameterValues.WrittenAfter(i, keepWrittenAfter))
                continue;
            if (SetHostValueForEngine(i, std::clamp(value, 0.0f, 1.0f)) && tellHost)
                hostValueNotices.Mark(i);
        }
    }
    target.ParameterPattern = target.CurrentPattern;
}

bool PluginProcessor::SetHostValueForEngine(int index, float value) noexcept
{
    // setValue stores the value without calling listeners (safe on the audio thread); the host
    // hears of it from the message thread (HostValueNotices).
    auto* parameter = engineParameters[static_cast<size_t>(index)];
    const float before = parameter->getValue();
    if (before != value)
        parameter->setValue(value);
    engineParameterValues.UnmarkLastWrite(index);
    return parameter->getValue() != before;
}

//==============================================================================
const juce::String PluginProcessor::getName() const
{
    return "Vantrix";
}

// The sample rate is taken at every block; audio counts as running from the first block on.
void PluginProcessor::prepareToPlay(double, int) {}

void PluginProcessor::processorLayoutsChanged()
{
    outputBuses.Invalidate();
}

void PluginProcessor::releaseResources()
{
    bridge.AudioStopped();
}

void PluginProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    // Everything posted since the last block is applied here. While another thread holds the
    // engine (it applies an edit directly after a long pause of the audio), this block is silent.
    if (!bridge.BeginBlock())
    {
        KeepMidiForNextBlock(midi, numSamples);
        buffer.clear();
        midi.clear();
        return;
    }
    Synth808& e = *engine;

    // A sample rate of 0 (or not a number) keeps the previous one.
    const double sampleRate = getSampleRate();
    if (std::isfinite(sampleRate) && sampleRate > 0.0)
        e.SampleRate = static_cast<float>(sampleRate);

    if (MidiMode.load(std::memory_order_relaxed) == 0)
        SyncToHost(e);

    // The step length follows this block's rate at the engine's tempo.
    e.SetTempo(e.Tempo);
    if (e.UsePitchMode == 0)
        std::fill(std::begin(e.PartPitch), std::end(e.PartPitch), 0.0f);

    const bool midiOutput = MidiOutput.load(std::memory_order_relaxed) != 0;
    drumNotes.BeginBlock();
    if (midiOutput)
        drumNotes.SendChanges(e.MidiOutNotes, 0); // what changed while the output was off

    // Multi-output changes only between blocks, so the channels cleared here are the ones the
    // engine leaves alone in every segment.
    outputBuses.Refresh(*this);
    ClearChannelsNotOverwritten(outputBuses, buffer, e.MultioutEnabled != 0);
    BuildOutputTable(buffer);

    // Render between the MIDI events; each event is handled at its sample. Events stamped before
    // the block are skipped, those at or after its end are dropped.
    auto event = midi.cbegin();
    const auto end = midi.cend();
    while (event != end && (*event).samplePosition < 0)
        ++event;

    // Events of blocks that could not have the engine come first, as if at this block's sample 0.
    for (int i = 0; i < heldMidiCount; ++i)
        HandleMidiMessage(heldMidi[static_cast<size_t>(i)].bytes, heldMidi[static_cast<size_t>(i)].size);
    heldMidiCount = 0;

    int start = 0;
    int remaining = numSamples;
    while (remaining > 0)
    {
        int length = remaining;
        const uint8_t* eventData = nullptr;
        int eventSize = 0;
        if (event != end)
        {
            const auto metadata = *event;
            ++event;
            if (metadata.samplePosition < start + remaining)
            {
                length = std::max(0, metadata.samplePosition - start);
                eventData = metadata.data;
                eventSize = metadata.numBytes;
            }
        }

        // Two events at one sample leave nothing to render between them.
        if (length > 0)
            RenderSegment(e, start, length, midiOutput);
        if (eventData != nullptr)
            HandleMidiMessage(eventData, eventSize);

        start += length;
        remaining -= length;
    }

    if (UseOutputLimiter.load(std::memory_order_relaxed) != 0 && numSamples > 0)
    {
        for (int channel = 0; channel < std::min(2, buffer.getNumChannels()); ++channel)
        {
            float* samples = buffer.getWritePointer(channel);
            juce::FloatVectorOperations::clip(samples, samples, -1.0f, 1.0f, numSamples);
        }
    }

    midiInput.CountDownActivity();
    MidiActivity.store(midiInput.GetMidiActivity(), std::memory_order_relaxed);

    // The incoming events are consumed; the outgoing drum notes take their place.
    midi.clear();
    if (midiOutput)
    {
        for (int i = 0; i < drumNotes.Count(); ++i)
        {
            const MidiOutEvent& out = drumNotes[i];
            const uint8_t bytes[3] = { out.status, out.note, out.velocity };
            midi.addEvent(bytes, 3, out.sample);
        }
    }

    displayView.AddFiredLanes(e.TakeFiredLanes());
    if (displayView.Due(numSamples, e.SampleRate))
        PublishDisplayView(e);

    hostWritesAtBlockEnd = engineParameterValues.WriteCount();
    bridge.EndBlock();
}

void PluginProcessor::KeepMidiForNextBlock(const juce::MidiBuffer& midi, int numSamples) noexcept
{
    // The events a block would handle (stamped within it), as many as there is room for; the MIDI
    // input reads at most a status and two data bytes.
    for (const auto metadata : midi)
    {
        if (metadata.samplePosition < 0 || metadata.samplePosition >= numSamples || metadata.numBytes <= 0)
            continue;
        if (heldMidiCount >= kMaxHeldMidiEvents)
            return;
        HeldMidiEvent& held = heldMidi[static_cast<size_t>(heldMidiCount++)];
        held.size = std::min(metadata.numBytes, static_cast<int>(sizeof(held.bytes)));
        std::copy(metadata.data, metadata.data + held.size, held.bytes);
    }
}

void PluginProcessor::PublishDisplayView(Synth808& e) noexcept
{
    EngineDisplayView& view = displayView.WriterSlot();
    e.FillDisplayView(view);
    EngineDisplayView::HostShare& host = view.Host;
    host.SyncMode = SyncMode.load(std::memory_order_relaxed);
    host.MidiMode = MidiMode.load(std::memory_order_relaxed);
    host.MidiOutput = MidiOutput.load(std::memory_order_relaxed);
    host.MidiLearn = MidiLearn.load(std::memory_order_relaxed);
    host.MidiActivity = MidiActivity.load(std::memory_order_relaxed);
    host.LastMidiNote = LastMidiNote.load(std::memory_order_relaxed);
    host.Playing = Playing.load(std::memory_order_relaxed);
    host.PanelPlay = PanelPlay.load(std::memory_order_relaxed);
    host.UseOutputLimiter = UseOutputLimiter.load(std::memory_order_relaxed);
    host.UseMidiNoteTrigger = UseMidiNoteTrigger.load(std::memory_order_relaxed);
    displayView.Publish();
}

bool PluginProcessor::ReadDisplayView(EngineDisplayView& out)
{
    bridge.RunOnIdleEngine([this](Synth808& e) {
        displayView.AddFiredLanes(e.TakeFiredLanes());
        PublishDisplayView(e);
    });
    const bool read = displayView.Read(out);
    displayView.Request();
    return read;
}

void PluginProcessor::SyncToHost(Synth808& e) noexcept
{
    // Only a report with a musical position counts as a host. JUCE's standalone holder answers
    // with a sample count alone; the standalone program then runs on its own clock.
    HostPosition position;
    const HostPosition* reported = nullptr;
    if (auto* host = getPlayHead())
    {
        if (const auto info = host->getPosition())
        {
            const auto ppq = info->getPpqPosition();
            if (ppq.hasValue() && std::isfinite(*ppq))
            {
                position.ppqPosition = *ppq;
                position.isPlaying = info->getIsPlaying();
                if (const auto bpm = info->getBpm())
                {
                    position.hasTempo = true;
                    position.bpm = *bpm;
                }
                reported = &position;

                LastPosition.resetToDefault();
                LastPosition.ppqPosition = *ppq;
                LastPosition.isPlaying = info->getIsPlaying();
                LastPosition.isRecording = info->getIsRecording();
                LastPosition.isLooping = info->getIsLooping();
                if (position.hasTempo)
                    LastPosition.bpm = position.bpm;
                if (const auto signature = info->getTimeSignature())
                {
                    LastPosition.timeSigNumerator = signature->numerator;
                    LastPosition.timeSigDenominator = signature->denominator;
                }
                if (const auto samples = info->getTimeInSamples())
                    LastPosition.timeInSamples = *samples;
                if (const auto seconds = info->getTimeInSeconds())
                    LastPosition.timeInSeconds = *seconds;
                if (const auto barStart = info->getPpqPositionOfLastBarStart())
                    LastPosition.ppqPositionOfLastBarStart = *barStart;
            }
        }
    }
    if (reported == nullptr)
        LastPosition.resetToDefault();

    const auto result = hostSync.Process(e, reported, SyncMode.load(std::memory_order_relaxed),
                                         PanelPlay.load(std::memory_order_relaxed) != 0);
    if (result.clearPlaying)
        Playing.store(0, std::memory_order_relaxed);
    if (result.clearPanelPlay)
        PanelPlay.store(0, std::memory_order_relaxed);
}

void PluginProcessor::BuildOutputTable(juce::AudioBuffer<float>& buffer) noexcept
{
    outputTable.fill(nullptr);
    const int buses = std::min(outputBuses.Buses(), kMaxOutputPairs);
    for (int bus = 0; bus < buses; ++bus)
    {
        const int firstChannel = outputBuses.FirstChannel(bus);
        if (outputBuses.Channels(bus) == 2 && firstChannel + 1 < buffer.getNumChannels())
        {
            outputTable[static_cast<size_t>(2 * bus)] = buffer.getWritePointer(firstChannel);
            outputTable[static_cast<size_t>(2 * bus + 1)] = buffer.getWritePointer(firstChannel + 1);
        }
    }
    outputTableSize = 2 * buses;
}

void PluginProcessor::RenderSegment(Synth808& e, int start, int length, bool midiOutput) noexcept
{
    // The host values reach the engine only once the playing pattern's stored values have been
    // applied to them; each value also lands in the pattern's set and, in automation write mode
    // on the filter lane, in the automation of the current step.
    // While a change with host values of its own is on its way, the host values belong to it: they
    // are read only when no such change was posted before the read or during it.
    // The values are read from the parameters again only after one of them was written.
    if (e.ParameterPattern == e.CurrentPattern && hostValueHolds.load() == 0)
    {
        const float(&values)[kNumParameters] = engineParameterValues.Values();
        if (hostValueHolds.load() == 0)
            e.SetParametersFromHost(values);
    }

    std::array<float*, 2 * kMaxOutputPairs> pointers {};
    for (int i = 0; i < outputTableSize; ++i)
        if (float* channel = outputTable[static_cast<size_t>(i)])
            pointers[static_cast<size_t>(i)] = channel + start;
    e.Render(pointers.data(), outputTableSize, length);

    if (midiOutput)
    {
        drumNotes.SendFires(e.StepFires, start);
        if (e.StepFires.Dropped() > 0)
            drumNotes.SendChanges(e.MidiOutNotes, start + length - 1);
    }
}

//==============================================================================
void PluginProcessor::HandleMidiMessage(const uint8_t* data, int size) noexcept
{
    MidiInputOptions options;
    options.MidiMode = MidiMode.load(std::memory_order_relaxed);
    options.SyncMode = SyncMode.load(std::memory_order_relaxed);
    options.UseMidiNoteTrigger = UseMidiNoteTrigger.load(std::memory_order_relaxed);
    midiInput.SetLearn(MidiLearn.load(std::memory_order_relaxed) != 0);

    midiInput.HandleMessage(data, size, options, *this);

    LastMidiNote.store(midiInput.GetLastMidiNote(), std::memory_order_relaxed);
    MidiActivity.store(midiInput.GetMidiActivity(), std::memory_order_relaxed);
}

namespace
{

/** Both MIDI maps, stored by the engine's owner between two messages. */
class MidiMapsChange final : public BulkChange
{
public:
    MidiMapsChange(MidiInput& target, const MidiInput::Maps& newMaps) noexcept
        : input(target)
        , maps(newMaps)
    {}

    void Apply(Synth808&) noexcept override { input.StoreMaps(maps); }

private:
    MidiInput& input;
    MidiInput::Maps maps;
};

} // namespace

void PluginProcessor::SetMidiMaps(const MidiInput::Maps& maps)
{
    bridge.PostBulk(std::make_unique<MidiMapsChange>(midiInput, maps));
}

MidiInput::Maps PluginProcessor::GetMidiMaps() const noexcept
{
    MidiInput::Maps maps;
    midiInput.ReadMaps(maps);
    return maps;
}

void PluginProcessor::TriggerNote(int note, int velocity, int channel) noexcept
{
    engine->NoteOn(note, velocity, channel);
}

void PluginProcessor::SelectPattern(int pattern, bool startPlayback) noexcept
{
    // A note in the block: every host value before it has had its poll or comes with it, and the
    // pattern's stored set replaces them all.
    Synth808& e = *engine;
    e.QueuePattern(std::clamp(pattern, 0, kMaxPatternIndex));
    ApplyPatternParametersNow(e, std::numeric_limits<uint64_t>::max(), false);
    if (!startPlayback)
        return;
    Playing.store(1, std::memory_order_relaxed);
    e.Start();
}

int PluginProcessor::GetLastTouchedParameter() const noexcept
{
    return engine->LastTouchedParameter;
}

void PluginProcessor::SetHostParameter(int index, float value) noexcept
{
    // setValue stores the value in the parameter (an integer one rounds it) without calling
    // listeners or the host, so it is safe here; the next render segment hands it to the engine.
    if (index >= 0 && index < kNumParameters && std::isfinite(value))
        engineParameters[static_cast<size_t>(index)]->setValue(std::clamp(value, 0.0f, 1.0f));
}

void PluginProcessor::ResetKitPlayers() noexcept
{
    engine->ResetKitPlayers();
}

bool PluginProcessor::canAddBus(bool isInput) const
{
    return !isInput && getBusCount(false) < kMaxOutputBusesToAdd;
}

bool PluginProcessor::canRemoveBus(bool isInput) const
{
    return !isInput && getBusCount(false) > 1;
}

bool PluginProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    if (layout.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;

    for (int i = 0; i < kNumOutputBuses; ++i)
    {
        if (i >= layout.outputBuses.size() || layout.outputBuses.getReference(i).size() != 2)
            return false;
    }
    return true;
}

double PluginProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool PluginProcessor::acceptsMidi() const
{
    return true;
}
bool PluginProcessor::producesMidi() const
{
    return true;
}
void PluginProcessor::reset()
{
    bridge.NoBlockComing();
}

juce::AudioProcessorEditor* PluginProcessor::createEditor()
{
    return new PluginEditor(*this);
}

bool PluginProcessor::hasEditor() const
{
    return true;
}

int PluginProcessor::getNumPrograms()
{
    return 1;
}
int PluginProcessor::getCurrentProgram()
{
    return 0;
}
void PluginProcessor::setCurrentProgram(int) {}
const juce::String PluginProcessor::getProgramName(int)
{
    return "Default";
}
void PluginProcessor::changeProgramName(int, const juce::String&) {}

float PluginProcessor::getParameterDefaultValue(int index)
{
    if (index >= 0 && index < NumberOfParameters)
        return DefaultParameterTable[static_cast<size_t>(index)];
    return 0.0f;
}

const juce::String PluginProcessor::getInputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

const juce::String PluginProcessor::getOutputChannelName(int channelIndex) const
{
    return juce::String(channelIndex + 1);
}

bool PluginProcessor::isInputChannelStereoPair(int) const
{
    return true;
}
bool PluginProcessor::isOutputChannelStereoPair(int index) const
{
    return index == 0;
}
bool PluginProcessor::silenceInProducesSilenceOut() const
{
    return false;
}

//==============================================================================
juce::RangedAudioParameter* PluginProcessor::GetHostParameter(int index) const
{
    const auto& params = getParameters();
    if (index < 0 || index >= params.size())
        return nullptr;
    return dynamic_cast<juce::RangedAudioParameter*>(params[index]);
}

float PluginProcessor::GetHostParameterValue(int index) const
{
    if (auto* p = GetHostParameter(index))
        return p->getValue();
    return 0.0f;
}

void PluginProcessor::SetHostParameterValue(int index, float value)
{
    if (auto* p = GetHostParameter(index))
        p->setValue(juce::jlimit(0.0f, 1.0f, value));
}

juce::String PluginProcessor::GetParameterDisplayText(int index)
{
    char text[kParameterTextCapacity];
    FormatHostParameterText(index, GetHostParameterValue(index), text, sizeof text);
    return juce::String::fromUTF8(text);
}

void PluginProcessor::SetPartMachineType(int part, int type)
{
    if (part < 0 || part >= kNumParts)
        return;
    switch (type)
    {
    case Machine808:
    case Machine909:
    case Machine606:
    case MachineSampler:
    case Machine505:
    case Machine707:
    case Machine727: break;
    default: return;
    }
    if (auto* p = GetHostParameter(ParamFirstSelect + part))
        p->setValueNotifyingHost(static_cast<float>(type) * kMachineSelectScale);
}

void PluginProcessor::SetParameterFromEditor(int index, float value, bool alsoEngine)
{
    if (auto* p = GetHostParameter(index))
        p->setValueNotifyingHost(value);
    else
        return;

    if (alsoEngine && index < kNumParameters)
        bridge.Post(EngineCommand::SetParameterTouched(index, value));
}

void PluginProcessor::SetEditLaneLevel(float value)
{
    if (std::isfinite(value))
        PostWritingHostValues(EngineCommand::Client(ClientSetEditLaneLevel, 0, 0, value));
}

void PluginProcessor::SetEditLaneLevelNow(Synth808& target, float value, uint64_t writesWhenPosted) noexcept
{
    // A host write after the knob moved has the last word; the knob's own parameter is its to
    // set, whatever the host wrote before.
    const int index = LaneLevelParameter(target.EditLane);
    if (index < 0 || engineParameterValues.WrittenAfter(index, writesWhenPosted))
        return;
    const float level = std::clamp(value, 0.0f, 1.0f);
    // Into the playing pattern too, so that the pattern's stored set, applied by a key after
    // this, has the new level.
    target.SetParameter(index, level);
    SetHostValueForEngine(index, level);
    hostValueNotices.Mark(index);
}

void PluginProcessor::NotifyHostOfResolvedEdits()
{
    hostValueNotices.Tell();
}

float PluginProcessor::ReadResolvedHostValue(int index)
{
    // Once the read is served, every edit posted before has set what it sets.
    bridge.ReadConsistent([](const EngineSnapshot&) {});
    return GetHostParameterValue(index);
}

int PluginProcessor::ReadCurrentPattern()
{
    int pattern = 0;
    const bool read =
        bridge.ReadConsistent([&pattern](const EngineSnapshot& snapshot) { pattern = snapshot.CurrentPattern; });
    if (!read)
    {
        // A block that never ends: the newest view is the nearest there is.
        EngineDisplayView view;
        if (ReadDisplayView(view))
            pattern = view.CurrentPattern;
    }
    return std::clamp(pattern, 0, kMaxPatternIndex);
}

void PluginProcessor::SetDefaultParameter(int index, float value)
{
    if (index >= 0 && index < static_cast<int>(DefaultParameterTable.size()))
        DefaultParameterTable[static_cast<size_t>(index)] = value;
}

} // namespace vantrix

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new vantrix::PluginProcessor();
}
