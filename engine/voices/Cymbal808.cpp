#include "engine/voices/Cymbal808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <algorithm>
#include <array>

namespace vantrix
{

namespace
{

static_assert(tables::kCymbal808LoopLength == Cymbal808::kLoopLength,
              "the generated loop must have the length the voice reads");

using LoopTable = std::array<std::int16_t, Cymbal808::kLoopLength>;

/** The loop as 16-bit values, converted once for every cymbal in the process. */
const std::int16_t* SharedLoop() noexcept
{
    static const LoopTable table = [] {
        LoopTable values {};
        ToInt16Table(tables::kCymbal808Loop, Cymbal808::kLoopLength, values.data());
        return values;
    }();
    return table.data();
}

/** The metallic source: six square waves; the last three enter at 0.8. Each is +1 while its phase
    is above the pulse threshold, else -1. */
constexpr float kOscillatorHz[6] = { 202.0202f, 119.04762f, 212.76596f, 148.80952f, 303.0303f, 177.30496f };
constexpr float kSecondGroupWeight = 0.8f;
constexpr float kPulseThreshold = 0.67f;
/** The oscillators run at twice their nominal frequencies. */
constexpr float kOscillatorMultiplier = 2.0f;

/** Biquads, designed for the 44.1 kHz tick: w0 in radians per tick and bandwidth in octaves. */
constexpr float kBandPassW0 = 1.0f;
constexpr float kBandPassOctaves = 1.0f;
constexpr float kHighPassW0[3] = { 0.22f, 1.0f, 1.5f };
constexpr float kHighPassOctaves[3] = { 1.5f, 1.5f, 0.5f };
constexpr float kResonatorW0[6] = { 0.42f, 0.84f, 0.952f, 1.05f, 1.148f, 0.2721f };
constexpr float kResonatorOctaves = 0.03f;

/** The recording is doubled and clipped before its low-pass. */
constexpr float kRecordingGain = 2.0f;
/** One-pole rates per tick: the recording's and path A's low-pass, the output high-pass. */
constexpr float kRecordingLowRate = 0.25f;
constexpr float kPathALowRate = 0.4f;
constexpr float kOutputHighRate = 0.3f;

/** Envelopes: the ends of their rises (env1 rises closest to 1), their floor steps per tick, and
    how the three falls ease towards their common floor. */
constexpr float kEnvelope1RiseEnd = 0.999f;
constexpr float kEnvelopeRiseEnd = 0.99f;
constexpr float kFloorStep[3] = { 1e-7f, 2e-7f, 1e-7f };
constexpr float kFallTarget = 0.00001f;
constexpr float kFallEaseSlow = 0.0000125f;
constexpr float kFallEaseFast = 0.0001625f;

/** Rates each hit sets (mode 0 swells the recording in more slowly). */
constexpr float kAttack1Mode0 = 0.000575f;
constexpr float kAttack2Mode0 = 0.1f;
constexpr float kAttack1Other = 0.00115f;
constexpr float kAttack2Other = 0.2f;
constexpr float kDecay1AtHit = 0.00001f;
constexpr float kDecay2AtHit = 0.00005f;
constexpr float kAttack3AtHit = 0.5f;
constexpr float kDecay3AtHit = 0.0005f;

/** Accent memory: share of the distance covered at a plain hit (towards 0) and at a strong one
    (towards the accent), and the lift it gives. */
constexpr float kAccentForget = 0.8f;
constexpr float kAccentLearn = 0.9f;
constexpr float kAccentLift = 4.0f;

/** The tone takes the recording's share down by this much at tone 1. */
constexpr float kToneRecordingCut = 0.7f;
/** Scale of the mix into the output clamp. */
constexpr float kMixScale = 0.02f;

} // namespace

Cymbal808::Cymbal808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
    , loop(SharedLoop())
{
    // This model's counter starts at 15 s of samples at 44.1 kHz; it is reset at every hit.
    counter = 661500;
    DesignBandPass(state.bandPassB.c, kBandPassW0, kBandPassOctaves);
    BiquadCoefficients c;
    for (int i = 0; i < 3; ++i)
    {
        DesignHighPass(c, kHighPassW0[i], kHighPassOctaves[i]);
        state.highPasses.Design(i, c);
    }
    for (int i = 0; i < kResonators; ++i)
    {
        DesignBandPass(c, kResonatorW0[i], kResonatorOctaves);
        state.resonators.Design(i, c);
    }
    for (int i = 0; i < kOscillators; ++i)
        state.oscillators.steps[i] =
            kOscillatorHz[i] * kOscillatorMultiplier / static_cast<float>(VoiceContext::kTickRateHz);
}

void Cymbal808::SetTone(float x) noexcept
{
    tone = ClampControl(x, 0.0f, 1.0f, 0.5f);
}

void Cymbal808::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.5f);
}

void Cymbal808::UpdateCoefficients() noexcept
{
    fallScale = 2.0f * GainAt(1.0f - decay);
}

void Cymbal808::StartHit(int hitVelocity) noexcept
{
    if (hitVelocity < 2)
        accentMemory += kAccentForget * (state.offset - accentMemory);
    else
        accentMemory += kAccentLearn * ((state.offset + accent) - accentMemory);

    switch (mode)
    {
    case 0:
        attacks[0] = kAttack1Mode0;
        attacks[1] = kAttack2Mode0;
        pathWeight[0] = 2.0f;
        pathWeight[1] = 8.0f;
        pathWeight[2] = 25.0f;
        break;
    case 1: // path A alone
        attacks[0] = kAttack1Other;
        attacks[1] = kAttack2Other;
        clippedAWeight = 1.0f;
        pathWeight[0] = 0.0f;
        pathWeight[1] = 8.0f;
        pathWeight[2] = 0.0f;
        break;
    case 2: // path B alone
        attacks[0] = kAttack1Other;
        attacks[1] = kAttack2Other;
        pathWeight[0] = 0.0f;
        pathWeight[1] = 0.0f;
        pathWeight[2] = 50.0f;
        clippedBWeight = 1.0f;
        break;
    default: break;
    }
    attacks[2] = kAttack3AtHit;
    state.falls[0] = kDecay1AtHit;
    state.falls[1] = kDecay2AtHit;
    state.falls[2] = kDecay3AtHit;
    for (Envelope& e : state.envelopes)
        e.stage = 0; // the values carry on from where they are
}

float Cymbal808::Tick() noexcept
{
    State& st = state;

    // Envelopes: a rise towards 1, then a fall towards 0 scaled by the decay.
    constexpr float kRiseEnds[3] = { kEnvelope1RiseEnd, kEnvelopeRiseEnd, kEnvelopeRiseEnd };
    const float o = st.offset;
    for (int i = 0; i < 3; ++i)
    {
        Envelope& e = st.envelopes[i];
        if (e.stage == 0)
        {
            e.value += (1.0f + o - e.value) * attacks[i];
            if (e.value > kRiseEnds[i])
                e.stage = 1;
        }
        else if (e.stage == 1)
        {
            e.value += (o - e.value) * st.falls[i] * fallScale;
            e.value = std::max(e.value, 0.0f);
        }
    }
    st.falls[0] += (kFallTarget - st.falls[0]) * kFallEaseSlow;
    st.falls[1] += (kFallTarget - st.falls[1]) * kFallEaseSlow;
    st.falls[2] += (kFallTarget - st.falls[2]) * kFallEaseFast;
    for (int i = 0; i < 3; ++i)
    {
        Envelope& e = st.envelopes[i];
        e.value = std::max(e.value - kFloorStep[i], 0.0f) + o;
    }
    st.offset = -st.offset;
    const float p = st.offset; // the offset for the rest of this tick

    // The metallic source.
    alignas(16) float squares[SquareBank::kLanes];
    st.oscillators.Step(kPulseThreshold, squares);
    const float sum =
        squares[0] + squares[1] + squares[2] + kSecondGroupWeight * (squares[3] + squares[4] + squares[5]);
    const float b = st.bandPassB.Step(sum);
    const float clippedA = std::clamp(b * clippedAWeight, -1.0f, 1.0f);
    const float clippedB = std::clamp(b * clippedBWeight, -1.0f, 1.0f);

    // The recording, looping.
    const float s = std::clamp(
        static_cast<float>(loop[st.loopIndex]) / static_cast<float>(kInt16TableScale) * kRecordingGain, -1.0f, 1.0f);
    if (++st.loopIndex >= kLoopLength)
        st.loopIndex = 0;
    const float p1 = st.recordingLow.Step(s, kRecordingLowRate);
    const float p2 = st.pathALow.Step(clippedA, kPathALowRate);

    alignas(16) float h[4];
    st.highPasses.Step(p1 * st.envelopes[0].value + p, p2 * st.envelopes[1].value + p,
                       clippedB * st.envelopes[2].value + p, 0.0f, h);

    const float y = (1.0f - kToneRecordingCut * tone) * h[0] * pathWeight[0] + h[1] * pathWeight[1]
                    + h[2] * pathWeight[2] * tone + p;
    alignas(16) float rings[decltype(st.resonators)::kLanes];
    st.resonators.StepAll(y, rings);
    float rung = 0.0f; // summed in resonator order, as one by one
    for (int i = 0; i < kResonators; ++i)
        rung += rings[i];
    const float z = y + rung + st.resonatorOffset;
    st.resonatorOffset = -st.resonatorOffset;

    // Output high-pass: subtract a one-pole low-pass.
    const float l = st.outputLow.Step(z, kOutputHighRate);
    return std::clamp((z - l) * kMixScale * (kAccentLift * accentMemory + 1.0f), -1.0f, 1.0f);
}

int Cymbal808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                            float& lastOut) noexcept
{
    // Unlike the other models, the tick steps the state where it lives, in a function of its
    // own: most of the state is the filter banks', which stay in memory whatever the form, and
    // the scalars would not fit the registers beside them. (Measured with callgrind: the kernel
    // stepping a copy of the state costs about 7 % more, stepping it in place inside the loop
    // about 40 % more.)
    Pulse g = TakePulse();
    const int limit = ActiveLimit();
    const double rateRatio = context.RateRatio();
    float out = lastOut;

    int n = 0;
    for (; n < count && g.counter <= limit; ++n)
    {
        const int ticksDue = AdvancePhaseInRun(g.tickPhase, rateRatio, n);
        for (int k = 0; k < ticksDue; ++k)
            g.held = Tick();

        ++g.counter; // counts output samples
        out = (g.held + state.offset) * kOutputScale * level;
        float* pairAt = pair + n * stride;
        pairAt[0] += out;
        pairAt[1] += out;
    }

    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
