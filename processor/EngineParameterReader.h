#pragma once

#include "engine/EngineTypes.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vantrix
{

/** Reads the host parameters that drive the engine, once per render segment, without a virtual
    call each. Every one of them is a JUCE float or integer parameter over 0..1 without skew, whose
    normalised value equals its plain value, so the parameter's own atomic value is read directly;
    a parameter of any other shape is read through `getValue()`. The result is the same either way.

    Bound at construction (message thread); read on the audio thread. */
class EngineParameterReader
{
public:
    /** Remembers how to read engine parameter `index` (0..kNumParameters - 1). */
    void Bind(int index, juce::AudioProcessorParameter* parameter) noexcept;

    /** The normalised value of engine parameter `index`, as `getValue()` gives it. */
    float Read(int index) const noexcept
    {
        const auto slot = static_cast<std::size_t>(index);
        if (const auto* p = floats[slot])
            return p->get();
        if (const auto* p = integers[slot])
            return static_cast<float>(p->get());
        return others[slot] != nullptr ? others[slot]->getValue() : 0.0f;
    }

private:
    std::array<const juce::AudioParameterFloat*, kNumParameters> floats {};
    std::array<const juce::AudioParameterInt*, kNumParameters> integers {};
    std::array<const juce::AudioProcessorParameter*, kNumParameters> others {};
};

} // namespace vantrix
