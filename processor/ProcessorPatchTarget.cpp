/*
 * Collects one pattern-file load or save against a single pattern and hands the result to the
 * engine in one step. The constructor takes one consistent copy of the pattern (record, kit paths,
 * whole automation table) plus the host values into a private `Document`. The setters edit only
 * that copy and raise a changed flag per part. `Commit` turns the flagged parts into a
 * `PatternChange` and posts it with the host values and any new kit. `ApplyPatternChange` writes
 * each flagged part into the engine when that bulk change runs.
 */
#include "processor/ProcessorPatchTarget.h"

#include "processor/PluginProcessor.h"

#include <algorithm>

namespace vantrix
{
namespace
{

void ApplyPatternChange(const PatternChange& change, Synth808& engine) noexcept
{
    // An out-of-range pattern drops the whole change, including any clipboard update.
    if (change.pattern < 0 || change.pattern >= kNumPatterns)
        return;
    if (change.setRecord)
        engine.PatternStore[change.pattern] = change.record;
    if (change.setParameters)
    {
        // With pattern parameters on, a pattern that does not play keeps its values to itself:
        // they go into its stored set and nowhere else.
        const bool elsewhere = change.pattern != engine.CurrentPattern && engine.UsePatternParameters != 0;
        for (int i = 0; i < kNumParameters; ++i)
        {
            const float value = change.parameters[static_cast<std::size_t>(i)];
            if (elsewhere)
                engine.SetStoredPatternParameter(i, change.pattern, value);
            else
                engine.SetParameter(i, value);
        }
    }
    // `change.automation` is in clipboard form, so pasting it into the pattern replaces only that
    // pattern's entries.
    if (change.setAutomation)
        PastePatternAutomation(engine.Automation, change.automation, change.pattern);
    // Checked after the paste and reading the same table, so one change can both paste and set the
    // clipboard.
    if (change.setClipboard)
        engine.AutomationClipboard = change.automation;
}

} // namespace

bool ReadPatternCopy(PluginProcessor& processor, int pattern, PatternCopy& copy)
{
    // Filled on the heap and copied out only on success, so `copy` stays unchanged when the read
    // fails.
    auto read = std::make_unique<PatternCopy>();
    const bool ok = processor.bridge.ReadConsistent([&read, pattern](const EngineSnapshot& snapshot) {
        // A negative pattern means the current one; larger values clamp, so 200 reads pattern 127.
        const int p = pattern >= 0 ? std::min(pattern, kNumPatterns - 1) : snapshot.CurrentPattern;
        read->pattern = p;
        read->record = snapshot.PatternStore[p];
        for (int part = 0; part < kNumParts; ++part)
            read->kit[static_cast<std::size_t>(part)] = snapshot.KitPaths[p][part];
        read->automation = snapshot.Automation;
    });
    if (ok)
        copy = *read;
    return ok;
}

std::unique_ptr<BulkChange> MakePatternBulkChange(std::unique_ptr<PatternChange> change)
{
    return std::make_unique<PreparedChange<PatternChange>>(std::move(change), ApplyPatternChange);
}

void PostPatternChange(PluginProcessor& processor, std::unique_ptr<PatternChange> change)
{
    processor.bridge.PostBulk(MakePatternBulkChange(std::move(change)));
}

//==============================================================================
struct ProcessorPatchTarget::Document
{
    PatternCopy engine;
    std::array<float, kNumParameters> hostValues {};

    bool recordChanged = false;
    bool parametersChanged = false;
    bool automationChanged = false;
    bool kitChanged = false;
    std::string name;
    bool nameChanged = false;
};

// Unlike `ReadPatternCopy`, a negative target clamps to 0 rather than meaning the current pattern.
ProcessorPatchTarget::ProcessorPatchTarget(PluginProcessor& owner, int targetPattern)
    : processor(owner)
    , pattern(std::clamp(targetPattern, 0, kNumPatterns - 1))
{
    auto read = std::make_unique<Document>();
    // A failed read leaves `document` null, so `Valid()` is false. Every accessor below
    // dereferences it, so they may be called only when `Valid()` holds.
    if (!ReadPatternCopy(processor, pattern, read->engine))
        return;
    for (int i = 0; i < kNumParameters; ++i)
        read->hostValues[static_cast<std::size_t>(i)] = processor.GetHostParameterValue(i);
    document = std::move(read);
}

ProcessorPatchTarget::~ProcessorPatchTarget() = default;

// The pattern arguments here and in the other accessors are ignored; every edit goes to the target
// pattern.
PatternRecord ProcessorPatchTarget::GetPatternRecord(int) const
{
    return document->engine.record;
}

void ProcessorPatchTarget::SetPatternRecord(int, const PatternRecord& record)
{
    document->engine.record = record;
    document->recordChanged = true;
}

KitPathSet ProcessorPatchTarget::GetKitPaths(int) const
{
    return document->engine.kit;
}

void ProcessorPatchTarget::LoadKit(int, const KitPathSet& paths)
{
    document->engine.kit = paths;
    document->kitChanged = true;
}

float ProcessorPatchTarget::GetParameter(int index) const
{
    return document->hostValues[static_cast<std::size_t>(index)];
}

// Uses the processor's default table, so a reset counts as a parameter change like any other.
void ProcessorPatchTarget::ResetParameter(int index)
{
    document->hostValues[static_cast<std::size_t>(index)] =
        processor.DefaultParameterTable[static_cast<std::size_t>(index)];
    document->parametersChanged = true;
}

void ProcessorPatchTarget::SetParameter(int index, float value)
{
    document->hostValues[static_cast<std::size_t>(index)] = value;
    document->parametersChanged = true;
}

const AutomationTable& ProcessorPatchTarget::GetAutomation() const
{
    return document->engine.automation;
}

// Clears the target pattern's entries in the private copy; the engine sees nothing until `Commit`.
void ProcessorPatchTarget::ClearPatternAutomation(int)
{
    vantrix::ClearPatternAutomation(document->engine.automation, pattern);
    document->automationChanged = true;
}

void ProcessorPatchTarget::SetAutomation(int parameter, int, int step, float value)
{
    vantrix::SetAutomation(document->engine.automation, parameter, pattern, step, value);
    document->automationChanged = true;
}

void ProcessorPatchTarget::SetPatternName(int, const std::string& path)
{
    document->name = path;
    document->nameChanged = true;
}

void ProcessorPatchTarget::Commit()
{
    if (!Valid())
        return;
    Document& d = *document;
    std::unique_ptr<BulkChange> change;
    // A pattern change is built only for record, parameter or automation edits; otherwise `change`
    // stays null and only the host values and kit are posted.
    if (d.recordChanged || d.parametersChanged || d.automationChanged)
    {
        auto edit = std::make_unique<PatternChange>();
        edit->pattern = pattern;
        edit->setRecord = d.recordChanged;
        edit->record = d.engine.record;
        edit->setParameters = d.parametersChanged;
        edit->parameters = d.hostValues;
        edit->setAutomation = d.automationChanged;
        // Only the target pattern's entries are copied, in the clipboard form that
        // `ApplyPatternChange` pastes back.
        if (d.automationChanged)
            CopyPatternAutomation(d.engine.automation, edit->automation, pattern);
        change = MakePatternBulkChange(std::move(edit));
    }
    PluginProcessor::HostValues values;
    values.pattern = pattern;
    // Host values are passed only when parameters were edited; otherwise `values` carries just the
    // pattern.
    if (d.parametersChanged)
        for (int i = 0; i < kNumParameters; ++i)
            values.Set(i, d.hostValues[static_cast<std::size_t>(i)]);
    // The record, the parameters, the automation and the kit's samples, decoded first, reach the
    // engine in one change, with the host values.
    processor.PostChangeWithKit(std::move(change), values, pattern, d.kitChanged ? &d.engine.kit : nullptr);
    if (d.nameChanged)
        processor.PatternNames[static_cast<std::size_t>(pattern)] = juce::String::fromUTF8(d.name.c_str());
    // Flags are cleared so a later `Commit` sends only edits made after this one.
    d.recordChanged = d.parametersChanged = d.automationChanged = d.kitChanged = d.nameChanged = false;
}

} // namespace vantrix
