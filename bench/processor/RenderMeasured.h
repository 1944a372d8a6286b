#pragma once

// The timed rendering itself, in a function of its own: bench/callgrind.sh collects instructions
// inside RenderMeasured only (--toggle-collect), so construction, set-up, warm-up, clocks and
// sleeps are never counted.

#include "HostedInstance.h"

#include <memory>
#include <vector>

namespace vantrix::bench
{

using Instances = std::vector<std::unique_ptr<HostedInstance>>;

/** Renders `blocks` blocks of every instance in turn, as a host runs its tracks on one core. */
[[gnu::noinline]] void RenderMeasured(Instances& instances, long blocks) noexcept;

} // namespace vantrix::bench
