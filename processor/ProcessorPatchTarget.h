#pragma once

#include "engine/AutomationTable.h"
#include "engine/EngineTypes.h"
#include "engine/KitFile.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternRecord.h"
#include "files/PatchTarget.h"
#include "processor/EngineBridge.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace vantrix
{

class PluginProcessor;

/** One pattern as the engine holds it: its record, its kit paths and the whole automation table
    (plain copies). */
struct PatternCopy
{
    int pattern = 0;
    PatternRecord record {};
    KitPathSet kit;
    AutomationTable automation {};
};

/** Fills `copy` from one consistent read of the engine: the pattern `pattern`, or the current one
    when `pattern` is below 0. False, `copy` unchanged, when the engine could not be read. Any
    non-audio thread. */
bool ReadPatternCopy(PluginProcessor& processor, int pattern, PatternCopy& copy);

/** What one prepared change writes into one pattern of the engine, each part only when asked:
    the record; the engine values of parameters 0..165 (with pattern parameters on, only into the
    pattern's stored set when another pattern plays by the time the change arrives); the
    pattern's automation, replaced by the entries of `automation` (held as a clipboard, see
    CopyPatternAutomation); the engine's automation clipboard, replaced by `automation`. */
struct PatternChange
{
    int pattern = 0;
    bool setRecord = false;
    PatternRecord record {};
    bool setParameters = false;
    std::array<float, kNumParameters> parameters {};
    bool setAutomation = false;
    bool setClipboard = false;
    AutomationTable automation {};
};

/** `change` as a bulk change for the engine (see EngineBridge.h). */
std::unique_ptr<BulkChange> MakePatternBulkChange(std::unique_ptr<PatternChange> change);

/** Hands `change` to the engine as one bulk change. */
void PostPatternChange(PluginProcessor& processor, std::unique_ptr<PatternChange> change);

/** The processor as the target of the patch files (see PatchFiles.h), for one pattern.

    Built on a non-audio thread, it reads one consistent copy of the engine (the pattern's record,
    its kit paths and the automation table, copied, never referenced live) and the host values.
    Everything a load changes is collected here; `Commit` then decodes the kit's samples into
    fresh memory (a sample that cannot be found keeping the part's previous one) and hands the
    engine the pattern's record, its parameters, its automation and those samples as one change,
    with the host values, which belong to the pattern (see PluginProcessor::PostChangeWithKit and
    PostChangeWithHostValues: a load into a pattern that no longer plays when it arrives leaves
    the playing pattern's parameters alone). Nothing reaches the engine before `Commit`, so a
    load that fails before it changes nothing.

    Thread: any non-audio thread (normally the message thread); one load or save at a time. */
class ProcessorPatchTarget final : public PatchTarget
{
public:
    /** Reads the engine's copy for `pattern` (0..127). `Valid()` is false when the engine could
        not be read. */
    ProcessorPatchTarget(PluginProcessor& processor, int pattern);
    ~ProcessorPatchTarget() override;

    bool Valid() const noexcept { return document != nullptr; }

    /** Hands everything collected to the instrument (see above). Nothing when nothing changed. */
    void Commit();

    int GetCurrentPattern() const override { return pattern; }
    PatternRecord GetPatternRecord(int pattern) const override;
    void SetPatternRecord(int pattern, const PatternRecord& record) override;
    KitPathSet GetKitPaths(int pattern) const override;
    void LoadKit(int pattern, const KitPathSet& paths) override;
    float GetParameter(int index) const override;
    void ResetParameter(int index) override;
    void SetParameter(int index, float value) override;
    const AutomationTable& GetAutomation() const override;
    void ClearPatternAutomation(int pattern) override;
    void SetAutomation(int parameter, int pattern, int step, float value) override;
    void SetPatternName(int pattern, const std::string& path) override;

private:
    struct Document;

    PluginProcessor& processor;
    const int pattern;
    std::unique_ptr<Document> document;
};

} // namespace vantrix
