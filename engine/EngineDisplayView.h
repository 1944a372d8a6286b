#pragma once

// What the editors show of the running instrument, as one plain record. The engine's owner fills
// it (the audio thread at the end of a block while audio runs) and publishes it whole, so an editor
// never reads the engine's fields and never sees a pattern or a parameter set half-way through an
// edit. Lanes that fired travel beside it as bits (see DisplayViewChannel), so no flash is lost.

#include "engine/EngineDocument.h"
#include "engine/EngineTypes.h"
#include "engine/PatternRecord.h"

#include <cstdint>

namespace vantrix
{

struct EngineDisplayView
{
    /** Room for a sample's file name (without its folder), NUL-terminated, cut if longer. */
    static constexpr int kSampleNameSize = 64;

    /** Counts the views published so far (0: nothing yet). */
    uint64_t Serial = 0;

    // Transport and sequencer
    int Running = 0;
    double Tempo = 120.0;
    double SamplesPerStep = 5512.5;
    int CurrentStep = 0;
    int SampleInStep = 0;
    double StepPhase = 0.0;
    int CurrentPattern = 0;
    int QueuedPattern = 0;
    int ImmediatePatternSelect = 1;

    // Edit state
    int EditLane = 0;
    int PageOffset = 0;
    int PatternWriteMode = 1;
    int FlamEditMode = 0;
    int LengthEditMode = 0;
    int FollowPage = 0;
    /** -1 until a parameter is touched. */
    int LastTouchedParameter = -1;

    EngineOptions Options;

    /** The current pattern's record. */
    PatternRecord Pattern {};

    /** Per parameter: what the engine's `GetParameter` returns (the current pattern's stored value
        with pattern parameters on, else the live target), the live target, and whether the
        current pattern automates it. */
    float Value[kNumParameters] {};
    float LiveTarget[kNumParameters] {};
    bool Automated[kNumParameters] {};

    // Per part
    /** The part's machine type code (see `Synth808::GetMachineType`; -1 for none). */
    int MachineType[kNumParts] {};
    /** The file name of the current pattern's kit sample for the part ("" for none). */
    char SampleName[kNumParts][kSampleNameSize] {};
    int Solo[kNumParts] {};
    int SoloGate[kNumParts] {};
    int PanelMute[kNumParts] {};

    /** The processor's share: its modes and MIDI state, as of the same moment. */
    struct HostShare
    {
        int SyncMode = 1;
        int MidiMode = 0;
        int MidiOutput = 0;
        int MidiLearn = 0;
        int MidiActivity = 0;
        int LastMidiNote = 0;
        int Playing = 0;
        int PanelPlay = 0;
        int UseOutputLimiter = 1;
        int UseMidiNoteTrigger = 1;
    };
    HostShare Host;
};

/** The lane bits (bit l for lane l, 0..13) of the lanes of `record` that hold anything. */
constexpr uint32_t LaneBits(const StepRecord& record) noexcept
{
    uint32_t bits = 0;
    for (int lane = 0; lane < kNumLanes; ++lane)
        if (record.lanes[lane] != 0)
            bits |= 1u << lane;
    return bits;
}

} // namespace vantrix
