#pragma once

// What every test that loads the built plug-ins shares: the two formats, loading one as a host does,
// reaching a VST2 plug-in's own interface, and handing it a state block the way each kind of host
// does. The including target defines VANTRIX_VST3_PATH and VANTRIX_VST2_PATH (the built artefacts).

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>

namespace vantrix::test
{

struct PluginFormatCase
{
    const char* name;
    const char* path;
    bool isVst3;
};

inline void PrintTo(const PluginFormatCase& c, std::ostream* os)
{
    *os << c.name;
}

inline const PluginFormatCase kPluginFormats[] = {
    { "VST3", VANTRIX_VST3_PATH, true },
    { "VST2", VANTRIX_VST2_PATH, false },
};

/** Names parameterised tests after the format. */
struct PluginFormatName
{
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};

struct LoadedPlugin
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

/** Scans the built plug-in and creates an instance, as a host does; no instance when that fails. */
inline LoadedPlugin LoadPlugin(const PluginFormatCase& which, double sampleRate = 44100.0, int blockSize = 512)
{
    LoadedPlugin loaded;
    if (which.isVst3)
        loaded.format = std::make_unique<juce::VST3PluginFormat>();
    else
        loaded.format = std::make_unique<juce::VSTPluginFormat>();

    juce::OwnedArray<juce::PluginDescription> found;
    loaded.format->findAllTypesForFile(found, which.path);
    if (found.isEmpty())
        return loaded;

    loaded.description = *found[0];
    juce::String error;
    loaded.instance = loaded.format->createInstanceFromDescription(loaded.description, sampleRate, blockSize, error);
    return loaded;
}

/** The plug-in alone, loaded as LoadPlugin does (null if it did not load). */
inline std::unique_ptr<juce::AudioPluginInstance> LoadInstance(const PluginFormatCase& which)
{
    return LoadPlugin(which).instance;
}

/** The AEffect of a loaded VST2 plug-in; null for any other format. */
inline void* FindVst2Effect(juce::AudioPluginInstance& instance)
{
    struct EffectFinder : juce::ExtensionsVisitor
    {
        void visitVSTClient(const VSTClient& client) override { effect = client.getAEffectPtr(); }
        void* effect = nullptr;
    } finder;
    instance.getExtensions(finder);
    return finder.effect;
}

/** Calls a VST2 plug-in's dispatcher with an opcode given as its interface number. */
inline intptr_t DispatchVst2(void* effect, int opcode, int index, intptr_t value, void* ptr, float opt = 0.0f)
{
    struct Effect
    {
        int32_t magic;
        intptr_t (*dispatcher)(void*, int32_t, int32_t, intptr_t, void*, float);
    };
    return static_cast<Effect*>(effect)->dispatcher(effect, opcode, index, value, ptr, opt);
}

/** Hands our own state block to the plug-in the way each kind of host does: a VST3 host puts it in
    the component's state (JUCE's host keeps that inside its own XML container), a VST2 host sends
    it as the bank chunk. */
inline void RestorePluginState(juce::AudioPluginInstance& instance, bool isVst3, const juce::MemoryBlock& block)
{
    if (isVst3)
    {
        juce::XmlElement container("VST3PluginState");
        container.createNewChildElement("IComponent")->addTextElement(block.toBase64Encoding());
        juce::MemoryBlock hostBlob;
        juce::AudioProcessor::copyXmlToBinary(container, hostBlob);
        instance.setStateInformation(hostBlob.getData(), static_cast<int>(hostBlob.getSize()));
        return;
    }

    constexpr int kSetChunk = 24;
    void* effect = FindVst2Effect(instance);
    ASSERT_NE(effect, nullptr);
    DispatchVst2(effect, kSetChunk, 0, static_cast<intptr_t>(block.getSize()), const_cast<void*>(block.getData()));
}

} // namespace vantrix::test
