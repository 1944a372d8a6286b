#pragma once

// Times of single blocks and what the paced report makes of them.

#include <cstddef>
#include <vector>

namespace vantrix::bench
{

/** Median, 99th percentile (nearest rank), mean and largest of a set of block times, in the
    unit they were given in; all 0 for an empty set. */
struct BlockTimeSummary
{
    double median = 0.0;
    double p99 = 0.0;
    double mean = 0.0;
    double max = 0.0;
    std::size_t count = 0;
};

BlockTimeSummary Summarise(std::vector<double> times);

} // namespace vantrix::bench
