#include "engine/voices/Perc808.h"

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

/** The tom's noise: a state-variable low-pass (frequency coefficient and damping) and its gain. */
constexpr float kNoiseFilterF = 0.02f;
constexpr float kNoiseFilterQ = 1.0f;
constexpr float kNoiseGain = 0.4f;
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
    : DrumVoice(voiceContext)
{}

void Perc808::SetTune(float x) noexcept
{
    StoreSetting(tune, x, -kTuneLimit, kTuneLimit, 0.5f);
}

void Perc808::SetDecay(float x) noexcept
{
    StoreSetting(decay, x, 0.0f, 1.0f, 0.5f);
}

void Perc808::UpdateCoefficients() noexcept
{
    const double pitchFactor = GainAt(tune * kTuneOctavesPerUnit);
    stepPerHz = pitchFactor * kPitchScale * CoupledOscillator<double>::kRadiansPerHz;
    const float decayFactor = Exp2Float(2.0f * (0.5f - decay));
    ampFallPerTick = decayFactor * ampDecay;
    noiseFallPerTick = decayFactor * noiseDecay;
    if (RateNeedsUpdate(rateSerial))
    {
        // The smoothing covers 0.4 of the distance per 44.1 kHz sample at every rate (a plain
        // 0.4 x RateRatio would be a different filter at each rate, and unstable below 11 kHz).
        smoothStep = static_cast<float>(OnePoleCoefficient(kSmoothing, context.RateRatio()));
    }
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
    // Only called for a new type: the pitch jumps to the new start, and the envelopes' falls
    // follow the type's rates from the next render.
    type = t;
    state.frequency = startFrequency;
    settingsChanged = true;
}

void Perc808::StartHit(int hitVelocity) noexcept
{
    state.osc.Restart();
    const int strength = std::min(hitVelocity, kMaxVelocity);
    accentAmount = strength < 2 ? 0.0f : static_cast<float>(strength - 1) * accent;
    state.stage = kStageSettle;
    state.frequency = startFrequency + accentAmount * accentFrequency;
    state.ampEnv = accentLevel * accentAmount + kEnvelopeBase;
    state.noiseEnv = state.ampEnv;
}

int Perc808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* noiseRows,
                          float& lastOut) noexcept
{
    // Copies for the run, so the stores into the pairs cannot send them back to memory, or read
    // them anew, sample after sample.
    State st = state;
    Pulse g = TakePulse();
    const double rateRatio = context.RateRatio();
    const double step = stepPerHz;
    const float ampFall = ampFallPerTick;
    const float noiseFall = noiseFallPerTick;
    const float glideEnd = endFrequency;
    const float glideRate = glide;
    const bool noisy = hasNoise;
    const float smoothing = smoothStep;
    const float gain = outputGain;
    const float outputLevel = level;
    float out = lastOut;

    // One 44.1 kHz tick: the envelopes, the tom's noise and the pitch glide.
    const auto tick = [&](float noise) noexcept {
        if (st.stage == kStageSettle)
        {
            st.ampEnv += kSettleRate * ((st.tickOffset + kEnvelopeBase) - st.ampEnv);
            st.noiseEnv += kSettleRate * ((st.tickOffset + kEnvelopeBase) - st.noiseEnv);
            if (g.counter > kSettleTicks)
                st.stage = kStageDecay;
        }
        else if (st.stage == kStageDecay)
        {
            st.ampEnv += (st.tickOffset - st.ampEnv) * ampFall;
            st.noiseEnv += (st.tickOffset - st.noiseEnv) * noiseFall;
        }

        float filtered = 0.0f;
        if (noisy)
        {
            SvfStep(st.noiseFilter, noise, kNoiseFilterF, kNoiseFilterQ);
            filtered = st.noiseFilter.low * kNoiseGain;
        }

        ++g.counter;
        st.frequency += (glideEnd + st.tickOffset - st.frequency) * glideRate;
        st.tickOffset = -st.tickOffset;
        g.held = filtered;
    };

    int n = 0;
    for (; n < count && g.counter <= ActiveLimit(); ++n)
    {
        RunTicksInRun(g.tickPhase, rateRatio, n, noiseRows, tick);

        st.osc.Step(static_cast<double>(st.frequency) * step * rateRatio);

        // The noise computed on the last tick is held in between.
        const float x = static_cast<float>(st.osc.u) * st.ampEnv + g.held * st.noiseEnv + st.sampleOffset;
        st.smooth1 += (x - st.smooth1) * smoothing;
        st.smooth2 += (st.sampleOffset + st.smooth1 - st.smooth2) * smoothing;
        st.sampleOffset = -st.sampleOffset;

        out = (g.denormal + st.smooth2) * gain * outputLevel;
        g.denormal = -g.denormal;
        AddToPair(pair + n * stride, out);
    }

    state = st;
    StorePulse(g);
    lastOut = out;
    return n;
}

} // namespace vantrix
