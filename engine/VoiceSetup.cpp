// Parameter application: every output sample each voice receives its current parameter values
// through its setters and then renders one sample into its part's stereo pair. Audio thread only.
//
// Notation in the comments: p(i) is the target of parameter i, L(part) the part's level parameter
// times its PartVelocity, v(part) the PartVelocity alone, q(part) its PartPitch in octaves, A the
// accent level p(5) and t the smoothed master tune mapped to -1..1.
//
// Groups render in a fixed order: the 606 metallic source, the 606, 808 and 909 voices, then the
// sample machines. Every voice renders whatever its part's machine is now, so a voice rings on
// after its part changes machine. A voice that rests (idle, nothing pending) would only add
// nothing, so it is neither set up nor rendered; a pending trigger wakes it, and it is set up in
// the same sample before it renders the hit. The metallic source has no rest: it ticks every
// sample so its loops keep their phase.
//
// The improved-model switches choose, per group, which of two sources a part sounds from: the
// analog model or a sample layer. The step trigger fires both; the renderer plays only the chosen
// one, so switching over while a hit rings silences it at once and lets the other source play from
// its own state.

#include "engine/Synth808.h"

#include "engine/ParameterIndex.h"
#include "engine/PlayerSlots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace vantrix
{
namespace
{

/** The engine passes "SD snappy" (0..1) to the 808 snare as 0..10. */
constexpr float kSnappyScale = 10.0f;

/** A switch parameter at or below this picks the 808 alternate voice (the conga types). */
constexpr float kSwitchAlternate = 0.5f;

/** The rim shot, claves and cowbell sit at tune 0.5, moved by the master tune t (-1..1); the
    808 clap follows it 1.2 times as far. */
constexpr float kCentreTune = 0.5f;
constexpr float kClapTuneSpan = 1.2f;
/** Fixed settings of the 808 clap and cowbell. */
constexpr float kClapDecay = 0.5f;
constexpr float kCowBellDecay = 1.0f;

/** The 909 models' level factors over the part level (they are quieter than the other
    machines' voices at the same setting). */
constexpr float kBassDrum909Gain = 1.5f;
constexpr float kClap909Gain = 1.4f;
constexpr float kNoise909Gain = 1.96f;
/** The 909 bass drum's click level is (0.7 x "BD tone" + 0.3)^2, its sweep depth 0.8 x "BD
    tuning". */
constexpr float kClickToneSpan = 0.7f;
constexpr float kClickToneFloor = 0.3f;
constexpr float kPitchDecaySpan = 0.8f;

/** Half and a quarter: the sample layers' pitch spans in octaves. */
constexpr float kHalf = 0.5f;
constexpr float kQuarter = 0.25f;

/** A control 0..1 as -1..1 (a pitch control centred at 0.5). */
constexpr float Bipolar(float x) noexcept
{
    return 2.0f * x - 1.0f;
}

/** The 808 cymbal layer's dark and bright takes. */
constexpr float kCymbalDarkGain = 0.4875f;
constexpr float kCymbalBrightGain = 0.75f;
/** The 808 open hat layer's decay coefficient at "OH decay" 0, per 44.1 kHz sample. */
constexpr float kOpenHatLayerShortRate = 0.001f;

/** (1 - x)^n complements: the 909 decays that ease toward their long end. */
constexpr float EaseSquared(float x) noexcept
{
    return 1.0f - (1.0f - x) * (1.0f - x);
}
constexpr float EaseCubed(float x) noexcept
{
    return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
}

/** The 909 sample players. Levels over the part level: */
constexpr float kSnareBodyGain = 1.4f;
constexpr float kOuterTomGain = 1.2f; // LT and HT; the MT plays at the part level
constexpr float kRimGain = 1.4f;
constexpr float kClosedHatGain = 1.2f;
constexpr float kOpenHatGain = 0.75f;
constexpr float kCymbalGain = 0.55f;
constexpr float LayerGain = 1.5f;
/** The snare noise player: "SD snappy" x 0.84 x 1.5 x L(SD). */
constexpr float kSnareNoisePlayerGain = 0.84f * 1.5f;
/** The rim shot takes a fifth of the accent. */
constexpr float kRimAccentShare = 0.2f;
/** The snare body's tune s = 0.48 x "SD tuning" + 0.2 sets its pitch (2 s - 1) and, with the
    toms' tunings, the decay min(1.9 x tune + 0.1, 1) (0.5 instead of 0.1 for the layers). */
constexpr float kSnareTuneSpan = 0.48f;
constexpr float kSnareTuneFloor = 0.2f;
constexpr float kBodyDecaySpan = 1.9f;
constexpr float kBodyDecayFloor = 0.1f;
constexpr float LayerTomDecayFloor = 0.5f;
/** The bank's recordings sit 0.4 octave above the drum's pitch at the centre setting. */
constexpr float kBankPitchOffset = 0.4f;
/** Balance of the toms and hats: LT left of centre, HT right, the hats further right, the crash
    and ride either side. */
constexpr float kLowTomPan = 0.35f;
constexpr float kCentrePan = 0.5f;
constexpr float kHighTomPan = 0.65f;
constexpr float kHatPan = 0.7f;
constexpr float kCrashPan = 0.55f;
constexpr float kRidePan = 0.4f;
/** Decay coefficients per 44.1 kHz sample at decay 0 (the long end is 0: holds). */
constexpr float kSnareBodyShortRate = 0.0005f;
constexpr float kSnareNoiseShortRate = 0.002f;
constexpr float kTomShortRate = 0.0002f;
constexpr float kClosedHatShortRate = 0.001f;
constexpr float kOpenHatShortRate = 0.0004f;
/** The closed hat's decay also follows "OH decay" by this share. */
constexpr float kOpenDecayShare = 0.2f;
/** The toms' pitch envelope: a 1 % rate boost that falls slowly. */
constexpr float kTomPitchEnvelope = 0.01f;
/** Noise bursts: level, low-pass, fall per 44.1 kHz sample. */
struct NoiseBurst
{
    float level, filter, decay;
};
constexpr NoiseBurst kSnareBodyNoise { 0.005f, 0.3f, 0.0014f };
constexpr NoiseBurst kTomNoise { 1.8f, 0.02f, 0.0014f };
constexpr NoiseBurst LayerTomNoise { 0.9f, 0.02f, 0.0014f };
constexpr NoiseBurst kClapNoise { 0.05f, 0.3f, 0.014f };
/** The 909 bass drum and snare layers: the attack (in seconds at attack 1) shortens as the tone
    rises; the bass drum's noise burst follows its tone. */
constexpr float kBassDrumLayerAttack = 0.008f;
constexpr float kSnareLayerAttack = 0.01f;
constexpr float kBassDrumLayerNoise = 0.125f;
constexpr float kBassDrumLayerNoiseDecay = 0.01f;
constexpr float kBassDrumLayerNoiseFilter = 0.2f;

/** The settings every sample player takes from its part: level, accent, pitch (octaves), decay
    and whether the pitch latches at the hit. The setters only store values, so their order does
    not matter. */
void SetUpPlayer(PCMPlayer& v, float level, float accent, float pitch, float decay, bool latch) noexcept
{
    v.SetLevel(level);
    v.SetAccent(accent);
    v.SetPitch(pitch);
    v.SetDecay(decay);
    v.SetLatchPitch(latch);
}

void SetNoiseBurst(PCMPlayer& v, const NoiseBurst& burst) noexcept
{
    v.SetNoiseLevel(burst.level);
    v.SetNoiseFilter(burst.filter);
    v.SetNoiseDecay(burst.decay);
}

/** The 909 tom's shape, the same for the bank's toms and the improved model's tom layers: its
    pan, a noise burst, a short decay that holds at the long end, the accent glide and a small
    falling pitch envelope that the accent deepens. */
void SetUpTomShape(PCMPlayer& v, const NoiseBurst& burst, float pan, float accent) noexcept
{
    v.SetPan(pan);
    SetNoiseBurst(v, burst);
    v.SetDecayRateShort(kTomShortRate);
    v.SetDecayRateLong(0.0f);
    v.SetFlags(PCMPlayer::kFlagAccentGlide);
    v.SetPitchEnvelopeAmount(kTomPitchEnvelope);
    v.SetPitchEnvelopeDecay(1.0f);
    v.SetPitchEnvelopeAccent(accent);
}

/** A hat's decay shape: its pan and a short decay that holds at the long end. */
void SetUpHatShape(PCMPlayer& v, float shortRate) noexcept
{
    v.SetPan(kHatPan);
    v.SetDecayRateShort(shortRate);
    v.SetDecayRateLong(0.0f);
}

/** How the sample machines' players follow each part's parameters: the tuning (pitch offset
    p - 0.5 octaves; -1: none), the decay, the parameter whose square is the start point (-1:
    none) and whether the decay is linear. */
struct SamplePartSetting
{
    int tuning;
    int decay;
    int startSquared;
    bool linearDecay;
};
constexpr SamplePartSetting kSamplePartSettings[kNumParts] = {
    { ParamBdTuning, ParamBdDecay, ParamBdTone, false },  // BD
    { ParamSdTuning, ParamSdSnappy, ParamSdTone, false }, // SD
    { ParamLtTuning, ParamLtDecay, -1, false },           // LT
    { ParamMtTuning, ParamMtDecay, -1, false },           // MT
    { ParamHtTuning, ParamHtDecay, -1, false },           // HT
    { -1, ParamRsDecay, -1, false },                      // RS
    { -1, ParamCpDecay, -1, false },                      // CP
    { ParamCbTuning, ParamCbDecay, -1, true },            // CB
    { ParamCyTone, ParamCyDecay, -1, true },              // CY
    { ParamOhTuning, ParamOhDecay, -1, true },            // OH
    { ParamChTuning, ParamChDecay, -1, true },            // CH
};
/** The bass drum's player gets this filter mode (stored by the player; no sound path reads it). */
constexpr int kBassDrumFilterMode = 32;

/** True when rendering `voice` now would do nothing: it is idle with no hit pending. */
template <typename Voice>
bool Rests(const Voice& voice) noexcept
{
    return voice.IsResting();
}

/** A sample player keeps moving while it rests (its pitch glide, a choke taken): it rests for
    the renderer only once a render would change nothing. */
bool Rests(const PCMPlayer& player) noexcept
{
    return player.RendersNothing();
}

/** Nothing more for a voice before it renders a sample. */
struct NothingBeforeSample
{
    void operator()(int) const noexcept {}
};

/** True when `voice` rests and may be skipped this sample: never under the reference rendering,
    which sets up and renders every voice every sample. */
template <typename Voice>
bool Skippable(const Synth808::VoicePass& pass, const Voice& voice) noexcept
{
    return !pass.renderResting && Rests(voice);
}

/** Renders a voice that was set up elsewhere into its part's pairs, unless it rests, and counts
    it in the pass. Over a run it renders sample after sample until it comes to rest: within a run
    nothing wakes a voice, so it rests for the rest of the run. Each sample selects its own noise,
    so the voice hears what it would have heard sample by sample. `beforeSample(s)` hands the voice
    what else sample s brings (the metallic source). A voice with a run render of its own
    (`RenderRun`, the same samples in fewer steps) renders the run with it. */
template <typename Voice, typename BeforeSample>
void RenderUnlessResting(Synth808::VoicePass& pass, Voice& voice, const Synth808::PartRun& run,
                         BeforeSample&& beforeSample) noexcept
{
    if (Skippable(pass, voice))
        return;
    ++pass.rendered;
    constexpr bool kNoExtraInput = std::is_same_v<std::decay_t<BeforeSample>, NothingBeforeSample>;
    if constexpr (kNoExtraInput && requires(Voice & v, float* p) { v.RenderRun(p, std::ptrdiff_t {}, 1); })
    {
        if (run.count > 1)
        {
            voice.RenderRun(run.Pair(0), run.stride, run.count);
            return;
        }
    }
    for (int s = 0; s < run.count; ++s)
    {
        if (s > 0 && Skippable(pass, voice))
            break;
        pass.voices->SelectRunSample(s);
        beforeSample(s);
        voice.RenderInto(run.Pair(s));
    }
}

/** No set-up: the voice was set up elsewhere. */
struct NoSetUp
{
    template <typename Voice>
    void operator()(Voice&) const noexcept
    {}
};

/** Renders each voice `Synth808::VisitVoices` visits into its part's pairs, unless it rests. The
    voice's setters run on the samples the pass sets voices up (see `Synth808::VoicePass`; such a
    pass covers one sample), at rest too: a resting sample player still follows a changed pitch
    (its glide moves), so it must see the change when it happens, as the reference rendering
    shows it. A group that rendered no voice in the last pass renders none in this one either,
    unless the voices are set up in it: only a step fire or a new render call wakes a voice (while
    audio runs, voices are triggered on the audio thread alone), and both set the voices up. Such
    a group is skipped as a whole. */
struct VoiceRenderer
{
    Synth808::VoicePass& pass;
    Synth808::PassPairs pairs;
    /** Per group: whether it rendered a voice in the last pass. */
    bool* groupSounding;

    template <typename Voices>
    void Group(int group, Voices&& voices) noexcept
    {
        if (!groupSounding[group] && !pass.setUp)
            return;
        const int before = pass.rendered;
        voices();
        groupSounding[group] = pass.rendered != before;
    }

    template <typename Voice, typename SetUp, typename BeforeSample = NothingBeforeSample>
    void operator()(Voice& voice, int part, SetUp&& setUp, BeforeSample&& beforeSample = {}) noexcept
    {
        if (pass.setUp)
            setUp(voice);
        RenderUnlessResting(pass, voice, pairs[part], beforeSample);
    }
};

/** Finds whether every voice `Synth808::VisitVoices` visits rests; it stops looking at the first
    that does not. */
struct RestTest
{
    bool allRest = true;

    template <typename Voices>
    void Group(int /*group*/, Voices&& voices) noexcept
    {
        if (allRest)
            voices();
    }

    template <typename Voice, typename... Unused>
    void operator()(Voice& voice, int /*part*/, Unused&&...) noexcept
    {
        allRest = allRest && Rests(voice);
    }
};

/** Finds whether a voice that takes an input every sample would render. */
struct SampleInputTest
{
    bool heard = false;

    template <typename Voices>
    void Group(int /*group*/, Voices&& voices) noexcept
    {
        voices();
    }

    template <typename Voice, typename SetUp>
    void operator()(Voice& /*voice*/, int /*part*/, SetUp&& /*setUp*/) noexcept
    {}

    template <typename Voice, typename SetUp, typename BeforeSample>
    void operator()(Voice& voice, int /*part*/, SetUp&& /*setUp*/, BeforeSample&& /*beforeSample*/) noexcept
    {
        heard = heard || !voice.IsResting();
    }
};

} // namespace

float Synth808::PartLevel(int part) const noexcept
{
    return PartVelocity[part] * Parameters[kPartLevelParameter[part]].target;
}

Synth808::RestKey Synth808::CurrentRestKey() const noexcept
{
    RestKey key {};
    key.wakes = Voices.Wakes();
    key.rateSerial = Voices.RateSerial();
    key.improved606 = Improved606 != 0 ? 1 : 0;
    key.improved808 = Improved808 != 0 ? 1 : 0;
    key.improved909 = Improved909 != 0 ? 1 : 0;
    for (int part = 0; part < kNumParts; ++part)
    {
        key.renderingPart[part] = PlayerRouting.RenderingPart(part);
        key.kitPlayers[part] = ActiveKitPlayers[part];
    }
    return key;
}

bool Synth808::AllVoicesRest() noexcept
{
    // A voice at rest wakes only by rendering, by a set-up (a sample player follows a new pitch;
    // every set-up here lets go of the held result) or through something its context counts (a
    // trigger ...); so while none of that happened and the voices the render plays are the same,
    // the voices found resting last time still rest, and nothing needs a look.
    const RestKey key = CurrentRestKey();
    if (VoicesRestHeld && std::memcmp(&key, &HeldRestKey, sizeof key) == 0)
        return true;
    RestTest test;
    VisitVoices(test, SetUpMasterTune, nullptr);
    VoicesRestHeld = test.allRest;
    if (test.allRest)
        HeldRestKey = key;
    return test.allRest;
}

bool Synth808::SampleInputHeard() noexcept
{
    SampleInputTest test;
    VisitVoices(test, SetUpMasterTune, nullptr);
    return test.heard;
}

void Synth808::RenderVoices(PassPairs pairs, float masterTune, const float* metal) noexcept
{
    VoicesRestHeld = false;
    VoiceRenderer renderer { Pass, pairs, GroupSounding };
    VisitVoices(renderer, masterTune, metal);
    // A 909 voice that rendered may have taken a hit, which may reset a setting the set-up stored.
    if (GroupSounding[kGroup909])
        Improved909SetUpHeld = false;
}

template <typename Visit>
void Synth808::VisitVoices(Visit& visit, float masterTune, const float* metal) noexcept
{
    visit.Group(kGroup606, [&]() noexcept { Visit606Voices(visit, metal); });
    visit.Group(kGroup808, [&]() noexcept { Visit808Voices(visit, masterTune); });
    visit.Group(kGroup909, [&]() noexcept { Visit909Voices(visit, masterTune); });
    visit.Group(kGroupSampleMachines, [&]() noexcept { VisitSampleMachines(visit, masterTune); });
}

template <typename Visit>
void Synth808::Visit606Voices(Visit& visit, const float* metal) noexcept
{
    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    const float accent = p(ParamAccentLevel);

    visit(BassDrum606, PartBD, [&](Bd606& v) noexcept {
        v.SetLevel(PartLevel(PartBD));
        v.SetAccent(accent);
        v.SetTune(p(ParamBdTuning));
        v.SetTone(p(ParamBdTone));
        v.SetDecay(p(ParamBdDecay));
    });
    visit(Snare606, PartSD, [&](Sd606& v) noexcept {
        v.SetLevel(PartLevel(PartSD));
        v.SetAccent(accent);
        v.SetTune(p(ParamSdTuning));
        v.SetTone(p(ParamSdTone));
        v.SetSnappy(p(ParamSdSnappy));
    });
    visit(LowTom606, PartLT, [&](Perc606& v) noexcept {
        v.SetLevel(PartLevel(PartLT));
        v.SetAccent(accent);
        v.SetDecay(p(ParamLtDecay));
        v.SetType(Perc606::kLowTom);
        v.SetTune(p(ParamLtTuning));
    });
    visit(HighTom606, PartHT, [&](Perc606& v) noexcept {
        v.SetLevel(PartLevel(PartHT));
        v.SetAccent(accent);
        v.SetDecay(p(ParamHtDecay));
        v.SetTune(p(ParamHtTuning));
        v.SetType(Perc606::kHighTom);
    });

    if (Improved606)
    {
        // The 606 cymbal and hats play their sample layers instead of the models.
        visit(SampleLayers[Layer606Cymbal], PartCY, [&](PCMPlayer& v) noexcept {
            SetUpPlayer(v, PartLevel(PartCY), accent, Bipolar(p(ParamCyTone)) * kHalf, p(ParamCyDecay),
                        UseLatchPitch != 0);
            v.SelectSlot(0);
        });
        visit(SampleLayers[Layer606OpenHat], PartOH, [&](PCMPlayer& v) noexcept {
            SetUpPlayer(v, PartLevel(PartOH), accent, Bipolar(p(ParamOhTuning)) * kHalf, p(ParamOhDecay), false);
        });
        visit(SampleLayers[Layer606ClosedHat], PartCH, [&](PCMPlayer& v) noexcept {
            SetUpPlayer(v, PartLevel(PartCH), accent, Bipolar(p(ParamChTuning)) * kHalf, p(ParamChDecay), false);
        });
        return;
    }

    // The metallic source moves every sample: the hats and cymbal take each sample's value as they
    // render it, whether or not their other settings are refreshed.
    const auto metallic = [&](Cy606& voice, int part, auto&& setUp) noexcept {
        visit(voice, part, setUp, [&voice, metal](int s) noexcept { voice.SetMetalInput(metal[s]); });
    };
    metallic(ClosedHat606, PartCH, [&](Cy606& v) noexcept {
        v.SetLevel(PartLevel(PartCH));
        v.SetAccent(accent);
        v.SetDecay(p(ParamChDecay));
        v.SetType(Cy606::kClosedHat);
    });
    metallic(OpenHat606, PartOH, [&](Cy606& v) noexcept {
        v.SetLevel(PartLevel(PartOH));
        v.SetAccent(accent);
        v.SetDecay(p(ParamOhDecay));
        v.SetType(Cy606::kOpenHat);
    });
    metallic(Cymbal606, PartCY, [&](Cy606& v) noexcept {
        v.SetLevel(PartLevel(PartCY));
        v.SetAccent(accent);
        v.SetDecay(p(ParamCyDecay));
        v.SetTone(1.0f - p(ParamCyTone));
        v.SetType(Cy606::kCymbal);
    });
}

template <typename Visit>
void Synth808::Visit808Voices(Visit& visit, float masterTune) noexcept
{
    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    const float accent = p(ParamAccentLevel);
    const float centredTune = masterTune + kCentreTune;

    visit(BassDrum, PartBD, [&](BassDrum808& v) noexcept {
        v.SetLevel(PartLevel(PartBD));
        v.SetAccent(accent);
        v.SetTune(p(ParamBdTuning) + PartPitch[PartBD]);
        v.SetTone(p(ParamBdTone));
        v.SetDecay(p(ParamBdDecay));
    });
    visit(Snare, PartSD, [&](Snare808& v) noexcept {
        v.SetLevel(PartLevel(PartSD));
        v.SetAccent(accent);
        v.SetTune(p(ParamSdTuning));
        v.SetSnappy(p(ParamSdSnappy) * kSnappyScale);
        v.SetTone(p(ParamSdTone));
    });

    // The toms' types: 0/2/4 the toms, 1/3/5 the congas (switch at 0.5 or below).
    const auto tom = [&](Perc808& voice, int part, int tune, int decay, int switchIndex, int tomType) noexcept {
        visit(voice, part, [&](Perc808& v) noexcept {
            v.SetLevel(PartLevel(part));
            v.SetAccent(accent);
            v.SetTune(p(tune));
            v.SetDecay(p(decay));
            v.SetType(tomType + (p(switchIndex) <= kSwitchAlternate ? 1 : 0));
        });
    };
    tom(LowTom808, PartLT, ParamLtTuning, ParamLtDecay, ParamLtSwitch, 0);
    tom(MidTom808, PartMT, ParamMtTuning, ParamMtDecay, ParamMtSwitch, 2);
    tom(HighTom808, PartHT, ParamHtTuning, ParamHtDecay, ParamHtSwitch, 4);

    visit(Rimshot808Voice, PartRS, [&](Rimshot808& v) noexcept {
        v.SetLevel(PartLevel(PartRS));
        v.SetAccent(accent);
        v.SetTune(centredTune);
    });
    visit(Claves808Voice, PartRS, [&](Claves808& v) noexcept {
        v.SetLevel(PartLevel(PartRS));
        v.SetAccent(accent);
        v.SetTune(centredTune);
        v.SetDecay(0.0f);
    });
    if (!Improved808)
    {
        visit(Clap808Voice, PartCP, [&](Clap808& v) noexcept {
            v.SetLevel(PartLevel(PartCP));
            v.SetAccent(accent);
            v.SetTune(kClapTuneSpan * masterTune + kCentreTune);
            v.SetDecay(kClapDecay);
        });
    }
    visit(Maracas808Voice, PartCP, [&](Maracas808& v) noexcept {
        v.SetLevel(PartLevel(PartCP));
        v.SetAccent(accent);
    });
    visit(CowBell808Voice, PartCB, [&](CowBell808& v) noexcept {
        v.SetLevel(PartLevel(PartCB));
        v.SetAccent(accent);
        v.SetTune(centredTune);
        v.SetTone(p(ParamCbTuning));
        v.SetDecay(kCowBellDecay);
    });

    if (Improved808)
    {
        // The 808 clap, cymbal and hats play their sample layers instead of the models.
        visit(SampleLayers[Layer808Clap], PartCP, [&](PCMPlayer& v) noexcept {
            v.SetLevel(PartLevel(PartCP));
            v.SetAccent(accent);
            v.SetPitch(0.0f);
            v.SetDecay(1.0f); // the pitch latch is left as the player has it
        });
        visit(SampleLayers[Layer808Cymbal], PartCY, [&](PCMPlayer& v) noexcept {
            // Two takes, dark and bright, cross-faded by "CY tone".
            const float tone = p(ParamCyTone);
            SetUpPlayer(v, PartLevel(PartCY), accent, 0.0f, p(ParamCyDecay), UseLatchPitch != 0);
            v.SelectSlot(0);
            v.SelectSecondSlot(2);
            v.SetLayered(true);
            v.SetLayerMix(tone * tone);
            v.SetLayerGains(kCymbalDarkGain, kCymbalBrightGain);
        });
        visit(SampleLayers[Layer808OpenHat], PartOH, [&](PCMPlayer& v) noexcept {
            SetUpPlayer(v, PartLevel(PartOH), accent, Bipolar(p(ParamOhTuning)) * kHalf, p(ParamOhDecay), false);
            v.SetDecayRateShort(kOpenHatLayerShortRate);
        });
        visit(SampleLayers[Layer808ClosedHat], PartCH, [&](PCMPlayer& v) noexcept {
            SetUpPlayer(v, PartLevel(PartCH), accent, Bipolar(p(ParamChTuning)) * kHalf, p(ParamChDecay), false);
        });
        return;
    }

    visit(Cymbal808Voice, PartCY, [&](Cymbal808& v) noexcept {
        v.SetLevel(PartLevel(PartCY));
        v.SetAccent(accent);
        v.SetTone(p(ParamCyTone));
        v.SetDecay(p(ParamCyDecay));
        v.SetMode(0);
    });
    visit(OpenHat808, PartOH, [&](Hihat808& v) noexcept {
        v.SetLevel(PartLevel(PartOH));
        v.SetAccent(accent);
        v.SetDecay(p(ParamOhDecay));
        v.SetType(Hihat808::kOpen);
    });
    visit(ClosedHat808, PartCH, [&](Hihat808& v) noexcept {
        v.SetLevel(PartLevel(PartCH));
        v.SetAccent(accent);
        v.SetDecay(p(ParamChDecay));
        v.SetType(Hihat808::kClosed);
    });
}

template <typename Visit>
void Synth808::Visit909Voices(Visit& visit, float masterTune) noexcept
{
    if (Improved909)
    {
        // Set up once per render call (SetUpBlockVoices); here they only render. The snare noise
        // and the bank's snare noise player sound in both models.
        const auto layer = [this](int part) noexcept -> PCMPlayer& {
            return SampleLayers[static_cast<std::size_t>(Layer909Of(part))];
        };
        visit(layer(PartBD), PartBD, NoSetUp {});
        visit(layer(PartSD), PartSD, NoSetUp {});
        visit(SnareNoise909, PartSD, NoSetUp {});
        visit(Bank909[Bank909SnareNoise], PartSD, NoSetUp {});
        for (int part = PartLT; part < kNumParts; ++part)
            visit(layer(part), part, NoSetUp {});
        return;
    }

    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    const float accent = p(ParamAccentLevel);
    const bool latch = UseLatchPitch != 0;

    visit(BassDrum909Model, PartBD, [&](BassDrum909& v) noexcept {
        const float click = kClickToneSpan * p(ParamBdTone) + kClickToneFloor;
        v.SetLevel(kBassDrum909Gain * PartLevel(PartBD));
        v.SetAccent(accent);
        v.SetDecay(p(ParamBdDecay));
        v.SetClickLevel(click * click); // the click level is the drum's attack
        v.SetPitchDecay(kPitchDecaySpan * p(ParamBdTuning));
        v.SetTune(masterTune);
    });
    visit(Bank909[Bank909SnareBody], PartSD, [&](PCMPlayer& v) noexcept {
        const float s = kSnareTuneSpan * p(ParamSdTuning) + kSnareTuneFloor;
        SetUpPlayer(v, kSnareBodyGain * PartLevel(PartSD), accent,
                    Bipolar(s) + masterTune - kBankPitchOffset + PartPitch[PartSD],
                    std::min(kBodyDecaySpan * s + kBodyDecayFloor, 1.0f), latch);
        SetNoiseBurst(v, kSnareBodyNoise);
        v.SetDecayRateShort(kSnareBodyShortRate);
        v.SetDecayRateLong(0.0f);
        v.ClearFlags();
        v.SetFlags(PCMPlayer::kFlagBrighten); // set again just before it renders
    });
    visit(Bank909[Bank909SnareNoise], PartSD, [&](PCMPlayer& v) noexcept { SetUpSnareNoisePlayer(v, latch); });
    visit(SnareNoise909, PartSD, [&](Noise909& v) noexcept {
        v.SetLevel(kNoise909Gain * p(ParamSdLevel)); // the velocity reaches it as its envelope level
        v.SetAccent(accent);
        v.SetEnvelopeLevel(PartVelocity[PartSD]);
        v.SetNoiseGain(2.0f * p(ParamSdSnappy));
        v.SetDecay(EaseCubed(p(ParamSdTone)));
        v.SetOutputGains(1.0f, 1.0f);
    });

    const auto tom = [&](std::size_t player, int part, float gain, int tune, int decay, float pan) noexcept {
        visit(Bank909[player], part, [&](PCMPlayer& v) noexcept {
            SetUpPlayer(v, gain * PartLevel(part), accent, p(tune) - kHalf + masterTune - kBankPitchOffset,
                        std::min(kBodyDecaySpan * p(tune) + kBodyDecayFloor, 1.0f) * p(decay), latch);
            SetUpTomShape(v, kTomNoise, pan, accent);
        });
    };
    tom(Bank909LowTom, PartLT, kOuterTomGain, ParamLtTuning, ParamLtDecay, kLowTomPan);
    tom(Bank909MidTom, PartMT, 1.0f, ParamMtTuning, ParamMtDecay, kCentrePan);
    tom(Bank909HighTom, PartHT, kOuterTomGain, ParamHtTuning, ParamHtDecay, kHighTomPan);

    visit(Bank909[Bank909Rim], PartRS, [&](PCMPlayer& v) noexcept {
        SetUpPlayer(v, kRimGain * PartLevel(PartRS), kRimAccentShare * accent, masterTune, 1.0f, latch);
    });
    // The bank's clap is set up silent: the clap model plays the part.
    visit(Bank909[Bank909Clap], PartCP, [&](PCMPlayer& v) noexcept {
        SetUpPlayer(v, 0.0f, accent, masterTune, 1.0f, latch);
        SetNoiseBurst(v, kClapNoise);
    });
    visit(Clap909Model, PartCP, [&](Clap909& v) noexcept {
        v.SetLevel(kClap909Gain * PartLevel(PartCP));
        v.SetAccent(accent);
        v.SetReverbAttack(1.0f);
    });
    visit(Bank909[Bank909ClosedHat], PartCH, [&](PCMPlayer& v) noexcept {
        SetUpPlayer(v, kClosedHatGain * PartLevel(PartCH), accent, Bipolar(p(ParamChTuning)) + masterTune,
                    EaseSquared(p(ParamChDecay)) * (kOpenDecayShare * p(ParamOhDecay) + 1.0f - kOpenDecayShare), latch);
        SetUpHatShape(v, kClosedHatShortRate);
    });
    visit(Bank909[Bank909OpenHat], PartOH, [&](PCMPlayer& v) noexcept {
        SetUpPlayer(v, kOpenHatGain * PartLevel(PartOH), accent, Bipolar(p(ParamOhTuning)) + masterTune,
                    EaseSquared(p(ParamOhDecay)), latch);
        SetUpHatShape(v, kOpenHatShortRate);
    });
    visit(Bank909[Bank909Crash], PartCB, [&](PCMPlayer& v) noexcept {
        SetUpPlayer(v, kCymbalGain * PartLevel(PartCB), accent, Bipolar(p(ParamCbTuning)) + masterTune, 1.0f, latch);
        v.SetPan(kCrashPan);
    });
    visit(Bank909[Bank909Ride], PartCY, [&](PCMPlayer& v) noexcept {
        SetUpPlayer(v, kCymbalGain * PartLevel(PartCY), accent, Bipolar(p(ParamCyTone)) + masterTune, p(ParamCyDecay),
                    latch);
        v.SetPan(kRidePan);
    });
}

void Synth808::SetUpSnareNoisePlayer(PCMPlayer& v, bool latch) noexcept
{
    SetUpSnareNoisePlayer(v, Parameters[ParamSdSnappy].target, PartLevel(PartSD), Parameters[ParamAccentLevel].target,
                          Parameters[ParamSdTone].target, latch);
}

void Synth808::SetUpSnareNoisePlayer(PCMPlayer& v, float snappy, float level, float accent, float tone,
                                     bool latch) noexcept
{
    SetUpPlayer(v, snappy * kSnareNoisePlayerGain * level, accent, 0.0f, EaseCubed(tone), latch);
    v.ClearFlags();
    v.SetDecayRateShort(kSnareNoiseShortRate);
    v.SetDecayRateLong(0.0f);
}

Synth808::Improved909Inputs Synth808::GatherImproved909Inputs() const noexcept
{
    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    Improved909Inputs in {};
    in.accent = p(ParamAccentLevel);
    in.masterTune = p(ParamMasterTune);
    for (int part = 0; part < kNumParts; ++part)
        in.level[part] = PartLevel(part);
    in.snareVelocity = PartVelocity[PartSD];
    in.bassDrumPitch = PartPitch[PartBD];
    in.snarePitch = PartPitch[PartSD];
    in.bassDrumTuning = p(ParamBdTuning);
    in.bassDrumDecay = p(ParamBdDecay);
    in.bassDrumTone = p(ParamBdTone);
    in.snareTuning = p(ParamSdTuning);
    in.snareTone = p(ParamSdTone);
    in.snareSnappy = p(ParamSdSnappy);
    in.lowTomTuning = p(ParamLtTuning);
    in.lowTomDecay = p(ParamLtDecay);
    in.midTomTuning = p(ParamMtTuning);
    in.midTomDecay = p(ParamMtDecay);
    in.highTomTuning = p(ParamHtTuning);
    in.highTomDecay = p(ParamHtDecay);
    in.rimDecay = p(ParamRsDecay);
    in.clapDecay = p(ParamCpDecay);
    in.cowBellTuning = p(ParamCbTuning);
    in.cowBellDecay = p(ParamCbDecay);
    in.cymbalTone = p(ParamCyTone);
    in.cymbalDecay = p(ParamCyDecay);
    in.openHatTuning = p(ParamOhTuning);
    in.openHatDecay = p(ParamOhDecay);
    in.closedHatTuning = p(ParamChTuning);
    in.closedHatDecay = p(ParamChDecay);
    in.latch = UseLatchPitch != 0 ? 1 : 0;
    return in;
}

void Synth808::SetUpBlockVoices() noexcept
{
    if (!Improved909)
    {
        // The plain model sets up the snare noise and the bank's snare noise player its own way.
        Improved909SetUpHeld = false;
        return;
    }
    // With the improved 909 model on, its voices are set up once per render call, with the
    // master tune's target rather than its smoothed value. The set-up only stores what it works
    // out from its inputs, so it is left out while they stay the same, bit for bit, and nothing
    // else has written the voices since (see Improved909SetUpHeld).
    const Improved909Inputs inputs = GatherImproved909Inputs();
    if (Improved909SetUpHeld && std::memcmp(&inputs, &Improved909SetUpFor, sizeof inputs) == 0)
        return;
    SetUpImproved909(inputs);
    Improved909SetUpFor = inputs;
    Improved909SetUpHeld = true;
}

void Synth808::SetUpImproved909(const Improved909Inputs& in) noexcept
{
    VoicesRestHeld = false;
    const float accent = in.accent;
    const float tune = 2.0f * in.masterTune - 1.0f;
    const auto layer = [this](int part) noexcept -> PCMPlayer& {
        return SampleLayers[static_cast<std::size_t>(Layer909Of(part))];
    };

    PCMPlayer& bassDrum = layer(PartBD);
    SetUpPlayer(bassDrum, LayerGain * in.level[PartBD], accent, (Bipolar(in.bassDrumTuning) + in.bassDrumPitch) * kQuarter,
                in.bassDrumDecay, false);
    bassDrum.SetAttack((1.0f - in.bassDrumTone) * kBassDrumLayerAttack);
    bassDrum.SetNoiseLevel(kBassDrumLayerNoise * in.bassDrumTone);
    bassDrum.SetNoiseDecay(kBassDrumLayerNoiseDecay);
    bassDrum.SetNoiseFilter(kBassDrumLayerNoiseFilter);

    PCMPlayer& snare = layer(PartSD);
    SetUpPlayer(snare, LayerGain * in.level[PartSD], accent, (Bipolar(in.snareTuning) + in.snarePitch) * kQuarter,
                in.snareTone, false);
    snare.SetAttack((1.0f - in.snareTone) * kSnareLayerAttack);
    snare.SelectSlot(0);
    snare.SelectSecondSlot(2);
    snare.SetFlags(PCMPlayer::kFlagAccentGlide);

    SnareNoise909.SetLevel(kNoise909Gain * in.level[PartSD]);
    SnareNoise909.SetAccent(accent);
    SnareNoise909.SetEnvelopeLevel(in.snareVelocity);
    SnareNoise909.SetNoiseGain(2.0f * in.snareSnappy);
    SnareNoise909.SetDecay(EaseCubed(in.snareTone));
    SnareNoise909.SetOutputGains(1.0f, 1.0f);

    SetUpSnareNoisePlayer(Bank909[Bank909SnareNoise], in.snareSnappy, in.level[PartSD], accent, in.snareTone,
                          in.latch != 0);

    const auto tom = [&](int part, float gain, float tuning, float decay, float pan) noexcept {
        PCMPlayer& v = layer(part);
        SetUpPlayer(v, gain * in.level[part], accent, (tuning - kHalf + tune) * kHalf,
                    std::min(kBodyDecaySpan * tuning + LayerTomDecayFloor, 1.0f) * decay, false);
        SetUpTomShape(v, LayerTomNoise, pan, accent);
    };
    tom(PartLT, kOuterTomGain, in.lowTomTuning, in.lowTomDecay, kLowTomPan);
    tom(PartMT, 1.0f, in.midTomTuning, in.midTomDecay, kCentrePan);
    tom(PartHT, kOuterTomGain, in.highTomTuning, in.highTomDecay, kHighTomPan);

    // Rim shot, clap, cowbell (crash) and cymbal: their recordings at the part's own decay.
    const auto plain = [&](int part, float gain, float pitch, float decay) noexcept {
        SetUpPlayer(layer(part), gain * in.level[part], accent, pitch, decay, false);
    };
    plain(PartRS, LayerGain, 0.0f, in.rimDecay);
    plain(PartCP, LayerGain, 0.0f, in.clapDecay);
    plain(PartCB, 1.0f, Bipolar(in.cowBellTuning) * kQuarter, in.cowBellDecay);
    plain(PartCY, 1.0f, Bipolar(in.cymbalTone) * kQuarter, in.cymbalDecay);

    PCMPlayer& openHat = layer(PartOH);
    SetUpPlayer(openHat, in.level[PartOH], accent, (Bipolar(in.openHatTuning) + tune) * kQuarter,
                EaseSquared(in.openHatDecay), false);
    SetUpHatShape(openHat, kOpenHatShortRate);

    PCMPlayer& closedHat = layer(PartCH);
    SetUpPlayer(closedHat, LayerGain * in.level[PartCH], accent, (Bipolar(in.closedHatTuning) + tune) * kQuarter,
                EaseSquared(in.closedHatDecay) * (kOpenDecayShare * in.openHatDecay + 1.0f - kOpenDecayShare), false);
    SetUpHatShape(closedHat, kClosedHatShortRate);
}

template <typename Visit>
void Synth808::VisitSampleMachines(Visit& visit, float masterTune) noexcept
{
    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    const float accent = p(ParamAccentLevel);
    const bool latch = UseLatchPitch != 0;

    for (int part = 0; part < kNumParts; ++part)
    {
        // A player shared by two parts renders once, with the set-up and into the pair of the
        // part that fired it last.
        const int target = PlayerRouting.RenderingPart(part);
        if (target < 0)
            continue;
        visit(*ActiveKitPlayers[part], target, [&](PCMPlayer& v) noexcept {
            const SamplePartSetting& setting = kSamplePartSettings[target];
            const float tuning = setting.tuning >= 0 ? p(setting.tuning) - kHalf : 0.0f;
            v.SetLevel(PartLevel(target));
            v.SetStart(setting.startSquared >= 0 ? p(setting.startSquared) * p(setting.startSquared) : 0.0f);
            v.SetLength(1.0f);
            v.SetLoop(0.0f);
            v.SetAttack(0.0f);
            v.SetLatchPitch(latch);
            v.SetPitch(tuning + masterTune + PartPitch[target]);
            v.SetDecay(p(setting.decay));
            if (setting.linearDecay)
                v.SetLinearDecay(true);
            if (target == PartBD)
                v.SetFilterMode(kBassDrumFilterMode);
            v.SetPan(kCentrePan);
            v.SetAccent(accent);
        });
    }
}

void Synth808::SetUpFilters() noexcept
{
    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    // "PCF Mode" 0 selects the band-pass (type 1), 1 the low-pass (type 0).
    // (A value too far out to convert, or not a number, reads as the low-pass.)
    static constexpr float kLargestMode = 1.0e6f;
    const float mode = 1.0f - p(ParamPcfMode);
    const int filterType = std::fabs(mode) < kLargestMode ? static_cast<int>(mode) : PCF::kLowPass;
    for (PCF* filter : { &FilterLeft, &FilterRight })
    {
        filter->SetCutoff(p(ParamPcfCutoff));
        filter->SetResonance(p(ParamPcfResonance));
        filter->SetFilterType(filterType);
        filter->SetAttackTime(p(ParamPcfAttack));
        filter->SetDecayTime(p(ParamPcfDecay));
        filter->SetDrive(p(ParamPcfMangle));
        filter->SetEnvelopeAmount(p(ParamPcfAmount));
    }
}

} // namespace vantrix
