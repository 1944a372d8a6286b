// Cost of one float tanh: the C library's tanhf against the engine's TanhOfFloat, over a buffer of
// varied inputs. "inputs" picks them: 0 a decaying tail, |x| spread evenly in log scale from 1e-12
// to 1e-4, as the master chain sees on the way to silence; 1 uniform in -3..3, the master chain's
// usual range when playing, where nothing saturates; 2 uniform in -12..12, the noise voice's
// 12 x white noise, a quarter of it past the saturation point. "time_per_call" is the time per
// tanh.

#include "engine/dsp/Tanh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

using namespace vantrix;

/** Inputs per benchmark iteration: fits the first-level cache with its outputs. */
constexpr int kInputs = 4096;

/** The input sets of the benchmark's argument, from a fixed integer hash: the same on every run. */
std::vector<float> MakeInputs(std::int64_t set)
{
    std::vector<float> inputs(kInputs);
    std::uint32_t state = 0x9E3779B9u;
    for (float& x : inputs)
    {
        state = state * 1664525u + 1013904223u;                       // a linear congruential step
        const float unit = static_cast<float>(state >> 8) * 0x1p-24f; // top 24 bits, in 0..1
        const float sign = (state & 0x80u) != 0 ? -1.0f : 1.0f;
        if (set == 0)
            x = sign * std::pow(10.0f, -12.0f + 8.0f * unit);
        else
            x = (2.0f * unit - 1.0f) * (set == 1 ? 3.0f : 12.0f);
    }
    return inputs;
}

template <typename Tanh>
void RunOverBuffer(benchmark::State& state, Tanh tanhOf)
{
    const std::vector<float> inputs = MakeInputs(state.range(0));
    std::vector<float> outputs(kInputs);
    for (auto _ : state)
    {
        for (int i = 0; i < kInputs; ++i)
            outputs[static_cast<std::size_t>(i)] = tanhOf(inputs[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(outputs.data());
        benchmark::ClobberMemory();
    }
    const auto calls = static_cast<double>(state.iterations()) * kInputs;
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
    state.counters["time_per_call"] =
        benchmark::Counter(calls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Tanh_Library(benchmark::State& state)
{
    RunOverBuffer(state, [](float x) noexcept { return std::tanh(x); });
}

void BM_Tanh_TanhOfFloat(benchmark::State& state)
{
    RunOverBuffer(state, [](float x) noexcept { return TanhOfFloat(x); });
}

} // namespace

BENCHMARK(BM_Tanh_Library)->ArgName("inputs")->DenseRange(0, 2);
BENCHMARK(BM_Tanh_TanhOfFloat)->ArgName("inputs")->DenseRange(0, 2);
