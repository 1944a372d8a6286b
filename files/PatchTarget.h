#pragma once

#include "engine/AutomationTable.h"
#include "engine/KitFile.h"
#include "engine/PatternRecord.h"

#include <string>

namespace vantrix
{

/** What the patch files read from and write to: the processor with its engine.

    The patch operations (PatchFiles.h) decode every file into fresh memory first and then change
    the instrument only through these calls, in a fixed order, so the implementer decides how each
    change reaches the engine the audio thread is rendering (directly, or posted to it). Every call
    comes from the message thread. Pattern numbers passed in are 0..127, parameter indices 0..165,
    steps 0..31 and values 0..1: the patch operations have checked them. */
class PatchTarget
{
public:
    virtual ~PatchTarget() = default;

    /** The pattern a patch is saved from or loaded into: the engine's current pattern. The patch
        operations read it once, at their start. */
    virtual int GetCurrentPattern() const = 0;

    /** A copy of the record of `pattern`. */
    virtual PatternRecord GetPatternRecord(int pattern) const = 0;

    /** Replaces the record of `pattern`. */
    virtual void SetPatternRecord(int pattern, const PatternRecord& record) = 0;

    /** The sample paths of the kit of `pattern`. */
    virtual KitPathSet GetKitPaths(int pattern) const = 0;

    /** Makes `paths` the kit of `pattern`: each part's path is stored and its sample loaded (the
        processor's sample loader for that part and pattern; a sample that cannot be found keeps
        the part's previous one). */
    virtual void LoadKit(int pattern, const KitPathSet& paths) = 0;

    /** The host value 0..1 of parameter `index`, as the host sees it. */
    virtual float GetParameter(int index) const = 0;

    /** Sets parameter `index` to its initial value (the processor's default table), the way the
        processor sets host values itself. */
    virtual void ResetParameter(int index) = 0;

    /** Sets parameter `index` to `value` as a user change: the host is notified and the engine's
        parameter set. */
    virtual void SetParameter(int index, float value) = 0;

    /** The engine's automation table, read when a patch is saved. */
    virtual const AutomationTable& GetAutomation() const = 0;

    /** Frees every automation entry of `pattern`. */
    virtual void ClearPatternAutomation(int pattern) = 0;

    /** Records `value` for `parameter` on `step` of `pattern`, as the engine's SetAutomation does
        (an existing entry for them is updated; a full table drops the value). */
    virtual void SetAutomation(int parameter, int pattern, int step, float value) = 0;

    /** Remembers `path` as the file last loaded into or saved from `pattern`. */
    virtual void SetPatternName(int pattern, const std::string& path) = 0;
};

} // namespace vantrix
