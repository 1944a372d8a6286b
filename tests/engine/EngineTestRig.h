#pragma once

// A whole engine driven the way the processor drives it: the instrument's initial parameter
// values in every pattern, patterns written step by step, and blocks rendered into a full set of
// 12 stereo buses, collecting the output and the sequencer's fires at absolute sample positions.

#include "engine/ParameterTable.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantrix::test
{

/** One sequencer fire at its absolute sample position. */
struct FireAt
{
    long position;
    int step;
    bool flam;
    StepRecord record;
};

/** What a render produced. */
struct EngineOutput
{
    std::vector<float> left, right;                                // bus 1
    std::array<std::vector<float>, kNumParts> partLeft, partRight; // buses 2..12
    std::vector<FireAt> fires;
};

class EngineRig
{
public:
    static constexpr int kBuses = 12;
    static constexpr int kChannels = 2 * kBuses;

    explicit EngineRig(double sampleRate = 44100.0, double bpm = 120.0)
        : engine(std::make_unique<Synth808>())
    {
        engine->SetSampleRate(static_cast<float>(sampleRate));
        engine->SetTempo(bpm);
        for (int pattern = 0; pattern < kNumPatterns; ++pattern)
            for (int index = 0; index < kNumParameters; ++index)
                engine->PatternParameters[pattern][index] = kInitialParameterValues[static_cast<std::size_t>(index)];
        for (int index = 0; index < kNumParameters; ++index)
            engine->Parameters[index].target = kInitialParameterValues[static_cast<std::size_t>(index)];
        // Start the smoothed master volume settled, as after a while of running.
        engine->Parameters[ParamMasterVolume].current = engine->Parameters[ParamMasterVolume].target;
        engine->Parameters[ParamMasterTune].current = engine->Parameters[ParamMasterTune].target;
    }

    Synth808& operator*() { return *engine; }
    Synth808* operator->() { return engine.get(); }

    /** Sets a parameter in every pattern's set and as the live target.

        Never inlined: GCC 12 vectorises a caller's loop over indices around this loop over
        patterns as one outer loop, takes the column writes for 16-byte aligned whatever the
        index, and stores them with an aligned instruction that faults. */
    [[gnu::noinline]] void SetParameter(int index, float value)
    {
        for (int pattern = 0; pattern < kNumPatterns; ++pattern)
            engine->PatternParameters[pattern][index] = value;
        engine->Parameters[index].target = value;
        if (index == ParamMasterVolume || index == ParamMasterTune)
            engine->Parameters[index].current = value;
    }

    /** Puts a part on a machine type in every pattern. */
    void SetMachine(int part, int code) { SetParameter(ParamFirstSelect + part, static_cast<float>(code) / 16.0f); }

    /** Writes one lane byte of a step: value 0..3, optionally with the flam flag. */
    void SetLane(int pattern, int step, int lane, int value, bool flam = false)
    {
        engine->PatternStore[pattern].steps[step].lanes[lane] = static_cast<uint8_t>(value | (flam ? kLaneFlamBit : 0));
    }

    void SetPart(int pattern, int step, int part, int value, bool flam = false)
    {
        SetLane(pattern, step, part + 1, value, flam);
    }

    /** Starts the sequencer from the top, as the processor does on a transport start. */
    void Start()
    {
        engine->Running = 1;
        engine->CurrentStep = 0;
        engine->StepPhase = 0.0;
        engine->SampleInStep = 0;
        engine->SampleCount = 0.0;
    }

    /** Renders `samples` samples in blocks of `block` into 12 stereo buses (bus 1 cleared before
        each block, as the processor does) and appends them to the output. */
    void Render(EngineOutput& out, long samples, int block = 512)
    {
        std::array<std::vector<float>, kChannels> channels;
        for (auto& channel : channels)
            channel.assign(static_cast<std::size_t>(block), 0.0f);
        std::array<float*, kChannels> pointers {};
        const long base = static_cast<long>(out.left.size());
        const auto total = static_cast<std::size_t>(base + samples);
        out.left.reserve(total);
        out.right.reserve(total);
        for (int part = 0; part < kNumParts; ++part)
        {
            out.partLeft[static_cast<std::size_t>(part)].reserve(total);
            out.partRight[static_cast<std::size_t>(part)].reserve(total);
        }
        long done = 0;
        while (done < samples)
        {
            const int n = static_cast<int>(std::min<long>(block, samples - done));
            for (int c = 0; c < kChannels; ++c)
            {
                std::fill(channels[static_cast<std::size_t>(c)].begin(), channels[static_cast<std::size_t>(c)].end(),
                          0.0f);
                pointers[static_cast<std::size_t>(c)] = channels[static_cast<std::size_t>(c)].data();
            }
            engine->Render(pointers.data(), kChannels, n);
            for (int i = 0; i < engine->StepFires.Count(); ++i)
            {
                const StepFire& fire = engine->StepFires[i];
                out.fires.push_back({ base + done + fire.sampleOffset, fire.step, fire.flam, fire.record });
            }
            out.left.insert(out.left.end(), channels[0].begin(), channels[0].begin() + n);
            out.right.insert(out.right.end(), channels[1].begin(), channels[1].begin() + n);
            for (int part = 0; part < kNumParts; ++part)
            {
                const auto& l = channels[static_cast<std::size_t>(2 * part + 2)];
                const auto& r = channels[static_cast<std::size_t>(2 * part + 3)];
                out.partLeft[static_cast<std::size_t>(part)].insert(out.partLeft[static_cast<std::size_t>(part)].end(),
                                                                    l.begin(), l.begin() + n);
                out.partRight[static_cast<std::size_t>(part)].insert(
                    out.partRight[static_cast<std::size_t>(part)].end(), r.begin(), r.begin() + n);
            }
            done += n;
        }
    }

    EngineOutput Render(long samples, int block = 512)
    {
        EngineOutput out;
        Render(out, samples, block);
        return out;
    }

    std::unique_ptr<Synth808> engine;
};

/** The main fires of a render, without the flam fires (every pattern has a flam amount, 64 in a
    new one, so every step also has a flam fire; it repeats only the lanes flagged for it). */
inline std::vector<FireAt> MainFires(const EngineOutput& out)
{
    std::vector<FireAt> fires;
    for (const FireAt& fire : out.fires)
        if (!fire.flam)
            fires.push_back(fire);
    return fires;
}

/** Index of the first sample that is not exactly 0, or -1. */
inline long FirstNonZero(const std::vector<float>& x, long from = 0)
{
    for (long i = from; i < static_cast<long>(x.size()); ++i)
        if (x[static_cast<std::size_t>(i)] != 0.0f)
            return i;
    return -1;
}

} // namespace vantrix::test
