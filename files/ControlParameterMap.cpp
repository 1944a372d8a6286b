/*
 * Looks up front-panel control tags in the fixed control map, returning either the matching row or
 * just its host parameter index. A compile-time check walks every row, so a bad parameter index or
 * a repeated tag stops the build.
 */
#include "files/ControlParameterMap.h"

#include "engine/ParameterTable.h"

namespace vantrix
{
namespace
{

/** Every row names a named host parameter, and no tag occurs twice. */
constexpr bool RowsAgreeWithHostParameters()
{
    for (std::size_t row = 0; row < ControlParameterMap.size(); ++row)
    {
        const ControlParameterEntry& entry = ControlParameterMap[row];
        if (entry.parameterIndex < 0 || entry.parameterIndex >= kNumNamedHostParameters)
            return false;
        // Each row is compared only with earlier rows, so every pair is checked once; the
        // quadratic walk costs nothing at run time because it runs inside static_assert.
        for (std::size_t other = 0; other < row; ++other)
            if (ControlParameterMap[other].controlTag == entry.controlTag)
                return false;
    }
    return true;
}

static_assert(RowsAgreeWithHostParameters(),
              "a control map row disagrees with the host parameter table or repeats a tag");

} // namespace

const ControlParameterEntry* FindControlParameterEntry(std::string_view controlTag) noexcept
{
    for (const ControlParameterEntry& entry : ControlParameterMap)
        if (entry.controlTag == controlTag)
            return &entry;
    return nullptr;
}

int FindControlParameterIndex(std::string_view controlTag) noexcept
{
    const ControlParameterEntry* entry = FindControlParameterEntry(controlTag);
    return entry != nullptr ? entry->parameterIndex : -1;
}

} // namespace vantrix
