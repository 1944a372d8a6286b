/*
 * Implements PatchTarget over a real Synth808 engine so patch loading can be checked. Pattern
 * records, kit paths and automation go straight to the engine. Parameter values are mirrored in
 * hostValues and also passed to the engine. LoadKit copies paths into the engine's fixed-size
 * slots and counts each call in kitLoads. SetPatternName only records the name, so tests can
 * inspect what a load touched.
 */
#pragma once

#include "engine/AutomationTable.h"
#include "engine/ParameterTable.h"
#include "engine/Synth808.h"
#include "files/ParameterTextFile.h"
#include "files/PatchTarget.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace vantrix::testing
{

/** A patch target over a real engine, standing in for the processor: host values kept beside the
    engine, kit loads recorded instead of reading samples. */
class EnginePatchTarget final : public PatchTarget
{
public:
    // hostValues start from the initial parameter values, not from zero, so GetParameter returns
    // the defaults before anything is set.
    EnginePatchTarget()
    {
        for (int i = 0; i < kNumParameters; ++i)
            hostValues[static_cast<std::size_t>(i)] = kInitialParameterValues[static_cast<std::size_t>(i)];
    }

    int GetCurrentPattern() const override { return engine->CurrentPattern; }

    PatternRecord GetPatternRecord(int pattern) const override { return engine->PatternStore[pattern]; }

    void SetPatternRecord(int pattern, const PatternRecord& record) override { engine->PatternStore[pattern] = record; }

    KitPathSet GetKitPaths(int pattern) const override
    {
        KitPathSet paths;
        for (int part = 0; part < kNumParts; ++part)
            paths[static_cast<std::size_t>(part)] = engine->KitPaths[pattern][part];
        return paths;
    }

    void LoadKit(int pattern, const KitPathSet& paths) override
    {
        for (int part = 0; part < kNumParts; ++part)
        {
            char* slot = engine->KitPaths[pattern][part];
            // At most kPathSlotSize - 1 characters are copied, so a longer path is cut. The last
            // byte is zeroed explicitly because strncpy writes no terminator when it truncates.
            std::strncpy(slot, paths[static_cast<std::size_t>(part)].c_str(), kPathSlotSize - 1);
            slot[kPathSlotSize - 1] = '\0';
        }
        ++kitLoads;
    }

    float GetParameter(int index) const override { return hostValues[static_cast<std::size_t>(index)]; }

    void ResetParameter(int index) override
    {
        hostValues[static_cast<std::size_t>(index)] = kInitialParameterValues[static_cast<std::size_t>(index)];
    }

    // The mirror gets the value as given, so GetParameter returns it unchanged, whatever the
    // engine does with it.
    void SetParameter(int index, float value) override
    {
        hostValues[static_cast<std::size_t>(index)] = value;
        engine->SetParameter(index, value);
    }

    const AutomationTable& GetAutomation() const override { return engine->Automation; }

    // The qualified name calls the free function rather than this member of the same name.
    void ClearPatternAutomation(int pattern) override { vantrix::ClearPatternAutomation(engine->Automation, pattern); }

    void SetAutomation(int parameter, int pattern, int step, float value) override
    {
        vantrix::SetAutomation(engine->Automation, parameter, pattern, step, value);
    }

    void SetPatternName(int pattern, const std::string& path) override
    {
        patternNames[static_cast<std::size_t>(pattern)] = path;
    }

    std::unique_ptr<Synth808> engine = std::make_unique<Synth808>();
    ParameterValues hostValues {};
    std::array<std::string, kNumPatterns> patternNames {};
    int kitLoads = 0;
};

} // namespace vantrix::testing
