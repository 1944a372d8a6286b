// vantrix_render: plays one pattern on the engine's own clock and writes bus 1 to a 16-bit stereo
// WAV file. Every part starts from the instrument's initial parameter values, as a new instance
// does, with the command line's machines, improved-model flags and parameters over them. The
// parts' own buses (multi-output) are rendered too, and the peak of each is printed, one line per
// part ("BD peak -23.4 dBFS", or "MT silent" below -120 dBFS), so scripts can tell which parts
// sounded.
//
// With --samples, the built-in recordings are loaded first (see SampleContent.h); a recording that
// cannot be read is reported and leaves its player silent.
//
// Exit status: 0 written, 1 the file could not be written, 2 bad command line.

#include "RenderOptions.h"
#include "SampleContent.h"
#include "WavWriter.h"

#include "engine/ParameterTable.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace vantrix;
using namespace vantrix::render;

namespace
{

constexpr int kBlockSamples = 512;
/** The default length adds this much after two passes, so the last hits ring out. */
constexpr double kRingOutSeconds = 1.0;
constexpr double kSpeedFactors[4] = { 0.75, 1.5, 1.0, 2.0 };

uint8_t LaneByte(char c)
{
    switch (c)
    {
    case 'x': return 1;
    case 'X': return 2;
    case 'f': return 1 | kLaneFlamBit;
    case 'F': return 2 | kLaneFlamBit;
    default: return 0;
    }
}

/** Writes pattern 0 from the groove (unless cleared) with the command line's lanes over it. */
int WritePattern(PatternRecord& pattern, const RenderOptions& options)
{
    InitPattern(pattern);
    std::array<std::string, kNumEditLanes> lanes;
    if (!options.clear)
        lanes = DefaultGroove();
    for (int lane = 0; lane < kNumEditLanes; ++lane)
        if (!options.lanes[static_cast<std::size_t>(lane)].empty())
            lanes[static_cast<std::size_t>(lane)] = options.lanes[static_cast<std::size_t>(lane)];

    std::size_t length = 0;
    for (const auto& text : lanes)
        length = std::max(length, text.size());
    length = std::clamp<std::size_t>(length == 0 ? 16 : length, 1, kMaxSteps);

    for (int lane = 0; lane < kNumEditLanes; ++lane)
    {
        const std::string& text = lanes[static_cast<std::size_t>(lane)];
        for (std::size_t step = 0; step < text.size(); ++step)
            pattern.steps[step].lanes[lane] = LaneByte(text[step]);
    }
    pattern.length = static_cast<int8_t>(length);
    pattern.flam = static_cast<int8_t>(options.flam);
    pattern.shuffle = static_cast<int8_t>(options.shuffle);
    pattern.shuffleEnabled = options.shuffleOn ? 1 : 0;
    pattern.prescale = static_cast<int8_t>(options.speed);
    return static_cast<int>(length);
}

void SetInitialParameters(Synth808& engine, const RenderOptions& options)
{
    std::array<float, 256> values = kInitialParameterValues;
    for (int part = 0; part < kNumParts; ++part)
        values[static_cast<std::size_t>(ParamFirstSelect + part)] =
            static_cast<float>(options.machines[static_cast<std::size_t>(part)]) / 16.0f;
    for (const auto& [index, value] : options.parameters)
        values[static_cast<std::size_t>(index)] = value;
    for (int pattern = 0; pattern < kNumPatterns; ++pattern)
        for (int index = 0; index < kNumParameters; ++index)
            engine.PatternParameters[pattern][index] = values[static_cast<std::size_t>(index)];
    for (int index = 0; index < kNumParameters; ++index)
    {
        engine.Parameters[index].target = values[static_cast<std::size_t>(index)];
        engine.Parameters[index].current = values[static_cast<std::size_t>(index)]; // settled from the start
    }
}

} // namespace

int main(int argc, char** argv)
{
    RenderOptions options;
    std::string error;
    if (!ParseRenderOptions(argc, argv, options, error))
    {
        std::fprintf(stderr, "vantrix_render: %s\n%s", error.c_str(), RenderUsage());
        return 2;
    }
    if (options.help)
    {
        std::fputs(RenderUsage(), stdout);
        return 0;
    }

    auto engine = std::make_unique<Synth808>();
    engine->SetSampleRate(static_cast<float>(options.sampleRate));
    engine->SetTempo(options.tempoBpm);
    SetInitialParameters(*engine, options);
    const int length = WritePattern(engine->PatternStore[0], options);
    if (!options.samplesFolder.empty())
    {
        std::string missing;
        const int loaded = LoadSampleContent(*engine, options.samplesFolder, missing);
        std::printf("%d recordings loaded from %s\n", loaded, options.samplesFolder.c_str());
        if (!missing.empty())
            std::fprintf(stderr, "vantrix_render: not loaded:\n%s", missing.c_str());
    }
    engine->QueuePattern(0);
    engine->Improved606 = engine->Improved808 = engine->Improved909 = options.improved ? 1 : 0;
    engine->MultioutEnabled = 1;
    engine->Start();

    double seconds = options.seconds;
    if (seconds <= 0.0)
        seconds =
            2.0 * length * engine->SamplesPerStep / kSpeedFactors[options.speed] / options.sampleRate + kRingOutSeconds;
    const auto frames = static_cast<std::size_t>(std::llround(seconds * options.sampleRate));

    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    // Bus 1 is written into the whole-file channels; the part buses are overwritten block by
    // block, and only their peaks are kept.
    std::vector<float> partBlock(2 * kNumParts * kBlockSamples, 0.0f);
    float partPeak[kNumParts] = {};
    int fires = 0;
    for (std::size_t start = 0; start < frames; start += kBlockSamples)
    {
        const int n = static_cast<int>(std::min<std::size_t>(kBlockSamples, frames - start));
        float* outputs[2 + 2 * kNumParts] = { left.data() + start, right.data() + start };
        for (int channel = 0; channel < 2 * kNumParts; ++channel)
            outputs[2 + channel] = partBlock.data() + static_cast<std::size_t>(channel) * kBlockSamples;
        engine->Render(outputs, 2 + 2 * kNumParts, n);
        fires += engine->StepFires.Count();
        for (int channel = 0; channel < 2 * kNumParts; ++channel)
            for (int i = 0; i < n; ++i)
                partPeak[channel / 2] = std::max(partPeak[channel / 2], std::fabs(outputs[2 + channel][i]));
    }

    float peak = 0.0f;
    for (std::size_t i = 0; i < frames; ++i)
        peak = std::max({ peak, std::fabs(left[i]), std::fabs(right[i]) });

    if (!WriteStereoWav16(options.outputPath, left, right, options.sampleRate, error))
    {
        std::fprintf(stderr, "vantrix_render: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %zu frames at %d Hz, %d steps at %.1f BPM, %d fires, ", options.outputPath.c_str(), frames,
                options.sampleRate, length, options.tempoBpm, fires);
    if (peak > 0.0f)
        std::printf("peak %.1f dBFS\n", 20.0 * std::log10(peak));
    else
        std::printf("silent\n");

    static constexpr const char* kPartNames[kNumParts] = { "BD", "SD", "LT", "MT", "HT", "RS",
                                                           "CP", "CB", "CY", "OH", "CH" };
    // Below this a part only carries denormal guards (a player fired with nothing loaded).
    static constexpr float kSilentBelow = 1e-6f; // -120 dBFS
    for (int part = 0; part < kNumParts; ++part)
    {
        if (partPeak[part] >= kSilentBelow)
            std::printf("%s peak %.1f dBFS\n", kPartNames[part], 20.0 * std::log10(partPeak[part]));
        else
            std::printf("%s silent\n", kPartNames[part]);
    }
    return 0;
}
