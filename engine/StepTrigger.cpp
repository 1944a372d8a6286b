// The Synth808 step trigger: one step record becomes voice triggers, part by part, according to
// each part's machine type; and the MIDI-out note table that follows the fired steps.
//
// Order of work for a record (the order matters where one stage changes what a later one sees):
//   1. ActiveKitPlayers := the current pattern's kit players; TriggeredStep := the record.
//   2. Every part's machine type from its select parameter; 505, 707 and 727 parts get their bank
//      player instead of the kit player.
//   3. 606 parts; then, whatever the machines, a closed hat cuts the 606 open hat and its layer.
//   4. 808 parts with the layers' take rotation; then, whatever the machines, a closed hat's hit
//      reaches the 808 open hat and its layer.
//   5. Sample machines (sampler, 505, 707, 727); then a closed hat chokes the open hat's player.
//   6. 909 parts: BD and SD; then, with both hats on, the closed hat lane is cleared, so the 909
//      closed hat stays silent under the open one and its open hat is not choked; then LT .. CH;
//      then a closed hat chokes the 909 open hat, and the 909 clap model fires.
//   7. The filter lane fires the filters.
// A part's voice is triggered with v = (accent + 1) x lane value; v = 0 starts nothing. The 606
// has no voice for MT, RS, CP and CB, so those parts stay silent on it. The improved-model
// switches do not change what fires (the renderer chooses what plays), except that the 808
// cymbal and hat layers fire only while the improved 808 model is on.
//
// Chokes reach only players that sound or have a hit pending: a player at rest has nothing to cut,
// and since a resting player is not rendered, a choke left on it would cut its next hit instead.

#include "engine/Synth808.h"

#include "engine/DrumNoteMap.h"
#include "engine/ParameterIndex.h"
#include "engine/PatternOperations.h"
#include "engine/PlayerSlots.h"

namespace vantrix
{
namespace
{

constexpr int kClosedHatLane = PartCH + 1;
constexpr int kOpenHatLane = PartOH + 1;

/** A switch parameter above this picks the main voice (tom, rim shot, clap) of the 808, 505 and
    707; the 727 picks its first player at this value or above. */
constexpr float kSwitchMain = 0.5f;

/** Takes of the layers that rotate: the 808 hats and clap hold four, the 909 clap eight. */
constexpr int k808LayerTakes = 4;
constexpr int k909ClapTakes = 8;

/** Lane value 0..3 of `lane`. */
int LaneValue(const StepRecord& record, int lane) noexcept
{
    return record.lanes[lane] & kLaneValueMask;
}

/** The trigger velocity of `part`: (accent value + 1) x lane value, 0..16. */
int PartVelocityOf(const StepRecord& record, int part) noexcept
{
    return (LaneValue(record, 0) + 1) * LaneValue(record, part + 1);
}

/** Chokes `voice` with `value` when it has something to cut (see the notes above). */
void ChokeSounding(Generator& voice, int value) noexcept
{
    if (value > 0 && !voice.IsResting())
        voice.Choke(value);
}

/** Bank index of a part on a 505, 707 or 727 part; -1 where the bank has none. An "a / b" entry
    holds the alternate first (the 727: the first player). */
struct BankChoice
{
    int main;
    int alternate; // -1: the part has one player
};

// 505: the alternates come from Bank505Alternates (marked by kAlternateBank).
constexpr int kAlternateBank = 100;
constexpr BankChoice k505Players[kNumParts] = {
    { 0, -1 },
    { 1, -1 },
    { 2, kAlternateBank + 0 },
    { 3, kAlternateBank + 2 },
    { 4, kAlternateBank + 1 },
    { 5, kAlternateBank + 3 },
    { 6, kAlternateBank + 4 },
    { 7, -1 },
    { 8, -1 },
    { 9, -1 },
    { 10, -1 },
};
constexpr BankChoice k707Players[kNumParts] = {
    { 0, -1 },  { 2, -1 }, { 4, 1 },   { 5, 3 },   { 6, 12 }, { 13, 8 },
    { 10, 12 }, { 9, -1 }, { 14, -1 }, { 11, -1 }, { 7, -1 },
};
/** The 727: `main` is the player at a switch of 0.5 or more, `alternate` the one below. */
constexpr BankChoice k727Players[kNumParts] = {
    { 0, -1 }, { 1, -1 },  { 2, 3 },   { 4, -1 },  { 6, -1 },  { 8, 7 },
    { 10, 9 }, { 11, -1 }, { 12, -1 }, { 13, -1 }, { 14, -1 },
};

/** Switch parameter of a part with an alternate (LT, MT, HT, RS, CP), else -1. */
int SwitchOf(int part) noexcept
{
    return part >= PartLT && part <= PartCP ? ParamLtSwitch + (part - PartLT) : -1;
}

} // namespace

int Synth808::GetMachineType(int part) const noexcept
{
    if (part < 0 || part >= kNumParts)
        return -1;
    // Codes go up to 8; anything far outside (or NaN) is no machine, and never reaches the cast.
    static constexpr float kLargestCode = 1024.0f;
    const float scaled = 16.0f * Parameters[ParamFirstSelect + part].target;
    if (!(scaled > -1.0f && scaled < kLargestCode))
        return -1;
    return static_cast<int>(scaled);
}

PCMPlayer* Synth808::BankPlayer(int part, int machine) noexcept
{
    const int switchIndex = SwitchOf(part);
    const float switchValue = switchIndex >= 0 ? Parameters[switchIndex].target : 1.0f;
    switch (machine)
    {
    case Machine505:
    {
        const BankChoice& choice = k505Players[part];
        const int index = choice.alternate >= 0 && switchValue <= kSwitchMain ? choice.alternate : choice.main;
        return index >= kAlternateBank ? &Bank505Alternates[static_cast<std::size_t>(index - kAlternateBank)]
                                       : &Bank505[static_cast<std::size_t>(index)];
    }
    case Machine707:
    {
        const BankChoice& choice = k707Players[part];
        const int index = choice.alternate >= 0 && switchValue <= kSwitchMain ? choice.alternate : choice.main;
        return &Bank707[static_cast<std::size_t>(index)];
    }
    case Machine727:
    {
        const BankChoice& choice = k727Players[part];
        const int index = choice.alternate >= 0 && !(switchValue >= kSwitchMain) ? choice.alternate : choice.main;
        return &Bank727[static_cast<std::size_t>(index)];
    }
    default: return nullptr;
    }
}

void Synth808::TriggerStep(StepRecord& record) noexcept
{
    // The hits are taken at the next sample the voices render, and a hit may reset a setting that
    // the sample after it sets up again (see VoicePass).
    SetUpVoicesSoon();
    VoicesRestHeld = false;
    const int pattern = PlayingPatternIndex();
    for (int part = 0; part < kNumParts; ++part)
        ActiveKitPlayers[part] = &KitPlayers.Player(pattern, part);
    TriggeredStep = record;
    FiredLanes |= LaneBits(record);

    int machines[kNumParts];
    for (int part = 0; part < kNumParts; ++part)
    {
        machines[part] = GetMachineType(part);
        if (PCMPlayer* player = BankPlayer(part, machines[part]))
            ActiveKitPlayers[part] = player;
    }
    const Generator* routed[kNumParts];
    for (int part = 0; part < kNumParts; ++part)
        routed[part] = ActiveKitPlayers[part];
    PlayerRouting.SetPlayers(routed);

    Fire606Parts(record, machines);
    Fire808Parts(record, machines);
    FireSampleMachineParts(record, machines);
    Fire909Parts(record, machines);

    // The filter lane restarts both filters' envelopes. Its byte is taken whole, flam flag
    // included: any value above 0 is a trigger (a flam-edited step may hold the flag alone).
    const int filterLane = record.lanes[kFilterLane];
    FilterLeft.Trigger(filterLane);
    FilterRight.Trigger(filterLane);
}

void Synth808::Fire606Parts(const StepRecord& record, const int (&machines)[kNumParts]) noexcept
{
    const auto fire = [&](int part, Generator& voice) noexcept {
        if (machines[part] == Machine606)
            voice.Trigger(PartVelocityOf(record, part));
    };
    fire(PartBD, BassDrum606);
    fire(PartSD, Snare606);
    fire(PartLT, LowTom606);
    fire(PartHT, HighTom606);
    fire(PartCH, ClosedHat606);
    fire(PartCH, SampleLayers[Layer606ClosedHat]);
    fire(PartOH, OpenHat606);
    fire(PartOH, SampleLayers[Layer606OpenHat]);
    fire(PartCY, Cymbal606);
    fire(PartCY, SampleLayers[Layer606Cymbal]);

    // Whatever the machines, a closed hat cuts the 606 open hat (after its own trigger, so a step
    // with both hats cuts it at once) and chokes its layer.
    const int closedHat = LaneValue(record, kClosedHatLane);
    if (closedHat != 0)
    {
        OpenHat606.SetClosedHatHit(closedHat);
        ChokeSounding(SampleLayers[Layer606OpenHat], closedHat);
    }
}

void Synth808::Fire808Parts(const StepRecord& record, const int (&machines)[kNumParts]) noexcept
{
    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    const auto fire = [&](int part, Generator& voice) noexcept {
        if (machines[part] == Machine808)
            voice.Trigger(PartVelocityOf(record, part));
    };
    // The next take of a layer, on a hit of its part.
    const auto rotate = [&](int part, PCMPlayer& layer, bool varied) noexcept {
        if (machines[part] != Machine808 || LaneValue(record, part + 1) == 0)
            return;
        const int slot = layer.GetSlot();
        layer.SelectSlot(varied ? LayerSlots.NextSlotVaried(slot, k808LayerTakes)
                                : LayerSlotRotation::NextSlot(slot, k808LayerTakes));
    };

    fire(PartBD, BassDrum);
    fire(PartSD, Snare);
    fire(PartLT, LowTom808);
    fire(PartMT, MidTom808);
    fire(PartHT, HighTom808);
    fire(PartCB, CowBell808Voice);
    fire(PartCY, Cymbal808Voice);
    fire(PartOH, OpenHat808);
    fire(PartCH, ClosedHat808);
    if (Improved808)
    {
        fire(PartCY, SampleLayers[Layer808Cymbal]);
        fire(PartOH, SampleLayers[Layer808OpenHat]);
        rotate(PartOH, SampleLayers[Layer808OpenHat], false);
        fire(PartCH, SampleLayers[Layer808ClosedHat]);
        rotate(PartCH, SampleLayers[Layer808ClosedHat], false);
    }
    fire(PartRS, p(ParamRsSwitch) > kSwitchMain ? static_cast<Generator&>(Rimshot808Voice) : Claves808Voice);
    if (p(ParamCpSwitch) > kSwitchMain)
    {
        fire(PartCP, Clap808Voice);
        fire(PartCP, SampleLayers[Layer808Clap]);
        rotate(PartCP, SampleLayers[Layer808Clap], true);
    }
    else
    {
        fire(PartCP, Maracas808Voice);
    }

    // Whatever the machines, the 808 open hat receives the closed hat's hit (it ignores 0), and
    // its layer is choked.
    const int closedHat = LaneValue(record, kClosedHatLane);
    OpenHat808.SetClosedHatHit(closedHat);
    ChokeSounding(SampleLayers[Layer808OpenHat], closedHat);
}

void Synth808::FireSampleMachineParts(const StepRecord& record, const int (&machines)[kNumParts]) noexcept
{
    for (int part = 0; part < kNumParts; ++part)
    {
        const int machine = machines[part];
        if (machine != MachineSampler && machine != Machine505 && machine != Machine707 && machine != Machine727)
            continue;
        const int velocity = PartVelocityOf(record, part);
        ActiveKitPlayers[part]->Trigger(velocity);
        if (velocity > 0)
            PlayerRouting.Triggered(part);
    }
    // A closed hat chokes whatever the open hat's part plays on the sample machines.
    ChokeSounding(*ActiveKitPlayers[PartOH], LaneValue(record, kClosedHatLane) != 0 ? 1 : 0);
}

void Synth808::Fire909Parts(StepRecord& record, const int (&machines)[kNumParts]) noexcept
{
    const auto fire = [&](int part, Generator& voice) noexcept {
        if (machines[part] == Machine909)
            voice.Trigger(PartVelocityOf(record, part));
    };
    const auto layer = [this](int part) noexcept -> PCMPlayer& {
        return SampleLayers[static_cast<std::size_t>(Layer909Of(part))];
    };

    fire(PartBD, BassDrum909Model);
    fire(PartBD, layer(PartBD));
    fire(PartSD, Bank909[Bank909SnareBody]);
    fire(PartSD, SnareNoise909);
    fire(PartSD, Bank909[Bank909SnareNoise]);
    fire(PartSD, layer(PartSD));

    // With both hats on, the closed hat gives way to the open one for the rest of the step.
    if (LaneValue(record, kClosedHatLane) != 0 && LaneValue(record, kOpenHatLane) != 0)
        record.lanes[kClosedHatLane] = 0;

    for (int part : { PartLT, PartMT, PartHT, PartRS, PartCP, PartCB, PartCY, PartOH, PartCH })
    {
        fire(part, Bank909[static_cast<std::size_t>(kBank909PlayerOfPart[part])]);
        fire(part, layer(part));
        if (part == PartCP && machines[PartCP] == Machine909 && LaneValue(record, PartCP + 1) != 0)
            layer(PartCP).SelectSlot(LayerSlots.NextSlotVaried(layer(PartCP).GetSlot(), k909ClapTakes));
    }

    // A closed hat chokes the 909 open hat, whatever the machines.
    const int choke = LaneValue(record, kClosedHatLane) != 0 ? 1 : 0;
    ChokeSounding(Bank909[Bank909OpenHat], choke);
    ChokeSounding(layer(PartOH), choke);
    fire(PartCP, Clap909Model);
}

void Synth808::UpdateMidiOutNotes(const StepRecord& record) noexcept
{
    WriteMidiOutNotes(record, MidiOutNotes);
}

} // namespace vantrix
