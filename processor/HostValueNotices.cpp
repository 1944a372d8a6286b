#include "processor/HostValueNotices.h"

namespace vantrix
{

HostValueNotices::HostValueNotices(
    const std::array<juce::AudioProcessorParameter*, kNumParameters>& hostParameters) noexcept
    : parameters(hostParameters)
{}

HostValueNotices::~HostValueNotices()
{
    stopTimer();
}

void HostValueNotices::Mark(int index) noexcept
{
    if (index < 0 || index >= kNumParameters)
        return;
    marks[static_cast<std::size_t>(index / 32)].fetch_or(1u << (index % 32), std::memory_order_release);
}

void HostValueNotices::Tell()
{
    for (std::size_t word = 0; word < marks.size(); ++word)
    {
        const uint32_t bits = marks[word].exchange(0, std::memory_order_acquire);
        for (int bit = 0; bit < 32; ++bit)
        {
            if ((bits & (1u << bit)) == 0)
                continue;
            // Listeners only: the value stays as the engine's side left it, and no write of ours
            // comes between the host's writes and the edits they are ordered against.
            if (auto* parameter = parameters[word * 32 + static_cast<std::size_t>(bit)])
                parameter->sendValueChangedMessageToListeners(parameter->getValue());
        }
    }
}

void HostValueNotices::Expect()
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    // The count first: a tick that stops the timer looks at it again afterwards (timerCallback).
    ticksLeft.store(kTicksAfterPost);
    startTimer(kPeriodMs);
}

void HostValueNotices::timerCallback()
{
    Tell();
    if (ticksLeft.fetch_sub(1) > 1)
        return;
    stopTimer();
    // An Expect that came while this tick stopped the timer: keep going for it.
    if (ticksLeft.load() > 0)
        startTimer(kPeriodMs);
}

} // namespace vantrix
