#include "engine/voices/Perc808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/FloatMath.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/OnePole.h"

#include <algorithm>
#include <cmath>

namespace vantrix
{

namespace
{

/** Marks a constant that a type leaves as it was. */
constexpr float kKeep = -1.0f;

/** The constants of one type; the envelope rates and the glide are per 44.1 kHz tick. */
struct PercType
{
    float startHz;
    float endHz;
    float accentHz;
    float ampDecay;
    float noiseDecay; // kKeep: unchanged
    float glide;
    float accentLevel;
    float outputGain; // kKeep: unchanged
    bool noise;
};

constexpr PercType kTypes[Perc808::kTypeCount] = {
    { 105.0f, 100.0f, 20.0f, 0.00027272728f, 0.00022727273f, 0.0002f, 1.0f, kKeep, true }, // LT
    { 235.0f, 230.0f, 20.0f, 0.00035f, kKeep, 0.0007f, 1.5f, kKeep, false },               // LC
    { 162.0f, 155.0f, 30.0f, 0.0006f, 0.00048f, 0.0006f, 0.6f, 3.0f, true },               // MT
    { 330.0f, 322.0f, 35.0f, 0.0004f, kKeep, 0.001f, 0.6f, 2.5f, false },                  // MC
    { 228.0f, 220.0f, 44.0f, 0.0006f, 0.0005f, 0.00084f, 1.5f, 3.5f, true },               // HT
    { 479.0f, 474.2f, 39.0f, 0.0007f, kKeep, 0.001f, 1.5f, 3.0f, false },                  // HC
};

/** What `SetType` writes before the type's own values (and all that other values get). */
constexpr float kDefaultStartHz = 479.0f;
constexpr float kDefaultEndHz = 474.2f;
constexpr float kDefaultAccentHz = 39.0f;
constexpr float kDefaultGlide = 0.001f;
constexpr float kDefaultAmpDecay = 0.0007f;
constexpr float kDefaultAccentLevel = 0.6f;

/** Share of the distance to the settle level covered per tick during the accent settle. */
constexpr float kSettleRate = 0.01f;
/** Output smoothing: share of the distance covered per 44.1 kHz sample by each stage. */
constexpr double kSmoothing = 0.4;
/** Tune spans a third of an octave per unit. */
constexpr float kTuneOctavesPerUnit = 1.0f / 3.0f;
/** Tune is held inside this range (GainAt limits the factor further). */
constexpr float kTuneLimit = 6.0f;

} // namespace

Perc808::Perc808(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
{
    ApplyTune(tune);
    ApplyDecay(decay);
}

void Perc808::ApplyTune(float x) noexcept
{
    tuneInput = x;
    tune = ClampControl(x, -kTuneLimit, kTuneLimit, 0.5f);
    const double pitchFactor = GainAt(tune * kTuneOctavesPerUnit);
    stepPerHz = pitchFactor * kPitchScale * CoupledOscillator<double>::kRadiansPerHz;
}

void Perc808::ApplyDecay(float x) noexcept
{
    decayInput = x;
    decay = ClampControl(x, 0.0f, 1.0f, 0.5f);
    decayFactor = Exp2Float(2.0f * (0.5f - decay));
    UpdateDecaySteps();
}

void Perc808::UpdateDecaySteps() noexcept
{
    ampFallPerTick = decayFactor * ampDecay;
    noiseFallPerTick = decayFactor * noiseDecay;
}

void Perc808::ApplyType(int t) noexcept
{
    startFrequency = kDefaultStartHz;
    endFrequency = kDefaultEndHz;
    accentFrequency = kDefaultAccentHz;
    glide = kDefaultGlide;
    ampDecay = kDefaultAmpDecay;
    accentLevel = kDefaultAccentLevel;
    hasNoise = false;
    if (t >= 0 && t < kTypeCount)
    {
        const PercType& p = kTypes[t];
        startFrequency = p.startHz;
        endFrequency = p.endHz;
        accentFrequency = p.accentHz;
        ampDecay = p.ampDecay;
        if (p.noiseDecay != kKeep)
            noiseDecay = p.noiseDecay;
        glide = p.glide;
        accentLevel = p.accentLevel;
        if (p.outputGain != kKeep)
            outputGain = p.outputGain;
        hasNoise = p.noise;
    }
    // Only called for a new type: the pitch jumps to the new start.
    type = t;
    frequency = startFrequency;
    UpdateDecaySteps();
}

void Perc808::StartHit(int hitVelocity) noexcept
{
    osc.Restart();
    const int strength = std::min(hitVelocity, kMaxVelocity);
    accentAmount = strength < 2 ? 0.0f : static_cast<float>(strength - 1) * accent;
    stage = kStageSettle;
    frequency = startFrequency + accentAmount * accentFrequency;
    ampEnv = accentLevel * accentAmount + kEnvelopeBase;
    noiseEnv = ampEnv;
}

float Perc808::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (counter > TickLimit(kActiveSeconds))
    {
        GoIdle();
        return 0.0f;
    }
    if (RateNeedsUpdate(rateSerial))
    {
        // The smoothing covers 0.4 of the distance per 44.1 kHz sample at every rate (a plain
        // 0.4 x RateRatio would be a different filter at each rate, and unstable below 11 kHz).
        smoothStep = static_cast<float>(OnePoleCoefficient(kSmoothing, context.RateRatio()));
        rateSerial = context.RateSerial();
    }
    float out = 0.0f;
    RenderSteady(pair, 2, 1, context.CurrentNoiseRow(), out);
    return out;
}

void Perc808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, &rateSerial,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* noiseRows) noexcept {
                                   return RenderSteady(pair, step, samples, noiseRows, out);
                               });
}

int Perc808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample.
    const int limit = TickLimit(kActiveSeconds);
    const double rateRatio = context.RateRatio();
    double phase = tickPhase;
    int ticks = counter;
    int envelopeStage = stage;
    float amp = ampEnv;
    float noiseLevel = noiseEnv;
    float glideFrequency = frequency;
    float offset = tickOffset;
    float held = heldOutput;
    SvfState filter = noiseFilter;
    double u = osc.u;
    double v = osc.v;
    float stage1 = smooth1;
    float stage2 = smooth2;
    float smoothOffset = sampleOffset;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick: the envelopes, the tom's noise and the pitch glide.
    const auto tick = [&](float noise) noexcept {
        if (envelopeStage == kStageSettle)
        {
            amp += kSettleRate * ((offset + kEnvelopeBase) - amp);
            noiseLevel += kSettleRate * ((offset + kEnvelopeBase) - noiseLevel);
            if (ticks > kSettleTicks)
                envelopeStage = kStageDecay;
        }
        else if (envelopeStage == kStageDecay)
        {
            amp += (offset - amp) * ampFallPerTick;
            noiseLevel += (offset - noiseLevel) * noiseFallPerTick;
        }

        float filtered = 0.0f;
        if (hasNoise)
        {
            SvfStep(filter, noise, svfF, svfQ);
            filtered = filter.low * noiseGain;
        }

        ++ticks;
        glideFrequency += (endFrequency + offset - glideFrequency) * glide;
        offset = -offset;
        held = filtered;
    };

    int n = 0;
    for (; n < count && ticks <= limit; ++n)
    {
        RunTicksInRun(phase, rateRatio, n, noiseRows, tick);

        const double w = static_cast<double>(glideFrequency) * stepPerHz * rateRatio;
        u -= v * w;
        v += u * w;

        // The noise computed on the last tick is held in between.
        const float x = static_cast<float>(u) * amp + held * noiseLevel + smoothOffset;
        stage1 += (x - stage1) * smoothStep;
        stage2 += (smoothOffset + stage1 - stage2) * smoothStep;
        smoothOffset = -smoothOffset;

        out = (denormal + stage2) * outputGain * level;
        denormal = -denormal;
        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    tickPhase = phase;
    counter = ticks;
    stage = envelopeStage;
    ampEnv = amp;
    noiseEnv = noiseLevel;
    frequency = glideFrequency;
    tickOffset = offset;
    heldOutput = held;
    noiseFilter = filter;
    osc.u = u;
    osc.v = v;
    smooth1 = stage1;
    smooth2 = stage2;
    sampleOffset = smoothOffset;
    denormalOffset = denormal;
    lastOut = out;
    return n;
}

} // namespace vantrix
