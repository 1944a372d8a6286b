#pragma once

#include "engine/AutomationTable.h"
#include "engine/KitFile.h"
#include "engine/PatternRecord.h"

#include <array>

namespace vantrix
{

class PluginProcessor;

/*  The process's pattern snapshot: one pattern as it was (its record, the first 256 host values,
    its kit's sample paths and its automation), shared by every editor of every instance in the
    process. The pattern menu's Copy and Paste use it, and the choosers that audition files take
    one before they open and put it back when they are cancelled. Taking a snapshot also makes its
    automation the engine's automation clipboard. Message thread only. */

/** Host values a snapshot keeps. */
static constexpr int kSnapshotValues = 256;

struct PatternSnapshot
{
    /** The pattern it was taken from. */
    int pattern = 0;
    PatternRecord record {};
    std::array<float, kSnapshotValues> values {};
    KitPathSet kit;
    /** The pattern's automation entries, as a clipboard (see CopyPatternAutomation). */
    AutomationTable automation {};
};

/** The process's snapshot. */
PatternSnapshot& ProcessPatternSnapshot();

/** Takes the snapshot of the current pattern from one consistent read of the engine. False, the
    snapshot unchanged, when the engine could not be read. */
bool SavePatternSnapshot(PluginProcessor& processor);

/** Writes the snapshot into `pattern`: the record, the automation, the parameters and the kit's
    samples (decoded first; a part without a path is emptied, a sample no longer found leaves its
    part silent) as one change with the host values (see PluginProcessor::PostChangeWithKit). */
void RestorePatternSnapshot(PluginProcessor& processor, int pattern);

} // namespace vantrix
