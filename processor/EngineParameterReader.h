#pragma once

#include "engine/EngineTypes.h"
#include "processor/CountedParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>

namespace vantrix
{

/** Reads the host parameters that drive the engine on the audio thread. Every one of them is a
    JUCE float or integer parameter over 0..1 without skew, whose normalised value equals its plain
    value, so the parameter's own atomic value is read directly, without a virtual call; a
    parameter of any other shape is read through `getValue()`. The result is the same either way.

    The values of all of them are kept side by side (`Values`) and read again only after one of
    them was written: each bound parameter that counts its writes (see CountedParameters.h) counts
    them here, so a render segment with no new host value costs one load instead of a walk over
    166 parameter objects. While a bound parameter does not count its writes, every call reads
    them all.

    The counts also order the writes against other work: `WriteCount` taken when something is
    handed to the audio thread tells it later which parameters were written after that moment
    (`WrittenAfter`).

    Bound at construction (message thread), unbound before the parameters or the reader go; read on
    the audio thread (one thread at a time); `WriteCount` and `WrittenAfter` on any thread. */
class EngineParameterReader
{
public:
    EngineParameterReader() = default;
    ~EngineParameterReader() { UnbindAll(); }
    EngineParameterReader(const EngineParameterReader&) = delete;
    EngineParameterReader& operator=(const EngineParameterReader&) = delete;

    /** Remembers how to read engine parameter `index` (0..kNumParameters - 1) and has it count its
        writes here. */
    void Bind(int index, juce::AudioProcessorParameter* parameter) noexcept;

    /** Stops every bound parameter from counting its writes here. */
    void UnbindAll() noexcept;

    /** The normalised value of engine parameter `index`, as `getValue()` gives it now. */
    float Read(int index) const noexcept
    {
        const auto slot = static_cast<std::size_t>(index);
        if (const auto* p = floats[slot])
            return p->get();
        if (const auto* p = integers[slot])
            return static_cast<float>(p->get());
        return others[slot] != nullptr ? others[slot]->getValue() : 0.0f;
    }

    /** The writes of the bound parameters counted so far: a mark for this moment. */
    uint64_t WriteCount() const noexcept { return writes.load(std::memory_order_acquire); }

    /** True when engine parameter `index` was last written after the moment `count`
        (WriteCount) marked, by a write that kept its mark (see WriteCountedParameter). */
    bool WrittenAfter(int index, uint64_t count) const noexcept
    {
        const auto* parameter = counted[static_cast<std::size_t>(index)];
        return parameter != nullptr && parameter->LastWriteMark() > count;
    }

    /** Takes the mark off the last write of engine parameter `index` (see
        WriteCountedParameter::UnmarkLastWrite). */
    void UnmarkLastWrite(int index) noexcept
    {
        if (auto* parameter = counted[static_cast<std::size_t>(index)])
            parameter->UnmarkLastWrite();
    }

    /** The values of engine parameters 0..kNumParameters - 1 as `Read` gives them now: read
        again when a parameter was written since the last call, else the values that call read.
        Audio thread. */
    const float (&Values() noexcept)[kNumParameters]
    {
        const uint64_t count = writes.load(std::memory_order_acquire);
        if (count != valuesReadAt || !valuesRead || uncounted.any())
        {
            for (int i = 0; i < kNumParameters; ++i)
                values[i] = Read(i);
            valuesReadAt = count;
            valuesRead = true;
        }
        return values;
    }

private:
    /** Writes of the bound parameters, counted by the writers; and what `Values` last read at. */
    alignas(64) std::atomic<uint64_t> writes { 0 };
    uint64_t valuesReadAt = 0;
    bool valuesRead = false;
    /** Bound parameters that do not count their writes. */
    std::bitset<kNumParameters> uncounted;
    float values[kNumParameters] {};

    std::array<const juce::AudioParameterFloat*, kNumParameters> floats {};
    std::array<const juce::AudioParameterInt*, kNumParameters> integers {};
    std::array<juce::AudioProcessorParameter*, kNumParameters> others {};
    std::array<WriteCountedParameter*, kNumParameters> counted {};
};

} // namespace vantrix
