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
    PostPatternChange(processor, std::move(change));

    for (int i = 0; i < kSnapshotValues; ++i)
        if (auto* parameter = processor.GetHostParameter(i))
            if (parameter->getValue() != snapshot.values[static_cast<std::size_t>(i)])
                parameter->setValueNotifyingHost(snapshot.values[static_cast<std::size_t>(i)]);

    for (int part = 0; part < kNumParts; ++part)
    {
        const juce::String path = juce::String::fromUTF8(snapshot.kit[static_cast<std::size_t>(part)].c_str());
        processor.LoadSampleForPart(part, pattern, path,
                                    path.isEmpty() ? KitLoadMode::stateRestore : KitLoadMode::keepOnFailure);
    }
}

} // namespace vantrix
