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
    : Generator(voiceContext)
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
    startFrequency = settings.startHz;
    endFrequency = settings.endHz;
    amplitudeDecay = settings.amplitudeDecay;
    noiseDecay = kNoiseDecay;
    pitchDecay = kPitchDecay;
    table = newType == kLowTom ? SharedLowAttack() : SharedHighAttack();
    tableCount = newType == kLowTom ? kLowAttackLength : kHighAttackLength;
}

void Perc606::SetTune(float x) noexcept
{
    if (StoreControl(tune, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Perc606::SetDecay(float x) noexcept
{
    if (StoreControl(decay, x, 0.0f, 1.0f, 0.5f))
        settingsChanged = true;
}

void Perc606::UpdateCoefficients() noexcept
{
    tuneFactor = GainAt((tune - 0.5f) * kTuneSpanOctaves);
    decayFactor = GainAt(((1.0f - decay) - 0.5f) * kDecaySpanOctaves);
    activeLimit = SampleLimit(kActiveSeconds);
    if (RateNeedsUpdate(rateSerial))
        fadeChanged = true;
    rateSerial = context.RateSerial();
    settingsChanged = false;
}

void Perc606::StartHit(int hitVelocity) noexcept
{
    oscillator.Restart();
    pitchStage = kStageAttack;
    pitchEnvelope = 0.0f;
    accentAmount = hitVelocity >= 2 ? accent : 0.0f;
    amplitudeStage = kStageAttack;
    amplitudeEnvelope = 0.0f;
    noiseStage = kStageAttack;
    noiseEnvelope = 0.0f;
    fade = 0.0f;
    fadeChanged = true;
    tablePosition = 0.0f;
}

float Perc606::RenderSounding(float* pair) noexcept
{
    if (settingsChanged || RateNeedsUpdate(rateSerial))
        UpdateCoefficients();
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (counter > activeLimit) // counts output samples
    {
        GoIdle();
        return 0.0f;
    }
    float out = 0.0f;
    RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
    return out;
}

void Perc606::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, &rateSerial,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                   // Settings changed since the last render are taken by the one-sample render first.
                                   return settingsChanged ? 0 : RenderSteady(pair, step, samples, noiseRows, out);
                               });
}

int Perc606::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // The state and the settings live in locals for the run, so the stores into the pairs cannot
    // send them back to memory, or read them anew, sample after sample.
    const int limit = activeLimit;
    const double ratio = context.RateRatio();
    const bool recompute = AlwaysRecompute();
    const std::int16_t* const attackTable = table;
    const int attackCount = tableCount;
    const float tuning = tuneFactor;
    const float decaying = decayFactor;
    const float amplitudeFall = amplitudeDecay;
    const float noiseFall = noiseDecay;
    const float pitchFall = pitchDecay;
    const float pitchStart = startFrequency;
    const float pitchEnd = endFrequency;
    const float outputLevel = level;
    const float accentGain = kAccentGain * accentAmount + 1.0f;
    const auto positionStep = static_cast<float>(tuning * ratio);
    double phase = tickPhase;
    int samples = counter;
    int ampStage = amplitudeStage;
    float ampLevel = amplitudeEnvelope;
    int noiseEnvelopeStage = noiseStage;
    float noiseLevel = noiseEnvelope;
    int glideStage = pitchStage;
    float glide = pitchEnvelope;
    float glideOffset = pitchOffset;
    float pitch = frequency;
    float low1 = noiseLow1;
    float low1Offset = noiseLow1Offset;
    float low2 = noiseLow2;
    float low2Offset = noiseLow2Offset;
    float held = heldOutput;
    float fadeLevel = fade;
    bool fadeMoved = fadeChanged;
    float fadeShare = fadeStep;
    float position = tablePosition;
    float u = oscillator.u;
    float v = oscillator.v;
    float smoothed = output;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick: the envelopes, the fade-in, the pitch glide and the noise.
    const auto tick = [&](float noise) noexcept {
        // Amplitude and noise: linear rise, then a fall towards the (tiny) denormal offset.
        if (ampStage == kStageAttack)
        {
            ampLevel += kEnvelopeAttack;
            if (ampLevel > kAttackEnd)
                ampStage = kStageDecay;
        }
        else if (ampStage == kStageDecay)
        {
            ampLevel += (denormal - ampLevel) * amplitudeFall * decaying;
        }
        if (noiseEnvelopeStage == kStageAttack)
        {
            noiseLevel += kEnvelopeAttack;
            if (noiseLevel > kAttackEnd)
                noiseEnvelopeStage = kStageDecay;
        }
        else if (noiseEnvelopeStage == kStageDecay)
        {
            noiseLevel += (denormal - noiseLevel) * noiseFall * decaying;
        }

        if (fadeLevel < 1.0f)
        {
            fadeLevel = std::min(fadeLevel + kFadeStep, 1.0f);
            fadeMoved = true;
        }

        // The pitch follows the glide envelope as it stood before this tick's step.
        pitch = (pitchStart - pitchEnd) * glide + pitchEnd;
        if (glideStage == kStageAttack)
        {
            glide += kPitchAttack;
            if (glide > kAttackEnd)
                glideStage = kStageDecay;
        }
        else if (glideStage == kStageDecay)
        {
            glide = (glide + glideOffset) * (1.0f - pitchFall);
            glideOffset = -glideOffset;
        }

        low1 += kNoiseLow1Coefficient * ((low1Offset + noise) - low1);
        low1Offset = -low1Offset;
        low2 += kNoiseLow2Coefficient * ((low2Offset + low1) - low2);
        low2Offset = -low2Offset;
        held = low2;
    };

    int n = 0;
    for (; n < count && samples <= limit; ++n)
    {
        RunTicksInRun(phase, ratio, n, noiseRows, tick);
        if (fadeMoved || recompute) [[unlikely]] // the first ten ticks of a hit
        {
            // The glide covers `fade` of the distance per 44.1 kHz sample at every rate.
            fadeShare = static_cast<float>(OnePoleCoefficient(fadeLevel, ratio));
            fadeMoved = false;
        }

        const float attack = Interp16(position, attackTable, attackCount);
        const auto w = static_cast<float>(tuning * pitch * ratio * CoupledOscillator<float>::kRadiansPerHz);
        u -= v * w;
        v += u * w;
        // The noise computed on the last tick is held in between.
        const float c = SoftClip((v * ampLevel + held * noiseLevel) * kClipScale);

        ++samples;
        position += positionStep;
        smoothed += ((c / kClipScale + attack) * accentGain * outputLevel - smoothed) * fadeShare;
        out = denormal + smoothed;
        denormal = -denormal;
        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = samples;
    amplitudeStage = ampStage;
    amplitudeEnvelope = ampLevel;
    noiseStage = noiseEnvelopeStage;
    noiseEnvelope = noiseLevel;
    pitchStage = glideStage;
    pitchEnvelope = glide;
    pitchOffset = glideOffset;
    frequency = pitch;
    noiseLow1 = low1;
    noiseLow1Offset = low1Offset;
    noiseLow2 = low2;
    noiseLow2Offset = low2Offset;
    heldOutput = held;
    fade = fadeLevel;
    fadeChanged = fadeMoved;
    fadeStep = fadeShare;
    tablePosition = position;
    oscillator.u = u;
    oscillator.v = v;
    output = smoothed;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
