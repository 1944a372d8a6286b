/*
 * Keeps one pattern snapshot for the whole process and moves patterns between it and the engine. A
 * whole save reads a pattern copy and held kit first, then fills the snapshot, bumps its serial
 * and posts its automation as the clipboard. A restore builds one PatternChange for a target
 * pattern and posts it together with the kit. The record-only pair touches just the record, and
 * ReleaseSnapshotSamples drops kit samples only for the snapshot a caller took.
 */
#include "editor/PatternSnapshot.h"

#include "processor/PluginProcessor.h"
#include "processor/ProcessorPatchTarget.h"

#include <algorithm>

namespace vantrix
{

PatternSnapshot& ProcessPatternSnapshot()
{
    // This function-local static is built on first use and is shared by every editor and instance
    // in the process.
    static PatternSnapshot snapshot;
    return snapshot;
}

int SavePatternSnapshot(PluginProcessor& processor)
{
    auto copy = std::make_unique<PatternCopy>();
    auto kit = std::make_unique<HeldKit>();
    // Both reads finish before the snapshot is touched, so a failure leaves it exactly as it was.
    if (!ReadPatternCopy(processor, -1, *copy) || !processor.HoldKit(copy->pattern, *kit))
        return -1;

    PatternSnapshot& snapshot = ProcessPatternSnapshot();
    snapshot.pattern = copy->pattern;
    snapshot.record = copy->record;
    snapshot.kit = std::move(*kit);
    for (int i = 0; i < kSnapshotValues; ++i)
        snapshot.values[static_cast<std::size_t>(i)] = processor.GetHostParameterValue(i);
    CopyPatternAutomation(copy->automation, snapshot.automation, copy->pattern);
    // Only whole snapshots bump the serial, so a record-only save keeps a chooser's serial
    // matching.
    ++snapshot.serial;

    auto clipboard = std::make_unique<PatternChange>();
    clipboard->pattern = copy->pattern;
    clipboard->setClipboard = true;
    clipboard->automation = snapshot.automation;
    // Posting a clipboard change makes the snapshot's automation the engine's automation
    // clipboard.
    PostPatternChange(processor, std::move(clipboard));
    return snapshot.pattern;
}

int SavePatternRecordSnapshot(PluginProcessor& processor)
{
    auto copy = std::make_unique<PatternCopy>();
    if (!ReadPatternCopy(processor, -1, *copy))
        return -1;
    PatternSnapshot& snapshot = ProcessPatternSnapshot();
    snapshot.pattern = copy->pattern;
    snapshot.record = copy->record;
    return snapshot.pattern;
}

void RestorePatternSnapshot(PluginProcessor& processor, int pattern)
{
    // An out-of-range target pattern does nothing.
    if (pattern < 0 || pattern >= kNumPatterns)
        return;
    const PatternSnapshot& snapshot = ProcessPatternSnapshot();

    auto change = std::make_unique<PatternChange>();
    change->pattern = pattern;
    change->setRecord = true;
    change->record = snapshot.record;
    change->setParameters = true;
    // Only the first kNumParameters values travel inside the change; the rest go to the host
    // below.
    std::copy_n(snapshot.values.begin(), kNumParameters, change->parameters.begin());
    change->setAutomation = true;
    change->automation = snapshot.automation;
    PluginProcessor::HostValues values;
    values.pattern = pattern;
    for (int i = 0; i < kNumParameters; ++i)
        values.Set(i, snapshot.values[static_cast<std::size_t>(i)]);
    // Held samples are put back as they played; without them the kit is reloaded from its paths.
    if (snapshot.kit.HoldsSamples())
        processor.PostChangeWithHeldKit(MakePatternBulkChange(std::move(change)), values, pattern, snapshot.kit);
    else
        processor.PostChangeWithKit(MakePatternBulkChange(std::move(change)), values, pattern, &snapshot.kit.paths);

    // Values from kNumParameters up to kSnapshotValues are set one at a time, and only when they
    // differ, so unchanged parameters send the host nothing.
    for (int i = kNumParameters; i < kSnapshotValues; ++i)
        if (auto* parameter = processor.GetHostParameter(i))
            if (parameter->getValue() != snapshot.values[static_cast<std::size_t>(i)])
                parameter->setValueNotifyingHost(snapshot.values[static_cast<std::size_t>(i)]);
}

void RestorePatternRecordSnapshot(PluginProcessor& processor, int pattern)
{
    if (pattern < 0 || pattern >= kNumPatterns)
        return;
    auto change = std::make_unique<PatternChange>();
    change->pattern = pattern;
    change->setRecord = true;
    change->record = ProcessPatternSnapshot().record;
    PostPatternChange(processor, std::move(change));
}

void ReleaseSnapshotSamples(std::uint64_t serial) noexcept
{
    PatternSnapshot& snapshot = ProcessPatternSnapshot();
    // When a newer whole snapshot has replaced the one a chooser took, the serial no longer
    // matches, and the newer snapshot keeps its samples.
    if (snapshot.serial == serial)
        snapshot.kit.ReleaseSamples();
}

} // namespace vantrix
