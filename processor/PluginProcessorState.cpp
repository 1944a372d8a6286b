// The plug-in state: what the host saves and restores. A save reads the engine's share through the
// bridge's consistent snapshot; a restore builds the engine's share aside, with every kit sample
// decoded, and hands it over as one change with the host parameter values, so neither call touches
// the engine while the audio thread renders it, and a restore never waits for a block. The MIDI
// maps travel with that change.

#include "processor/PluginProcessor.h"

#include "processor/PluginState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace vantrix
{
namespace
{

/** A restored state's engine share, its kit slots and its MIDI maps, applied together. */
class StateRestoreChange final : public BulkChange
{
public:
    StateRestoreChange(std::unique_ptr<InstrumentState> restored, MidiInput& midiInput) noexcept
        : state(std::move(restored))
        , input(midiInput)
    {
        for (int n = 0; n < InstrumentState::kMidiMapSize; ++n)
        {
            maps.controllers[static_cast<size_t>(n)] = state->MidiCCMap[n];
            maps.keys[static_cast<size_t>(n)] = state->MidiKeyMap[n];
        }
    }

    void Apply(Synth808& engine) noexcept override
    {
        ApplyEngineState(*state, engine);
        ApplyKitSlots(kitSlots, engine);
        input.StoreMaps(maps);
    }

    std::unique_ptr<InstrumentState> state;
    std::vector<KitSlotUpdate> kitSlots;

private:
    MidiInput& input;
    MidiInput::Maps maps;
};

/** The host values a restore leaves: the state's parameters and, with pattern parameters on, the
    current pattern's stored set over them (all but the master volume), as ApplyPatternParameters
    will set them once the engine has the state. */
PluginProcessor::HostValues RestoredHostValues(const InstrumentState& state)
{
    PluginProcessor::HostValues values;
    for (int i = 0; i < std::clamp(state.ParameterCount, 0, kNumParameters); ++i)
        values.Set(i, state.Parameters[i]);
    if (state.UsePatternParameters != 0 && state.HasPatternParameters)
    {
        const float* stored = state.PatternParameters[std::clamp(state.CurrentPattern, 0, kNumPatterns - 1)];
        for (int i = 0; i < kNumParameters; ++i)
            if (i != ParamMasterVolume && std::isfinite(stored[i]))
                values.Set(i, std::clamp(stored[i], 0.0f, 1.0f));
    }
    return values;
}

} // namespace

std::string PluginProcessor::SavedSamplesFolder() const
{
    // The data folder's own samples folder keeps the form states have always named it in.
    if (SamplesFolder == juce::File(SampleFolderPath))
        return SampleFolderPath.toStdString();
    return SamplesFolder.getFullPathName().toStdString();
}

void PluginProcessor::CaptureProcessorShare(InstrumentState& captured)
{
    captured.uiWidth = uiWidth;
    captured.uiHeight = uiHeight;
    captured.MidiMode = MidiMode.load();
    captured.SyncMode = SyncMode.load();
    captured.MidiOutput = MidiOutput.load();
    captured.PatternLock = PatternLock;
    captured.UseOutputLimiter = UseOutputLimiter.load();
    captured.UseMidiNoteTrigger = UseMidiNoteTrigger.load();
    captured.ParameterCount = NumberOfParameters;
    for (int i = 0; i < kNumParameters; ++i)
        captured.Parameters[i] = GetHostParameterValue(i);
    for (int i = 0; i < InstrumentState::kNumSpareParameters; ++i)
        captured.SpareParameters[i] = GetHostParameterValue(kNumParameters + i);
    const MidiInput::Maps maps = GetMidiMaps();
    for (int n = 0; n < InstrumentState::kMidiMapSize; ++n)
    {
        captured.MidiCCMap[n] = maps.controllers[static_cast<size_t>(n)];
        captured.MidiKeyMap[n] = maps.keys[static_cast<size_t>(n)];
    }
    for (int p = 0; p < kNumPatterns; ++p)
        captured.PatternNames[static_cast<size_t>(p)] = PatternNames[static_cast<size_t>(p)].toStdString();
    captured.SamplesFolder = SavedSamplesFolder();
}

bool PluginProcessor::CaptureState(InstrumentState& captured)
{
    const int holdsBefore = hostValueHolds.load();
    int parameterPattern = -1;
    const bool read = bridge.ReadConsistent([&captured, &parameterPattern](const EngineSnapshot& snapshot) {
        CaptureEngineState(snapshot, captured);
        parameterPattern = snapshot.ParameterPattern;
    });
    CaptureProcessorShare(captured);
    if (!read)
        return false;

    // What the next block would do with the host values read here: while the playing pattern's
    // stored values are applied, they are the live values and, with pattern parameters on, that
    // pattern's stored set. So a save right after host edits holds them, block or no block. Not
    // while a change with host values of its own is on its way.
    const bool hostValuesSettled = holdsBefore == 0 && hostValueHolds.load() == 0;
    if (hostValuesSettled && captured.UsePatternParameters != 0 && parameterPattern == captured.CurrentPattern)
        for (int i = 0; i < kNumParameters; ++i)
            captured.PatternParameters[captured.CurrentPattern][i] = captured.Parameters[i];
    return true;
}

void PluginProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    auto captured = std::make_unique<InstrumentState>();
    if (!CaptureState(*captured))
    {
        // Never a state that was not read: the last good one, or nothing.
        std::printf("PluginProcessor::getStateInformation: the engine could not be read; %s\n",
                    lastGoodState.isEmpty() ? "nothing saved" : "the last state saved or restored is saved again");
        destData = lastGoodState;
        return;
    }
    WriteInstrumentState(*captured, destData);
    lastGoodState = destData;
}

void PluginProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const std::lock_guard<std::mutex> lock(stateMutex);
    // The document is read over the processor's own share: what it does not hold keeps its value
    // there, and the engine keeps its own where the document lacks a block (see ApplyEngineState).
    auto restored = std::make_unique<InstrumentState>();
    CaptureProcessorShare(*restored);
    if (!ReadInstrumentState(data, sizeInBytes, *restored))
        return;
    RestoreState(std::move(restored));
    lastGoodState.replaceAll(data, static_cast<std::size_t>(sizeInBytes));
}

void PluginProcessor::RestoreState(std::unique_ptr<InstrumentState> restored)
{
    uiWidth = restored->uiWidth;
    uiHeight = restored->uiHeight;
    SetMidiMode(restored->MidiMode);
    SetSyncMode(restored->SyncMode);
    MidiOutput = restored->MidiOutput;
    PatternLock = restored->PatternLock;
    UseOutputLimiter = restored->UseOutputLimiter;
    UseMidiNoteTrigger = restored->UseMidiNoteTrigger;
    for (int i = 0; i < InstrumentState::kNumSpareParameters; ++i)
        if (auto* parameter = GetHostParameter(kNumParameters + i))
            parameter->setValueNotifyingHost(restored->SpareParameters[i]);

    const bool hasEngineSection = restored->HasEngineSection;
    HostValues values;
    if (hasEngineSection)
    {
        for (int p = 0; p < kNumPatterns; ++p)
            PatternNames[static_cast<size_t>(p)] =
                juce::String::fromUTF8(restored->PatternNames[static_cast<size_t>(p)].c_str());
        if (!restored->SamplesFolder.empty())
            SamplesFolder = juce::File(juce::String::fromUTF8(restored->SamplesFolder.c_str()));
        values = RestoredHostValues(*restored);
    }

    // Every kit the document names is decoded here, before anything reaches the engine; a sample
    // that cannot be found leaves its part silent and keeps its path for the next save.
    auto change = std::make_unique<StateRestoreChange>(std::move(restored), midiInput);
    const std::lock_guard<std::mutex> loadLock(sampleLoadMutex);
    const InstrumentState& state = *change->state;
    change->kitSlots.reserve(static_cast<size_t>(kNumPatterns * kNumParts));
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
    {
        if (!state.KitsToLoad[static_cast<size_t>(pattern)])
            continue;
        KitPathSet paths;
        for (int part = 0; part < kNumParts; ++part)
            paths[static_cast<size_t>(part)] = state.KitPaths[pattern][part];
        PrepareKit(pattern, paths, KitLoadMode::stateRestore, change->kitSlots);
    }
    // Posted while the loads are held, so a load that comes after this restore also reaches the
    // players after it.
    PostChangeWithHostValues(std::move(change), values, hasEngineSection);
}

} // namespace vantrix
