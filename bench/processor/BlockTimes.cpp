#include "BlockTimes.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vantrix::bench
{

namespace
{

/** The nearest-rank percentile of sorted, non-empty `times`: the smallest value that at least
    `percent` per cent of them do not exceed. */
double Percentile(const std::vector<double>& sorted, double percent)
{
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

BlockTimeSummary Summarise(std::vector<double> times)
{
    BlockTimeSummary summary;
    if (times.empty())
        return summary;
    std::sort(times.begin(), times.end());
    summary.count = times.size();
    summary.median = Percentile(times, 50.0);
    summary.p99 = Percentile(times, 99.0);
    summary.mean = std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    summary.max = times.back();
    return summary;
}

} // namespace vantrix::bench
