/*
 * Builds host-facing parameter IDs and names from the rows: named host indices copy their row's
 * strings, generic ones get a number derived from kGenericParameterNumberOffset, and any other
 * index yields empty text.
 */
#include "engine/ParameterTable.h"

#include "engine/ParameterText.h"

#include <cstdio>

namespace vantrix
{
namespace
{

bool IsGenericHostIndex(int hostIndex) noexcept
{
    return hostIndex >= kFirstGenericHostParameter && hostIndex < kNumHostParameters;
}

} // namespace

void WriteHostParameterName(int hostIndex, char* buffer, std::size_t bufferSize) noexcept
{
    if (buffer == nullptr || bufferSize == 0)
        return;
    // E.g. host index 83 gives "Param5" and 277 gives "Param199"; 278 or -1 leaves an empty string
    // in the buffer.
    if (hostIndex >= 0 && hostIndex < kFirstGenericHostParameter)
        std::snprintf(buffer, bufferSize, "%s", ParameterInfo(hostIndex).hostName);
    else if (IsGenericHostIndex(hostIndex))
        std::snprintf(buffer, bufferSize, "Param%d", hostIndex - kGenericParameterNumberOffset);
    else
        buffer[0] = '\0';
}

std::string HostParameterName(int hostIndex)
{
    char name[32];
    WriteHostParameterName(hostIndex, name, sizeof name);
    return name;
}

std::string HostParameterId(int hostIndex)
{
    if (hostIndex >= 0 && hostIndex < kFirstGenericHostParameter)
        return ParameterInfo(hostIndex).hostId;
    if (IsGenericHostIndex(hostIndex))
        return "param" + std::to_string(hostIndex - kGenericParameterNumberOffset);
    return {};
}

} // namespace vantrix
