#pragma once

// A processor driven in-process the way a host drives it: a play head of our own, blocks of a
// fixed size, MIDI in, and the output and MIDI out collected at absolute sample positions.
//
// processBlock runs on the test's thread, so between blocks the test may read and write the
// engine directly: nothing else runs at the same time.
//
// The bridge tells the time by the rig's clock, which moves on with the audio the rig renders and
// with nothing else: once a block has run, audio counts as running (edits wait for the next block)
// until the rig releases its resources, however slowly the test runs on a loaded machine.

#include "engine/Synth808.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace vantrix::test
{

/** A host transport under the test's control. */
class TestPlayHead final : public juce::AudioPlayHead
{
public:
    /** false: the play head answers with nothing at all. */
    bool answers = true;
    /** false: the answer has no musical position and no tempo (as JUCE's standalone holder). */
    bool hasPosition = true;
    bool hasTempo = true;
    double ppq = 0.0;
    double bpm = 120.0;
    bool playing = false;
    int64_t timeInSamples = 0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!answers)
            return {};
        PositionInfo info;
        info.setTimeInSamples(timeInSamples);
        if (hasPosition)
        {
            info.setPpqPosition(ppq);
            info.setIsPlaying(playing);
            if (hasTempo)
                info.setBpm(bpm);
        }
        return info;
    }

    /** Moves on by one block while playing. */
    void Advance(int samples, double sampleRate)
    {
        timeInSamples += samples;
        if (playing)
            ppq += samples / sampleRate * bpm / 60.0;
    }
};

/** A MIDI message the processor sent, at its absolute sample. */
struct SentMidi
{
    long position;
    int status;
    int note;
    int velocity;
};

class ProcessorRig
{
public:
    explicit ProcessorRig(double sampleRate = 44100.0, int blockSize = 512, bool allBuses = false)
        : processor(std::make_unique<PluginProcessor>())
        , rate(sampleRate)
        , block(blockSize)
    {
        processor->bridge.UseClock(&clock);
        if (allBuses)
        {
            auto layout = processor->getBusesLayout();
            for (auto& bus : layout.outputBuses)
                bus = juce::AudioChannelSet::stereo();
            processor->setBusesLayout(layout);
        }
        processor->setPlayHead(&head);
        processor->setRateAndBufferSizeDetails(rate, block);
        processor->prepareToPlay(rate, block);
        channels.resize(static_cast<std::size_t>(std::max(2, processor->getTotalNumOutputChannels())));
    }

    ~ProcessorRig() { processor->releaseResources(); }

    PluginProcessor& operator*() { return *processor; }
    PluginProcessor* operator->() { return processor.get(); }
    Synth808& Engine() { return *processor->engine; }

    /** Processes one block with `input` (events at sample positions within the block) and
        collects everything. */
    void Block(const juce::MidiBuffer& input = {})
    {
        juce::AudioBuffer<float> buffer(static_cast<int>(channels.size()), block);
        juce::MidiBuffer midi(input);
        processor->processBlock(buffer, midi);
        for (std::size_t c = 0; c < channels.size(); ++c)
            channels[c].insert(channels[c].end(), buffer.getReadPointer(static_cast<int>(c)),
                               buffer.getReadPointer(static_cast<int>(c)) + block);
        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            sent.push_back({ position + metadata.samplePosition, message.getRawData()[0],
                             message.getRawDataSize() > 1 ? message.getRawData()[1] : -1,
                             message.getRawDataSize() > 2 ? message.getRawData()[2] : -1 });
        }
        position += block;
        head.Advance(block, rate);
        clock.fetch_add(static_cast<int64_t>(std::llround(block / rate * 1e9)));
    }

    void Blocks(int count)
    {
        for (int i = 0; i < count; ++i)
            Block();
    }

    /** Runs silent blocks until the smoothed master volume has settled, then forgets the output:
        renders that start after this are comparable sample for sample. */
    void WarmUp(int blocks = 8)
    {
        Blocks(blocks);
        Forget();
    }

    /** Drops the collected output and MIDI; positions count on. */
    void Forget()
    {
        for (auto& c : channels)
            c.clear();
        sent.clear();
        origin = position;
    }

    const std::vector<float>& Channel(int index) const { return channels[static_cast<std::size_t>(index)]; }
    const std::vector<float>& Left() const { return Channel(0); }

    /** Position of the first collected sample. */
    long Origin() const { return origin; }

    /** Writes one lane value into a step of a pattern. */
    void SetStep(int pattern, int step, int lane, int value)
    {
        Engine().PatternStore[pattern].steps[step].lanes[lane] = static_cast<uint8_t>(value);
    }

    /** The bridge's time in nanoseconds (above 0): it outlives the processor. */
    std::atomic<int64_t> clock { 1 };
    std::unique_ptr<PluginProcessor> processor;
    TestPlayHead head;
    double rate;
    int block;
    long position = 0;
    long origin = 0;
    std::vector<std::vector<float>> channels;
    std::vector<SentMidi> sent;
};

/** One message at `sample` of a block. */
inline void AddNote(juce::MidiBuffer& midi, int sample, int note, int velocity, int channel = 1)
{
    midi.addEvent(juce::MidiMessage::noteOn(channel, note, static_cast<juce::uint8>(velocity)), sample);
}

/** First index at or after `from` where |x| exceeds `threshold`, or -1. */
inline long FirstAbove(const std::vector<float>& x, float threshold, long from = 0)
{
    for (long i = from; i < static_cast<long>(x.size()); ++i)
        if (std::fabs(x[static_cast<std::size_t>(i)]) > threshold)
            return i;
    return -1;
}

/** Samples per step at `bpm` and `sampleRate` (a sixteenth note). */
inline double SamplesPerStep(double bpm, double sampleRate)
{
    return sampleRate * 60.0 / bpm / 4.0;
}

} // namespace vantrix::test
