#include "engine/voices/Rimshot808.h"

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

constexpr float kWeightFall[3] = { WeightFallPerTick(Rimshot808::kWeightFallSeconds[0]),
                                   WeightFallPerTick(Rimshot808::kWeightFallSeconds[1]),
                                   WeightFallPerTick(Rimshot808::kWeightFallSeconds[2]) };

} // namespace

Rimshot808::Rimshot808(VoiceContext& voiceContext) noexcept
    : DrumVoice(voiceContext)
    , attackTable(SharedAttackTable())
{}

void Rimshot808::SetTune(float x) noexcept
{
    StoreSetting(tune, x, -kTuneLimit, kTuneLimit, 0.5f);
}

void Rimshot808::UpdateCoefficients() noexcept
{
    const double ratio = context.RateRatio();
    tuneFactor = GainAt(2.0f * (tune - 0.5f));
    for (int i = 0; i < 3; ++i)
    {
        const double stepAt44k = tuneFactor * kResonatorHz[i] * CoupledOscillator<float>::kRadiansPerHz;
        const RateMatchedTuning next = RateMatchedTuning::For(stepAt44k, ratio);
        // Resonators a hit has just restarted (u = 1, v = 0) come out of this exactly as they are.
        CarryOver(state.resonators[i], resonatorTuning[i], next);
        resonatorTuning[i] = next;
    }
    if (RateNeedsUpdate(rateSerial))
    {
        highPassStep = static_cast<float>(OnePoleCoefficient(kHighPassRate, ratio));
        activeLimit = SampleLimit(kActiveSeconds);
    }
}

void Rimshot808::StartHit(int hitVelocity) noexcept
{
    for (CoupledOscillator<float>& r : state.resonators)
        r.Restart();
    accentAmount = hitVelocity < 2 ? 0.0f : accent;
    state.clickEnv = 0.0f;
    state.clickStage = kStageRise;
    state.tablePosition = 0.0;
    for (int i = 0; i < 3; ++i)
        state.weights[i].value = (accentAmount + 1.0f) * kWeightAtHit[i];
}

int Rimshot808::RenderSteady(float* pair, std::ptrdiff_t stride, int count, const float* /*noiseRows*/,
                             float& lastOut) noexcept
{
    // The counter counts output samples, so the samples left before it passes the limit are known
    // up front.
    const int samples = std::min(count, activeLimit - counter + 1);
    if (samples <= 0)
        return 0;

    // Copies for the run, so the stores into the pairs cannot send them back to memory, or read
    // them anew, sample after sample.
    State st = state;
    Pulse g = TakePulse();
    const std::int16_t* const attack = attackTable;
    const double rateRatio = context.RateRatio();
    const double tableStep = tuneFactor * rateRatio;
    const float hp = highPassStep;
    const float clickFall = kClickFall - kClickFallAccent * accentAmount;
    const float outputGain = kAccentGain * accentAmount + 1.0f;
    const float outputLevel = level;
    float steps[3];
    float levels[3];
    for (int i = 0; i < 3; ++i)
    {
        steps[i] = resonatorTuning[i].step;
        levels[i] = resonatorTuning[i].level;
    }
    float out = lastOut;

    // One 44.1 kHz tick: the click envelope and the resonators' weights.
    const auto tick = [&]() noexcept {
        if (st.clickStage == kStageRise)
        {
            st.clickEnv += kClickRise;
            if (st.clickEnv > kClickRiseEnd)
                st.clickStage = kStageFall;
        }
        else if (st.clickStage == kStageFall)
        {
            st.clickEnv += clickFall * ((st.clickEnvOffset + 0.0f) - st.clickEnv);
            st.clickEnvOffset = -st.clickEnvOffset;
        }
        for (int i = 0; i < 3; ++i)
        {
            Smoothed& weight = st.weights[i];
            weight.value += (weight.offset - weight.value) * kWeightFall[i];
            weight.offset = -weight.offset;
        }
    };

    for (int n = 0; n < samples; ++n)
    {
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i)
            sum += st.resonators[i].Step(steps[i]) * levels[i] * st.weights[i].value;
        const float y = SoftClip(kClipDrive * sum) / kClipDrive * st.clickEnv;

        // Two high-pass stages: each subtracts its own low-pass.
        st.highPass1.value += hp * ((st.highPass1.offset + y) - st.highPass1.value);
        st.highPass1.offset = -st.highPass1.offset;
        const float h = y - st.highPass1.value;
        st.highPass2.value += hp * ((st.highPass2.offset + h) - st.highPass2.value);
        st.highPass2.offset = -st.highPass2.offset;
        float r = (h - st.highPass2.value) * kHighPassGain;

        // The recorded attack replaces the synthesised signal for its duration.
        if (st.tablePosition < kAttackLength)
            r = Interp16(static_cast<float>(st.tablePosition), attack, kAttackLength);

        out = (r + g.denormal) * outputLevel * outputGain;
        g.denormal = -g.denormal;

        RunTicksInRun(g.tickPhase, rateRatio, n, tick);
        st.tablePosition += tableStep;

        AddToPair(pair + n * stride, out);
    }

    g.counter += samples;
    state = st;
    StorePulse(g);
    lastOut = out;
    return samples;
}

} // namespace vantrix
