// A rolling transport with nothing to play, rendered the fast way (the quiet stretches up to each
// step fire taken in one go, runs between fires) against the reference rendering, which steps the
// clock, the noise, the metallic source and every voice one sample at a time: every bus of every
// block must agree bit for bit, the fires must land on the same samples, and the engines must end
// in the same state (clock, noise, metallic source, smoothers).
//
// The patterns are mostly empty, so most samples fall into quiet stretches. What ends or bends a
// stretch varies per case: shuffle delays and flams (also past their step), each speed, odd
// pattern lengths and a pattern change, tempo changes, automation on empty steps (volume, tune, a
// mute, the filter switch), relocations into a shuffled step's wait, a stop, a pattern of another
// speed chosen while stopped and a restart in the middle of a step, notes between blocks whose
// voices ring out in the middle of a step, steps that fire a sound, at 22.05, 44.1, 48 and 96 kHz.
// The voices that take the noise and the metallic source every sample (808 snare and hats, 909
// snare noise, 606 hats and cymbal) sound after the quiet stretches, so noise or a metallic phase
// advanced by one sample too many or too few shows in the output. Blocks come in odd sizes, so
// stretches start and end anywhere in a block.

#include "EngineSampleFill.h"
#include "EngineTestRig.h"
#include "ReferenceBuses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace vantrix;
using namespace vantrix::test;

// The test's own names, kept apart from those of the tests it may be compiled with in one batch.
namespace idle_rolling
{
namespace
{

/** What the buses hold before each block: the render adds into bus 1 and overwrites part buses. */
constexpr float kStaleBusValue = 0.5f;
constexpr int kBlockSizes[] = { 512, 37, 1, 300, 64, 511, 128, 2 };
/** The session is cut into this many stages; a case's events come at the start of a stage. */
constexpr int kStages = 12;
constexpr int kSparsePattern = 0;
constexpr int kOddPattern = 1;
constexpr int kEmptyPattern = 2;

/** A case: the clock's settings, the pattern it starts on, and the events at the stages. */
struct IdleCase
{
    const char* name;
    double sampleRate;
    double bpm;
    int prescale;
    int shuffle;
    int flam;
    int startPattern;
    void (*atStage)(EngineRig& rig, int stage);
};

/** Parts on the machines whose voices read the noise and the metallic source every sample. */
void SetMachines(EngineRig& rig)
{
    static constexpr int kMachines[kNumParts] = {
        Machine808, Machine909, Machine606, Machine808, MachineSampler, Machine808,
        Machine808, Machine505, Machine606, Machine606, Machine808,
    };
    for (int part = 0; part < kNumParts; ++part)
        rig.SetMachine(part, kMachines[part]);
    // The models, not their sample layers: the 606 hats and cymbal take the metallic source and
    // the 808 hats and clap the noise.
    rig->Improved606 = rig->Improved808 = 0;
    rig->Improved909 = 1;
    rig.SetParameter(ParamPcfSwitch, 0.0f);
    rig.SetParameter(ParamCpSwitch, 1.0f);
}

/** Pattern 0: a few hits in 16 steps (one with a flam) and automation on empty steps; pattern 1:
    length 7, one hit; pattern 2: nothing at all. */
void WritePatterns(EngineRig& rig, const IdleCase& c)
{
    for (const int pattern : { kSparsePattern, kOddPattern, kEmptyPattern })
    {
        PatternRecord& record = rig->PatternStore[pattern];
        record.prescale = static_cast<int8_t>(c.prescale);
        record.shuffle = static_cast<int8_t>(c.shuffle);
        record.shuffleEnabled = c.shuffle > 0 ? 1 : 0;
        record.flam = static_cast<int8_t>(c.flam);
    }
    rig.SetPart(kSparsePattern, 0, PartBD, 2);
    rig.SetPart(kSparsePattern, 0, PartOH, 1);
    rig.SetPart(kSparsePattern, 6, PartSD, 1, true);
    rig.SetPart(kSparsePattern, 11, PartCY, 2);
    rig.SetPart(kSparsePattern, 13, PartCH, 1, true);
    // Automation on empty steps: the volume and the tune move (the engine leaves its quiet path
    // until they arrive), a part is muted for a step, the filter switch is on for a step.
    SetAutomation(rig->Automation, ParamMasterVolume, kSparsePattern, 3, 0.3f);
    SetAutomation(rig->Automation, ParamMasterTune, kSparsePattern, 4, 0.7f);
    SetAutomation(rig->Automation, ParamFirstMute + static_cast<int>(PartSD), kSparsePattern, 8, 1.0f);
    SetAutomation(rig->Automation, ParamPcfSwitch, kSparsePattern, 9, 1.0f);

    // The odd pattern runs at another speed, so a change between the two changes the speed too.
    rig->PatternStore[kOddPattern].prescale = static_cast<int8_t>((c.prescale + 1) % 4);
    rig->PatternStore[kOddPattern].length = 7;
    rig.SetPart(kOddPattern, 5, PartCH, 2);
}

EngineRig MakeEngine(const IdleCase& c, bool reference)
{
    EngineRig rig(c.sampleRate, c.bpm);
    rig->SetReferenceRendering(reference);
    FillEngineSamples(*rig, TestRecording(0.05, 440.0), c.startPattern);
    SetMachines(rig);
    WritePatterns(rig, c);
    rig->QueuePattern(c.startPattern);
    rig.Start();
    return rig;
}

/** The same notes on every case near its end: the noise and metallic voices after a long quiet
    stretch. */
void PlayClosingNotes(Synth808& e)
{
    e.NoteOn(40, 100, 0); // SD (909 snare body and noise)
    e.NoteOn(42, 90, 0);  // CH (808 hat)
    e.NoteOn(51, 110, 0); // CY (606 cymbal)
    e.NoteOn(46, 80, 0);  // OH (606 hat)
}

void NoEvents(EngineRig&, int) {}

const IdleCase kCases[] = {
    { "an empty pattern at 44.1 kHz", 44100.0, 120.0, 2, 0, 0, kEmptyPattern, NoEvents },
    { "an empty pattern at 48 kHz with shuffle", 48000.0, 120.0, 2, 64, 64, kEmptyPattern, NoEvents },
    { "an empty pattern at 96 kHz", 96000.0, 133.0, 2, 0, 64, kEmptyPattern, NoEvents },
    { "an empty pattern at 22.05 kHz", 22050.0, 120.0, 2, 30, 64, kEmptyPattern, NoEvents },
    { "sparse hits with shuffle and flam", 44100.0, 140.0, 2, 50, 40, kSparsePattern, NoEvents },
    { "sparse hits at 48 kHz", 48000.0, 97.0, 2, 50, 90, kSparsePattern, NoEvents },
    { "sparse hits at 96 kHz", 96000.0, 160.0, 2, 20, 40, kSparsePattern, NoEvents },
    { "three-quarter speed", 44100.0, 150.0, 0, 64, 64, kSparsePattern, NoEvents },
    { "one and a half speed", 48000.0, 150.0, 1, 64, 64, kSparsePattern, NoEvents },
    // Delays and flams past the end of their step.
    { "double speed, shuffle 100 and flam 127", 44100.0, 150.0, 3, 100, 127, kSparsePattern, NoEvents },
    { "tempo changes", 48000.0, 120.0, 2, 40, 64, kSparsePattern,
      [](EngineRig& rig, int stage) {
          static constexpr double kTempos[] = { 173.0, 61.0, 300.0, 95.5 };
          if (stage % 3 == 1)
              rig->SetTempo(kTempos[stage / 3]);
      } },
    { "an odd length and a pattern change", 44100.0, 180.0, 2, 70, 64, kOddPattern,
      [](EngineRig& rig, int stage) {
          if (stage == 5)
              rig->QueuePattern(kSparsePattern);
          if (stage == 8)
              rig->QueuePattern(kOddPattern);
      } },
    { "notes between blocks that ring out inside a step", 44100.0, 60.0, 2, 64, 64, kEmptyPattern,
      [](EngineRig& rig, int stage) {
          if (stage == 2)
              rig->NoteOn(38, 100, 0); // SD
          if (stage == 4)
          {
              rig->NoteOn(36, 60, 0);  // BD
              rig->NoteOn(44, 100, 0); // CH
          }
          if (stage == 6)
              rig->NoteOn(49, 100, 0); // CB (a sample player)
      } },
    { "relocations into a shuffled step's wait", 48000.0, 120.0, 2, 100, 100, kSparsePattern,
      [](EngineRig& rig, int stage) {
          if (stage == 3)
              rig->LocateAtPhase(5, 0.05, 0.05);
          if (stage == 6)
              rig->LocateAtPhase(12, 0.5, 0.5);
          if (stage == 7)
              rig->Locate(6, -1000);
      } },
    { "a stop and a restart", 44100.0, 120.0, 2, 64, 64, kEmptyPattern,
      [](EngineRig& rig, int stage) {
          if (stage == 3)
              rig->Stop(); // back to the start of step 0
          if (stage == 6)
              rig->QueuePattern(kOddPattern); // the stopped clock takes the new speed over
          if (stage == 7)
          {
              // Running again from the middle of a step, at the speed taken over while stopped.
              rig->Locate(3, 200);
              rig->Running = 1;
          }
          if (stage == 9)
              rig.Start();
      } },
};

void PrintTo(const IdleCase& c, std::ostream* os)
{
    *os << c.name;
}

/** The state a quiet stretch moves, as bits, so two engines can be compared. */
std::vector<std::uint64_t> MovingState(Synth808& e)
{
    std::vector<std::uint64_t> state = {
        static_cast<std::uint64_t>(e.CurrentStep),
        static_cast<std::uint64_t>(e.CurrentPattern),
        static_cast<std::uint64_t>(static_cast<std::int64_t>(e.SampleInStep)),
        std::bit_cast<std::uint64_t>(e.StepPhase),
        std::bit_cast<std::uint64_t>(e.SampleCount),
        std::bit_cast<std::uint64_t>(e.PrescaleFactor),
        std::bit_cast<std::uint32_t>(e.Voices.NoiseSample()),
        std::bit_cast<std::uint32_t>(e.Parameters[ParamMasterVolume].current),
        std::bit_cast<std::uint32_t>(e.Parameters[ParamMasterTune].current),
    };
    for (int loop = 0; loop < Metal606::kLoopCount; ++loop)
        state.push_back(static_cast<std::uint64_t>(e.Metal.GetReadIndex(loop)));
    for (const OnePoleState& smoother : e.MuteSmoothers)
        state.push_back(std::bit_cast<std::uint64_t>(smoother.y));
    return state;
}

class IdleRolling : public testing::TestWithParam<IdleCase>
{};

TEST_P(IdleRolling, MatchesTheSampleBySampleRenderBitForBit)
{
    const IdleCase& c = GetParam();
    EngineRig fast = MakeEngine(c, false);
    EngineRig reference = MakeEngine(c, true);

    const long total = static_cast<long>(2.0 * c.sampleRate);
    const long stageLength = total / kStages;
    static constexpr int kMaxBlock = 512;
    ReferenceBuses buses(kMaxBlock, kStaleBusValue);

    int stage = 0;
    long at = 0;
    for (int block = 0; at < total && !buses.Failed(); ++block)
    {
        if (at >= stage * stageLength)
        {
            for (EngineRig* rig : { &fast, &reference })
            {
                c.atStage(*rig, stage);
                if (stage == kStages - 2)
                    PlayClosingNotes(**rig);
            }
            ++stage;
        }
        const int n = static_cast<int>(std::min<long>(kBlockSizes[block % std::size(kBlockSizes)], total - at));
        buses.Render(*fast, *reference, EngineRig::kChannels, n);
        buses.Compare(at, n);
        ASSERT_EQ(fast->StepFires.Count(), reference->StepFires.Count()) << "block at sample " << at;
        for (int f = 0; f < fast->StepFires.Count(); ++f)
            ASSERT_EQ(fast->StepFires[f].sampleOffset, reference->StepFires[f].sampleOffset)
                << "fire " << f << " of the block at sample " << at;
        at += n;
    }
    EXPECT_EQ(MovingState(*fast), MovingState(*reference));
    // The closing notes sounded, or the comparison proves nothing about the noise and the metal.
    EXPECT_GT(buses.Loudest(), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdleRolling, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<IdleCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)) != 0)
                                     name += *p;
                             return name;
                         });

} // namespace
} // namespace idle_rolling
