#include "HostedInstance.h"

#include "BenchDrumNotes.h"

#include <algorithm>
#include <stdexcept>

namespace vantrix::bench
{

namespace
{
/** Room reserved in the host's MIDI buffer, in bytes, so neither the drum notes nor the
    processor's note output ever make it grow on the rendering thread. */
constexpr int kMidiBufferBytes = 8192;
} // namespace

HostedInstance::HostedInstance()
{
    auto built = std::make_unique<PluginProcessor>();
    own = built.get();
    processor = std::move(built);
}

HostedInstance::HostedInstance(std::unique_ptr<juce::AudioPluginInstance> plugin)
    : processor(std::move(plugin))
{
    if (processor == nullptr)
        throw std::runtime_error("no plug-in to host");
}

HostedInstance::~HostedInstance()
{
    processor->releaseResources();
}

void HostedInstance::Prepare(const HostSetup& hostSetup)
{
    setup = hostSetup;
    // A new processor has its main bus alone enabled; the VST2 plug-in enables every bus.
    if (setup.allBuses)
    {
        auto layout = processor->getBusesLayout();
        for (auto& bus : layout.outputBuses)
            bus = juce::AudioChannelSet::stereo();
        if (!processor->setBusesLayout(layout))
            throw std::runtime_error("the processor refused all of its buses enabled");
    }

    processor->setPlayHead(&playHead);
    processor->setRateAndBufferSizeDetails(setup.sampleRateHz, setup.blockSamples);
    processor->prepareToPlay(setup.sampleRateHz, setup.blockSamples);

    buffer.setSize(std::max(2, processor->getTotalNumOutputChannels()), setup.blockSamples);
    buffer.clear();
    midi.ensureSize(kMidiBufferBytes);
}

void HostedInstance::RenderBlock() noexcept
{
    midi.clear();
    if (drumNotes && playHead.playing)
        AddDrumNotes(midi, playHead.timeInSamples, setup.blockSamples, setup.sampleRateHz, playHead.bpm);
    processor->processBlock(buffer, midi);
    playHead.Advance(setup.blockSamples, setup.sampleRateHz);
}

float HostedInstance::MainPeak() const
{
    return std::max(buffer.getMagnitude(0, 0, buffer.getNumSamples()),
                    buffer.getMagnitude(1, 0, buffer.getNumSamples()));
}

} // namespace vantrix::bench
