/*
 * Renders every instance's block in turn, once per block, so profiling can count this loop alone.
 */
#include "RenderMeasured.h"

namespace vantrix::bench
{

void RenderMeasured(Instances& instances, long blocks) noexcept
{
    for (long block = 0; block < blocks; ++block)
        for (auto& instance : instances)
            instance->RenderBlock();
}

} // namespace vantrix::bench
