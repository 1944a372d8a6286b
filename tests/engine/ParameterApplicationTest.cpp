// How the renderer hands the parameters to the voices, as one table: a row per voice and per
// parameter that reaches it, on every machine and model. Each row moves its parameter away from
// its initial value, plays one accented hit of the voice's part through the whole engine and
// compares the part's bus with the voices of that part, built here on their own and set up every
// sample by the formulas of the mapping (the level times the part's velocity, the master tune,
// the part's pitch offset, the fixed gains, pans and decay rates). The row also shows that its
// parameter is heard: the bus differs from the hit with the parameter at its initial value (or,
// for a parameter that must not reach the voice, equals it).

#include "AudioMeasure.h"
#include "EngineSampleFill.h"
#include "EngineTestRig.h"

#include "engine/voices/BassDrum808.h"
#include "engine/voices/BassDrum909.h"
#include "engine/voices/Bd606.h"
#include "engine/voices/Clap808.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Cy606.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Metal606.h"
#include "engine/voices/Noise909.h"
#include "engine/voices/PCMPlayer.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Perc808.h"
#include "engine/voices/Rimshot808.h"
#include "engine/voices/Sd606.h"
#include "engine/voices/Snare808.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

/** "CY tuning": a parameter the cymbal's sample players must not follow. */
constexpr int kCyTuningParameter = 38;
/** A row that moves the part's pitch offset (`PartPitch`, in octaves) instead of a parameter. */
constexpr int kPartPitchRow = -1;

/** Every row plays one hit with the accent lane on and the part's lane strong: velocity 4. */
constexpr int kHitVelocity = 4;
/** The parts' velocity factors (`PartVelocity`) in every row, so L(part) = 0.9 x level. */
constexpr float kPartVelocity = 0.9f;
/** What a part bus carries of its part. */
constexpr float kPartBusGain = 0.1f;
/** Seconds rendered per row. */
constexpr double kSeconds = 0.2;
// The host rate of the engine rig in every row, so each row renders kSeconds x kRate = 8820
// samples per channel.
constexpr double kRate = 44100.0;

/** Sample layers whose take the step trigger moves on at each hit: the 808 clap's and hats'; the
    909 layers are 7 + part (the clap's rotates). */
constexpr std::size_t kLayer808Clap = 3;
// Index into engine.SampleLayers of the 808 open hat's layer; its case reads the layer's slot from
// the engine after the render, because the step trigger moves that take on at the hit.
constexpr std::size_t kLayer808OpenHat = 5;
// Index into engine.SampleLayers of the 808 closed hat's layer, read the same way after the
// render.
constexpr std::size_t kLayer808ClosedHat = 6;
// The 909 layer of a part sits at this index plus the part's index, as plainLayer computes it.
constexpr std::size_t kFirst909Layer = 7;

/** Machine codes. */
constexpr int k808 = 0;
// Passed to rig.SetMachine for every part when a case runs on the 909.
constexpr int k909 = 1;
// Passed to rig.SetMachine for every part when a case runs on the 606.
constexpr int k606 = 2;
// Passed to rig.SetMachine for every part when a case runs on the sampler.
constexpr int kSampler = 3;

/** The value a row gives its parameter: away from the initial value, and unlike any initial
    value, so a voice reading a neighbouring parameter instead shows. */
float RowValue(int parameter)
{
    // The pitch-offset row is tested before the table lookup, because -1 is no parameter index and
    // would read outside kInitialParameterValues.
    if (parameter == kPartPitchRow)
        return 0.5f; // half an octave up
    // The three tom switches get a fixed value. The generic shift below could leave a switch on
    // the same side of the 0.5 threshold that the 808 tom set-up tests, and then moving it would
    // change nothing.
    switch (parameter)
    {
    case ParamLtSwitch:
    case ParamMtSwitch:
    case ParamHtSwitch: return 0.8f; // across 0.5: the tom instead of the conga
    default: break;
    }
    // Every other parameter starts from its entry in the table of initial values.
    const float initial = kInitialParameterValues[static_cast<std::size_t>(parameter)];
    // Shifts down from the upper half and up from the lower half. An initial 0.5 gives 0.13 and an
    // initial 0.2 gives 0.61, so an initial value in 0..1 yields 0.13..0.91.
    return initial >= 0.5f ? initial - 0.37f : initial + 0.41f;
}

/** The level parameter of each part. */
constexpr int kLevel[kNumParts] = { ParamBdLevel, ParamSdLevel, ParamLtLevel, ParamMtLevel, ParamHtLevel, ParamRsLevel,
                                    ParamCpLevel, ParamCbLevel, ParamCyLevel, ParamOhLevel, ParamChLevel };

/** What the set-ups read: p(i), the parts' velocity factors v and pitch offsets q. */
struct Values
{
    // Every parameter's target value, copied from the rig's Parameters after the presets and the
    // row's move.
    float p[kNumParameters] {};
    // The parts' velocity factors, copied from the rig's PartVelocity; 0.9 in every row.
    float v[kNumParts] {};
    // The parts' pitch offsets, copied from the rig's PartPitch; non-zero only in a pitch-offset
    // row.
    float q[kNumParts] {};

    /** The part's level parameter times its velocity factor. */
    float L(int part) const { return v[part] * p[kLevel[part]]; }
    /** The accent level. */
    float A() const { return p[ParamAccentLevel]; }
    /** The master tune, -1..1 (settled: the smoothed value is the target). */
    float t() const { return 2.0f * p[ParamMasterTune] - 1.0f; }
};

/** A control 0..1 as -1..1. */
float Bipolar(float x)
{
    // Maps 0 to -1, 0.5 to 0 and 1 to 1. The cases scale it by 0.5 or 0.25 to get a pitch in
    // octaves, for example a tuning of 0.75 times 0.5 gives a quarter octave.
    return 2.0f * x - 1.0f;
}

/** Sample records that differ from record to record (a sine of its own pitch each), so a player
    reading the wrong slot, or two slots in the wrong mix, shows. */
void Fill(PCMPlayer& player)
{
    // Built once and shared by every player in every row, so the engine and the voices built here
    // read identical recordings. Record index 2, for example, holds a 440 Hz tone.
    static const std::vector<SampleBuffer> recordings = [] {
        std::vector<SampleBuffer> made;
        // One recording per record index the player offers, each at 330 + 55 x index Hz.
        for (int index = 0; index < PCMPlayer::kRecordCount; ++index)
            made.push_back(TestRecording(0.4, 330.0 + 55.0 * index));
        return made;
    }();
    // Every record index is loaded. A player selecting any slot then plays a tone of that slot's
    // own pitch, so a wrong slot changes the sound.
    for (int index = 0; index < PCMPlayer::kRecordCount; ++index)
        ASSERT_TRUE(player.SetBuffer(index, recordings[static_cast<std::size_t>(index)]));
}

/** The 909 bank, the sample layers and pattern 0's kit players. */
void FillBanksLayersAndKit(Synth808& engine)
{
    // The 909 bank players are filled with the same recordings as the voices built in the tests.
    for (PCMPlayer& player : engine.Bank909)
        Fill(player);
    // So are the sample layers, whose slots the 808 and 909 layer cases read back after the
    // render.
    for (PCMPlayer& player : engine.SampleLayers)
        Fill(player);
    // And the kit players of pattern 0 for every part, the pattern the rows play.
    for (int part = 0; part < kNumParts; ++part)
        Fill(engine.KitPlayers.Player(0, part));
}

/** The 909 bass drum model's two recordings: a cycle of a sine as the body and a short click. */
void FillRecordings(BassDrum909::Recording& body, BassDrum909::Recording& click)
{
    // 882 samples at 44.1 kHz make one 50 Hz cycle.
    static constexpr std::size_t kCycle = 882;
    std::vector<float> cycle(kCycle);
    // One sine cycle at amplitude 0.8 forms the body recording.
    for (std::size_t i = 0; i < kCycle; ++i)
        cycle[i] = static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kCycle));
    // Both recordings are tagged with a 44.1 kHz rate.
    body = { cycle, 44100, true };
    // The click is 300 samples of a constant 0.5.
    click = { std::vector<float>(300, 0.5f), 44100, true };
}

/** The voices of one part, built on their own context and rendered the way the engine renders
    them: per sample the noise and the metallic source move on, then each voice is set up and
    renders into the part's pair. */
class PartVoices
{
public:
    // The metallic source is set up in the constructor, before any Render calls metal.Tick.
    PartVoices() { metal.AttachBuiltInLoops(); }

    /** Adds a voice, hit with `velocity`; `setUp(voice, metal)` runs before each of its samples. */
    template <typename Voice, typename SetUp>
    Voice& Add(SetUp setUp, int velocity = kHitVelocity)
    {
        // Held by a shared pointer captured in the step, so the voice lives as long as this
        // PartVoices does. The reference returned below stays valid for that long too.
        auto voice = std::make_shared<Voice>(context);
        // The hit happens once, before any sample is rendered; the default velocity 4 matches the
        // engine's accented strong hit.
        voice->Trigger(velocity);
        // Each step re-runs the set-up before rendering, so a voice sees the formulas' values on
        // every sample, as the engine sets its voices.
        steps.push_back([voice, setUp](float* pair, float m) {
            setUp(*voice, m);
            voice->RenderInto(pair);
        });
        // Callers use the reference to finish the voice, for example to fill the 909 bass drum's
        // recordings or to load a player's records.
        return *voice;
    }

    /** A sample player filled as the engine's are. */
    template <typename SetUp>
    PCMPlayer& AddPlayer(SetUp setUp, int slot = 0)
    {
        // The records are loaded and the slot chosen after Add has triggered the player; a set-up
        // may select its slot again on every sample.
        PCMPlayer& player = Add<PCMPlayer>(setUp);
        Fill(player);
        // Slot 0 by default. Cases that play an engine layer pass the slot that layer took at the
        // hit.
        player.SelectSlot(slot);
        return player;
    }

    /** The part's left and right channels over `samples` samples. */
    std::vector<float> Render(std::size_t samples, int channel)
    {
        // Holds one channel only. Rendering moves every voice's state on, so a second channel
        // needs a fresh PartVoices.
        std::vector<float> out(samples);
        for (std::size_t i = 0; i < samples; ++i)
        {
            // The shared noise moves on first, then the metallic source, and only then do the
            // voices render. Voices therefore read this sample's noise and metal value.
            context.AdvanceNoise();
            const float m = metal.Tick();
            // The pair is cleared on every sample, so each sample holds only that sample's output
            // of the part's voices.
            float pair[2] = { 0.0f, 0.0f };
            // Steps run in the order the voices were added.
            for (auto& step : steps)
                step(pair, m);
            out[i] = pair[channel];
        }
        return out;
    }

    // One context shared by all of the part's voices and by the metallic source, so they all draw
    // on the same noise.
    VoiceContext context;
    // Declared after context so the context is constructed first; the metallic source is built on
    // it.
    Metal606 metal { context };

private:
    // One step per voice added, in the order of Add calls.
    std::vector<std::function<void(float*, float)>> steps;
};

/** Options of a case beyond its part's machine. */
struct Options
{
    // Each flag defaults to the improved engine; a case that tests a plain model switches its
    // machine's flag off.
    bool improved606 = true;
    bool improved808 = true;
    bool improved909 = true;
    /** Parameters set before the rows move theirs (switches that pick the voice). */
    std::vector<std::pair<int, float>> presets = {};
};

/** One voice (or the voices one part plays together) on one machine, with the parameters that
    reach it and how they reach it. */
struct VoiceCase
{
    // Shown by PrintTo and turned into the test's name by RowName.
    std::string name;
    // The part whose bus is compared, and the part that gets the strong hit.
    int part;
    // Machine code given to every part by PlayEngine.
    int machine;
    Options options;
    // Each entry becomes a row that must be heard. kPartPitchRow stands for the part's pitch
    // offset.
    std::vector<int> parameters;
    /** Builds the part's voices set up from `values`; the engine after its render, for the one
        thing a set-up does not decide: the take a rotating layer was given at the hit. */
    std::function<void(PartVoices&, const Values&, const Synth808&)> build;
    /** Parameters that must not reach the voice: moving one leaves the part's sound as it is. */
    std::vector<int> unheard = {};
};

/** One row: a case and the parameter it moves. */
struct Row
{
    // Points into the static vector from AllCases, so it stays valid for the whole run.
    const VoiceCase* voice;
    int parameter;
    // True for rows from the case's parameters, false for rows from its unheard list.
    bool heard;
};

// Lets gtest print a row by case name and parameter number rather than as raw bytes.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.voice->name << ", parameter " << row.parameter;
}

// --- The cases -------------------------------------------------------------------------------

/** A sample player's part: level, accent, pitch, decay and pitch latch. */
void Player(PCMPlayer& v, float level, float accent, float pitch, float decay, bool latch)
{
    // Sets the five values most sample-player cases share, in one call per sample.
    v.SetLevel(level);
    v.SetAccent(accent);
    v.SetPitch(pitch);
    v.SetDecay(decay);
    v.SetLatchPitch(latch);
}

// Sets the player's noise layer: its level, low-pass coefficient and per-sample fall.
void Noise(PCMPlayer& v, float level, float filter, float decay)
{
    v.SetNoiseLevel(level);
    v.SetNoiseFilter(filter);
    v.SetNoiseDecay(decay);
}

// Sets the player's short and long decay rates.
void Rates(PCMPlayer& v, float shortRate, float longRate)
{
    v.SetDecayRateShort(shortRate);
    v.SetDecayRateLong(longRate);
}

/** The latch option the engine runs with (UseLatchPitch on). */
constexpr bool kLatch = true;

// 606 cases: analog models for the drums and toms, and both a model and a sample layer for the
// cymbal and hats.
std::vector<VoiceCase> Cases606()
{
    std::vector<VoiceCase> cases;
    // The 606 hat and cymbal models need the improved flag off; the layer cases use the default,
    // improved, options.
    const Options plain { .improved606 = false };
    cases.push_back({ "606 BD",
                      PartBD,
                      k606,
                      {},
                      { ParamBdLevel, ParamBdTuning, ParamBdTone, ParamBdDecay, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          // The Values are captured by reference; they live in the test's
                          // EnginePlay, which outlives the voices' render.
                          voices.Add<Bd606>([&x = x](Bd606& v, float) {
                              v.SetLevel(x.L(PartBD));
                              v.SetAccent(x.A());
                              v.SetTune(x.p[ParamBdTuning]);
                              v.SetTone(x.p[ParamBdTone]);
                              v.SetDecay(x.p[ParamBdDecay]);
                          });
                      } });
    cases.push_back({ "606 SD",
                      PartSD,
                      k606,
                      {},
                      { ParamSdLevel, ParamSdTuning, ParamSdTone, ParamSdSnappy, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Sd606>([&x = x](Sd606& v, float) {
                              v.SetLevel(x.L(PartSD));
                              v.SetAccent(x.A());
                              v.SetTune(x.p[ParamSdTuning]);
                              v.SetTone(x.p[ParamSdTone]);
                              v.SetSnappy(x.p[ParamSdSnappy]);
                          });
                      } });
    // Builds a tom case; type 0 is used for the low tom and 1 for the high tom.
    const auto tom = [](int part, int level, int decay, int tune, int type) {
        return [=](PartVoices& voices, const Values& x, const Synth808&) {
            voices.Add<Perc606>([=, &x = x](Perc606& v, float) {
                // The same product as L(part), taken through the level parameter passed in.
                v.SetLevel(x.v[part] * x.p[level]);
                v.SetAccent(x.A());
                v.SetDecay(x.p[decay]);
                v.SetType(type);
                v.SetTune(x.p[tune]);
            });
        };
    };
    cases.push_back({ "606 LT",
                      PartLT,
                      k606,
                      {},
                      { ParamLtLevel, ParamLtDecay, ParamLtTuning, ParamAccentLevel },
                      tom(PartLT, ParamLtLevel, ParamLtDecay, ParamLtTuning, 0) });
    cases.push_back({ "606 HT",
                      PartHT,
                      k606,
                      {},
                      { ParamHtLevel, ParamHtDecay, ParamHtTuning, ParamAccentLevel },
                      tom(PartHT, ParamHtLevel, ParamHtDecay, ParamHtTuning, 1) });
    // Builds a 606 metallic model case; a tone index below 0 means the voice's tone is left at its
    // default.
    const auto metallic = [](int part, int level, int decay, int type, int tone) {
        return [=](PartVoices& voices, const Values& x, const Synth808&) {
            voices.Add<Cy606>([=, &x = x](Cy606& v, float m) {
                v.SetLevel(x.v[part] * x.p[level]);
                v.SetAccent(x.A());
                v.SetDecay(x.p[decay]);
                // The cymbal's tone is inverted, so a tone parameter of 0.3 sets 0.7.
                if (tone >= 0)
                    v.SetTone(1.0f - x.p[tone]);
                v.SetType(type);
                // Feeds the value PartVoices ticked from the shared metallic source on this
                // sample.
                v.SetMetalInput(m);
            });
        };
    };
    // The closed hat uses type 2, the open hat type 1 and the cymbal type 0, each without a tone.
    cases.push_back({ "606 CH model",
                      PartCH,
                      k606,
                      plain,
                      { ParamChLevel, ParamChDecay, ParamAccentLevel },
                      metallic(PartCH, ParamChLevel, ParamChDecay, 2, -1) });
    cases.push_back({ "606 OH model",
                      PartOH,
                      k606,
                      plain,
                      { ParamOhLevel, ParamOhDecay, ParamAccentLevel },
                      metallic(PartOH, ParamOhLevel, ParamOhDecay, 1, -1) });
    cases.push_back({ "606 CY model",
                      PartCY,
                      k606,
                      plain,
                      { ParamCyLevel, ParamCyDecay, ParamCyTone, ParamAccentLevel },
                      metallic(PartCY, ParamCyLevel, ParamCyDecay, 0, ParamCyTone) });
    // With the improved flag on, the 606 cymbal is a latched sample player on slot 0.
    cases.push_back({ "606 CY layer",
                      PartCY,
                      k606,
                      {},
                      { ParamCyLevel, ParamCyTone, ParamCyDecay, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                              // The tone sets the pitch: 0 gives half an octave down and 1 half an
                              // octave up.
                              Player(v, x.L(PartCY), x.A(), Bipolar(x.p[ParamCyTone]) * 0.5f, x.p[ParamCyDecay],
                                     kLatch);
                              v.SelectSlot(0);
                          });
                      } });
    // The improved 606 hats are unlatched players whose tuning spans ±0.5 octave.
    const auto hatLayer = [](int part, int level, int tuning, int decay) {
        return [=](PartVoices& voices, const Values& x, const Synth808&) {
            voices.AddPlayer([=, &x = x](PCMPlayer& v, float) {
                // A tuning of 0.2, for example, gives Bipolar 0.2 = -0.6, and times 0.5 gives -0.3
                // octave.
                Player(v, x.v[part] * x.p[level], x.A(), Bipolar(x.p[tuning]) * 0.5f, x.p[decay], false);
            });
        };
    };
    cases.push_back({ "606 OH layer",
                      PartOH,
                      k606,
                      {},
                      { ParamOhLevel, ParamOhTuning, ParamOhDecay, ParamAccentLevel },
                      hatLayer(PartOH, ParamOhLevel, ParamOhTuning, ParamOhDecay) });
    cases.push_back({ "606 CH layer",
                      PartCH,
                      k606,
                      {},
                      { ParamChLevel, ParamChTuning, ParamChDecay, ParamAccentLevel },
                      hatLayer(PartCH, ParamChLevel, ParamChTuning, ParamChDecay) });
    // Returned by value and appended into AllCases.
    return cases;
}

// 808 cases: the analog models, the switched variants of the rim shot and clap parts, and the
// sample layers of the improved 808.
std::vector<VoiceCase> Cases808()
{
    std::vector<VoiceCase> cases;
    // The 808 cymbal and hat models need the improved flag off.
    const Options models { .improved808 = false };
    cases.push_back({ "808 BD",
                      PartBD,
                      k808,
                      {},
                      { ParamBdLevel, ParamBdTuning, kPartPitchRow, ParamBdTone, ParamBdDecay, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<BassDrum808>([&x = x](BassDrum808& v, float) {
                              v.SetLevel(x.L(PartBD));
                              v.SetAccent(x.A());
                              // The part's pitch offset is added to the tuning. That is how the
                              // pitch-offset row listed for this case reaches the drum, for
                              // example tuning 0.5 plus offset 0.5 gives 1.0.
                              v.SetTune(x.p[ParamBdTuning] + x.q[PartBD]);
                              v.SetTone(x.p[ParamBdTone]);
                              v.SetDecay(x.p[ParamBdDecay]);
                          });
                      } });
    cases.push_back({ "808 SD",
                      PartSD,
                      k808,
                      {},
                      { ParamSdLevel, ParamSdTuning, ParamSdSnappy, ParamSdTone, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Snare808>([&x = x](Snare808& v, float) {
                              v.SetLevel(x.L(PartSD));
                              v.SetAccent(x.A());
                              v.SetTune(x.p[ParamSdTuning]);
                              // The snappy control is scaled by 10, so 0.5 becomes 5.
                              v.SetSnappy(x.p[ParamSdSnappy] * 10.0f);
                              v.SetTone(x.p[ParamSdTone]);
                          });
                      } });
    // Builds a tom case with a switch: the type is tomType + 1 when the switch is at or below 0.5
    // and tomType above it. With the row's switch value 0.8 the type is tomType.
    const auto tom = [](int part, int tune, int decay, int switchIndex, int tomType) {
        return [=](PartVoices& voices, const Values& x, const Synth808&) {
            voices.Add<Perc808>([=, &x = x](Perc808& v, float) {
                v.SetLevel(x.L(part));
                v.SetAccent(x.A());
                v.SetTune(x.p[tune]);
                v.SetDecay(x.p[decay]);
                // The types run 0 and 1 for the low, 2 and 3 for the mid and 4 and 5 for the high
                // part.
                v.SetType(tomType + (x.p[switchIndex] <= 0.5f ? 1 : 0));
            });
        };
    };
    cases.push_back({ "808 LT",
                      PartLT,
                      k808,
                      {},
                      { ParamLtLevel, ParamLtTuning, ParamLtDecay, ParamLtSwitch, ParamAccentLevel },
                      tom(PartLT, ParamLtTuning, ParamLtDecay, ParamLtSwitch, 0) });
    cases.push_back({ "808 MT",
                      PartMT,
                      k808,
                      {},
                      { ParamMtLevel, ParamMtTuning, ParamMtDecay, ParamMtSwitch, ParamAccentLevel },
                      tom(PartMT, ParamMtTuning, ParamMtDecay, ParamMtSwitch, 2) });
    cases.push_back({ "808 HT",
                      PartHT,
                      k808,
                      {},
                      { ParamHtLevel, ParamHtTuning, ParamHtDecay, ParamHtSwitch, ParamAccentLevel },
                      tom(PartHT, ParamHtTuning, ParamHtDecay, ParamHtSwitch, 4) });
    // The rim shot needs the RS switch preset to 1; the claves case below plays with the switch at
    // its initial value.
    cases.push_back({ "808 RS rim shot",
                      PartRS,
                      k808,
                      { .presets = { { ParamRsSwitch, 1.0f } } },
                      { ParamRsLevel, ParamMasterTune, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Rimshot808>([&x = x](Rimshot808& v, float) {
                              v.SetLevel(x.L(PartRS));
                              v.SetAccent(x.A());
                              // Only the master tune sets the pitch: t = 0 gives 0.5 and a full
                              // master tune (t = 1) gives 1.5.
                              v.SetTune(x.t() + 0.5f);
                          });
                      } });
    cases.push_back({ "808 RS claves",
                      PartRS,
                      k808,
                      {},
                      { ParamRsLevel, ParamMasterTune, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Claves808>([&x = x](Claves808& v, float) {
                              v.SetLevel(x.L(PartRS));
                              v.SetAccent(x.A());
                              v.SetTune(x.t() + 0.5f);
                              // The claves' decay is fixed; no parameter reaches it.
                              v.SetDecay(0.0f);
                          });
                      } });
    // The clap model needs both the improved flag off and the CP switch at 1.
    cases.push_back({ "808 CP clap model",
                      PartCP,
                      k808,
                      { .improved808 = false, .presets = { { ParamCpSwitch, 1.0f } } },
                      { ParamCpLevel, ParamMasterTune, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Clap808>([&x = x](Clap808& v, float) {
                              v.SetLevel(x.L(PartCP));
                              v.SetAccent(x.A());
                              // The master tune counts 1.2 times here: a master tune of 0.75 gives
                              // t = 0.5 and a tune of 1.1.
                              v.SetTune(1.2f * x.t() + 0.5f);
                              v.SetDecay(0.5f);
                          });
                      } });
    // With the initial CP switch the part plays maracas, which follow only level and accent.
    cases.push_back({ "808 CP maracas",
                      PartCP,
                      k808,
                      {},
                      { ParamCpLevel, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Maracas808>([&x = x](Maracas808& v, float) {
                              v.SetLevel(x.L(PartCP));
                              v.SetAccent(x.A());
                          });
                      } });
    // The master tune sets the cowbell's tune, while the CB tuning parameter drives its tone.
    cases.push_back({ "808 CB",
                      PartCB,
                      k808,
                      {},
                      { ParamCbLevel, ParamMasterTune, ParamCbTuning, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<CowBell808>([&x = x](CowBell808& v, float) {
                              v.SetLevel(x.L(PartCB));
                              v.SetAccent(x.A());
                              v.SetTune(x.t() + 0.5f);
                              v.SetTone(x.p[ParamCbTuning]);
                              // The cowbell's decay is fixed at 1.
                              v.SetDecay(1.0f);
                          });
                      } });
    // Only with the improved flag off does the cymbal play this model, in mode 0.
    cases.push_back({ "808 CY model",
                      PartCY,
                      k808,
                      models,
                      { ParamCyLevel, ParamCyTone, ParamCyDecay, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Cymbal808>([&x = x](Cymbal808& v, float) {
                              v.SetLevel(x.L(PartCY));
                              v.SetAccent(x.A());
                              v.SetTone(x.p[ParamCyTone]);
                              v.SetDecay(x.p[ParamCyDecay]);
                              v.SetMode(0);
                          });
                      } });
    // Builds an 808 hat model; type 0 for the open hat and 1 for the closed hat.
    const auto hat = [](int part, int decay, int type) {
        return [=](PartVoices& voices, const Values& x, const Synth808&) {
            voices.Add<Hihat808>([=, &x = x](Hihat808& v, float) {
                v.SetLevel(x.L(part));
                v.SetAccent(x.A());
                v.SetDecay(x.p[decay]);
                v.SetType(type);
            });
        };
    };
    cases.push_back({ "808 OH model",
                      PartOH,
                      k808,
                      models,
                      { ParamOhLevel, ParamOhDecay, ParamAccentLevel },
                      hat(PartOH, ParamOhDecay, 0) });
    cases.push_back({ "808 CH model",
                      PartCH,
                      k808,
                      models,
                      { ParamChLevel, ParamChDecay, ParamAccentLevel },
                      hat(PartCH, ParamChDecay, 1) });
    // With the CP switch at 1 and the improved flag on, the clap is a sample player. Its slot is
    // the one the rotating clap layer took at the hit, read from the engine after its render,
    // because no parameter decides it.
    cases.push_back({ "808 CP layer",
                      PartCP,
                      k808,
                      { .presets = { { ParamCpSwitch, 1.0f } } },
                      { ParamCpLevel, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808& engine) {
                          voices.AddPlayer(
                              [&x = x](PCMPlayer& v, float) {
                                  v.SetLevel(x.L(PartCP));
                                  v.SetAccent(x.A());
                                  v.SetPitch(0.0f);
                                  v.SetDecay(1.0f);
                              },
                              engine.SampleLayers[kLayer808Clap].GetSlot());
                      } });
    // The improved 808 cymbal cross-fades slots 0 and 2 with fixed gains; the tone drives the mix.
    cases.push_back({ "808 CY layer",
                      PartCY,
                      k808,
                      {},
                      { ParamCyLevel, ParamCyDecay, ParamCyTone, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                              const float tone = x.p[ParamCyTone];
                              Player(v, x.L(PartCY), x.A(), 0.0f, x.p[ParamCyDecay], kLatch);
                              v.SelectSlot(0);
                              v.SelectSecondSlot(2);
                              v.SetLayered(true);
                              // The mix is the square of the tone: 0.5 gives 0.25, a quarter of
                              // the second pair.
                              v.SetLayerMix(tone * tone);
                              v.SetLayerGains(0.4875f, 0.75f);
                          });
                      } });
    cases.push_back({ "808 OH layer",
                      PartOH,
                      k808,
                      {},
                      { ParamOhLevel, ParamOhTuning, ParamOhDecay, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808& engine) {
                          voices.AddPlayer(
                              [&x = x](PCMPlayer& v, float) {
                                  Player(v, x.L(PartOH), x.A(), Bipolar(x.p[ParamOhTuning]) * 0.5f, x.p[ParamOhDecay],
                                         false);
                                  // The open hat's short decay rate is fixed at 0.001; its long
                                  // rate keeps the player's own value.
                                  v.SetDecayRateShort(0.001f);
                              },
                              engine.SampleLayers[kLayer808OpenHat].GetSlot());
                      } });
    cases.push_back({ "808 CH layer",
                      PartCH,
                      k808,
                      {},
                      { ParamChLevel, ParamChTuning, ParamChDecay, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808& engine) {
                          voices.AddPlayer(
                              [&x = x](PCMPlayer& v, float) {
                                  Player(v, x.L(PartCH), x.A(), Bipolar(x.p[ParamChTuning]) * 0.5f, x.p[ParamChDecay],
                                         false);
                              },
                              engine.SampleLayers[kLayer808ClosedHat].GetSlot());
                      } });
    return cases;
}

/** The 909 toms of the bank (`layerModel` false) or of the improved model's layers. */
void Tom909(PartVoices& voices, const Values& x, int part, float gain, int tune, int decay, float pan, bool layerModel)
{
    // Two mappings. Layer model: pitch (tune - 0.5 + t) x 0.5, decay factor min(1.9 tune + 0.5,
    // 1), unlatched. Bank: pitch tune - 0.5 + t - 0.4, factor min(1.9 tune + 0.1, 1), latched. At
    // tune 0.2 the factors are 0.88 and 0.48.
    voices.AddPlayer([=, &x = x](PCMPlayer& v, float) {
        if (layerModel)
            Player(v, gain * x.L(part), x.A(), (x.p[tune] - 0.5f + x.t()) * 0.5f,
                   std::min(1.9f * x.p[tune] + 0.5f, 1.0f) * x.p[decay], false);
        else
            Player(v, gain * x.L(part), x.A(), (x.p[tune] - 0.5f) + x.t() - 0.4f,
                   std::min(1.9f * x.p[tune] + 0.1f, 1.0f) * x.p[decay], kLatch);
        // Pans 0.35, 0.5 and 0.65 for LT, MT and HT.
        v.SetPan(pan);
        // The bank's noise layer is twice as loud as the layer model's.
        Noise(v, layerModel ? 0.9f : 1.8f, 0.02f, 0.0014f);
        // Short rate 0.0002, long rate 0.
        Rates(v, 0.0002f, 0.0f);
        v.SetFlags(PCMPlayer::kFlagAccentGlide);
        v.SetPitchEnvelopeAmount(0.01f);
        v.SetPitchEnvelopeDecay(1.0f);
        // The accent level also sets the pitch envelope's accent share, so it reaches the pitch as
        // well as the level.
        v.SetPitchEnvelopeAccent(x.A());
    });
}

/** The snare's noise: the noise model and the bank's noise player, in both 909 models. */
void SnareNoise909(PartVoices& voices, const Values& x, bool improved)
{
    // A cubic ease: tone 0 gives 0, tone 0.5 gives 0.875 and tone 1 gives 1.
    const auto ease = [](float tone) { return 1.0f - (1.0f - tone) * (1.0f - tone) * (1.0f - tone); };
    voices.AddPlayer([=, &x = x](PCMPlayer& v, float) {
        // The player's level is 1.26 x snappy x L(SD); snappy 0.5 with L 0.72 gives about 0.454.
        // It plays unpitched, latched.
        Player(v, x.p[ParamSdSnappy] * 0.84f * 1.5f * x.L(PartSD), x.A(), 0.0f, ease(x.p[ParamSdTone]), kLatch);
        // Flags are cleared before the rates are set, so no brightening or glide carries over.
        v.ClearFlags();
        Rates(v, 0.002f, 0.0f);
    });
    // A second voice adds the noise model on top of the noise player.
    voices.Add<Noise909>([=, &x = x](Noise909& v, float) {
        // The plain model's noise takes the level without the velocity, the improved one's with it.
        v.SetLevel(1.96f * (improved ? x.L(PartSD) : x.p[ParamSdLevel]));
        v.SetAccent(x.A());
        // The envelope level takes the part's velocity factor in both models.
        v.SetEnvelopeLevel(x.v[PartSD]);
        // Snappy doubled: 0.5 gives a noise gain of 1.
        v.SetNoiseGain(2.0f * x.p[ParamSdSnappy]);
        v.SetDecay(ease(x.p[ParamSdTone]));
        // Both output gains are fixed at 1.
        v.SetOutputGains(1.0f, 1.0f);
    });
}

// 909 cases: the plain bank and models, then the improved model's sample layers.
std::vector<VoiceCase> Cases909()
{
    std::vector<VoiceCase> cases;
    // Bank and model cases need the improved 909 flag off; layer cases keep it on.
    const Options plain { .improved909 = false };
    // Eases in with a square: 0.5 gives 0.75 and 1 gives 1.
    const auto easeSquared = [](float x) { return 1.0f - (1.0f - x) * (1.0f - x); };
    cases.push_back({ "909 BD model",
                      PartBD,
                      k909,
                      plain,
                      { ParamBdLevel, ParamBdDecay, ParamBdTone, ParamBdTuning, ParamMasterTune, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          // The reference is kept so the drum can receive the same body and click
                          // recordings that PlayEngine gives the engine.
                          BassDrum909& drum = voices.Add<BassDrum909>([&x = x](BassDrum909& v, float) {
                              // The click level is the square of 0.7 x tone + 0.3: tone 0 gives
                              // 0.09 and tone 1 gives 1.
                              const float click = 0.7f * x.p[ParamBdTone] + 0.3f;
                              v.SetLevel(1.5f * x.L(PartBD));
                              v.SetAccent(x.A());
                              v.SetDecay(x.p[ParamBdDecay]);
                              v.SetClickLevel(click * click);
                              // The tuning parameter drives the pitch decay, at 0.8 of its value;
                              // the master tune sets the tune.
                              v.SetPitchDecay(0.8f * x.p[ParamBdTuning]);
                              v.SetTune(x.t());
                          });
                          // Loaded after the trigger that Add made, before any sample renders.
                          FillRecordings(*drum.GetRecording(BassDrum909::kBody),
                                         *drum.GetRecording(BassDrum909::kClick));
                      } });
    cases.push_back(
        { "909 SD bank",
          PartSD,
          k909,
          plain,
          { ParamSdLevel, ParamSdTuning, kPartPitchRow, ParamSdSnappy, ParamSdTone, ParamMasterTune, ParamAccentLevel },
          [](PartVoices& voices, const Values& x, const Synth808&) {
              voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                  // The tuning is squeezed to 0.2..0.68: at tuning 0.5, s = 0.44, the pitch is
                  // -0.52 octave (with t and q at 0) and the decay is min(0.936, 1) = 0.936.
                  const float s = 0.48f * x.p[ParamSdTuning] + 0.2f;
                  Player(v, 1.4f * x.L(PartSD), x.A(), Bipolar(s) + x.t() - 0.4f + x.q[PartSD],
                         std::min(1.9f * s + 0.1f, 1.0f), kLatch);
                  // The bank snare has a faint noise layer.
                  Noise(v, 0.005f, 0.3f, 0.0014f);
                  Rates(v, 0.0005f, 0.0f);
                  // Flags are cleared on every sample and brightening is set again, so brightening
                  // is the only flag the set-up leaves.
                  v.ClearFlags();
                  v.SetFlags(PCMPlayer::kFlagBrighten);
              });
              // The plain model's snare noise voices render after the bank player into the same
              // pair.
              SnareNoise909(voices, x, false);
          } });
    // The toms, in both models: LT and HT at 1.2 times the part level, MT at the part level.
    struct Tom
    {
        // Used for the case's name.
        const char* name;
        // The part, and the parameter indices for its level, tuning and decay.
        int part, level, tune, decay;
        // The level multiplier and the fixed pan of this tom.
        float gain, pan;
    };
    // Six cases in all: three toms, each as a bank player (plain) and as a layer (improved).
    for (const bool layerModel : { false, true })
        for (const Tom& tom : { Tom { "LT", PartLT, ParamLtLevel, ParamLtTuning, ParamLtDecay, 1.2f, 0.35f },
                                Tom { "MT", PartMT, ParamMtLevel, ParamMtTuning, ParamMtDecay, 1.0f, 0.5f },
                                Tom { "HT", PartHT, ParamHtLevel, ParamHtTuning, ParamHtDecay, 1.2f, 0.65f } })
            cases.push_back({ std::string("909 ") + tom.name + (layerModel ? " layer" : " bank"),
                              tom.part,
                              k909,
                              layerModel ? Options {} : plain,
                              { tom.level, tom.tune, tom.decay, ParamMasterTune, ParamAccentLevel },
                              [tom, layerModel](PartVoices& voices, const Values& x, const Synth808&) {
                                  Tom909(voices, x, tom.part, tom.gain, tom.tune, tom.decay, tom.pan, layerModel);
                              } });
    // The rim shot's accent is a fifth of the accent level, and only the master tune sets its
    // pitch.
    cases.push_back({ "909 RS bank",
                      PartRS,
                      k909,
                      plain,
                      { ParamRsLevel, ParamMasterTune, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                              Player(v, 1.4f * x.L(PartRS), 0.2f * x.A(), x.t(), 1.0f, kLatch);
                          });
                      } });
    // The clap model follows level and accent; its reverb attack is fixed at 1.
    cases.push_back({ "909 CP model",
                      PartCP,
                      k909,
                      plain,
                      { ParamCpLevel, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.Add<Clap909>([&x = x](Clap909& v, float) {
                              v.SetLevel(1.4f * x.L(PartCP));
                              v.SetAccent(x.A());
                              v.SetReverbAttack(1.0f);
                          });
                      } });
    // The closed hat's decay also follows the open hat's decay, which is why OH decay is listed:
    // ChDecay 0.5 eases to 0.75, then times 0.8..1.0 from OH decay, e.g. 0.6 at OH decay 0.
    cases.push_back({ "909 CH bank",
                      PartCH,
                      k909,
                      plain,
                      { ParamChLevel, ParamChDecay, ParamOhDecay, ParamChTuning, ParamMasterTune, ParamAccentLevel },
                      [easeSquared](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([=, &x = x](PCMPlayer& v, float) {
                              Player(v, 1.2f * x.L(PartCH), x.A(), Bipolar(x.p[ParamChTuning]) + x.t(),
                                     easeSquared(x.p[ParamChDecay]) * (0.2f * x.p[ParamOhDecay] + 0.8f), kLatch);
                              // Closed and open hats share a pan of 0.7.
                              v.SetPan(0.7f);
                              // Short rate 0.001 for the closed hat, 0.0004 for the open one
                              // below.
                              Rates(v, 0.001f, 0.0f);
                          });
                      } });
    // The open hat plays at 0.75 of the part level.
    cases.push_back({ "909 OH bank",
                      PartOH,
                      k909,
                      plain,
                      { ParamOhLevel, ParamOhDecay, ParamOhTuning, ParamMasterTune, ParamAccentLevel },
                      [easeSquared](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([=, &x = x](PCMPlayer& v, float) {
                              Player(v, 0.75f * x.L(PartOH), x.A(), Bipolar(x.p[ParamOhTuning]) + x.t(),
                                     easeSquared(x.p[ParamOhDecay]), kLatch);
                              v.SetPan(0.7f);
                              Rates(v, 0.0004f, 0.0f);
                          });
                      } });
    // The cowbell plays at 0.55 of the part level, with a fixed decay of 1.
    cases.push_back({ "909 CB bank",
                      PartCB,
                      k909,
                      plain,
                      { ParamCbLevel, ParamCbTuning, ParamMasterTune, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                              Player(v, 0.55f * x.L(PartCB), x.A(), Bipolar(x.p[ParamCbTuning]) + x.t(), 1.0f, kLatch);
                              v.SetPan(0.55f);
                          });
                      } });
    // The CY tuning parameter is listed as unheard, so its row demands a bus identical to the
    // initial hit.
    cases.push_back({ "909 CY bank",
                      PartCY,
                      k909,
                      plain,
                      { ParamCyLevel, ParamCyTone, ParamCyDecay, ParamMasterTune, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                              Player(v, 0.55f * x.L(PartCY), x.A(), Bipolar(x.p[ParamCyTone]) + x.t(),
                                     x.p[ParamCyDecay], kLatch);
                              // The cymbal's pan is fixed at 0.4.
                              v.SetPan(0.4f);
                          });
                      },
                      { kCyTuningParameter } });

    // The improved model's layers, set up from the master tune's target (settled here).
    cases.push_back({ "909 BD layer",
                      PartBD,
                      k909,
                      {},
                      { ParamBdLevel, ParamBdTone, ParamBdTuning, kPartPitchRow, ParamBdDecay, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          // The bass drum layer tunes a quarter as far: tuning 1 with offset 0.5
                          // gives (1 + 0.5) x 0.25 = 0.375 octave; the master tune is not part of
                          // its pitch.
                          voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                              Player(v, 1.5f * x.L(PartBD), x.A(), (Bipolar(x.p[ParamBdTuning]) + x.q[PartBD]) * 0.25f,
                                     x.p[ParamBdDecay], false);
                              // A lower tone gives a slower attack, up to 0.008 at tone 0, and
                              // less noise, up to 0.125 x tone.
                              v.SetAttack((1.0f - x.p[ParamBdTone]) * 0.008f);
                              v.SetNoiseLevel(0.125f * x.p[ParamBdTone]);
                              v.SetNoiseDecay(0.01f);
                              v.SetNoiseFilter(0.2f);
                          });
                      } });
    cases.push_back({ "909 SD layer",
                      PartSD,
                      k909,
                      {},
                      { ParamSdLevel, ParamSdTone, ParamSdTuning, kPartPitchRow, ParamSdSnappy, ParamAccentLevel },
                      [](PartVoices& voices, const Values& x, const Synth808&) {
                          // The snare layer's decay comes from the tone, and its attack grows to
                          // 0.01 as the tone falls.
                          voices.AddPlayer([&x = x](PCMPlayer& v, float) {
                              Player(v, 1.5f * x.L(PartSD), x.A(), (Bipolar(x.p[ParamSdTuning]) + x.q[PartSD]) * 0.25f,
                                     x.p[ParamSdTone], false);
                              v.SetAttack((1.0f - x.p[ParamSdTone]) * 0.01f);
                              v.SelectSlot(0);
                              v.SelectSecondSlot(2);
                              v.SetFlags(PCMPlayer::kFlagAccentGlide);
                          });
                          // The improved model's snare noise voices follow the player.
                          SnareNoise909(voices, x, true);
                      } });
    // Builds a 909 layer case that plays the slot the part's layer took at the hit. pitchFrom
    // below 0 means an unpitched layer; otherwise the pitch is Bipolar(p) x 0.25.
    const auto plainLayer = [](int part, float gain, int decay, int pitchFrom) {
        return [=](PartVoices& voices, const Values& x, const Synth808& engine) {
            voices.AddPlayer(
                [=, &x = x](PCMPlayer& v, float) {
                    Player(v, gain * x.L(part), x.A(), pitchFrom >= 0 ? Bipolar(x.p[pitchFrom]) * 0.25f : 0.0f,
                           x.p[decay], false);
                },
                engine.SampleLayers[kFirst909Layer + static_cast<std::size_t>(part)].GetSlot());
        };
    };
    // The rim shot layer is unpitched, at 1.5 times the part level.
    cases.push_back({ "909 RS layer",
                      PartRS,
                      k909,
                      {},
                      { ParamRsLevel, ParamRsDecay, ParamAccentLevel },
                      plainLayer(PartRS, 1.5f, ParamRsDecay, -1) });
    cases.push_back({ "909 CP layer",
                      PartCP,
                      k909,
                      {},
                      { ParamCpLevel, ParamCpDecay, ParamAccentLevel },
                      plainLayer(PartCP, 1.5f, ParamCpDecay, -1) });
    // The cowbell layer tunes from CB tuning, ±0.25 octave.
    cases.push_back({ "909 CB layer",
                      PartCB,
                      k909,
                      {},
                      { ParamCbLevel, ParamCbTuning, ParamCbDecay, ParamAccentLevel },
                      plainLayer(PartCB, 1.0f, ParamCbDecay, ParamCbTuning) });
    // The cymbal layer tunes from its tone parameter and must ignore the CY tuning parameter.
    cases.push_back({ "909 CY layer",
                      PartCY,
                      k909,
                      {},
                      { ParamCyLevel, ParamCyTone, ParamCyDecay, ParamAccentLevel },
                      plainLayer(PartCY, 1.0f, ParamCyDecay, ParamCyTone),
                      { kCyTuningParameter } });
    // The open hat layer adds the master tune to its tuning before the quarter scale: tuning 0.75
    // and t 0 give 0.125 octave.
    cases.push_back({ "909 OH layer",
                      PartOH,
                      k909,
                      {},
                      { ParamOhLevel, ParamOhDecay, ParamOhTuning, ParamMasterTune, ParamAccentLevel },
                      [easeSquared](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([=, &x = x](PCMPlayer& v, float) {
                              Player(v, x.L(PartOH), x.A(), (Bipolar(x.p[ParamOhTuning]) + x.t()) * 0.25f,
                                     easeSquared(x.p[ParamOhDecay]), false);
                              v.SetPan(0.7f);
                              Rates(v, 0.0004f, 0.0f);
                          });
                      } });
    // Like the closed hat bank, but at 1.5 times the level, unlatched, with pitch scaled by a
    // quarter.
    cases.push_back({ "909 CH layer",
                      PartCH,
                      k909,
                      {},
                      { ParamChLevel, ParamChDecay, ParamOhDecay, ParamChTuning, ParamMasterTune, ParamAccentLevel },
                      [easeSquared](PartVoices& voices, const Values& x, const Synth808&) {
                          voices.AddPlayer([=, &x = x](PCMPlayer& v, float) {
                              Player(v, 1.5f * x.L(PartCH), x.A(), (Bipolar(x.p[ParamChTuning]) + x.t()) * 0.25f,
                                     easeSquared(x.p[ParamChDecay]) * (0.2f * x.p[ParamOhDecay] + 0.8f), false);
                              v.SetPan(0.7f);
                              Rates(v, 0.001f, 0.0f);
                          });
                      } });
    return cases;
}

// One sampler case per part, all built from the table below.
std::vector<VoiceCase> CasesSampler()
{
    // Per part: the tuning (-1: none), the decay, the parameter whose square is the start (-1:
    // none) and whether the decay is linear.
    struct PartSetting
    {
        // Used in the case's name.
        const char* name;
        // Index of the parameter added to the pitch as tuning - 0.5; below 0 for none.
        int tuning;
        // Index of the parameter that sets the player's decay.
        int decay;
        // Index of the parameter whose square sets the start point; below 0 for none.
        int start;
        // True for parts whose players decay linearly.
        bool linear;
    };
    // Read by part index, so the entries follow the part order of kLevel; the snare's decay comes
    // from snappy and the cymbal tunes from its tone.
    static constexpr PartSetting kParts[kNumParts] = {
        { "BD", ParamBdTuning, ParamBdDecay, ParamBdTone, false },
        { "SD", ParamSdTuning, ParamSdSnappy, ParamSdTone, false },
        { "LT", ParamLtTuning, ParamLtDecay, -1, false },
        { "MT", ParamMtTuning, ParamMtDecay, -1, false },
        { "HT", ParamHtTuning, ParamHtDecay, -1, false },
        { "RS", -1, ParamRsDecay, -1, false },
        { "CP", -1, ParamCpDecay, -1, false },
        { "CB", ParamCbTuning, ParamCbDecay, -1, true },
        { "CY", ParamCyTone, ParamCyDecay, -1, true },
        { "OH", ParamOhTuning, ParamOhDecay, -1, true },
        { "CH", ParamChTuning, ParamChDecay, -1, true },
    };
    std::vector<VoiceCase> cases;
    for (int part = 0; part < kNumParts; ++part)
    {
        // A copy of the part's row of the table.
        const PartSetting s = kParts[part];
        // Every sampler part lists level, decay, master tune, pitch offset and accent; tuning and
        // start are appended only where the table gives them.
        std::vector<int> parameters = { kLevel[part], s.decay, ParamMasterTune, kPartPitchRow, ParamAccentLevel };
        if (s.tuning >= 0)
            parameters.push_back(s.tuning);
        if (s.start >= 0)
            parameters.push_back(s.start);
        cases.push_back({ std::string("sampler ") + s.name,
                          part,
                          kSampler,
                          {},
                          parameters,
                          [part, s](PartVoices& voices, const Values& x, const Synth808&) {
                              voices.AddPlayer([part, s, &x = x](PCMPlayer& v, float) {
                                  // Centred: a tuning of 0.9 adds 0.4 octave.
                                  const float tuning = s.tuning >= 0 ? x.p[s.tuning] - 0.5f : 0.0f;
                                  v.SetLevel(x.L(part));
                                  // The start is the square of its parameter: 0.5 starts a quarter
                                  // of the way into the sample.
                                  v.SetStart(s.start >= 0 ? x.p[s.start] * x.p[s.start] : 0.0f);
                                  // The full length, no loop and no attack are set on every
                                  // sample.
                                  v.SetLength(1.0f);
                                  v.SetLoop(0.0f);
                                  v.SetAttack(0.0f);
                                  v.SetLatchPitch(kLatch);
                                  // Tuning, master tune and part pitch offset add up in octaves.
                                  v.SetPitch(tuning + x.t() + x.q[part]);
                                  v.SetDecay(x.p[s.decay]);
                                  // Set on every sample, as the engine does, since a trigger
                                  // clears linear decay.
                                  if (s.linear)
                                      v.SetLinearDecay(true);
                                  // Centred, so both channels carry the same output.
                                  v.SetPan(0.5f);
                                  v.SetAccent(x.A());
                              });
                          },
                          part == PartCY ? std::vector<int> { kCyTuningParameter } : std::vector<int> {} });
    }
    return cases;
}

// Built once: rows and the cache of initial outputs hold pointers into this vector, so it must
// never be rebuilt.
const std::vector<VoiceCase>& AllCases()
{
    static const std::vector<VoiceCase> cases = [] {
        std::vector<VoiceCase> all;
        // Groups are appended in the order 606, 808, 909, sampler.
        for (auto&& group : { Cases606(), Cases808(), Cases909(), CasesSampler() })
            all.insert(all.end(), group.begin(), group.end());
        return all;
    }();
    return cases;
}

// Each case's heard rows come first, followed by its unheard ones.
std::vector<Row> AllRows()
{
    std::vector<Row> rows;
    for (const VoiceCase& voice : AllCases())
    {
        for (int parameter : voice.parameters)
            rows.push_back({ &voice, parameter, true });
        for (int parameter : voice.unheard)
            rows.push_back({ &voice, parameter, false });
    }
    return rows;
}

// --- Rendering -------------------------------------------------------------------------------

/** The engine playing one hit of the case's part, with `row`'s parameter moved (none: -2). */
struct EnginePlay
{
    // The engine's output, including the per-part buses compared with the voices built here.
    EngineOutput out;
    // The values the engine was set to, for the case's formulas.
    Values values;
    // The rig outlives the render, so a case's build can read the engine's layer slots afterwards.
    std::unique_ptr<EngineRig> rig;
};

// Differs from kPartPitchRow (-1) and from every parameter index, so no parameter is moved.
constexpr int kNoRow = -2;

// Builds a fresh engine, loads the shared recordings, sets machines, velocities, presets and the
// moved parameter, records the resulting values, then plays one accented strong hit for kSeconds.
EnginePlay PlayEngine(const VoiceCase& c, int movedParameter)
{
    EnginePlay play;
    // A new rig per call, so no state carries over from an earlier row.
    play.rig = std::make_unique<EngineRig>(kRate);
    EngineRig& rig = *play.rig;
    // Loaded with the same recordings PartVoices uses, so only the set-up can make the two differ.
    FillBanksLayersAndKit(*rig);
    // The 909 bass drum's body and click match those given to BassDrum909 in its case.
    FillRecordings(*rig->GetBassDrumSample(BassDrum909::kBody), *rig->GetBassDrumSample(BassDrum909::kClick));
    // The per-part buses the test compares come from this render.
    rig->MultioutEnabled = 1;
    rig->Improved606 = c.options.improved606 ? 1 : 0;
    rig->Improved808 = c.options.improved808 ? 1 : 0;
    rig->Improved909 = c.options.improved909 ? 1 : 0;
    // Every part runs on the case's machine with velocity factor 0.9.
    for (int part = 0; part < kNumParts; ++part)
    {
        rig.SetMachine(part, c.machine);
        rig->PartVelocity[part] = kPartVelocity;
    }
    // Presets go first, so the row's own value is set after them.
    for (const auto& [parameter, value] : c.options.presets)
        rig.SetParameter(parameter, value);
    // The pitch-offset row writes PartPitch directly, half an octave up.
    if (movedParameter == kPartPitchRow)
        rig->PartPitch[c.part] = RowValue(kPartPitchRow);
    else if (movedParameter != kNoRow)
        rig.SetParameter(movedParameter, RowValue(movedParameter));

    // Values are read back from the targets only after every set, so the formulas see exactly what
    // the engine was told.
    for (int index = 0; index < kNumParameters; ++index)
        play.values.p[index] = rig->Parameters[index].target;
    for (int part = 0; part < kNumParts; ++part)
    {
        play.values.v[part] = rig->PartVelocity[part];
        play.values.q[part] = rig->PartPitch[part];
    }

    // Flam off for pattern 0.
    rig->PatternStore[0].flam = 0;
    rig.SetLane(0, 0, 0, 1);      // accent
    rig.SetPart(0, 0, c.part, 2); // strong
    // Starts the sequencer and renders 8820 samples, enough for the single hit on step 0.
    rig.Start();
    rig.Render(play.out, static_cast<long>(kSeconds * kRate));
    return play;
}

/** The engine's hit with every parameter at its initial value, played once per case. */
const EngineOutput& InitialOutput(const VoiceCase& c)
{
    // Keyed by the case's address, which is stable because the cases are static; each case's
    // initial hit is played once and shared by all its rows.
    static std::map<const VoiceCase*, EngineOutput> played;
    auto found = played.find(&c);
    if (found == played.end())
        found = played.emplace(&c, PlayEngine(c, kNoRow).out).first;
    return found->second;
}

// Largest absolute sample difference over the shorter length; empty input gives 0.
double MaxDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double difference = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        difference = std::max(difference, std::fabs(static_cast<double>(a[i]) - b[i]));
    return difference;
}

// A value-parameterised fixture over Row; it adds no state.
class ParameterApplication : public ::testing::TestWithParam<Row>
{};

// Plays the row's hit, rebuilds the part's voices from the same values, and demands the bus match
// them closely. It then checks the row against the initial hit: heard rows must differ, unheard
// rows must not.
TEST_P(ParameterApplication, ThePartSoundsAsItsVoicesSetUpByTheFormulas)
{
    const Row& row = GetParam();
    const VoiceCase& c = *row.voice;
    // Played fresh for every row; the initial hit comes from the per-case cache.
    const EnginePlay moved = PlayEngine(c, row.parameter);
    const EngineOutput& initial = InitialOutput(c);

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE(channel == 0 ? "left" : "right");
        // The part's own bus on this channel.
        const auto& bus = channel == 0 ? moved.out.partLeft[c.part] : moved.out.partRight[c.part];
        const auto& initialBus = channel == 0 ? initial.partLeft[c.part] : initial.partRight[c.part];

        // A fresh set of voices per channel, because rendering moves their state on.
        PartVoices voices;
        // Built from the values the engine was set to and from the engine after its render, for
        // layer slots.
        c.build(voices, moved.values, **moved.rig);
        // As many samples as the bus, so the two line up sample for sample.
        std::vector<float> expected = voices.Render(bus.size(), channel);
        // The bus carries a tenth of its part, so the voices are scaled to match.
        for (float& x : expected)
            x *= kPartBusGain;
        const double peak = Peak(expected);
        // Fails the row if the expected output is silent, since the relative tolerances below
        // would then be zero.
        ASSERT_GT(peak, 1e-4) << "the hit sounds";
        // The match must hold within a millionth-scale share of the peak: 1e-5 x peak.
        EXPECT_LT(MaxDifference(bus, expected), 1e-5 * peak) << "the part's voices, set up by the formulas";

        // How far the moved parameter took the bus from the initial hit.
        const double change = MaxDifference(bus, initialBus);
        // A heard parameter must change the bus by more than a thousandth of the peak; an unheard
        // one must leave it bit for bit the same.
        if (row.heard)
            EXPECT_GT(change, 1e-3 * peak) << "the parameter is heard";
        else
            EXPECT_EQ(change, 0.0) << "the parameter does not reach the voice";
    }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    // Builds a name such as "606 BD p12", or "808 BD pitch offset" for the pitch row.
    std::string name = info.param.voice->name + " "
                       + (info.param.parameter == kPartPitchRow ? std::string("pitch offset")
                                                                : "p" + std::to_string(info.param.parameter));
    // gtest accepts only letters, digits and underscores in a parameter name, so every other
    // character becomes '_', e.g. "606_BD_p12".
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

// One test per row, named by RowName, covering every case and each of its parameters.
INSTANTIATE_TEST_SUITE_P(EveryVoiceAndParameter, ParameterApplication, ::testing::ValuesIn(AllRows()), RowName);

} // namespace
