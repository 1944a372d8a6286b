#pragma once

#include "engine/dsp/ControlValue.h"
#include "engine/voices/Generator.h"

#include <cstddef>
#include <cstdint>

namespace vantrix
{

/** What the analog drum models share around their sound: the one-sample render (take a hit, end
    the sound past its limit, render one step), the run render, and the refresh of coefficients
    after a setting or the engine's rate changed. `Voice` (the model, deriving from
    `DrumVoice<Voice>`) supplies:

    - `StartHit(velocity)`: restarts the sound for a taken hit;
    - `ActiveLimit()`: the counter value past which the sound ends;
    - `RenderSteady(pair, stride, count, noiseRows, lastOut)`: its kernel, which renders up to
      `count` samples into `pair + n x stride` from a copy of its state, takes the noise of sample
      n from `noiseRows + n x VoiceContext::kMaxTicksPerSample`, leaves the last sample's value in
      `lastOut`, stops once the counter passes the limit and returns how many it rendered;
    - optionally `UpdateCoefficients()`, which derives its coefficients from the settings and the
      rate; with it, `kRefreshes` is true and the setters store through `StoreSetting`. Where the
      coefficients depend on the rate, `kDerivesFromRate` is true too. The refresh comes before
      a hit is taken, unless `kTriggerBeforeRefresh` is true: then it comes after the hit, and
      only while the voice sounds.

    The one-sample render and the run both go through `RenderSteady`, so the sound has one
    kernel. Audio thread (see `Generator`). */
template <typename Voice>
class DrumVoice : public Generator
{
public:
    using Generator::Generator;

    /** Renders one sample, adds it to both channels of `pair` (two floats) and returns it. An idle
        voice returns 0.0 and leaves `pair` alone. Audio thread. */
    float RenderInto(float* pair) noexcept
    {
        if (IsResting())
            return 0.0f;
        if constexpr (Voice::kRefreshes && !Voice::kTriggerBeforeRefresh)
            RefreshIfChanged();
        if (const int hitVelocity = TakeTrigger())
            Self().StartHit(hitVelocity);
        if (!active)
            return 0.0f;
        if constexpr (Voice::kRefreshes && Voice::kTriggerBeforeRefresh)
            RefreshIfChanged();
        if (counter > Self().ActiveLimit())
        {
            GoIdle();
            return 0.0f;
        }
        float out = 0.0f;
        Self().RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
        return out;
    }

    /** Renders `count` samples into the pairs `firstPair + s x stride`, exactly as `count` calls
        of `RenderInto` with each sample's noise selected would (see
        `RenderRunInSteadyStretches`). Audio thread. */
    void RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
    {
        float out = 0.0f;
        RenderRunInSteadyStretches(Self(), firstPair, stride, count, Voice::kDerivesFromRate ? &rateSerial : nullptr,
                                   [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                       // A setting changed since the last render is applied by the
                                       // one-sample render first.
                                       return Voice::kRefreshes && settingsChanged
                                                  ? 0
                                                  : Self().RenderSteady(pair, step, samples, noiseRows, out);
                                   });
    }

protected:
    /** Defaults for a model without settings of its own. */
    static constexpr bool kRefreshes = false;
    static constexpr bool kDerivesFromRate = false;
    static constexpr bool kTriggerBeforeRefresh = false;

    /** Stores a setting (`StoreControl`) and notes a change for the next render to refresh the
        coefficients. */
    void StoreSetting(float& field, float value, float lo, float hi, float fallback) noexcept
    {
        if (StoreControl(field, value, lo, hi, fallback))
            settingsChanged = true;
    }

    /** Adds a sample to both channels of `pair` (two floats): the kernels' output. */
    static void AddToPair(float* pair, float value) noexcept
    {
        pair[0] += value;
        pair[1] += value;
    }

    /** What a kernel steps of the base's state, copied in before a stretch and back after it. */
    struct Pulse
    {
        double tickPhase;
        int counter;
        float held;
        float denormal;
    };
    Pulse TakePulse() const noexcept { return { tickPhase, counter, heldOutput, denormalOffset }; }
    void StorePulse(const Pulse& pulse) noexcept
    {
        tickPhase = pulse.tickPhase;
        counter = pulse.counter;
        heldOutput = pulse.held;
        denormalOffset = pulse.denormal;
    }

    /** True after a setting changed, until the coefficients are refreshed. */
    bool settingsChanged = true;
    /** The engine's rate the coefficients were derived at (`VoiceContext::RateSerial`). */
    std::uint32_t rateSerial = 0;

private:
    Voice& Self() noexcept { return static_cast<Voice&>(*this); }

    /** Refreshes the coefficients after a setting or the rate changed (every render under the
        reference rendering). */
    void RefreshIfChanged() noexcept
    {
        if (!settingsChanged && !RateNeedsUpdate(rateSerial))
            return;
        Self().UpdateCoefficients();
        rateSerial = context.RateSerial();
        settingsChanged = false;
    }
};

} // namespace vantrix
