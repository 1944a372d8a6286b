#include "engine/PatternOperations.h"

#include <cstring>

namespace vantrix
{

void InitPattern(PatternRecord& record) noexcept
{
    record.length = 16;
    record.shuffle = 0;
    record.prescale = 2;
    record.shuffleEnabled = 0;
    record.flam = 64;
    std::memset(record.steps, 0, sizeof(record.steps));
}

} // namespace vantrix
