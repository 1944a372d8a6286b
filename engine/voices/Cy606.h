#pragma once

#include "engine/voices/DrumVoice.h"

#include <atomic>
#include <cstddef>
#include <limits>

namespace vantrix
{

/** The "606 Analog Emulation" cymbal (type 0), open hi-hat (type 1) and closed hi-hat (type 2).

    Each shapes the shared metallic source (`Metal606`, handed in every sample through
    `SetMetalInput`) through two band-passes with soft clippers and high-pass stages: path A, the
    bright main sound, under envelope A (a fast first fall to a floor, then a slow second fall,
    smoothed), and path B, a duller layer under envelope B that only the cymbal uses. The result
    is clipped again, so every output stays within 1.5 x level (3 x level for the cymbal).

    | type | first fall ends at | first / second fall per tick | path B fall | accent weight |
    |------|--------------------|------------------------------|-------------|---------------|
    | 0    | 0.1                | 0.0008 / 0.00008 of the rest | 0.00001     | 5             |
    | 1    | 0.3                | 0.00003 / 0.00007            | 0.00005     | 5             |
    | 2    | the decay value    | 0.1 / 0.001                  | 0.00005     | 20            |

    - Decay 0..1 scales every fall by 2^(1 - decay): 2 at decay 0, 1 at decay 1. For the closed
      hat it also sets the level its first fall stops at.
    - Tone (the cymbal's is 1 - "CY tone"; the hats keep 0.5) weighs path B.
    - A strong hit (velocity 2 or more) raises the level before the last clipper by
      accent x accent weight + 1 and, for the cymbal and open hat, speeds the falls.
    - A closed-hat hit written into the open hat (`SetClosedHatHit`) cuts its path A at once.
    - The voice goes idle 5 s after a hit.

    Everything runs on the fixed 44.1 kHz tick and is held between ticks; below 44.1 kHz the
    ticks that fall into one sample all see that sample's metallic input.

    Thread: audio thread (see `Generator`); `SetClosedHatHit` also from the message thread. */
class Cy606 final : public DrumVoice<Cy606>
{
public:
    static constexpr int kCymbal = 0;
    static constexpr int kOpenHat = 1;
    static constexpr int kClosedHat = 2;
    /** The voice goes idle this long after a hit (counted in 44.1 kHz ticks). */
    static constexpr double kActiveSeconds = 5.0;

    /** Builds an idle cymbal reading `context`. Message thread. */
    explicit Cy606(VoiceContext& context) noexcept;

    /** Renders one sample, adds it to both channels of `pair` (two floats) and returns it. An idle
        voice returns 0.0 and leaves `pair` alone. Audio thread. */
    float RenderInto(float* pair) noexcept
    {
        if (IsResting())
        {
            // A closed-hat hit while idle is consumed, so it cannot cut the next hit.
            if (closedHatHit.load(std::memory_order_relaxed) != 0)
                closedHatHit.exchange(0, std::memory_order_acquire);
            return 0.0f;
        }
        return DrumVoice::RenderInto(pair);
    }

    /** The metallic input comes sample by sample (`SetMetalInput`), so the voice renders one
        sample at a time. */
    void RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept = delete;

    /** Type 0 cymbal, 1 open hat, 2 closed hat; other values only store the type. Audio thread
        (the engine sets it every sample); cheap when unchanged. */
    void SetType(int newType) noexcept
    {
        if (newType != type)
            ApplyType(newType);
    }

    /** Decay 0..1 ("CY decay", "OH decay", "CH decay"). Audio thread; stores only. */
    void SetDecay(float x) noexcept;

    /** Weight of path B, 0..1 (the cymbal gets 1 - "CY tone"). Audio thread; stores only. */
    void SetTone(float x) noexcept;

    /** This sample's metallic source value (from `Metal606::Tick`). Audio thread. */
    void SetMetalInput(float m) noexcept;

    /** The closed hat's step value: a value other than 0 cuts path A at the next render. The
        step trigger writes it into the open hat whenever a closed hat fires, after triggering the
        open hat if its own lane fired too (which then cuts it at once). A hit written while the
        voice rests (silent, nothing pending) has nothing to cut and is dropped, so it cannot cut
        a later hit, whether or not the engine renders resting voices. Audio or message thread. */
    void SetClosedHatHit(int value) noexcept
    {
        if (!IsResting())
            closedHatHit.store(value, std::memory_order_release);
    }

    // Read-only views for tests and displays.
    int GetType() const noexcept { return type; }
    float GetEnvelopeA() const noexcept { return state.envelopeA; }
    float GetEnvelopeB() const noexcept { return state.envelopeB; }

private:
    friend class DrumVoice<Cy606>;
    static constexpr bool kRefreshes = true;

    /** The sound ends in `RenderSteady`, which takes a closed-hat hit before it ends a sound
        past `kActiveSeconds`. */
    static constexpr int ActiveLimit() noexcept { return std::numeric_limits<int>::max(); }
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void ApplyType(int newType) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;

    /** The two paths, each a band-pass, a soft clipper and two high-pass stages, kept side by
        side (lane 0 path A, lane 1 path B; lanes 2 and 3 idle) so both step at once with SSE.
        Each lane computes what one path alone computes, in the same order. */
    struct PathPair
    {
        static constexpr int kLanes = 4;

        alignas(16) float f[kLanes] = { 0.517f, 0.209f, 0.0f, 0.0f };
        alignas(16) float q[kLanes] = { 0.4f, 0.5f, 0.0f, 0.0f };
        alignas(16) float clip[kLanes] = { 20.0f, 20.0f, 1.0f, 1.0f };
        alignas(16) float coefficient[kLanes] = { 0.7f, 0.1f, 0.0f, 0.0f };
        alignas(16) float low[kLanes] {};
        alignas(16) float band[kLanes] {};
        alignas(16) float low1[kLanes] {};
        alignas(16) float low2[kLanes] {};
        alignas(16) float offset1[kLanes] = { 1e-8f, 1e-8f, 1e-8f, 1e-8f };
        alignas(16) float offset2[kLanes] = { 1e-8f, 1e-8f, 1e-8f, 1e-8f };

        /** Steps both paths with the same `input`; path A's output goes to `a`, B's to `b`. */
        void Step(float input, float& a, float& b) noexcept;
    };

    static constexpr int kStageFirst = 0;
    static constexpr int kStageSecond = 1;

    int type = -1;
    float decay = 0.0f;
    float tone = 0.5f;
    float metalInput = 0.0f;
    std::atomic<int> closedHatHit { 0 };
    float accentAmount = 0.0f;

    /** What the kernel reads: the type's falls, smoothing and weights, and the factor derived
        from the decay. */
    struct Shape
    {
        float rateA1 = 0.0008f;
        float rateA2 = 0.00008f;
        float smoothing = 0.0015f;
        float rateB = 0.00001f;
        float weightA = 3.0f;
        float weightB = 0.01f;
        float accentWeight = 5.0f;
        /** 2^(1 - decay), from the gain curve. */
        float decayFactor = 2.0f;
    };
    Shape shape;

    /** What each 44.1 kHz tick steps. The voice renders one sample at a time, so its kernel
        steps it in place. */
    struct State
    {
        PathPair paths;
        int stageA = -1;
        float envelopeA = 0.0f;
        float smoothedA = 0.0f;
        float envelopeB = 0.0f;
    };
    State state;
};

} // namespace vantrix
