#include "engine/voices/Rimshot808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SoftClip.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace vantrix
{

namespace
{

static_assert(tables::kRimshot808AttackLength == Rimshot808::kAttackLength,
              "the generated attack must have the length the voice reads");

/** The attack as 16-bit values, converted once for every rim shot in the process. */
const std::int16_t* SharedAttackTable() noexcept
{
    static const std::array<std::int16_t, Rimshot808::kAttackLength> table = [] {
        std::array<std::int16_t, Rimshot808::kAttackLength> values {};
        ToInt16Table(tables::kRimshot808Attack, Rimshot808::kAttackLength, values.data());
        return values;
    }();
    return table.data();
}

/** Resonator weights at a hit, before the accent's lift: the middle one sounds at half weight. */
constexpr float kWeightAtHit[3] = { 1.0f, 0.5f, 1.0f };
/** The resonators' sum is driven into the soft clipper by this factor and scaled back after. */
constexpr float kClipDrive = 10.0f;
/** The high-pass stages' low-pass share per 44.1 kHz sample, and the gain after them. */
constexpr double kHighPassRate = 0.05;
constexpr float kHighPassGain = 10.0f;
/** Click envelope: rise per tick, end of the rise, base fall per tick and its reduction per unit
    of accent. */
constexpr float kClickRise = 0.01f;
constexpr float kClickRiseEnd = 0.99f;
constexpr float kClickFall = 0.007f;
constexpr float kClickFallAccent = 0.001f;
/** A strong hit lifts the output by this times the accent, plus one. */
constexpr float kAccentGain = 2.0f;
constexpr float kTuneLimit = 8.0f;

/** Weight falls per tick: a factor of 10 in the given time, counted in 44.1 kHz ticks. (Counting
    the time in output samples instead would lengthen the decay in proportion to the rate.) */
constexpr float WeightFallPerTick(double seconds)
{
    return static_cast<float>(std::numbers::ln10 / (seconds * VoiceContext::kTickRateHz));
}

} // namespace

Rimshot808::Rimshot808(VoiceContext& voiceContext) noexcept
    : Generator(voiceContext)
    , attackTable(SharedAttackTable())
{
    for (int i = 0; i < 3; ++i)
        weightFall[i] = WeightFallPerTick(kWeightFallSeconds[i]);
}

void Rimshot808::UpdateCoefficients(bool ringing) noexcept
{
    const bool rateChanged = RateNeedsUpdate(rateSerial);
    const double ratio = context.RateRatio();
    if (tuneChanged || rateChanged)
    {
        tune = ClampControl(tuneInput, -kTuneLimit, kTuneLimit, 0.5f);
        tuneFactor = GainAt(2.0f * (tune - 0.5f));
        for (int i = 0; i < 3; ++i)
        {
            const double stepAt44k = tuneFactor * kResonatorHz[i] * CoupledOscillator<float>::kRadiansPerHz;
            const RateMatchedTuning next = RateMatchedTuning::For(stepAt44k, ratio);
            if (ringing)
                CarryOver(resonators[i], resonatorTuning[i], next);
            resonatorTuning[i] = next;
        }
        tuneChanged = false;
    }
    if (rateChanged)
    {
        highPassStep = static_cast<float>(OnePoleCoefficient(kHighPassRate, ratio));
        activeLimit = SampleLimit(kActiveSeconds);
        rateSerial = context.RateSerial();
    }
}

void Rimshot808::StartHit(int hitVelocity) noexcept
{
    for (CoupledOscillator<float>& r : resonators)
        r.Restart();
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
    clickEnv = 0.0f;
    clickStage = kStageRise;
    tablePosition = 0.0;
    for (int i = 0; i < 3; ++i)
        weights[i].value = (accentAmount + 1.0f) * kWeightAtHit[i];
}

float Rimshot808::RenderSounding(float* pair) noexcept
{
    const int hitVelocity = TakeTrigger();
    if (hitVelocity != 0)
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    // A hit has just restarted the resonators at the new tuning: nothing to carry over.
    if (tuneChanged || RateNeedsUpdate(rateSerial))
        UpdateCoefficients(hitVelocity == 0);
    if (counter > activeLimit) // counts output samples
    {
        GoIdle();
        return 0.0f;
    }
    float out = 0.0f;
    RenderSteady(pair, 2, 1, out);
    return out;
}

void Rimshot808::RenderRun(float* firstPair, std::ptrdiff_t stride, int count) noexcept
{
    float out = 0.0f;
    RenderRunInSteadyStretches(*this, firstPair, stride, count, &rateSerial,
                               [&](float* pair, std::ptrdiff_t step, int samples, const float* /*noiseRows*/) noexcept {
                                   // The tune changed since the last render: the per-sample path derives it first.
                                   return tuneChanged ? 0 : RenderSteady(pair, step, samples, out);
                               });
}

int Rimshot808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, float& lastOut) noexcept
{
    // The counter counts output samples, so the samples left before it passes the limit are known
    // up front.
    const int samples = std::min(count, activeLimit - counter + 1);
    if (samples <= 0)
        return 0;

    // The state lives in locals for the run, so the stores into the pairs cannot send it back to
    // memory sample after sample.
    const std::int16_t* const attack = attackTable;
    const double rateRatio = context.RateRatio();
    const double tableStep = tuneFactor * rateRatio;
    const float hp = highPassStep;
    const float clickFall = kClickFall - kClickFallAccent * accentAmount;
    const float outputGain = kAccentGain * accentAmount + 1.0f;
    const float outputLevel = level;
    float steps[3];
    float levels[3];
    float falls[3];
    float u[3];
    float v[3];
    Smoothed weight[3];
    for (int i = 0; i < 3; ++i)
    {
        steps[i] = resonatorTuning[i].step;
        levels[i] = resonatorTuning[i].level;
        falls[i] = weightFall[i];
        u[i] = resonators[i].u;
        v[i] = resonators[i].v;
        weight[i] = weights[i];
    }
    Smoothed stage1 = highPass1;
    Smoothed stage2 = highPass2;
    float env = clickEnv;
    float envOffset = clickEnvOffset;
    int stage = clickStage;
    double position = tablePosition;
    double phase = tickPhase;
    float denormal = denormalOffset;
    float out = lastOut;

    // One 44.1 kHz tick: the click envelope and the resonators' weights.
    const auto tick = [&]() noexcept {
        if (stage == kStageRise)
        {
            env += kClickRise;
            if (env > kClickRiseEnd)
                stage = kStageFall;
        }
        else if (stage == kStageFall)
        {
            env += clickFall * ((envOffset + 0.0f) - env);
            envOffset = -envOffset;
        }
        for (int i = 0; i < 3; ++i)
        {
            weight[i].value += (weight[i].offset - weight[i].value) * falls[i];
            weight[i].offset = -weight[i].offset;
        }
    };

    for (int n = 0; n < samples; ++n)
    {
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            u[i] -= v[i] * steps[i];
            v[i] += u[i] * steps[i];
            sum += u[i] * levels[i] * weight[i].value;
        }
        const float y = SoftClip(kClipDrive * sum) / kClipDrive * env;

        // Two high-pass stages: each subtracts its own low-pass.
        stage1.value += hp * ((stage1.offset + y) - stage1.value);
        stage1.offset = -stage1.offset;
        const float h = y - stage1.value;
        stage2.value += hp * ((stage2.offset + h) - stage2.value);
        stage2.offset = -stage2.offset;
        float r = (h - stage2.value) * kHighPassGain;

        // The recorded attack replaces the synthesised signal for its duration.
        if (position < kAttackLength)
            r = Interp16(static_cast<float>(position), attack, kAttackLength);

        out = (r + denormal) * outputLevel * outputGain;
        denormal = -denormal;

        RunTicksInRun(phase, rateRatio, n, tick);
        position += tableStep;

        float* p = pair + n * stride;
        p[0] += out;
        p[1] += out;
    }

    for (int i = 0; i < 3; ++i)
    {
        resonators[i].u = u[i];
        resonators[i].v = v[i];
        weights[i] = weight[i];
    }
    highPass1 = stage1;
    highPass2 = stage2;
    clickEnv = env;
    clickEnvOffset = envOffset;
    clickStage = stage;
    tablePosition = position;
    tickPhase = phase;
    denormalOffset = denormal;
    counter += samples;
    lastOut = out;
    return samples;
}

} // namespace vantrix
