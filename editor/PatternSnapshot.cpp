#include "editor/PatternSnapshot.h"

#include "processor/PluginProcessor.h"
#include "processor/ProcessorPatchTarget.h"

#include <algorithm>

namespace vantrix
{

PatternSnapshot& ProcessPatternSnapshot()
{
    static PatternSnapshot snapshot;
    return snapshot;
}

bool SavePatternSnapshot(PluginProcessor& processor)
{
    auto copy = std::make_unique<PatternCopy>();
    if (!ReadPatternCopy(processor, -1, *copy))
        return false;

    PatternSnapshot& snapshot = ProcessPatternSnapshot();
    snapshot.pattern = copy->pattern;
    snapshot.record = copy->record;
    snapshot.kit = copy->kit;
    for (int i = 0; i < kSnapshotValues; ++i)
        snapshot.values[static_cast<std::size_t>(i)] = processor.GetHostParameterValue(i);
    CopyPatternAutomation(copy->automation, snapshot.automation, copy->pattern);

    auto clipboard = std::make_unique<PatternChange>();
    clipboard->pattern = copy->pattern;
    clipboard->setClipboard = true;
    clipboard->automation = snapshot.automation;
    PostPatternChange(processor, std::move(clipboard));
    return true;
}

void RestorePatternSnapshot(PluginProcessor& processor, int pattern)
{
    if (pattern < 0 || pattern >= kNumPatterns)
        return;
    const PatternSnapshot& snapshot = ProcessPatternSnapshot();

    auto change = std::make_unique<PatternChange>();
    change->pattern = pattern;
    change->setRecord = true;
    change->record = snapshot.record;
    change->setParameters = true;
    std::copy_n(snapshot.values.begin(), kNumParameters, change->parameters.begin());
    change->setAutomation = true;
    change->automation = snapshot.automation;
    PluginProcessor::HostValues values;
    for (int i = 0; i < kNumParameters; ++i)
        values.Set(i, snapshot.values[static_cast<std::size_t>(i)]);
    // The kit as it was, whatever a preview loaded since: a part without a path is emptied, a
    // sample no longer found leaves its part silent with its path kept.
    processor.PostChangeWithKit(MakePatternBulkChange(std::move(change)), values, pattern, &snapshot.kit,
                                KitLoadMode::stateRestore);

    for (int i = kNumParameters; i < kSnapshotValues; ++i)
        if (auto* parameter = processor.GetHostParameter(i))
            if (parameter->getValue() != snapshot.values[static_cast<std::size_t>(i)])
                parameter->setValueNotifyingHost(snapshot.values[static_cast<std::size_t>(i)]);
}

} // namespace vantrix
