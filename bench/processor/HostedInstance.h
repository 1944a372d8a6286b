#pragma once

// One instrument instance driven as a host drives it: the processor built on the message thread
// with all its built-in content (or the built VST3 loaded as a host loads it), a bus layout
// chosen, prepareToPlay, then processBlock block by block on one buffer and one MIDI buffer that
// the host reuses, with its transport moving on.

#include "BenchPlayHead.h"

#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace vantrix::bench
{

/** How a host runs the instance. */
struct HostSetup
{
    double sampleRateHz = 44100.0;
    int blockSamples = 512;
    /** All 25 stereo buses enabled (as the VST2 plug-in always runs), else the main bus alone. */
    bool allBuses = false;
};

class HostedInstance
{
public:
    /** Builds the processor (with its built-in content, from the data folder $VANTRIX_DATA_DIR
        names). Message thread. */
    HostedInstance();

    /** Hosts a plug-in a format has loaded (see LoadBuiltVst3). Message thread. */
    explicit HostedInstance(std::unique_ptr<juce::AudioPluginInstance> plugin);

    /** Stops audio (releaseResources) and destroys the processor. */
    ~HostedInstance();

    HostedInstance(const HostedInstance&) = delete;
    HostedInstance& operator=(const HostedInstance&) = delete;

    /** Sets the bus layout, the play head, the rate and block size, calls prepareToPlay and sizes
        the host's buffer. Before the first block. Throws std::runtime_error when the processor
        refuses the layout. */
    void Prepare(const HostSetup& setup);

    /** The transport the instance sees from its next block on. */
    BenchPlayHead& Transport() noexcept { return playHead; }

    /** The processor built here; null for a loaded plug-in, whose processor lives behind its
        format's interface. */
    PluginProcessor* OwnProcessor() noexcept { return own; }

    /** From the next block on, each block's MIDI input carries the drum notes of its stretch of
        the timeline while the transport plays (see AddDrumNotes). */
    void PlayDrumNotes(bool on) noexcept { drumNotes = on; }

    /** One block: the MIDI input (empty, or the drum notes), processBlock, the transport moved on.
        The rendering thread; allocates nothing the processor does not. */
    void RenderBlock() noexcept;

    /** Largest magnitude on the main output pair in the last block. */
    float MainPeak() const;

    /** Channels of the host's buffer (2 per enabled bus). */
    int Channels() const noexcept { return buffer.getNumChannels(); }

private:
    std::unique_ptr<juce::AudioProcessor> processor;
    PluginProcessor* own = nullptr;
    BenchPlayHead playHead;
    HostSetup setup;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    bool drumNotes = false;
};

} // namespace vantrix::bench
