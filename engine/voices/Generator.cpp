#include "engine/voices/Generator.h"

#include "engine/dsp/GainCurve.h"

#include <cmath>

namespace vantrix
{

Generator::Generator(VoiceContext& voiceContext) noexcept
    : context(voiceContext)
{
    // Fill the shared gain table here, on the building thread, so the audio thread never does.
    (void)GainCurve();
}

Generator::~Generator() = default;

void Generator::Process(float* /*output*/, int /*sampleCount*/, const int* /*flags*/) noexcept {}

float Generator::Tick() noexcept
{
    return 0.0f;
}

void Generator::SetLevelScale(float value) noexcept
{
    if (!std::isfinite(value))
        value = 0.0f; // no scaling rather than a NaN level
    levelScale = (1.0f - value) + TakeDenormalOffset();
}

void Generator::SetAux(float value) noexcept
{
    aux = value;
}

void Generator::Trigger(int newVelocity) noexcept
{
    if (newVelocity > 0)
    {
        velocity.store(newVelocity, std::memory_order_release);
        context.NoteWake();
    }
}

void Generator::Choke(int value) noexcept
{
    if (value > 0)
    {
        chokeFlag = 1;
        context.NoteWake();
    }
}

void Generator::SetTag(std::int64_t value) noexcept
{
    tag = value;
}

void Generator::SetTuneRange(float value) noexcept
{
    tuneRange = value;
}

float Generator::GetTuneRange() const noexcept
{
    return tuneRange;
}

} // namespace vantrix
