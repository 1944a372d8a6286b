#pragma once

#include "engine/AutomationTable.h"
#include "engine/PatternRecord.h"
#include "processor/HeldKit.h"

#include <array>
#include <cstdint>

namespace vantrix
{

class PluginProcessor;

/*  The process's pattern snapshot: one pattern as it was (its record, the first 256 host values,
    its kit and its automation), shared by every editor of every instance in the process. The
    pattern menu's Copy and Paste use it, and the choosers that audition files take one before
    they open and put it back when they are cancelled or closed, or when their files load into
    another pattern (Load Pattern only its record). Taking a snapshot also makes its automation
    the engine's automation clipboard.

    The kit is held with its samples (see HeldKit), so putting it back plays exactly what played
    when the snapshot was taken, even when a sample's file has been moved or deleted since. That
    costs memory only for samples the players have let go of since: at most the eleven samples of
    one kit. A chooser lets go of them when it closes; a copied pattern keeps them until the next
    snapshot replaces it. Message thread only. */

/** Host values a snapshot keeps. */
static constexpr int kSnapshotValues = 256;

struct PatternSnapshot
{
    /** The pattern it was taken from. */
    int pattern = 0;
    PatternRecord record {};
    std::array<float, kSnapshotValues> values {};
    /** The kit's paths, with its samples until they are released. */
    HeldKit kit;
    /** The pattern's automation entries, as a clipboard (see CopyPatternAutomation). */
    AutomationTable automation {};
    /** Counts the whole snapshots taken: tells a chooser whether the kit is still the one it
        took. */
    std::uint64_t serial = 0;
};

/** The process's snapshot. */
PatternSnapshot& ProcessPatternSnapshot();

/** Takes the whole snapshot of the current pattern, its kit with the samples it plays. Returns
    the pattern, or -1, the snapshot unchanged, when the engine could not be read. */
int SavePatternSnapshot(PluginProcessor& processor);

/** Takes the current pattern's record alone into the snapshot's record; the rest of the snapshot
    stays. Returns the pattern, or -1, nothing changed, when the engine could not be read. */
int SavePatternRecordSnapshot(PluginProcessor& processor);

/** Writes the snapshot into `pattern`: the record, the automation, the parameters (see
    PluginProcessor::PostChangeWithHostValues: they belong to `pattern`) and the kit, as one
    change. While the snapshot holds the kit's samples they are put back as they played, files or
    none; without them each part's sample is loaded again from its path, a part whose sample
    cannot be found keeping what it plays. */
void RestorePatternSnapshot(PluginProcessor& processor, int pattern);

/** Writes the snapshot's record alone into `pattern`. */
void RestorePatternRecordSnapshot(PluginProcessor& processor, int pattern);

/** Lets go of the kit's samples while the snapshot is still the one counted `serial`. */
void ReleaseSnapshotSamples(std::uint64_t serial) noexcept;

} // namespace vantrix
