// Every machine type through the whole engine: a busy pattern with all eleven parts on one machine
// sounds each part that the machine has a voice for on that part's own bus, and leaves the 606's
// voiceless parts exactly silent; the improved-model switches decide whether a part sounds from
// its analog model or from its sample layer; the sample machines pick their bank players, share
// one player between two parts without running it twice, and rotate the layers' takes; the hat
// chokes work through the engine at 44.1 and 96 kHz, on the models and on the sample players.

#include "AudioMeasure.h"
#include "EngineSampleFill.h"
#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <string>

using namespace vantrix;
using namespace vantrix::test;

namespace
{

/** A part bus carries its part at a tenth: a hit of any voice peaks far above this. */
constexpr double kAudiblePeak = 1e-3;

/** Set of parts as bits 0..10. */
constexpr unsigned Bit(int part)
{
    return 1u << part;
}
constexpr unsigned kAllParts = (1u << kNumParts) - 1;
constexpr unsigned k606Voiceless = Bit(PartMT) | Bit(PartRS) | Bit(PartCP) | Bit(PartCB);

/** All parts on one machine, with the improved-model flags and the alternate switches (0 picks
    congas, claves, maracas; 1 the toms, rim shot and clap). */
struct MachineSetting
{
    int machine;
    int improved; // Improved606, Improved808 and Improved909 alike
    float switches;
};

void Configure(EngineRig& rig, const MachineSetting& setting)
{
    rig->MultioutEnabled = 1;
    rig->Improved606 = rig->Improved808 = rig->Improved909 = setting.improved;
    for (int part = 0; part < kNumParts; ++part)
        rig.SetMachine(part, setting.machine);
    for (int index = ParamLtSwitch; index <= ParamCpSwitch; ++index)
        rig.SetParameter(index, setting.switches);
}

/** Every part strong on steps 0, 4, 8 and 12, accented on 0 and 8; the closed hat on the steps
    between, so it chokes the open hat without sharing a step with it. */
void WriteBusyPattern(EngineRig& rig)
{
    for (int step = 0; step < 16; step += 4)
    {
        rig.SetLane(0, step, 0, step % 8 == 0 ? 1 : 0);
        for (int part = 0; part < kNumParts; ++part)
            if (part != PartCH)
                rig.SetPart(0, step, part, 2);
        rig.SetPart(0, step + 2, PartCH, 2);
    }
}

std::string PartName(int part)
{
    static const char* const kNames[kNumParts] = { "BD", "SD", "LT", "MT", "HT", "RS", "CP", "CB", "CY", "OH", "CH" };
    return kNames[part];
}

} // namespace

TEST(MachineWiring, EachPartSoundsOnItsOwnBusWhereItsMachineHasAVoice)
{
    // Every sample player holds a test recording, so every part that the machine gives a sound
    // must be heard on its own bus; the 606 has no voice for MT, RS, CP and CB.
    const struct
    {
        const char* name;
        MachineSetting setting;
        unsigned sounding;
    } cases[] = {
        { "808 models, toms rim shot clap", { Machine808, 0, 1.0f }, kAllParts },
        { "808 models, congas claves maracas", { Machine808, 0, 0.0f }, kAllParts },
        { "808 improved, toms rim shot clap", { Machine808, 1, 1.0f }, kAllParts },
        { "808 improved, congas claves maracas", { Machine808, 1, 0.0f }, kAllParts },
        { "606 models", { Machine606, 0, 1.0f }, kAllParts & ~k606Voiceless },
        { "606 models, switches at 0", { Machine606, 0, 0.0f }, kAllParts & ~k606Voiceless },
        { "606 improved", { Machine606, 1, 1.0f }, kAllParts & ~k606Voiceless },
        { "909 models and bank", { Machine909, 0, 1.0f }, kAllParts },
        { "909 improved", { Machine909, 1, 1.0f }, kAllParts },
        { "sampler", { MachineSampler, 1, 1.0f }, kAllParts },
        { "505", { Machine505, 1, 1.0f }, kAllParts },
        { "505 alternates", { Machine505, 1, 0.0f }, kAllParts },
        { "707", { Machine707, 1, 1.0f }, kAllParts },
        // The HT and CP alternates share one player, which plays in the pair of the part that
        // fired it last: the clap's.
        { "707 alternates", { Machine707, 1, 0.0f }, kAllParts & ~Bit(PartHT) },
        { "727", { Machine727, 1, 1.0f }, kAllParts },
        { "727 alternates", { Machine727, 1, 0.0f }, kAllParts },
    };
    const SampleBuffer recording = TestRecording(0.1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EngineRig rig;
        Configure(rig, c.setting);
        FillEngineSamples(*rig, recording);
        WriteBusyPattern(rig);
        rig.Start();
        const EngineOutput out = rig.Render(static_cast<long>(2.2 * 44100));
        for (int part = 0; part < kNumParts; ++part)
        {
            SCOPED_TRACE(PartName(part));
            const auto& left = out.partLeft[static_cast<std::size_t>(part)];
            const auto& right = out.partRight[static_cast<std::size_t>(part)];
            if ((c.sounding & Bit(part)) != 0)
            {
                EXPECT_GT(Peak(left), kAudiblePeak);
                EXPECT_GT(Peak(right), kAudiblePeak);
                EXPECT_LT(Peak(left), 1.0) << "a part bus stays well inside full scale";
            }
            else
            {
                EXPECT_TRUE(IsExactlySilent(left));
                EXPECT_TRUE(IsExactlySilent(right));
            }
        }
        EXPECT_GT(Peak(out.left), kAudiblePeak) << "bus 1 carries the mix";
    }
}

TEST(MachineWiring, TheImprovedSwitchPlaysTheLayerOrTheModel)
{
    // Both sources of a part are fired (the 808 cymbal and hat layers only with the improved
    // model on); the renderer plays one. A source that is not rendered keeps its hit pending.
    // Without layers loaded, the model-off path must still sound.
    const struct
    {
        int machine;
        int part;
        int layer;
        Generator& (*model)(Synth808&);
    } cases[] = {
        { Machine808, PartCP, 3, [](Synth808& e) -> Generator& { return e.Clap808Voice; } },
        { Machine808, PartCY, 4, [](Synth808& e) -> Generator& { return e.Cymbal808Voice; } },
        { Machine808, PartOH, 5, [](Synth808& e) -> Generator& { return e.OpenHat808; } },
        { Machine808, PartCH, 6, [](Synth808& e) -> Generator& { return e.ClosedHat808; } },
        { Machine606, PartCY, 0, [](Synth808& e) -> Generator& { return e.Cymbal606; } },
        { Machine606, PartOH, 1, [](Synth808& e) -> Generator& { return e.OpenHat606; } },
        { Machine606, PartCH, 2, [](Synth808& e) -> Generator& { return e.ClosedHat606; } },
        { Machine909, PartBD, 7, [](Synth808& e) -> Generator& { return e.BassDrum909Model; } },
        { Machine909, PartCP, 13, [](Synth808& e) -> Generator& { return e.Clap909Model; } },
        { Machine909, PartLT, 9, [](Synth808& e) -> Generator& { return e.Bank909[3]; } },
        { Machine909, PartCH, 17, [](Synth808& e) -> Generator& { return e.Bank909[8]; } },
    };
    const SampleBuffer recording = TestRecording(0.1);
    for (const auto& c : cases)
        for (const bool loaded : { true, false })
            for (const int improved : { 0, 1 })
            {
                SCOPED_TRACE(testing::Message()
                             << "machine " << c.machine << " part " << PartName(c.part) << " improved " << improved
                             << (loaded ? ", layers loaded" : ", nothing loaded"));
                EngineRig rig;
                Configure(rig, { c.machine, improved, 1.0f });
                if (loaded)
                    FillEngineSamples(*rig, recording);
                rig.SetPart(0, 0, c.part, 1);
                rig.Start();
                const EngineOutput out = rig.Render(8000);
                PCMPlayer& layer = rig->SampleLayers[static_cast<std::size_t>(c.layer)];
                Generator& model = c.model(*rig);
                const double peak = Peak(out.partLeft[static_cast<std::size_t>(c.part)]);
                if (improved)
                {
                    EXPECT_GT(model.GetPendingVelocity(), 0) << "the model is not rendered";
                    EXPECT_EQ(layer.GetPendingVelocity(), 0) << "the layer is rendered";
                    if (loaded)
                        EXPECT_GT(peak, kAudiblePeak);
                }
                else
                {
                    EXPECT_EQ(model.GetPendingVelocity(), 0) << "the model is rendered";
                    EXPECT_TRUE(layer.IsResting() || layer.GetPendingVelocity() > 0) << "the layer is not rendered";
                    if (c.machine != Machine909 || c.part == PartBD || c.part == PartCP || loaded)
                        EXPECT_GT(peak, kAudiblePeak);
                }
            }
}

TEST(MachineWiring, TurningTheImprovedModelOffLetsAFiredModelPlayFromItsOwnState)
{
    // The model keeps the hit it was fired with while the layer plays; switched over, it plays it.
    EngineRig rig;
    rig->MultioutEnabled = 1;
    rig.SetPart(0, 0, PartCY, 2);
    rig.Start();
    EngineOutput out = rig.Render(4000);
    EXPECT_GT(rig->Cymbal808Voice.GetPendingVelocity(), 0);
    rig->Running = 0;
    rig->Improved808 = 0;
    out = rig.Render(4000);
    EXPECT_GT(Peak(out.partLeft[PartCY]), kAudiblePeak);
}

TEST(MachineWiring, EachSampleMachinePartPlaysItsBankPlayer)
{
    // Part, machine, switch value -> the bank and index of the player the part plays.
    enum Bank
    {
        B505,
        B505Alt,
        B707,
        B727
    };
    const struct
    {
        int part, machine;
        float switchValue;
        Bank bank;
        int index;
    } cases[] = {
        { PartBD, Machine505, 1.0f, B505, 0 },    { PartSD, Machine505, 1.0f, B505, 1 },
        { PartLT, Machine505, 0.5f, B505Alt, 0 }, { PartLT, Machine505, 0.51f, B505, 2 },
        { PartMT, Machine505, 0.0f, B505Alt, 2 }, { PartMT, Machine505, 1.0f, B505, 3 },
        { PartHT, Machine505, 0.0f, B505Alt, 1 }, { PartHT, Machine505, 1.0f, B505, 4 },
        { PartRS, Machine505, 0.0f, B505Alt, 3 }, { PartRS, Machine505, 1.0f, B505, 5 },
        { PartCP, Machine505, 0.0f, B505Alt, 4 }, { PartCP, Machine505, 1.0f, B505, 6 },
        { PartCB, Machine505, 0.0f, B505, 7 },    { PartCY, Machine505, 0.0f, B505, 8 },
        { PartOH, Machine505, 0.0f, B505, 9 },    { PartCH, Machine505, 0.0f, B505, 10 },
        { PartBD, Machine707, 0.0f, B707, 0 },    { PartSD, Machine707, 0.0f, B707, 2 },
        { PartLT, Machine707, 0.0f, B707, 1 },    { PartLT, Machine707, 1.0f, B707, 4 },
        { PartMT, Machine707, 0.0f, B707, 3 },    { PartMT, Machine707, 1.0f, B707, 5 },
        { PartHT, Machine707, 0.0f, B707, 12 },   { PartHT, Machine707, 1.0f, B707, 6 },
        { PartRS, Machine707, 0.0f, B707, 8 },    { PartRS, Machine707, 1.0f, B707, 13 },
        { PartCP, Machine707, 0.0f, B707, 12 },   { PartCP, Machine707, 1.0f, B707, 10 },
        { PartCB, Machine707, 0.0f, B707, 9 },    { PartCY, Machine707, 0.0f, B707, 14 },
        { PartOH, Machine707, 0.0f, B707, 11 },   { PartCH, Machine707, 0.0f, B707, 7 },
        { PartBD, Machine727, 0.0f, B727, 0 },    { PartSD, Machine727, 0.0f, B727, 1 },
        { PartLT, Machine727, 0.5f, B727, 2 },    { PartLT, Machine727, 0.49f, B727, 3 },
        { PartMT, Machine727, 0.0f, B727, 4 },    { PartHT, Machine727, 0.0f, B727, 6 },
        { PartRS, Machine727, 1.0f, B727, 8 },    { PartRS, Machine727, 0.0f, B727, 7 },
        { PartCP, Machine727, 1.0f, B727, 10 },   { PartCP, Machine727, 0.0f, B727, 9 },
        { PartCB, Machine727, 0.0f, B727, 11 },   { PartCY, Machine727, 0.0f, B727, 12 },
        { PartOH, Machine727, 0.0f, B727, 13 },   { PartCH, Machine727, 0.0f, B727, 14 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << PartName(c.part) << " machine " << c.machine << " switch " << c.switchValue);
        EngineRig rig;
        rig.SetMachine(c.part, c.machine);
        for (int index = ParamLtSwitch; index <= ParamCpSwitch; ++index)
            rig.SetParameter(index, c.switchValue);
        StepRecord record {};
        record.lanes[c.part + 1] = 1;
        rig->TriggerStep(record);
        const PCMPlayer* expected = c.bank == B505      ? &rig->Bank505[static_cast<std::size_t>(c.index)]
                                    : c.bank == B505Alt ? &rig->Bank505Alternates[static_cast<std::size_t>(c.index)]
                                    : c.bank == B707    ? &rig->Bank707[static_cast<std::size_t>(c.index)]
                                                        : &rig->Bank727[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(rig->ActiveKitPlayers[c.part], expected);
        EXPECT_EQ(expected->GetPendingVelocity(), 1);
    }

    // The sampler plays the current pattern's kit; a new pattern's kit from its next step.
    EngineRig rig;
    rig.SetMachine(PartSD, MachineSampler);
    rig->QueuePattern(5);
    StepRecord record {};
    record.lanes[PartSD + 1] = 2;
    rig->TriggerStep(record);
    EXPECT_EQ(rig->ActiveKitPlayers[PartSD], &rig->KitPlayers.Player(5, PartSD));
    EXPECT_EQ(rig->KitPlayers.Player(5, PartSD).GetPendingVelocity(), 2);
    EXPECT_EQ(rig->KitPlayers.Player(0, PartSD).GetPendingVelocity(), 0);
}

TEST(MachineWiring, APlayerSharedByTwoPartsPlaysOnceAtItsOwnSpeed)
{
    // On the 707 the HT and CP alternates are one player. Fired by both parts in one step it
    // renders once per sample, into the clap's pair (fired last): the recording lasts as long as
    // when one part fires it.
    auto render = [](bool both) {
        EngineRig rig;
        Configure(rig, { Machine707, 1, 0.0f });
        FillEngineSamples(*rig, TestRecording(0.1));
        rig.SetPart(0, 0, PartCP, 1);
        if (both)
            rig.SetPart(0, 0, PartHT, 1);
        rig.Start();
        return rig.Render(8000);
    };
    const EngineOutput alone = render(false);
    const EngineOutput shared = render(true);
    EXPECT_TRUE(IsExactlySilent(shared.partLeft[PartHT]));
    EXPECT_EQ(shared.partLeft[PartCP], alone.partLeft[PartCP]);
    EXPECT_GT(Peak(alone.partLeft[PartCP], 4000, 4300), kAudiblePeak) << "the 0.1 s recording still plays at 90 ms";
}

TEST(MachineWiring, HatAndClapLayersMoveToTheNextTakeOnEveryHit)
{
    EngineRig rig;
    rig.SetParameter(ParamCpSwitch, 1.0f);
    StepRecord hats {};
    hats.lanes[PartOH + 1] = 1;
    StepRecord closed {};
    closed.lanes[PartCH + 1] = 1;
    // The 808 hats: four takes in turn.
    for (const int expected : { 2, 4, 6, 0, 2 })
    {
        StepRecord record = hats;
        rig->TriggerStep(record);
        EXPECT_EQ(rig->SampleLayers[5].GetSlot(), expected);
        record = closed;
        rig->TriggerStep(record);
        EXPECT_EQ(rig->SampleLayers[6].GetSlot(), expected);
    }
    // The claps: one take on, or now and then two; the 808's among four, the 909's among eight.
    for (const auto& [machine, layer, takes] : { std::tuple { Machine808, 3, 4 }, std::tuple { Machine909, 13, 8 } })
    {
        rig.SetMachine(PartCP, machine);
        int skips = 0;
        static constexpr int kHits = 400;
        for (int hit = 0; hit < kHits; ++hit)
        {
            const int before = rig->SampleLayers[static_cast<std::size_t>(layer)].GetSlot() / 2;
            StepRecord record {};
            record.lanes[PartCP + 1] = 1;
            rig->TriggerStep(record);
            const int after = rig->SampleLayers[static_cast<std::size_t>(layer)].GetSlot() / 2;
            const int step = (after - before + takes) % takes;
            ASSERT_TRUE(step == 1 || step == 2) << "hit " << hit;
            skips += step == 2 ? 1 : 0;
        }
        EXPECT_NEAR(skips / double(kHits), 0.49, 0.08) << "machine " << machine;
    }
}

TEST(MachineWiring, AClosedHatChokesTheOpenHatThroughTheEngine)
{
    // The open hat (longest decay) on step 0, with or without a closed hat on step 1: once the
    // closed hat has struck, the open hat's own bus falls far below its unchoked ring. On the
    // models and on every kind of sample player an open hat plays.
    const struct
    {
        const char* name;
        int machine;
        int improved;
    } sources[] = {
        { "808 model", Machine808, 0 },   { "808 layer", Machine808, 1 }, { "606 model", Machine606, 0 },
        { "606 layer", Machine606, 1 },   { "909 bank", Machine909, 0 },  { "909 layer", Machine909, 1 },
        { "sampler", MachineSampler, 1 }, { "505", Machine505, 1 },       { "707", Machine707, 1 },
        { "727", Machine727, 1 },
    };
    const SampleBuffer recording = TestRecording(1.0);
    for (const auto& source : sources)
        for (const double rate : { 44100.0, 96000.0 })
        {
            SCOPED_TRACE(testing::Message() << source.name << " at " << rate);
            auto openHat = [&](bool choke) {
                EngineRig rig(rate);
                Configure(rig, { source.machine, source.improved, 1.0f });
                FillEngineSamples(*rig, recording);
                rig.SetParameter(ParamOhDecay, 1.0f);
                rig.SetPart(0, 0, PartOH, 1);
                if (choke)
                    rig.SetPart(0, 1, PartCH, 1);
                rig.Start();
                return rig.Render(static_cast<long>(0.4 * rate)).partLeft[PartOH];
            };
            const auto free = openHat(false);
            const auto choked = openHat(true);
            // Step 1 starts at 0.125 s: before it both are the same sound; from 0.25 s on the
            // choked one is at least 30 dB below the free one.
            const double before = RmsBetween(free, rate, 0.05, 0.12);
            EXPECT_GT(before, 1e-3);
            EXPECT_NEAR(RmsBetween(choked, rate, 0.05, 0.12), before, 1e-3 * before);
            const double freeAfter = RmsBetween(free, rate, 0.25, 0.35);
            const double chokedAfter = RmsBetween(choked, rate, 0.25, 0.35);
            EXPECT_GT(freeAfter, 1e-3) << "the open hat still rings unchoked";
            EXPECT_LT(ToDb(chokedAfter / freeAfter), -30.0);
        }
}

TEST(MachineWiring, AClosedHatBeforeTheOpenHatDoesNotCutIt)
{
    // A closed hat while the open hat rests has nothing to cut: the open hat that follows on the
    // next step rings as long as one without the closed hat before it.
    for (const int machine : { MachineSampler, Machine909 })
    {
        SCOPED_TRACE(machine);
        auto openHat = [&](bool closedFirst) {
            EngineRig rig;
            Configure(rig, { machine, 0, 1.0f });
            FillEngineSamples(*rig, TestRecording(1.0));
            rig.SetParameter(ParamOhDecay, 1.0f);
            if (closedFirst)
                rig.SetPart(0, 0, PartCH, 1);
            rig.SetPart(0, 1, PartOH, 1);
            rig.Start();
            return rig.Render(static_cast<long>(0.5 * 44100)).partLeft[PartOH];
        };
        const auto plain = openHat(false);
        EXPECT_GT(RmsBetween(plain, 44100.0, 0.3, 0.45), 1e-3);
        EXPECT_EQ(openHat(true), plain);
    }
}
