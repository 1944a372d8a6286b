#include "engine/voices/CowBell808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <array>
#include <cmath>

namespace vantrix
{

namespace
{

static_assert(tables::kCowBell808RecordingLength == CowBell808::kTableLength,
              "the generated recording must have the length the voice reads");

using RecordingTable = std::array<std::int16_t, CowBell808::kTableLength>;

/** The recording as 16-bit values, converted once for every cowbell in the process. */
const std::int16_t* SharedRecording() noexcept
{
    static const RecordingTable table = [] {
        RecordingTable values {};
        ToInt16Table(tables::kCowBell808Recording, CowBell808::kTableLength, values.data());
        return values;
    }();
    return table.data();
}

/** Filter 1: frequency coefficient 0.5 x tone + 0.065 and damping 0.407; filter 2:
    0.67 - 0.1 x tone and 0.47 (coefficients at 44.1 kHz). */
constexpr float kFilter1Base = 0.065f;
constexpr float kFilter1PerTone = 0.5f;
constexpr float kFilter1Q = 0.407f;
constexpr float kFilter2Base = 0.67f;
constexpr float kFilter2PerTone = -0.1f;
constexpr float kFilter2Q = 0.47f;
/** Emphasis: 5 x (1.3 x (tone - 0.5))^2. */
constexpr float kEmphasisScale = 5.0f;
constexpr float kEmphasisSpread = 1.3f;
/** Largest frequency coefficient at low rates, well inside the filters' stable range (about 1.6
    at these dampings). */
constexpr double kMaxFilterF = 1.2;
/** Envelope fall per 44.1 kHz sample per unit of (1 - decay). */
constexpr double kEnvelopeFall = 0.0005;
/** Share of the distance to 1 that the hit gain recovers at each plain hit. */
constexpr float kGainRecovery = 0.92f;
constexpr float kAccentGain = 2.0f;
/** Tune is held inside this range (the engine passes -0.5..1.5): speed 1/8..8. */
constexpr float kTuneMin = -1.0f;
constexpr float kTuneMax = 2.0f;

/** The two-pass state-variable filter works like a plain one at twice the rate: its frequency
    coefficient is 2 sin(pi fc / (2 x rate)). This is the coefficient at the current rate that
    keeps the centre frequency of `fAt44k` at 44.1 kHz. */
float RateMatchedFilterF(float fAt44k, double rateRatio) noexcept
{
    const double half = std::fmin(std::fmax(0.5 * fAt44k, 0.0), 1.0);
    const double f = 2.0 * std::sin(std::asin(half) * rateRatio);
    return static_cast<float>(std::fmin(f, kMaxFilterF));
}

} // namespace

CowBell808::CowBell808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
    , table(SharedRecording())
{
    // This model's counter starts higher than the base's; it is reset at every hit.
    counter = 1000000;
}

void CowBell808::SetTune(float x) noexcept
{
    StoreSetting(tune, x, kTuneMin, kTuneMax, 0.5f);
}

void CowBell808::SetTone(float x) noexcept
{
    StoreSetting(tone, x, 0.0f, 1.0f, 0.5f);
}

void CowBell808::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 1.0f);
}

void CowBell808::UpdateCoefficients() noexcept
{
    // Below 44.1 kHz the voice computes on the 44.1 kHz tick (see RenderSteady).
    const double ratio = ComputesOnTicks() ? 1.0 : context.RateRatio();
    Coefficients& k = coefficients;
    k.tableStep = std::exp2(2.0 * (tune - 0.5)) * ratio;
    k.filter1F = RateMatchedFilterF(kFilter1PerTone * tone + kFilter1Base, ratio);
    k.filter1Q = kFilter1Q;
    k.filter2F = RateMatchedFilterF(kFilter2Base + kFilter2PerTone * tone, ratio);
    k.filter2Q = kFilter2Q;
    const float spread = (tone - 0.5f) * kEmphasisSpread;
    k.emphasis = kEmphasisScale * spread * spread;
    k.envelopeStep = OnePoleCoefficient((1.0 - decay) * kEnvelopeFall, ratio);
}

void CowBell808::StartHit(int hitVelocity) noexcept
{
    state.tablePosition = 0.0;
    tickPhase = 0.0;
    gain = gain + (1.0f - gain) * kGainRecovery;
    if (hitVelocity > 1)
        gain = kAccentGain * accent + 1.0f;
    state.envelope = 1.0;
}

int CowBell808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                             float& lastOut) noexcept
{
    return ComputesOnTicks() ? RenderSteadyAt<true>(pair, stride, count, lastOut)
                             : RenderSteadyAt<false>(pair, stride, count, lastOut);
}

template <bool OnTicks>
int CowBell808::RenderSteadyAt(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory, or read
    // them anew, sample after sample.
    const Coefficients k = coefficients;
    State st = state;
    Pulse g = TakePulse();
    const std::int16_t* const recording = table;
    const float hitGain = gain;
    const float outputLevel = level;
    const double rateRatio = context.RateRatio();
    float out = lastOut;

    int n = 0;
    for (; n < count && g.counter <= kActiveTableSamples; ++n)
    {
        // On the 44.1 kHz tick, the ticks that fall due in this sample (one at least, the rate
        // being below 44.1 kHz), the sample taking the last one's value: the filters run as they
        // do at 44.1 kHz (their upper resonance would otherwise sit at this rate's Nyquist
        // frequency) and the level stays that of the 44.1 kHz sound; what lies above the Nyquist
        // frequency folds down, as the table read folds it at these speeds anyway.
        int steps = 1;
        if constexpr (OnTicks)
            steps = AdvancePhase(g.tickPhase, rateRatio);
        for (; steps > 0; --steps)
        {
            g.counter += AdvancePhase(st.tableCountPhase, k.tableStep);
            st.envelope += k.envelopeStep * ((st.envelopeOffset + 0.0) - st.envelope);
            st.envelopeOffset = -st.envelopeOffset;

            const float o = g.denormal;
            g.denormal = -g.denormal;
            const float x = Interp16(static_cast<float>(st.tablePosition), recording, kTableLength) + o;
            st.tablePosition += k.tableStep;

            const float band1 = SvfStep(st.filter1, x, k.filter1F, k.filter1Q);
            const float y = band1 * k.emphasis + x;
            const float band2 = SvfStep(st.filter2, y, k.filter2F, k.filter2Q);
            out = (band2 * k.emphasis + y + o) * static_cast<float>(st.envelope) * hitGain * outputLevel;
        }

        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
