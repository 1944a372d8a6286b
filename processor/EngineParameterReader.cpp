#include "processor/EngineParameterReader.h"

namespace vantrix
{

void EngineParameterReader::Bind(int index, juce::AudioProcessorParameter* parameter) noexcept
{
    if (index < 0 || index >= kNumParameters)
        return;
    const auto slot = static_cast<std::size_t>(index);
    floats[slot] = nullptr;
    integers[slot] = nullptr;
    others[slot] = parameter;

    if (const auto* floatParameter = dynamic_cast<const juce::AudioParameterFloat*>(parameter))
    {
        const auto& range = floatParameter->getNormalisableRange();
        if (range.start == 0.0f && range.end == 1.0f && range.skew == 1.0f)
            floats[slot] = floatParameter;
    }
    else if (const auto* intParameter = dynamic_cast<const juce::AudioParameterInt*>(parameter))
    {
        if (intParameter->getRange() == juce::Range<int>(0, 1))
            integers[slot] = intParameter;
    }
}

} // namespace vantrix
