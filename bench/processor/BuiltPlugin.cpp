/*
 * Returns the VST3 bundle path fixed at build time and loads it through JUCE's VST3 hosting: scan
 * the bundle, create an instance from the first description found, throwing at each failing step.
 */
#include "BuiltPlugin.h"

#include <stdexcept>

#ifndef VANTRIX_BENCH_VST3_PATH
#define VANTRIX_BENCH_VST3_PATH ""
#endif

namespace vantrix::bench
{

std::string BuiltVst3Path()
{
    return VANTRIX_BENCH_VST3_PATH;
}

std::unique_ptr<juce::AudioPluginInstance> LoadBuiltVst3(const std::string& path, double sampleRateHz, int blockSamples)
{
    if (path.empty())
        throw std::runtime_error("this build has no VST3 plug-in");
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, path);
    if (found.isEmpty())
        throw std::runtime_error("no VST3 plug-in found in " + path);

    juce::String error;
    // Only the first type the scan reports is instantiated; any further types in the bundle are
    // ignored.
    auto instance = format.createInstanceFromDescription(*found[0], sampleRateHz, blockSamples, error);
    if (instance == nullptr)
        throw std::runtime_error("the VST3 plug-in " + path + " did not load: " + error.toStdString());
    return instance;
}

} // namespace vantrix::bench
