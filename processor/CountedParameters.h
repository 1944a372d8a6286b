#pragma once

// Host parameters whose writes are counted, so that the audio thread can tell in one load whether
// any of them changed since it last read them all, and which of them were written after a given
// moment (see EngineParameterReader).

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace vantrix
{

/** The counting side of a host parameter: every write of its value (JUCE's setValue, from any
    thread: the host, the editor's notifying writes, MIDI controllers, state restore, a pattern's
    stored values applied) adds one to the counter it was given, after the new value is stored,
    and the parameter keeps the count its write reached as the write's mark. So a reader that loads
    the counter (acquire) before it reads the values sees every later write as a new count, and a
    write whose mark is above a count taken earlier came after that moment. */
class WriteCountedParameter
{
public:
    /** Where writes are counted from now on (null: nowhere). Set before other threads use the
        parameter, and cleared before the counter goes. */
    void CountWritesInto(std::atomic<uint64_t>* counter) noexcept { writes = counter; }

    /** The count the last write reached, or 0 when the last write was unmarked since (or none was
        counted). */
    uint64_t LastWriteMark() const noexcept { return lastWrite.load(std::memory_order_acquire); }

    /** Takes the mark off the last write: a write that only restates what the engine holds (a
        pattern's stored value put into the parameter by the engine's owner) is no one's newer
        word on the value. */
    void UnmarkLastWrite() noexcept { lastWrite.store(0, std::memory_order_release); }

protected:
    WriteCountedParameter() = default;
    ~WriteCountedParameter() = default;
    WriteCountedParameter(const WriteCountedParameter&) = delete;
    WriteCountedParameter& operator=(const WriteCountedParameter&) = delete;

    void CountWrite() noexcept
    {
        if (writes != nullptr)
            lastWrite.store(writes->fetch_add(1, std::memory_order_acq_rel) + 1, std::memory_order_release);
    }

private:
    std::atomic<uint64_t>* writes = nullptr;
    std::atomic<uint64_t> lastWrite { 0 };
};

/** A float host parameter whose writes are counted. */
class CountedFloatParameter final
    : public juce::AudioParameterFloat
    , public WriteCountedParameter
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

private:
    void valueChanged(float) override { CountWrite(); }
};

/** An integer host parameter whose writes are counted, and which hosts see as taking whole
    steps: JUCE's AudioParameterInt counts its steps but calls itself continuous, and the plug-in
    wrappers hand hosts the step count of discrete parameters only. */
class CountedIntParameter final
    : public juce::AudioParameterInt
    , public WriteCountedParameter
{
public:
    using juce::AudioParameterInt::AudioParameterInt;
    bool isDiscrete() const override { return true; }

private:
    void valueChanged(int) override { CountWrite(); }
};

} // namespace vantrix
