#pragma once

// The built VST3 bundle, loaded as a VST3 host loads it: through JUCE's VST3 hosting, so every
// block passes the host side of the VST3 interface and the plug-in's own VST3 wrapper before it
// reaches processBlock.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace vantrix::bench
{

/** The bundle the build made (empty when this build has no VST3). */
std::string BuiltVst3Path();

/** Scans the bundle at `path` and creates an instance at `sampleRateHz` and `blockSamples`.
    Message thread. Throws std::runtime_error when it does not load. */
std::unique_ptr<juce::AudioPluginInstance> LoadBuiltVst3(const std::string& path, double sampleRateHz,
                                                         int blockSamples);

} // namespace vantrix::bench
