#include "engine/voices/Rimshot808.h"

#include "engine/dsp/ControlValue.h"
#include "engine/dsp/GainCurve.h"
#include "engine/dsp/OnePole.h"
#include "engine/dsp/SoftClip.h"
#include "engine/dsp/TableInterpolation.h"
#include "generated/SoundTables.h"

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

void Rimshot808::UpdateCoefficients() noexcept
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
            resonatorStep[i] = static_cast<float>(RateMatchedStep(stepAt44k, ratio));
            resonatorLevel[i] = static_cast<float>(PeakOfU(stepAt44k) / PeakOfU(resonatorStep[i]));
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

void Rimshot808::RunTick() noexcept
{
    if (clickStage == kStageRise)
    {
        clickEnv += kClickRise;
        if (clickEnv > kClickRiseEnd)
            clickStage = kStageFall;
    }
    else if (clickStage == kStageFall)
    {
        clickEnv += (kClickFall - kClickFallAccent * accentAmount) * ((clickEnvOffset + 0.0f) - clickEnv);
        clickEnvOffset = -clickEnvOffset;
    }
    for (int i = 0; i < 3; ++i)
    {
        Smoothed& w = weights[i];
        w.value += (w.offset - w.value) * weightFall[i];
        w.offset = -w.offset;
    }
}

float Rimshot808::RenderSounding(float* pair) noexcept
{
    if (const int hitVelocity = TakeTrigger())
        StartHit(hitVelocity);
    if (!active)
        return 0.0f;
    if (tuneChanged || RateNeedsUpdate(rateSerial))
        UpdateCoefficients();
    if (counter > activeLimit) // counts output samples
    {
        GoIdle();
        return 0.0f;
    }

    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
        sum += resonators[i].Step(resonatorStep[i]) * resonatorLevel[i] * weights[i].value;
    const float y = SoftClip(kClipDrive * sum) / kClipDrive * clickEnv;

    // Two high-pass stages: each subtracts its own low-pass.
    highPass1.value += highPassStep * ((highPass1.offset + y) - highPass1.value);
    highPass1.offset = -highPass1.offset;
    const float h = y - highPass1.value;
    highPass2.value += highPassStep * ((highPass2.offset + h) - highPass2.value);
    highPass2.offset = -highPass2.offset;
    float r = (h - highPass2.value) * kHighPassGain;

    // The recorded attack replaces the synthesised signal for its duration.
    if (tablePosition < kAttackLength)
        r = Interp16(static_cast<float>(tablePosition), attackTable, kAttackLength);

    const float out = (r + TakeDenormalOffset()) * level * (kAccentGain * accentAmount + 1.0f);

    const int ticksDue = AdvanceTickPhase();
    for (int k = 0; k < ticksDue; ++k)
        RunTick();
    ++counter; // counts output samples
    tablePosition += tuneFactor * context.RateRatio();

    pair[0] += out;
    pair[1] += out;
    return out;
}

} // namespace vantrix
