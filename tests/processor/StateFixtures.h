/*
 * Builds an InstrumentState in which every field is set away from its default, and serialises
 * states with WriteInstrumentState. PopulatedState takes a samples folder that must already exist,
 * so that a restore keeps it. The state tests share both helpers.
 */
#pragma once

// States with every field away from its default, shared by the state tests.

#include "engine/AutomationTable.h"
#include "engine/EngineTypes.h"
#include "processor/PluginState.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <memory>
#include <string>

namespace vantrix::test
{

/** Every field away from its default: all patterns edited, automation in many patterns, kits,
    names, both maps, every option. The samples folder is a real folder so a restore takes it. */
inline std::unique_ptr<InstrumentState> PopulatedState(const std::string& samplesFolder)
{
    // Allocated on the heap and returned by unique_ptr, so callers keep ownership.
    auto s = std::make_unique<InstrumentState>();
    s->uiWidth = 1234;
    s->uiHeight = 567;
    s->MidiMode = 1;
    s->SyncMode = 0;
    s->MidiOutput = 1;
    s->PatternLock = 1;
    s->Improved909 = 0;
    s->Improved808 = 0;
    s->Improved606 = 0;
    s->MultioutEnabled = 1;
    s->Tempo = 133.25;
    s->CurrentPattern = 77;
    // Values rise as i / 171. The 1e-7 * (i % 7) term changes low-order bits, so a round trip that
    // lost float precision would change them.
    for (int i = 0; i < kNumParameters; ++i)
        s->Parameters[i] = static_cast<float>(i) / 171.0f + 1.0e-7f * static_cast<float>(i % 7);
    s->PatternWriteMode = 0;
    s->UsePitchMode = 1;
    s->UseLatchPitch = 0;
    s->UseOutputLimiter = 0;
    s->UsePatternParameters = 0;
    s->UseMidiNoteTrigger = 0;
    for (int p = 0; p < kNumPatterns; ++p)
    {
        for (int i = 0; i < kParameterSlots; ++i)
            s->PatternParameters[p][i] = static_cast<float>((p * 31 + i * 7) % 1000) / 999.0f;
        PatternRecord& r = s->PatternStore[p];
        // Ranges from 1 to kMaxSteps and is never zero.
        r.length = static_cast<int8_t>(1 + p % kMaxSteps);
        r.shuffle = static_cast<int8_t>(p);
        r.prescale = static_cast<int8_t>(p % 4);
        r.shuffleEnabled = static_cast<int8_t>(p % 2);
        r.flam = static_cast<int8_t>(127 - p);
        r.spare = static_cast<uint8_t>(p * 3);
        for (int step = 0; step < kMaxSteps; ++step)
            for (int lane = 0; lane < kNumLanes; ++lane)
                r.steps[step].lanes[lane] =
                    static_cast<uint8_t>(lane == 13 ? (p + step) & 0xFF : (p + step + lane) % 8);
        for (int part = 0; part < kNumParts; ++part)
            std::snprintf(s->KitPaths[p][part], kPathSlotSize, "/kits/k%d/part %d \xC3\xA9.wav", p, part);
        s->PatternNames[static_cast<std::size_t>(p)] = "Name <" + std::to_string(p) + "> & \"q\"";
    }
    // Every third pattern gets automation on four steps, cycling through the parameter indices.
    for (int p = 0; p < kNumPatterns; p += 3)
        for (int step = 0; step < 4; ++step)
            SetAutomation(s->Automation, (p + step) % kNumParameters, p, step, 0.25f + 0.001f * static_cast<float>(p));
    SetAutomation(s->AutomationClipboard, 9, 4, 5, 0.5f);
    s->SamplesFolder = samplesFolder;
    s->KitsToLoad.fill(true);
    for (int i = 0; i < InstrumentState::kMidiMapSize; ++i)
    {
        // Every third CC entry and every fourth key entry is -1. The rest map to parameters modulo
        // kNumParameters.
        s->MidiCCMap[i] = i % 3 == 0 ? -1 : (i * 5) % kNumParameters;
        s->MidiKeyMap[i] = i % 4 == 0 ? -1 : (i * 3) % kNumParameters;
    }
    return s;
}

// Serialises a state into a fresh block, the same bytes a restore test would feed to
// setStateInformation.
inline juce::MemoryBlock Write(const InstrumentState& state)
{
    juce::MemoryBlock block;
    WriteInstrumentState(state, block);
    return block;
}

} // namespace vantrix::test
