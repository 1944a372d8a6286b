#include "engine/Synth808.h"

#include "engine/PatternOperations.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace vantrix
{

Synth808::Synth808()
{
    for (auto& record : PatternStore)
    {
        record.spare = 0;
        InitPattern(record);
    }

    for (auto& slot : Parameters)
        slot = ParameterSlot {};

    std::memset(PatternParameters, 0, sizeof(PatternParameters));

    std::memset(&Automation, 0, sizeof(Automation));
    for (auto& entry : Automation.entries)
        entry.parameter = -1;
    std::memset(&AutomationClipboard, 0, sizeof(AutomationClipboard));
    for (auto& entry : AutomationClipboard.entries)
        entry.parameter = -1;

    SampleRate = 44100.0f;
    RateRatio = 1.0;

    std::memset(KitPaths, 0, sizeof(KitPaths));
    std::memset(SampleFolder, 0, sizeof(SampleFolder));

    std::memset(MidiOutNotes, 0, sizeof(MidiOutNotes));
    std::fill(std::begin(PartVelocity), std::end(PartVelocity), 1.0f);
    std::fill(std::begin(PartPitch), std::end(PartPitch), 0.0f);
    std::fill(std::begin(SoloGate), std::end(SoloGate), 0);
    std::fill(std::begin(Solo), std::end(Solo), 0);
    std::fill(std::begin(PanelMute), std::end(PanelMute), 0);

    // The parts start unmuted at full gain, so the first hits are not faded in.
    for (auto& smoother : MuteSmoothers)
        smoother = OnePoleState { 1.0, OnePoleState::kDefaultOffset };
    std::fill(std::begin(StepAutomation), std::end(StepAutomation), kNoAutomation);

    // The sample machines start on pattern 0's kit.
    const Generator* routed[kNumParts];
    for (int part = 0; part < kNumParts; ++part)
        routed[part] = ActiveKitPlayers[part] = &KitPlayers.Player(0, part);
    PlayerRouting.SetPlayers(routed);

    // Fixed settings of the voices whose part gives them one role. The renderer repeats them
    // every sample (cheap when unchanged); setting them here keeps a voice right even before its
    // first set-up.
    HighTom606.SetType(Perc606::kHighTom);
    Cymbal606.SetType(Cy606::kCymbal);
    OpenHat606.SetType(Cy606::kOpenHat);
    ClosedHat606.SetType(Cy606::kClosedHat);
    OpenHat808.SetType(Hihat808::kOpen);
    ClosedHat808.SetType(Hihat808::kClosed);
    Cymbal808Voice.SetMode(0);
    // The metallic loops are constant tables of our sound generator: attached once, here, before
    // any audio runs.
    Metal.AttachBuiltInLoops();

    SyncSampleRate();
}

Synth808::~Synth808() = default;

double Synth808::SetTempo(double bpm) noexcept
{
    if (std::isfinite(bpm) && bpm > 0.0)
    {
        Tempo = bpm;
        SamplesPerStep = SampleRate / (bpm / 60.0 * 4.0);
    }
    return SamplesPerStep;
}

void Synth808::SetSampleRate(float rate) noexcept
{
    if (!(std::isfinite(rate) && rate > 0.0f))
        return;
    SampleRate = rate;
    SyncSampleRate();
}

void Synth808::QueuePattern(int pattern) noexcept
{
    pattern = std::clamp(pattern, 0, kNumPatterns - 1);
    QueuedPattern = pattern;
    if (ImmediatePatternSelect)
        CurrentPattern = pattern;
}

void Synth808::SetEngineSampleFolder(const char* path) noexcept
{
    if (path == nullptr)
        path = "";
    std::strncpy(SampleFolder, path, sizeof(SampleFolder) - 1);
    SampleFolder[sizeof(SampleFolder) - 1] = '\0';
}

} // namespace vantrix
