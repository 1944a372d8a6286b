// The Synth808 parameter operations: live targets, per-pattern sets, names and display texts.

#include "engine/Synth808.h"

#include "engine/AutomationTable.h"
#include "engine/ParameterTable.h"
#include "engine/ParameterText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vantrix
{
namespace
{

bool IsParameter(int index) noexcept
{
    return index >= 0 && index < kNumParameters;
}

bool IsPattern(int pattern) noexcept
{
    return pattern >= 0 && pattern < kNumPatterns;
}

} // namespace

// Copies the display name, cut to bufferSize - 1 characters and then terminated, so a 12-character
// name in an 8-byte buffer keeps 7 characters plus '\0'. A null buffer or zero size writes
// nothing.
void Synth808::GetParameterName(int index, char* buffer, std::size_t bufferSize) const noexcept
{
    if (buffer == nullptr || bufferSize == 0)
        return;
    const char* name = ParameterDisplayName(index);
    const std::size_t length = std::min(std::strlen(name), bufferSize - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = '\0';
}

// An invalid index is formatted with a stored value of 0.
void Synth808::GetParameterText(int index, float value, char* buffer, std::size_t bufferSize) const noexcept
{
    // Only the PCF mode and machine select texts show the stored value.
    const float stored = IsParameter(index) ? GetParameter(index) : 0.0f;
    FormatParameterText(index, value, stored, buffer, bufferSize);
}

float Synth808::GetParameter(int index) const noexcept
{
    return GetPatternParameterValue(index, CurrentPattern);
}

// With pattern parameters on, this reads the pattern's stored copy; otherwise it returns the live
// target and ignores the pattern.
float Synth808::GetPatternParameterValue(int index, int pattern) const noexcept
{
    if (UsePatternParameters)
        return GetStoredPatternParameter(index, pattern);
    return GetLiveParameter(index);
}

float Synth808::GetLiveParameter(int index) const noexcept
{
    return IsParameter(index) ? Parameters[index].target : 0.0f;
}

void Synth808::SetParameter(int index, float value) noexcept
{
    // Non-finite values and an invalid current pattern are dropped before any write, so NaN never
    // reaches targets or pattern storage.
    if (!IsParameter(index) || !IsPattern(CurrentPattern) || !std::isfinite(value))
        return;

    // Compared with the pattern's stored copy even while pattern parameters are off, so that only
    // real changes are recorded as automation.
    const bool changed = value != PatternParameters[CurrentPattern][index];
    Parameters[index].target = value;
    if (UsePatternParameters)
        PatternParameters[CurrentPattern][index] = value;
    // Automation is written only on the filter lane, in pattern write mode, and only when the
    // value differs from the stored copy.
    if (EditLane == kFilterLane && changed && PatternWriteMode)
        SetAutomation(Automation, index, CurrentPattern, CurrentStep, value);
}

void Synth808::SetParametersFromHost(const float (&values)[kNumParameters]) noexcept
{
    if (!IsPattern(CurrentPattern))
        return;
    // Only entries that differ from the live target or the stored copy reach SetParameter, so
    // unchanged host values are skipped.
    const float* stored = PatternParameters[CurrentPattern];
    for (int i = 0; i < kNumParameters; ++i)
        if (values[i] != Parameters[i].target || values[i] != stored[i])
            SetParameter(i, values[i]);
}

void Synth808::SetParameterTouched(int index, float value) noexcept
{
    if (!IsParameter(index) || !IsPattern(CurrentPattern) || !std::isfinite(value))
        return;
    // The checks match SetParameter's, so LastTouchedParameter only moves when the value was
    // accepted.
    SetParameter(index, value);
    LastTouchedParameter = index;
}

void Synth808::SetStoredPatternParameter(int index, int pattern, float value) noexcept
{
    // Writes storage only, leaving the live target and automation untouched.
    if (IsParameter(index) && IsPattern(pattern) && std::isfinite(value))
        PatternParameters[pattern][index] = value;
}

float Synth808::GetStoredPatternParameter(int index, int pattern) const noexcept
{
    return IsParameter(index) && IsPattern(pattern) ? PatternParameters[pattern][index] : 0.0f;
}

} // namespace vantrix
