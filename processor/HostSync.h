#pragma once

// Following the host's transport in pattern mode: the host's position decides whether the
// sequencer runs and where it stands; its tempo, with sync on, becomes the instrument's tempo.
//
// Positions are counted in ticks of 1/15360 quarter note. A sixteenth-note step at normal speed is
// 3840 ticks; a pattern's speed factor scales the host position before it is cut into steps, so a
// double-speed pattern plays two of its steps per host sixteenth. Steps are locked to the host's
// grid from position 0: the host's step number modulo the pattern length is the pattern step.

#include "processor/EngineCommand.h"

namespace vantrix
{

class Synth808;

/** What the host reported for a block. Only a report with a musical position counts as a host:
    a play head that answers without one (the standalone program's) is no host at all. */
struct HostPosition
{
    /** Position in quarter notes at the block's first sample. */
    double ppqPosition = 0.0;
    bool isPlaying = false;
    /** Whether the host gave a tempo, and the tempo in beats per minute. */
    bool hasTempo = false;
    double bpm = 0.0;
};

/** What the block's sync asks of the processor's own transport values. */
struct HostSyncResult
{
    /** The block runs phase-locked to a playing host. */
    bool syncActive = false;
    /** Clear the start control's playing flag. */
    bool clearPlaying = false;
    /** Clear the panel's own play (sync just ended). */
    bool clearPanelPlay = false;
};

/** The host synchronisation state of one processor. Audio thread only. */
class HostSync
{
public:
    static constexpr double kTicksPerQuarterNote = 15360.0;
    static constexpr double kTicksPerStep = 3840.0;
    /** The sequencer is moved to the host's position when the two differ by more than this many
        steps (about 5 samples at 120 BPM): small enough to correct any relocation, large enough to
        ignore rounding in the host's position. */
    static constexpr double kRealignToleranceSteps = 0.001;
    /** The last synced position before any host has played: never equal to a real position. */
    static constexpr double kNoSyncedPosition = -1.0e8;
    /** A host tempo is held to this range of beats per minute before anything is computed from
        it: slower tempos would make a step longer than any count of samples holds. */
    static constexpr double kMinHostTempoBpm = 0.001;
    static constexpr double kMaxHostTempoBpm = 1.0e6;

    /** One block in pattern mode, before anything renders. `position` is null when there is no
        host position (no play head, or one without a musical position). `syncMode` 1 follows the
        host's tempo and transport, 0 runs free; `panelPlay` is the panel's own play.

        - Panel play keeps the sequencer running (starting it from step 0 when it was stopped).
        - With sync on: the host's positive tempo, held to kMinHostTempoBpm..kMaxHostTempoBpm,
          becomes the engine's (a tempo at or below zero, not a number, or none, keeps the
          previous one). A position so far out that it has no finite tick count counts as no host
          position. A playing host at a position of 0 or more runs the
          sequencer locked to it; a host that starts on a step boundary plays that step at the
          block's first sample. When the sequencer's step and phase differ from the host's, the
          sequencer moves there, with the sample within the step following the host position
          (a shuffled odd step keeps its delay). A stopped host that has moved since the last
          synced block stops the sequencer and clears the start control, unless the panel
          plays.
        - With sync off, the host position is read but the transport is left alone.
        - When sync ends, the sequencer stops, the panel play is cleared and the kit players are
          silenced. */
    HostSyncResult Process(Synth808& engine, const HostPosition* position, int syncMode, bool panelPlay) noexcept;

    /** The host position in ticks of the last block that ran synced. */
    double LastPpqTicks = kNoSyncedPosition;
    /** Phase within the host's current step, 0 <= phase < 1, as of the last synced block. */
    double HostStepPhase = 0.0;
    /** Whether the previous block ran synced. */
    bool WasSyncActive = false;

private:
    void AlignToHost(Synth808& engine, double ticks) noexcept;
};

} // namespace vantrix
