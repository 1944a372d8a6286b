#include "engine/voices/Snare808.h"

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

static_assert(tables::kSnare808BodyALength == Snare808::kBodyLength
                  && tables::kSnare808BodyBLength == Snare808::kBodyLength,
              "the generated bodies must have the length the voice reads");

using BodyTable = std::array<std::int16_t, Snare808::kBodyLength>;

BodyTable ConvertBody(const float* source) noexcept
{
    BodyTable values {};
    ToInt16Table(source, Snare808::kBodyLength, values.data());
    return values;
}

/** The two bodies as 16-bit values, converted once for every snare in the process. */
const std::int16_t* SharedBodyA() noexcept
{
    static const BodyTable table = ConvertBody(tables::kSnare808BodyA);
    return table.data();
}

const std::int16_t* SharedBodyB() noexcept
{
    static const BodyTable table = ConvertBody(tables::kSnare808BodyB);
    return table.data();
}

/** The noise path's two low-pass stages: share of the distance covered per tick. */
constexpr float kNoiseLow1Coefficient = 0.1f;
constexpr float kNoiseLow2Coefficient = 0.15f;
/** The noise enters its filter at a tenth of full scale. */
constexpr float kNoiseInputGain = 0.1f;
/** The tone's gain factor enters the envelope fall squared and with this weight. */
constexpr float kToneDecayWeight = 0.75f;
/** Mix: noise weight, overall gain, and the accent's effect on the whole and on the noise. */
constexpr float kNoiseMix = 5.0f;
constexpr float kOutputGain = 3.0f;
constexpr float kAccentGain = 2.0f;
constexpr float kAccentNoiseGain = 0.6f;
/** The rise ends once the envelope passes this value. */
constexpr float kAttackEnd = 0.99f;

} // namespace

Snare808::Snare808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
    , bodyA(SharedBodyA())
    , bodyB(SharedBodyB())
{}

void Snare808::SetTune(float x) noexcept
{
    tune = ClampControl(x, 0.0f, 1.0f, 0.5f);
}

void Snare808::SetSnappy(float x) noexcept
{
    snappy = ClampControl(x, 0.0f, kMaxSnappy, 0.0f);
}

void Snare808::SetTone(float x) noexcept
{
    StoreSetting(tone, x, 0.0f, 1.0f, 0.5f);
}

void Snare808::UpdateCoefficients() noexcept
{
    // 2^(1 - tone), 1..2, enters squared: the fall per tick spans a factor of 4.
    const float g = GainAt(1.0f - tone);
    noiseDecayPerTick = kNoiseDecay * kToneDecayWeight * g * g;
}

void Snare808::StartHit(int hitVelocity) noexcept
{
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
    state.noiseEnv = 0.0f;
    state.noiseEnvStage = kEnvelopeAttack;
    state.bodyPosition = 0.0;
}

int Snare808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                           float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory, or read
    // them anew, sample after sample.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const std::int16_t* const tableA = bodyA;
    const std::int16_t* const tableB = bodyB;
    const float fall = noiseDecayPerTick;
    const float noiseScale = snappy;
    const float noiseAccent = kAccentNoiseGain * accentAmount + 1.0f;
    const float bodyMix = tune;
    const float outputLevel = level;
    const float outputAccent = kAccentGain * accentAmount + 1.0f;
    float out = lastOut;

    // One 44.1 kHz tick of the noise path.
    const auto tick = [&](float noise) noexcept {
        // Band-passed noise under the envelope (value from before this tick's step).
        const float band = SvfStep(st.noiseFilter, noise * kNoiseInputGain, kNoiseFilterF, kNoiseFilterQ);
        const float n = band * st.noiseEnv + g.denormal;

        // First low-pass, then a low-pass of what it removed: a gentle band around the snare rattle.
        st.noiseLow1 += kNoiseLow1Coefficient * ((st.noiseLow1Offset + n) - st.noiseLow1);
        st.noiseLow1Offset = -st.noiseLow1Offset;
        st.noiseLow2 += kNoiseLow2Coefficient * (((n - st.noiseLow1) + st.noiseLow2Offset) - st.noiseLow2);
        st.noiseLow2Offset = -st.noiseLow2Offset;
        g.held = st.noiseLow2;

        if (st.noiseEnvStage == kEnvelopeAttack)
        {
            st.noiseEnv += kNoiseAttack;
            if (st.noiseEnv > kAttackEnd)
                st.noiseEnvStage = kEnvelopeDecay;
        }
        else if (st.noiseEnvStage == kEnvelopeDecay)
        {
            st.noiseEnv += fall * ((st.noiseEnvOffset + 0.0f) - st.noiseEnv);
            st.noiseEnvOffset = -st.noiseEnvOffset;
        }

        ++g.counter;
        g.denormal = -g.denormal;
    };

    int n = 0;
    for (; n < count && g.counter <= ActiveLimit(); ++n)
    {
        const float bodyAt = static_cast<float>(st.bodyPosition);
        const float b = Interp16(bodyAt, tableB, kBodyLength);
        const float a = Interp16(bodyAt, tableA, kBodyLength);
        const float heldNoise = g.held; // the noise of the previous tick

        RunTicksInRun(g.tickPhase, rateRatio, n, noiseRows, tick);

        const float mixedNoise = heldNoise * kNoiseMix * noiseScale * noiseAccent;
        out = (a * (1.0f - bodyMix) + bodyMix * b + mixedNoise) * kOutputGain * outputLevel * outputAccent;
        st.bodyPosition += rateRatio;

        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
