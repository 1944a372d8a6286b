#include "engine/voices/Perc606.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SoftClip.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <algorithm>
#include <array>

namespace vantrix
{

namespace
{

static_assert(tables::kLowTom606AttackLength == Perc606::kLowAttackLength
                  && tables::kHighTom606AttackLength == Perc606::kHighAttackLength,
              "the generated attacks must have the lengths the voice reads");

template <int Count>
std::array<std::int16_t, Count> ConvertAttack(const float* source) noexcept
{
    std::array<std::int16_t, Count> values {};
    ToInt16Table(source, Count, values.data());
    return values;
}

/** The two attacks as 16-bit values, converted once for every tom in the process. */
const std::int16_t* SharedLowAttack() noexcept
{
    static const auto table = ConvertAttack<Perc606::kLowAttackLength>(tables::kLowTom606Attack);
    return table.data();
}

const std::int16_t* SharedHighAttack() noexcept
{
    static const auto table = ConvertAttack<Perc606::kHighAttackLength>(tables::kHighTom606Attack);
    return table.data();
}

/** Tune spans (tune - 0.5) x 4 octaves, decay ((1 - decay) - 0.5) x 6, both through the gain
    curve, which limits them to 0.25 .. 3.98. */
constexpr float kTuneSpanOctaves = 4.0f;
constexpr float kDecaySpanOctaves = 6.0f;
/** Amplitude and noise envelopes rise by this much per tick. */
constexpr float kEnvelopeAttack = 0.01f;
constexpr float kAttackEnd = 0.99f;
/** The pitch envelope jumps to 1 at the first tick of a hit. */
constexpr float kPitchAttack = 1.0f;
/** The output glide opens by this much per tick, up to 1. */
constexpr float kFadeStep = 0.1f;
/** Noise low-passes: share of the distance covered per tick. */
constexpr float kNoiseLow1Coefficient = 0.02f;
constexpr float kNoiseLow2Coefficient = 0.04f;
constexpr float kClipScale = 1.0f;
constexpr float kAccentGain = 4.0f;

struct TypeSettings
{
    float startHz;
    float endHz;
    float amplitudeDecay;
};

constexpr TypeSettings kTypes[2] = {
    { 196.0f, 141.0f, 0.0003f }, // low tom
    { 210.0f, 200.0f, 0.0004f }, // high tom
};
constexpr float kNoiseDecay = 0.0002f;
constexpr float kPitchDecay = 0.001f;

} // namespace

Perc606::Perc606(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
{
    (void)SharedHighAttack(); // convert both tables here, not on the audio thread
    ApplyType(kLowTom);
}

void Perc606::ApplyType(int newType) noexcept
{
    type = newType;
    if (newType != kLowTom && newType != kHighTom)
        return;
    const TypeSettings& settings = kTypes[newType];
    tone.startFrequency = settings.startHz;
    tone.endFrequency = settings.endHz;
    tone.amplitudeDecay = settings.amplitudeDecay;
    tone.noiseDecay = kNoiseDecay;
    tone.pitchDecay = kPitchDecay;
    tone.table = newType == kLowTom ? SharedLowAttack() : SharedHighAttack();
    tone.tableCount = newType == kLowTom ? kLowAttackLength : kHighAttackLength;
}

void Perc606::SetTune(float x) noexcept
{
    StoreSetting(tune, x, 0.0f, 1.0f, 0.5f);
}

void Perc606::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.5f);
}

void Perc606::UpdateCoefficients() noexcept
{
    tone.tuneFactor = GainAt((tune - 0.5f) * kTuneSpanOctaves);
    tone.decayFactor = GainAt(((1.0f - decay) - 0.5f) * kDecaySpanOctaves);
    activeLimit = SampleLimit(kActiveSeconds);
    if (RateNeedsUpdate(rateSerial))
        state.fadeChanged = true;
}

void Perc606::StartHit(int hitVelocity) noexcept
{
    state.oscillator.Restart();
    state.pitchStage = kStageAttack;
    state.pitchEnvelope = 0.0f;
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    state.amplitudeStage = kStageAttack;
    state.amplitudeEnvelope = 0.0f;
    state.noiseStage = kStageAttack;
    state.noiseEnvelope = 0.0f;
    state.fade = 0.0f;
    state.fadeChanged = true;
    state.tablePosition = 0.0f;
}

int Perc606::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory, or read
    // them anew, sample after sample.
    const Tone k = tone;
    State st = state;
    Pulse g = TakePulse();
    const int limit = activeLimit;
    const double ratio = context.RateRatio();
    const bool recompute = AlwaysRecompute();
    const float outputLevel = level;
    const float accentGain = kAccentGain * accentAmount + 1.0f;
    const auto positionStep = static_cast<float>(k.tuneFactor * ratio);
    float out = lastOut;

    // One 44.1 kHz tick: the envelopes, the fade-in, the pitch glide and the noise.
    const auto tick = [&](float noise) noexcept {
        // Amplitude and noise: linear rise, then a fall towards the (tiny) denormal offset.
        if (st.amplitudeStage == kStageAttack)
        {
            st.amplitudeEnvelope += kEnvelopeAttack;
            if (st.amplitudeEnvelope > kAttackEnd)
                st.amplitudeStage = kStageDecay;
        }
        else if (st.amplitudeStage == kStageDecay)
        {
            st.amplitudeEnvelope += (g.denormal - st.amplitudeEnvelope) * k.amplitudeDecay * k.decayFactor;
        }
        if (st.noiseStage == kStageAttack)
        {
            st.noiseEnvelope += kEnvelopeAttack;
            if (st.noiseEnvelope > kAttackEnd)
                st.noiseStage = kStageDecay;
        }
        else if (st.noiseStage == kStageDecay)
        {
            st.noiseEnvelope += (g.denormal - st.noiseEnvelope) * k.noiseDecay * k.decayFactor;
        }

        if (st.fade < 1.0f)
        {
            st.fade = std::min(st.fade + kFadeStep, 1.0f);
            st.fadeChanged = true;
        }

        // The pitch follows the glide envelope as it stood before this tick's step.
        st.frequency = (k.startFrequency - k.endFrequency) * st.pitchEnvelope + k.endFrequency;
        if (st.pitchStage == kStageAttack)
        {
            st.pitchEnvelope += kPitchAttack;
            if (st.pitchEnvelope > kAttackEnd)
                st.pitchStage = kStageDecay;
        }
        else if (st.pitchStage == kStageDecay)
        {
            st.pitchEnvelope = (st.pitchEnvelope + st.pitchOffset) * (1.0f - k.pitchDecay);
            st.pitchOffset = -st.pitchOffset;
        }

        st.noiseLow1 += kNoiseLow1Coefficient * ((st.noiseLow1Offset + noise) - st.noiseLow1);
        st.noiseLow1Offset = -st.noiseLow1Offset;
        st.noiseLow2 += kNoiseLow2Coefficient * ((st.noiseLow2Offset + st.noiseLow1) - st.noiseLow2);
        st.noiseLow2Offset = -st.noiseLow2Offset;
        g.held = st.noiseLow2;
    };

    int n = 0;
    for (; n < count && g.counter <= limit; ++n)
    {
        RunTicksInRun(g.tickPhase, ratio, n, noiseRows, tick);
        if (st.fadeChanged || recompute) [[unlikely]] // the first ten ticks of a hit
        {
            // The glide covers `fade` of the distance per 44.1 kHz sample at every rate.
            st.fadeStep = static_cast<float>(OnePoleCoefficient(st.fade, ratio));
            st.fadeChanged = false;
        }

        const float attack = Interp16(st.tablePosition, k.table, k.tableCount);
        const auto w =
            static_cast<float>(k.tuneFactor * st.frequency * ratio * CoupledOscillator<float>::kRadiansPerHz);
        st.oscillator.u -= st.oscillator.v * w;
        st.oscillator.v += st.oscillator.u * w;
        // The noise computed on the last tick is held in between.
        const float c = SoftClip((st.oscillator.v * st.amplitudeEnvelope + g.held * st.noiseEnvelope) * kClipScale);

        ++g.counter;
        st.tablePosition += positionStep;
        st.output += ((c / kClipScale + attack) * accentGain * outputLevel - st.output) * st.fadeStep;
        out = g.denormal + st.output;
        g.denormal = -g.denormal;
        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
