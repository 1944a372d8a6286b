/*
 * Binds each engine parameter slot to a host parameter and works out how the slot is read. A float
 * over exactly 0..1 without skew, or an int over 0..1, is read through its own get(); any other
 * parameter is read through getValue(). A parameter that counts its writes is pointed at the
 * reader's shared counter. UnbindAll points every counting parameter away from that counter.
 */
#include "processor/EngineParameterReader.h"

#include "processor/CountedParameters.h"

namespace vantrix
{

void EngineParameterReader::Bind(int index, juce::AudioProcessorParameter* parameter) noexcept
{
    if (index < 0 || index >= kNumParameters)
        return;
    const auto slot = static_cast<std::size_t>(index);
    // Stops the slot's previous parameter from counting into this reader; if the same parameter is
    // bound again, it is hooked again below.
    if (auto* previous = dynamic_cast<WriteCountedParameter*>(others[slot]))
        previous->CountWritesInto(nullptr);
    floats[slot] = nullptr;
    integers[slot] = nullptr;
    others[slot] = parameter;

    if (const auto* floatParameter = dynamic_cast<const juce::AudioParameterFloat*>(parameter))
    {
        const auto& range = floatParameter->getNormalisableRange();
        // Only this exact range makes the normalised value equal the plain value, so get() can
        // stand in for getValue().
        if (range.start == 0.0f && range.end == 1.0f && range.skew == 1.0f)
            floats[slot] = floatParameter;
    }
    else if (const auto* intParameter = dynamic_cast<const juce::AudioParameterInt*>(parameter))
    {
        // An int over 0..1 gives 0 or 1 from get(), which equals its normalised value.
        if (intParameter->getRange() == juce::Range<int>(0, 1))
            integers[slot] = intParameter;
    }

    auto* countedParameter = dynamic_cast<WriteCountedParameter*>(parameter);
    if (countedParameter != nullptr)
        countedParameter->CountWritesInto(&writes);
    counted[slot] = countedParameter;
    // Any set bit makes Values() read every slot on every call; a null parameter clears the bit.
    uncounted.set(slot, parameter != nullptr && countedParameter == nullptr);
    // The next Values() reads everything again, the new parameter included.
    writes.fetch_add(1, std::memory_order_release);
}

void EngineParameterReader::UnbindAll() noexcept
{
    for (auto* parameter : others)
        if (auto* counted = dynamic_cast<WriteCountedParameter*>(parameter))
            counted->CountWritesInto(nullptr);
}

} // namespace vantrix
