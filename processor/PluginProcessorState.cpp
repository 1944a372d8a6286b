// The plug-in state: what the host saves and restores. The engine's share is read through the
// bridge's consistent snapshot and restored as one bulk change, so neither call touches the engine
// while the audio thread renders it; the processor's own options, maps and names are set here.

#include "processor/PluginProcessor.h"

#include "processor/PluginState.h"

#include <memory>
#include <utility>
#include <vector>

namespace vantrix
{

void PluginProcessor::CaptureState(InstrumentState& captured)
{
    bridge.ReadConsistent([&captured](const EngineSnapshot& snapshot) { CaptureEngineState(snapshot, captured); });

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
    for (int n = 0; n < InstrumentState::kMidiMapSize; ++n)
    {
        captured.MidiCCMap[n] = MidiCCMap[static_cast<size_t>(n)];
        captured.MidiKeyMap[n] = MidiKeyMap[static_cast<size_t>(n)];
    }
    for (int p = 0; p < kNumPatterns; ++p)
        captured.PatternNames[static_cast<size_t>(p)] = PatternNames[static_cast<size_t>(p)].toStdString();
    if (captured.SamplesFolder.empty())
        captured.SamplesFolder = SamplesFolder.getFullPathName().toStdString();
}

void PluginProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    auto captured = std::make_unique<InstrumentState>();
    CaptureState(*captured);
    WriteInstrumentState(*captured, destData);
}

void PluginProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    // Decode over a copy of the current state: a block that does not read changes nothing at all.
    auto restored = std::make_unique<InstrumentState>();
    CaptureState(*restored);
    if (!ReadInstrumentState(data, sizeInBytes, *restored))
        return;

    uiWidth = restored->uiWidth;
    uiHeight = restored->uiHeight;
    SetMidiMode(restored->MidiMode);
    SetSyncMode(restored->SyncMode);
    MidiOutput = restored->MidiOutput;
    PatternLock = restored->PatternLock;
    UseOutputLimiter = restored->UseOutputLimiter;
    UseMidiNoteTrigger = restored->UseMidiNoteTrigger;
    for (int n = 0; n < InstrumentState::kMidiMapSize; ++n)
    {
        MidiCCMap[static_cast<size_t>(n)] = restored->MidiCCMap[n];
        MidiKeyMap[static_cast<size_t>(n)] = restored->MidiKeyMap[n];
    }

    if (restored->HasEngineSection)
    {
        for (int p = 0; p < kNumPatterns; ++p)
            PatternNames[static_cast<size_t>(p)] =
                juce::String::fromUTF8(restored->PatternNames[static_cast<size_t>(p)].c_str());
        if (!restored->SamplesFolder.empty())
            SamplesFolder = juce::File(juce::String::fromUTF8(restored->SamplesFolder.c_str()));

        // The host parameters follow the restored values, so the next block's poll agrees with them.
        for (int i = 0; i < restored->ParameterCount; ++i)
            if (auto* parameter = GetHostParameter(i))
                parameter->setValueNotifyingHost(restored->Parameters[i]);
    }

    // The kits the document named are loaded from disk after the engine has the restored paths; a
    // sample that cannot be found leaves its part silent and keeps its path for the next save.
    std::vector<std::pair<int, KitPathSet>> kits;
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
    {
        if (!restored->KitsToLoad[static_cast<size_t>(pattern)])
            continue;
        KitPathSet paths;
        for (int part = 0; part < kNumParts; ++part)
            paths[static_cast<size_t>(part)] = restored->KitPaths[pattern][part];
        kits.emplace_back(pattern, std::move(paths));
    }

    const bool hasEngineSection = restored->HasEngineSection;
    bridge.PostBulk(std::make_unique<PreparedChange<InstrumentState>>(std::move(restored), ApplyEngineState));
    if (hasEngineSection)
        ApplyPatternParameters();
    for (const auto& [pattern, paths] : kits)
        LoadKitOfPattern(pattern, paths, KitLoadMode::stateRestore);
}

} // namespace vantrix
