#pragma once

#include "engine/dsp/SquareBank.h"
#include "engine/dsp/StateVariableFilter.h"
#include "engine/voices/DrumVoice.h"

#include <atomic>
#include <cstddef>

namespace vantrix
{

/** The "808 Analog Emulation" hi-hat, open or closed (one instance of each, set with `SetType`).

    Six square oscillators at fixed, unrelated frequencies (the metallic source) through a
    band-pass, a clipper and a high-pass, under a linear envelope:
    - open: rises by 0.04 per tick to 1 (25 ticks), falls by 0.00004 per tick until it has lost
      the decay value (25000 ticks, 0.57 s, at decay 1), then by 0.0004 per tick to 0; a closed
      hat's hit (`SetClosedHatHit`) moves it to the fast fall at once. So it reaches 0 about
      25 + 25000 x decay + 2500 x (1 - decay) ticks after a hit from silence.
    - closed: rises by 0.05 per tick for 21 ticks, then falls by 0.12 % to 0.24 % per tick
      (decay 1 to 0), 60 dB in 0.13 s to 65 ms.
    The envelope level carries over: a hit while it is still at 0.8 climbs from 0.8. A strong hit
    lifts the output by accent squared plus one.

    Everything runs on the fixed 44.1 kHz tick and each tick's sample is held until the next, so
    the sound is the same at every rate and nothing alternates between ticks. A closed hat's hit
    is kept until a tick of the falling stage has used it, so no choke is lost between ticks or
    during the rise. The voice goes idle when its envelope, falling, has reached 1e-6 (-120 dB),
    and renders exact silence from then on.

    Thread: audio thread, except `SetClosedHatHit`, which may come from the message thread like
    `Trigger` (see `Generator`). */
class Hihat808 final : public DrumVoice<Hihat808>
{
public:
    /** `SetType` values. */
    static constexpr int kOpen = 0;
    static constexpr int kClosed = 1;
    /** A falling envelope at or below this level is silence: the voice goes idle. */
    static constexpr float kSilentEnvelope = 1e-6f;
    /** Longest a hit can sound, counted in 44.1 kHz ticks: a backstop far beyond the longest
        envelope (about 0.57 s). */
    static constexpr double kActiveSeconds = 4.0;

    /** Builds an idle open hat reading `context`. Message thread. */
    explicit Hihat808(VoiceContext& context) noexcept;

    /** Decay 0..1 ("OH decay" or "CH decay"): the open hat's slow fall lasts until it has lost
        this much; the closed hat falls by 0.0012 x 2^(1 - decay) per tick. Audio thread; stores
        only. */
    void SetDecay(float x) noexcept;

    /** Variant: `kOpen` or `kClosed` (the engine sets it every sample). Other values only store
        the number; the voice then behaves as an open hat with its filters unchanged. Audio
        thread; cheap when unchanged. */
    void SetType(int t) noexcept;

    /** A closed hat's hit (the closed-hat lane value; 0 or less is no hit). A sustaining open hat
        falls fast from the first tick of its falling stage after this; a hit of this voice clears
        a pending one. Audio or message thread. */
    void SetClosedHatHit(int value) noexcept
    {
        if (value > 0)
            closedHatHit.store(value, std::memory_order_release);
    }

    // Read-only views for tests and displays.
    float GetEnvelope() const noexcept { return state.envelope; }
    int GetStage() const noexcept { return state.stage; }
    bool IsChokePending() const noexcept { return closedHatHit.load(std::memory_order_relaxed) != 0; }

private:
    friend class DrumVoice<Hihat808>;
    static constexpr bool kRefreshes = true;
    static constexpr bool kTriggerBeforeRefresh = true;

    static constexpr int ActiveLimit() noexcept { return TickLimit(kActiveSeconds); }
    /** The kernel (see `DrumVoice`); the hat takes no noise. It also ends the sound in the sample
        in which the envelope falls silent: it renders that sample and the voice goes idle. */
    int RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows, float& lastOut) noexcept;
    void StartHit(int hitVelocity) noexcept;
    void UpdateCoefficients() noexcept;
    bool TakeClosedHatHit() noexcept
    {
        return closedHatHit.load(std::memory_order_relaxed) != 0
               && closedHatHit.exchange(0, std::memory_order_acquire) != 0;
    }

    static constexpr int kOscillators = 6;
    static constexpr int kStageRise = 0;
    static constexpr int kStageSlowFall = 1; // open; the closed hat's only fall
    static constexpr int kStageFastFall = 2; // open

    float decay = 0.5f;
    float accentAmount = 0.0f;
    std::atomic<int> closedHatHit { 0 };

    // The variant's constants.
    int variant = kOpen;
    float clipGain = 20.0f;
    float outputGain = 0.4f;
    float filter1F = 0.53f;
    float filter1Q = 1.0f;
    float filter2F = 0.53f;
    float filter2Q = 0.75f;

    /** The closed hat's fall per tick: 0.0012 x 2^(1 - decay), refreshed when the decay
        changes. */
    float closedFall = 0.0012f;

    /** What each 44.1 kHz tick steps. */
    struct State
    {
        /** The six oscillators (lanes 0..5), phase steps set once at construction. */
        SquareBank oscillators;
        SvfState bandPass;
        SvfState highPass;
        float envelope = 0.0f;
        int stage = -1;
    };
    State state;
};

} // namespace vantrix
