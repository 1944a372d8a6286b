#pragma once

#include "engine/PatternRecord.h"

namespace vantrix
{

/** Sets the header to its initial values (length 16, shuffle 0, prescale 2, shuffle off, flam 64)
    and clears every step byte. The spare header byte is left as it is. */
void InitPattern(PatternRecord& record) noexcept;

} // namespace vantrix
