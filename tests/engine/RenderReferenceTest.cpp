// The render's shortcuts (voices at rest skipped, set-ups only on change, the quiet block path,
// voices rendering whole runs between step fires) against the reference rendering, which sets up
// and renders every voice every sample: two fresh engines play the same busy session block by
// block, one of them on the reference path, and every bus must agree on every sample, bit for bit.
// (What is heard only needs to agree within 1e-6, but the shortcuts take exactly the same steps,
// so any difference at all means a step was taken differently.)
//
// The session: every part on every step with accents, flams and shuffle, automation on every step,
// parameter changes while playing (levels, tunings, mutes, the master volume and tune, the effect
// routing and the filters), notes from outside the sequencer, a pattern change to a pattern with a
// kit of its own, machine and model switches while voices ring, a stop long enough for everything
// to fall silent and a restart. Blocks come in odd sizes (1, 64, 511 and others); the buses hold
// stale values before each block, so a bus the render must write and skips shows up.
//
// Each voice alone, too: a part's note played while the sequencer stands must wake its voice,
// which keeps the engine from its quiet path (that renders no voice at all) while it sounds.

#include "AudioMeasure.h"
#include "EngineSampleFill.h"
#include "EngineTestRig.h"
#include "ReferenceBuses.h"
#include "engine/DrumNoteMap.h"
#include "engine/PlayerSlots.h"
#include "engine/dsp/FloatMath.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <span>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

/** What the buses hold before each block: the render adds into bus 1 and overwrites part buses. */
constexpr float kStaleBusValue = 0.25f;

struct SessionCase
{
    int machine;
    bool improved;
    double sampleRate;
};

std::string CaseName(const SessionCase& c)
{
    char text[64];
    std::snprintf(text, sizeof text, "machine %d, improved %d, %.0f Hz", c.machine, c.improved ? 1 : 0, c.sampleRate);
    return text;
}

void PrintTo(const SessionCase& c, std::ostream* os)
{
    *os << CaseName(c);
}

/** A recording whose pitch and length differ per player, so a wrong player or position shows. */
SampleBuffer PlayerRecording(int seed)
{
    return TestRecording(0.12 + 0.02 * (seed % 5), 220.0 + 55.0 * seed);
}

void FillEveryPlayer(Synth808& engine)
{
    int seed = 0;
    const auto fill = [&seed](PCMPlayer& player) { FillPlayer(player, PlayerRecording(seed++ % 13)); };
    const std::span<PCMPlayer> banks[] = { engine.Bank909,           engine.SampleLayers, engine.Bank505,
                                           engine.Bank505Alternates, engine.Bank707,      engine.Bank727 };
    for (const auto bank : banks)
        for (auto& player : bank)
            fill(player);
    for (int pattern = 0; pattern < 2; ++pattern)
        for (int part = 0; part < kNumParts; ++part)
            fill(engine.KitPlayers.Player(pattern, part));
    // The 909 bass drum model's body cycle and click, from SinFloat: the same samples everywhere.
    for (int index : { BassDrum909::kBody, BassDrum909::kClick })
    {
        auto* recording = engine.GetBassDrumSample(index);
        recording->samples.resize(4000);
        for (std::size_t i = 0; i < recording->samples.size(); ++i)
            recording->samples[i] = 0.6f * SinFloat(0.03f * static_cast<float>(i) * (index + 1));
        recording->sampleRate = 44100;
        recording->loaded = true;
    }
}

/** Patterns 0 and 1: every part on every step (values 1..2), accents, flams on odd steps, the
    filter lane on every third step, shuffle; pattern 1 at double speed and its own length. */
void WriteBusyPatterns(EngineRig& rig)
{
    for (int pattern = 0; pattern < 2; ++pattern)
    {
        PatternRecord& record = rig->PatternStore[pattern];
        record.flam = static_cast<int8_t>(pattern == 0 ? 40 : 90);
        record.shuffle = 50;
        record.shuffleEnabled = 1;
        record.prescale = static_cast<int8_t>(pattern == 0 ? 2 : 3);
        for (int step = 0; step < 16; ++step)
        {
            rig.SetLane(pattern, step, 0, step % 4 == 0 ? 1 : 0);
            for (int part = 0; part < kNumParts; ++part)
                rig.SetPart(pattern, step, part, 1 + (step + part + pattern) % 2, (step + part) % 2 == 1);
            rig.SetLane(pattern, step, kFilterLane, step % 3 == 0 ? 1 : 0);
        }
        // Automation on every step: tunings, decays, the accent level, the filter and a mute.
        for (int step = 0; step < 16; ++step)
        {
            const float ramp = static_cast<float>(step) / 15.0f;
            SetAutomation(rig->Automation, ParamBdTuning, pattern, step, ramp);
            SetAutomation(rig->Automation, ParamSdTone, pattern, step, 1.0f - ramp);
            SetAutomation(rig->Automation, ParamOhDecay, pattern, step, 0.2f + 0.6f * ramp);
            SetAutomation(rig->Automation, ParamCyTone, pattern, step, ramp * ramp);
            SetAutomation(rig->Automation, ParamAccentLevel, pattern, step, 0.3f + 0.5f * ramp);
            SetAutomation(rig->Automation, ParamPcfCutoff, pattern, step, 0.2f + 0.7f * ramp);
            SetAutomation(rig->Automation, ParamLtTuning, pattern, step, 1.0f - ramp);
            SetAutomation(rig->Automation, ParamFirstMute + PartRS, pattern, step, step % 5 == 0 ? 1.0f : 0.0f);
        }
    }
}

/** Pattern 2: four empty steps, then the closed hat on step 4 with its mute automated to 1 there:
    the step that ends a silent stretch also moves a mute. */
void WriteSparsePattern(EngineRig& rig)
{
    static constexpr int kPattern = 2;
    static constexpr int kHitStep = 4;
    rig.SetPart(kPattern, kHitStep, PartCH, 2);
    SetAutomation(rig->Automation, ParamFirstMute + PartCH, kPattern, kHitStep, 1.0f);
    rig->PatternParameters[kPattern][ParamPcfSwitch] = 0.0f; // the filters off: silence is exact
}

EngineRig MakeSessionEngine(const SessionCase& c, bool reference)
{
    EngineRig rig(c.sampleRate, 300.0);
    rig->SetReferenceRendering(reference);
    FillEveryPlayer(*rig);
    WriteBusyPatterns(rig);
    for (int part = 0; part < kNumParts; ++part)
        rig.SetMachine(part, c.machine);
    rig->Improved606 = rig->Improved808 = rig->Improved909 = c.improved ? 1 : 0;
    rig->MultioutEnabled = 1;
    rig.SetParameter(ParamPcfSwitch, 1.0f);
    WriteSparsePattern(rig);
    return rig;
}

/** The changes of the session, made before block `block` starting at sample `at` (of `total`). */
void ApplySessionChanges(EngineRig& rig, const SessionCase& c, long at, long total, long& nextChange, int& stage)
{
    if (at < nextChange)
        return;
    // 24 stages, those of the stop (13..17) twice as long, so everything can ring out.
    static constexpr int kStopStages = 5;
    const long unit = total / (24 + kStopStages);
    nextChange += stage >= 13 && stage < 13 + kStopStages ? 2 * unit : unit;
    Synth808& e = *rig;
    switch (stage++)
    {
    case 0: rig.Start(); break;
    case 1:
        e.SetParameter(ParamMasterVolume, 0.6f);
        e.SetParameter(ParamFirstMute + PartSD, 1.0f);
        break;
    case 2:
        e.SetParameter(ParamMasterTune, 0.8f);
        e.SetParameter(ParamFirstFx + PartBD, 0.0f);
        // The rim shot and the clap in place of the claves and the maracas for a while.
        e.SetParameter(ParamRsSwitch, 1.0f);
        e.SetParameter(ParamCpSwitch, 1.0f);
        break;
    case 3:
        e.SetParameter(ParamPcfMode, 1.0f);
        e.SetParameter(ParamPcfResonance, 0.7f);
        e.SetParameter(ParamFirstMute + PartSD, 0.0f);
        break;
    case 4:
        e.SetParameter(ParamBdLevel, 0.4f);
        e.SetParameter(ParamCbTuning, 0.9f);
        e.SetParameter(ParamLtSwitch, 0.0f);
        break;
    case 5:
        e.NoteOn(38, 100, 0);
        e.NoteOn(42, 64, 0);
        e.SetParameter(ParamPcfSwitch, 0.0f);
        break;
    case 6: e.QueuePattern(1); break;
    case 7:
        e.SetParameter(ParamSdSnappy, 0.9f);
        e.SetParameter(ParamChDecay, 0.8f);
        e.SetTempo(410.0);
        e.SetParameter(ParamRsSwitch, 0.0f);
        e.SetParameter(ParamCpSwitch, 0.0f);
        break;
    case 8:
        // Half the parts to another machine while they ring, and the models switched over.
        for (int part = 0; part < kNumParts; part += 2)
            rig.SetMachine(part, c.machine == MachineSampler ? Machine505 : MachineSampler);
        e.Improved606 = e.Improved808 = e.Improved909 = c.improved ? 0 : 1;
        break;
    case 9:
        e.UsePatternParameters = 0;
        e.Parameters[ParamHtTuning].target = 0.2f;
        break;
    case 10:
        e.UsePitchMode = 1;
        e.NoteOn(55, 90, 2);
        e.NoteOn(40, 120, 0);
        break;
    case 11:
        e.UsePitchMode = 0;
        std::fill(std::begin(e.PartPitch), std::end(e.PartPitch), 0.0f);
        e.UsePatternParameters = 1;
        break;
    case 12:
        e.MultioutEnabled = 0;
        e.SetParameter(ParamPcfSwitch, 1.0f);
        e.UseLatchPitch = 0;
        break;
    case 13:
        // Stop: every voice rings out and the engine falls silent; a mute moves meanwhile.
        e.MultioutEnabled = 1;
        e.Running = 0;
        e.SetParameter(ParamPcfSwitch, 0.0f);
        e.SetParameter(ParamFirstMute + PartCH, 1.0f);
        break;
    case 14:
        // While the players rest: the tunings move (the players follow with pitch latching off),
        // then single notes wake a few parts.
        e.SetParameter(ParamMasterTune, 0.2f);
        e.SetStoredPatternParameter(ParamMasterTune, 2, 0.2f); // the tune the sparse pattern starts with
        e.SetParameter(ParamCbTuning, 0.1f);
        e.SetParameter(ParamChTuning, 0.8f);
        break;
    case 15:
        e.NoteOn(36, 100, 0);
        e.NoteOn(42, 90, 0);
        e.NoteOn(46, 70, 0);
        e.NoteOn(39, 127, 0);
        break;
    case 16: e.SetParameter(ParamFirstMute + PartCH, 0.0f); break;
    case 18:
        // From silence, a sparse pattern whose first step mutes the part it plays.
        e.QueuePattern(2);
        rig.Start();
        break;
    case 21:
        e.QueuePattern(0);
        rig.Start();
        e.SetParameter(ParamMasterTune, 0.5f);
        break;
    case 23: e.SetParameter(ParamMasterVolume, 0.0f); break;
    default: break;
    }
}

/** Renders the session on both engines block by block and compares every bus; every bus of
    every block is also hashed and compared with the session's golden value. */
void ExpectSameAsReference(const SessionCase& c, double seconds, const std::string& goldenName)
{
    SCOPED_TRACE(CaseName(c));
    EngineRig fast = MakeSessionEngine(c, false);
    EngineRig reference = MakeSessionEngine(c, true);

    static constexpr int kBlockSizes[] = { 511, 1, 64, 7, 300, 1, 33, 511 };
    static constexpr int kMaxBlock = 511;
    const long total = static_cast<long>(seconds * c.sampleRate);
    ReferenceBuses buses(kMaxBlock, kStaleBusValue);

    long nextFast = 0, nextReference = 0;
    int stageFast = 0, stageReference = 0;
    GoldenHash hash;
    long at = 0;
    for (int block = 0; at < total; ++block)
    {
        const int n = static_cast<int>(std::min<long>(kBlockSizes[block % std::size(kBlockSizes)], total - at));
        ApplySessionChanges(fast, c, at, total, nextFast, stageFast);
        ApplySessionChanges(reference, c, at, total, nextReference, stageReference);
        const int channels = block % 5 == 4 ? 2 : EngineRig::kChannels; // now and then bus 1 alone
        buses.Render(*fast, *reference, channels, n);
        buses.Compare(at, n);
        for (int channel = 0; channel < EngineRig::kChannels; ++channel)
            hash.Add(buses.Fast(channel), sizeof(float) * static_cast<std::size_t>(n));
        ASSERT_EQ(fast->StepFires.Count(), reference->StepFires.Count()) << "at sample " << at;
        at += n;
    }
    // The session must have sounded, or the comparison proves nothing.
    EXPECT_GT(buses.Loudest(), 0.01);
    ExpectGolden("render/" + CompilerFolder() + "/" + goldenName + ".txt", hash);
}

} // namespace

/** Every machine type with the improved models off and on, at 44.1 and 48 kHz, and three
    machines below the voices' 44.1 kHz tick. */
std::vector<SessionCase> SessionCases()
{
    static constexpr int kMachines[] = { Machine808, Machine909, Machine606, MachineSampler,
                                         Machine505, Machine707, Machine727 };
    std::vector<SessionCase> cases;
    for (const double rate : { 44100.0, 48000.0 })
        for (const int machine : kMachines)
            for (const bool improved : { false, true })
                cases.push_back({ machine, improved, rate });
    for (const int machine : { Machine808, Machine606, MachineSampler })
        cases.push_back({ machine, machine != Machine808, 22050.0 });
    return cases;
}

std::string SessionName(const SessionCase& c)
{
    return "Machine" + std::to_string(c.machine) + (c.improved ? "Improved" : "Plain") + "At"
           + std::to_string(static_cast<int>(c.sampleRate));
}

class RenderReference : public testing::TestWithParam<SessionCase>
{};

TEST_P(RenderReference, EveryBusMatchesTheReference)
{
    ExpectSameAsReference(GetParam(), 2.4, SessionName(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(BusySessions, RenderReference, testing::ValuesIn(SessionCases()),
                         [](const testing::TestParamInfo<SessionCase>& info) { return SessionName(info.param); });

namespace
{

/** One part of one machine, played by its note; `alternate` picks the 808 rim shot's and clap's alternate
    voices (the claves and the maracas). */
struct SingleHitCase
{
    int machine;
    bool improved;
    int part;
    bool alternate;
};

/** The output over `seconds` after the part's note, played while the sequencer stands. */
EngineOutput RenderSingleHit(const SingleHitCase& c, bool reference, double seconds)
{
    EngineRig rig;
    rig->SetReferenceRendering(reference);
    FillEveryPlayer(*rig);
    for (int part = 0; part < kNumParts; ++part)
        rig.SetMachine(part, c.machine);
    rig->Improved606 = rig->Improved808 = rig->Improved909 = c.improved ? 1 : 0;
    rig.SetParameter(ParamPcfSwitch, 0.0f);
    rig.SetParameter(ParamRsSwitch, c.alternate ? 0.0f : 1.0f);
    rig.SetParameter(ParamCpSwitch, c.alternate ? 0.0f : 1.0f);
    // A while of silence, for the engine to settle into its quiet path; the hit then waits in its
    // voice until the next render call, which finds the engine otherwise quiet.
    EngineOutput silence;
    rig.Render(silence, 4096);
    rig->NoteOn(kPartTriggerNote[c.part], 100, 0);
    EngineOutput out;
    rig.Render(out, static_cast<long>(seconds * 44100.0));
    return out;
}

} // namespace

TEST(RenderReference, ANoteWakesItsVoiceOutOfTheQuietEngine)
{
    std::vector<SingleHitCase> cases;
    for (const int machine : { Machine808, Machine909, Machine606, MachineSampler })
        for (const bool improved : { false, true })
            for (int part = 0; part < kNumParts; ++part)
                for (const bool alternate : { false, true })
                {
                    const bool hasAlternate = machine == Machine808 && (part == PartRS || part == PartCP);
                    // The 606 has no voice for these parts.
                    const bool without606Voice =
                        machine == Machine606 && (part == PartMT || part == PartRS || part == PartCP || part == PartCB);
                    if ((!alternate || hasAlternate) && !without606Voice)
                        cases.push_back({ machine, improved, part, alternate });
                }

    for (const SingleHitCase& c : cases)
    {
        SCOPED_TRACE("machine " + std::to_string(c.machine) + " improved " + std::to_string(c.improved) + " part "
                     + std::to_string(c.part) + " alternate " + std::to_string(c.alternate));
        const EngineOutput fast = RenderSingleHit(c, false, 0.1);
        const EngineOutput reference = RenderSingleHit(c, true, 0.1);
        EXPECT_GT(Peak(reference.left), 1e-3); // the voice sounded
        EXPECT_EQ(fast.left, reference.left);
        EXPECT_EQ(fast.right, reference.right);
    }
}

namespace
{

/** A change made to a quiet engine with the improved 909 model on, between two render calls. */
struct QuietChange
{
    const char* name;
    void (*apply)(EngineRig& rig);
};

/** A note velocity that sets a part's velocity to 0.5. */
constexpr int kHalfVelocity = 40;

/** Every 909 part is hit after a quiet engine took `change`: the hits must sound as they do on the
    reference path, which sets every voice up again in every call. */
EngineOutput RenderHitsAfterQuietChange(const QuietChange& change, bool reference)
{
    EngineRig rig;
    rig->SetReferenceRendering(reference);
    FillEveryPlayer(*rig);
    for (int part = 0; part < kNumParts; ++part)
        rig.SetMachine(part, Machine909);
    rig->Improved909 = 1;
    rig.SetParameter(ParamPcfSwitch, 0.0f);
    // The velocity the hits bring, so they change nothing the set-up reads (at 0.5 the plain and
    // the improved models set the snare noise up differently).
    std::fill(std::begin(rig->PartVelocity), std::end(rig->PartVelocity), 0.5f);
    EngineOutput silence;
    rig.Render(silence, 4096);
    change.apply(rig);
    rig.Render(silence, 512);
    // Each part's velocity stays at 0.5; the closed hat first, so it does not choke the open hat.
    for (int part = kNumParts - 1; part >= 0; --part)
        rig->NoteOn(kPartTriggerNote[part], kHalfVelocity, 0);
    EngineOutput out;
    rig.Render(out, 8192);
    return out;
}

template <int Index, int Tenths>
void SetTo(EngineRig& rig)
{
    rig.SetParameter(Index, static_cast<float>(Tenths) / 10.0f);
}

} // namespace

TEST(RenderReference, TheImproved909SetUpFollowsEveryChangeMadeWhileQuiet)
{
    static constexpr QuietChange kChanges[] = {
        { "accent level", SetTo<ParamAccentLevel, 1> },
        { "master tune", SetTo<ParamMasterTune, 8> },
        { "BD level", SetTo<ParamBdLevel, 3> },
        { "SD level", SetTo<ParamSdLevel, 3> },
        { "LT level", SetTo<ParamLtLevel, 3> },
        { "MT level", SetTo<ParamMtLevel, 3> },
        { "HT level", SetTo<ParamHtLevel, 3> },
        { "RS level", SetTo<ParamRsLevel, 3> },
        { "CP level", SetTo<ParamCpLevel, 3> },
        { "CB level", SetTo<ParamCbLevel, 3> },
        { "CY level", SetTo<ParamCyLevel, 3> },
        { "OH level", SetTo<ParamOhLevel, 3> },
        { "CH level", SetTo<ParamChLevel, 3> },
        { "BD tuning", SetTo<ParamBdTuning, 9> },
        { "BD decay", SetTo<ParamBdDecay, 1> },
        { "BD tone", SetTo<ParamBdTone, 9> },
        { "SD tuning", SetTo<ParamSdTuning, 9> },
        { "SD tone", SetTo<ParamSdTone, 1> },
        { "SD snappy", SetTo<ParamSdSnappy, 1> },
        { "LT tuning", SetTo<ParamLtTuning, 9> },
        { "LT decay", SetTo<ParamLtDecay, 1> },
        { "MT tuning", SetTo<ParamMtTuning, 9> },
        { "MT decay", SetTo<ParamMtDecay, 1> },
        { "HT tuning", SetTo<ParamHtTuning, 9> },
        { "HT decay", SetTo<ParamHtDecay, 1> },
        { "RS decay", SetTo<ParamRsDecay, 0> },
        { "CP decay", SetTo<ParamCpDecay, 0> },
        { "CB tuning", SetTo<ParamCbTuning, 9> },
        { "CB decay", SetTo<ParamCbDecay, 0> },
        { "CY tone", SetTo<ParamCyTone, 9> },
        { "CY decay", SetTo<ParamCyDecay, 0> },
        { "OH tuning", SetTo<ParamOhTuning, 9> },
        { "OH decay", SetTo<ParamOhDecay, 0> },
        { "CH tuning", SetTo<ParamChTuning, 9> },
        { "CH decay", SetTo<ParamChDecay, 0> },
        { "BD pitch offset", [](EngineRig& rig) { rig->PartPitch[PartBD] = 0.5f; } },
        { "SD pitch offset", [](EngineRig& rig) { rig->PartPitch[PartSD] = -0.5f; } },
        { "pitch latching off",
          [](EngineRig& rig) {
              rig->UseLatchPitch = 0;
              rig->PartPitch[PartSD] = 0.25f; // a later change the snare noise player must follow
          } },
        { "the plain model set up the snare noise meanwhile",
          [](EngineRig& rig) {
              // A bass drum hit on another machine sets the plain 909 voices up without any of
              // them sounding (its velocity as the hits leave it); then the improved model is back.
              rig->Improved909 = 0;
              rig.SetMachine(PartBD, Machine808);
              rig->NoteOn(kPartTriggerNote[PartBD], kHalfVelocity, 0);
              EngineOutput out;
              rig.Render(out, 44100);
              rig.SetMachine(PartBD, Machine909);
              rig->Improved909 = 1;
          } },
        { "another sample rate", [](EngineRig& rig) { rig->SetSampleRate(48000.0f); } },
    };

    const QuietChange unchanged { "nothing", [](EngineRig&) {} };
    const EngineOutput plain = RenderHitsAfterQuietChange(unchanged, true);
    EXPECT_GT(Peak(plain.left), 1e-3);
    for (const QuietChange& change : kChanges)
    {
        SCOPED_TRACE(change.name);
        const EngineOutput fast = RenderHitsAfterQuietChange(change, false);
        const EngineOutput reference = RenderHitsAfterQuietChange(change, true);
        EXPECT_TRUE(fast.left != plain.left || fast.right != plain.right); // the change is heard
        EXPECT_EQ(fast.left, reference.left);
        EXPECT_EQ(fast.right, reference.right);
    }
}

namespace
{

/** Something that wakes a voice of a quiet engine, on an engine whose parts all play `machine`. */
struct QuietWake
{
    const char* name;
    int machine;
    void (*apply)(EngineRig& rig);
};

/** What a quiet engine renders after `wake`: the voices it woke must sound as on the reference
    path, which never takes the engine for quiet. */
EngineOutput RenderAfterQuietWake(const QuietWake& wake, bool reference)
{
    EngineRig rig;
    rig->SetReferenceRendering(reference);
    FillEveryPlayer(*rig);
    for (int part = 0; part < kNumParts; ++part)
        rig.SetMachine(part, wake.machine);
    rig.SetParameter(ParamPcfSwitch, 0.0f);
    EngineOutput out;
    rig.Render(out, 4096);
    wake.apply(rig);
    rig.Render(out, 8192);
    return out;
}

} // namespace

TEST(RenderReference, EveryWayOfWakingAVoiceEndsTheQuiet)
{
    static constexpr QuietWake kWakes[] = {
        { "a voice triggered directly", Machine808, [](EngineRig& rig) { rig->BassDrum.Trigger(1); } },
        { "a layer triggered while its model is off, then the model on", Machine606,
          [](EngineRig& rig) {
              rig->Improved606 = 0;
              rig->SampleLayers[Layer606ClosedHat].Trigger(1);
              EngineOutput out;
              rig.Render(out, 512); // the plain model plays: nothing sounds
              rig->Improved606 = 1;
          } },
        { "a resting player choked, then its note", MachineSampler,
          [](EngineRig& rig) {
              rig->ActiveKitPlayers[PartOH]->Choke(1);
              EngineOutput out;
              rig.Render(out, 512);
              rig->NoteOn(kPartTriggerNote[PartOH], 100, 0);
          } },
        { "a resting player silenced, then its note", MachineSampler,
          [](EngineRig& rig) {
              rig->ActiveKitPlayers[PartBD]->Silence();
              EngineOutput out;
              rig.Render(out, 512);
              rig->NoteOn(kPartTriggerNote[PartBD], 100, 0);
          } },
    };
    for (const QuietWake& wake : kWakes)
    {
        SCOPED_TRACE(wake.name);
        const EngineOutput fast = RenderAfterQuietWake(wake, false);
        const EngineOutput reference = RenderAfterQuietWake(wake, true);
        EXPECT_GT(Peak(reference.left), 1e-3); // the voice sounded
        EXPECT_EQ(fast.left, reference.left);
        EXPECT_EQ(fast.right, reference.right);
    }
}
