#include "editor/VTX2Display.h"

#include "editor/CIlluButton.h"
#include "editor/CMovieBitmap.h"
#include "editor/SkinControlNames.h"
#include "engine/ParameterIndex.h"
#include "panels/PanelMenuHost.h"
#include "processor/EngineCommand.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

namespace vantrix
{
namespace
{

using namespace skin_controls;

/** The part pads show one frame per machine type code, 0..8. */
constexpr double kPadFrameMaximum = 8.0;

/** Lamp states of the step keys: a pattern marked in the pattern select display is lit at the
    second level. */
constexpr int kMarkedPatternLamp = 2;

/** A lane that fired flashes at this brightness and fades from there. */
constexpr float kFiredLaneBrightness = 0.5f;

/** Bits 0-1 of a lane byte hold the step value, bit 2 the flam flag. */
constexpr int kLaneValueBits = 3;
constexpr int kLaneFlamShift = 2;

/** Shuffle and flam amounts run 0..127; their knobs 0..1. */
constexpr float kAmountScale = 127.0f;

/** The speed knobs run from 3 (code 0) down to 0 (code 3). */
constexpr int kHighestPrescale = 3;

/** A slider's value, set without notifying its listeners; it repaints only when the value
    changes. */
void Show(CBitmapSlider* slider, double value)
{
    if (slider != nullptr)
        slider->setValue(value, juce::dontSendNotification);
}

void ShowLamp(CIlluButton* button, int lamp)
{
    if (button != nullptr)
        button->SetLamp(lamp);
}

int Flag(int value) noexcept
{
    return value > 0 ? 1 : 0;
}

} // namespace

VTX2Display::VTX2Display(PluginProcessor& owner)
    : processor(owner)
{
    setOpaque(true);
}

VTX2Display::~VTX2Display()
{
    // Children first, in reverse order, while the panel is still whole.
    while (!widgets.empty())
        widgets.pop_back();
}

void VTX2Display::AddWidget(std::unique_ptr<CBitmapSlider> widget)
{
    addAndMakeVisible(*widget);
    widgets.push_back(std::move(widget));
    mirrorFound = false;
}

void VTX2Display::SetControlValue(const juce::String& id, float value)
{
    Show(Find<CBitmapSlider>(id), value);
}

void VTX2Display::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff000000));
    if (background != nullptr && background->isValid())
        g.drawImage(*background, getLocalBounds().toFloat());
}

//==============================================================================
template <typename T>
T* VTX2Display::Find(const juce::String& id) const
{
    return dynamic_cast<T*>(findChildWithID(id));
}

const VTX2Display::Mirror& VTX2Display::Widgets()
{
    if (mirrorFound)
        return mirror;

    Mirror& m = mirror;
    m.startStop = Find<CIlluButton>("STARTSTOPBUTTON");
    m.midiLed = Find<CBitmapSlider>("MIDILED");
    m.syncSwitch = Find<CBitmapSlider>("SYNCSWITCH");
    m.modeSwitch = Find<CBitmapSlider>("MODESWITCH");
    m.tempoKnob = Find<CBitmapSlider>("TEMPOKNOB");
    m.tempoDigits = Find<CBitmapSlider>("TEMPODIGITS");
    m.patternDigits = Find<CBitmapSlider>("PATTERNDIGITS");
    m.editSteps = Find<CBitmapSlider>("EDITSTEPS");
    m.stepsDigits = Find<CBitmapSlider>("STEPSDIGITS");
    m.shuffleAmount = Find<CBitmapSlider>("SHUFFLEAMOUNT");
    m.shuffleButton = Find<CIlluButton>("SHUFFLEBUTTON");
    m.flamButton = Find<CIlluButton>("FLAMBUTTON");
    m.flamAmount = Find<CBitmapSlider>("FLAMAMOUNT");
    m.prescale = { Find<CBitmapSlider>("PRESCALE"), Find<CBitmapSlider>("PRESCALEDISP") };
    m.clearButton = Find<CIlluButton>("CLEARBUTTON");
    for (int part = 0; part < kNumParts; ++part)
    {
        m.fxButtons[static_cast<size_t>(part)] = Find<CBitmapSlider>(kFxButtons.Name(part + 1));
        m.outputSelects[static_cast<size_t>(part)] = Find<CBitmapSlider>(kOutputSelects.Name(part + 1));
        m.pads[static_cast<size_t>(part)] = Find<CMovieBitmap>(kPartPads.Name(part + 1));
    }
    for (int key = 0; key < kNumStepKeys; ++key)
    {
        m.stepButtons[static_cast<size_t>(key)] = Find<CIlluButton>(kStepButtons.Name(key + 1));
        m.stepLeds[static_cast<size_t>(key)] = Find<CBitmapSlider>(kStepLeds.Name(key + 1));
    }
    for (int lane = 0; lane < kNumEditLanes; ++lane)
        m.laneSelects[static_cast<size_t>(lane)] = Find<CIlluButton>(kLaneSelectNames[lane]);
    for (std::size_t row = 0; row < ControlParameterMap.size(); ++row)
        m.knobs[row] = Find<CBitmapSlider>(
            juce::String(ControlParameterMap[row].controlTag.data(), ControlParameterMap[row].controlTag.size()));
    mirrorFound = true;
    return mirror;
}

//==============================================================================
void VTX2Display::RefreshFromEngine()
{
    ReadView();
    ShowView();
}

void VTX2Display::ReadView()
{
    processor.ReadDisplayView(view);
}

void VTX2Display::ShowView()
{
    const Mirror& m = Widgets();
    const EngineDisplayView& v = view;
    const PatternRecord& pattern = v.Pattern;

    ShowLamp(m.startStop, v.Running);
    Show(m.midiLed, Flag(v.Host.MidiActivity));
    Show(m.syncSwitch, v.Host.SyncMode);
    Show(m.modeSwitch, Flag(v.Host.MidiMode));
    Show(m.tempoKnob, static_cast<float>(v.Tempo));
    Show(m.tempoDigits, v.Tempo);
    Show(m.patternDigits, v.CurrentPattern);
    Show(m.editSteps, Flag(v.PageOffset));
    Show(m.stepsDigits, pattern.length);
    Show(m.shuffleAmount, static_cast<float>(pattern.shuffle) / kAmountScale);
    ShowLamp(m.shuffleButton, pattern.shuffleEnabled);
    ShowLamp(m.flamButton, v.FlamEditMode);
    Show(m.flamAmount, static_cast<float>(pattern.flam) / kAmountScale);
    for (CBitmapSlider* prescale : m.prescale)
        Show(prescale, kHighestPrescale - pattern.prescale);
    ShowLamp(m.clearButton, v.PatternWriteMode);
    for (int part = 0; part < kNumParts; ++part)
    {
        Show(m.fxButtons[static_cast<size_t>(part)], v.Value[FxParameter(part)]);
        Show(m.outputSelects[static_cast<size_t>(part)], v.Value[MuteParameter(part)]);
    }

    ShowStepButtons();
    ShowLaneLamps(processor.TakeFiredLanes());
    ShowStepLeds();

    // Knobs follow what plays: the live target where the current pattern automates a parameter.
    for (std::size_t row = 0; row < ControlParameterMap.size(); ++row)
    {
        const int index = ControlParameterMap[row].parameterIndex;
        Show(m.knobs[row], v.Automated[index] ? v.LiveTarget[index] : v.Value[index]);
    }

    ShowPads();
}

void VTX2Display::ShowStepButtons()
{
    const Mirror& m = mirror;
    const EngineDisplayView& v = view;

    if (v.PatternWriteMode != 0)
    {
        // The edit lane's steps of the page, or their flam flags in flam edit mode.
        const bool laneInRange = v.EditLane >= 0 && v.EditLane < kNumLanes;
        for (int key = 0; key < kNumStepKeys; ++key)
        {
            const int step = v.PageOffset + key;
            int lamp = 0;
            if (laneInRange && step >= 0 && step < kMaxSteps)
            {
                const int lane = v.Pattern.steps[step].lanes[v.EditLane];
                lamp = v.FlamEditMode != 0 ? lane >> kLaneFlamShift : lane & kLaneValueBits;
            }
            ShowLamp(m.stepButtons[static_cast<size_t>(key)], lamp);
        }
        return;
    }

    // The pattern select display: the current pattern's key blinks with the steps (two on, two
    // off); a queued pattern's key blinks twice as fast.
    const int step = v.CurrentStep;
    const bool pending = v.QueuedPattern != v.CurrentPattern;
    const int marked = (pending ? v.QueuedPattern : v.CurrentPattern) - v.PageOffset;
    const bool lit = pending ? step % 2 == 0 : step % 4 < 2;
    for (int key = 0; key < kNumStepKeys; ++key)
        ShowLamp(m.stepButtons[static_cast<size_t>(key)], key == marked && lit ? kMarkedPatternLamp : 0);
}

void VTX2Display::ShowLaneLamps(uint32_t firedLanes)
{
    for (int lane = 0; lane < kNumEditLanes; ++lane)
    {
        CIlluButton* button = mirror.laneSelects[static_cast<size_t>(lane)];
        if (button == nullptr)
            continue;
        const bool editLane = lane == view.EditLane;
        button->SetLamp(editLane ? 1 : 0);
        // A lane that fired flashes; the next refresh shows it halfway down, and it fades on.
        if ((firedLanes & (1u << lane)) != 0 && !editLane)
            button->SetBrightness(kFiredLaneBrightness);
    }
}

void VTX2Display::ShowStepLeds()
{
    // The play position within the page, counting the samples of the step so far (negative while
    // a shuffled step waits). An unusable step length shows no position.
    const double position =
        static_cast<double>(view.SampleInStep) / view.SamplesPerStep + view.CurrentStep - view.PageOffset;
    const bool usable = std::isfinite(position) && std::abs(position) < std::numeric_limits<int>::max();
    const int lit = usable ? static_cast<int>(position) : -1;
    for (int key = 0; key < kNumStepKeys; ++key)
        Show(mirror.stepLeds[static_cast<size_t>(key)], key == lit && blink != 0 ? 1 : 0);
    blink = 1 - blink;
}

void VTX2Display::ShowPads()
{
    for (int part = 0; part < kNumParts; ++part)
    {
        CMovieBitmap* pad = mirror.pads[static_cast<size_t>(part)];
        if (pad == nullptr)
            continue;
        if (pad->getMinimum() != 0.0 || pad->getMaximum() != kPadFrameMaximum || pad->getInterval() != 1.0)
            pad->setRange(0.0, kPadFrameMaximum, 1.0);
        // The select parameter holds the machine type code / 16; the pad shows the code's frame.
        const float machine = view.Value[SelectParameter(part)] / kMachineSelectScale;
        if (pad->GetMoviePosition() != machine)
        {
            pad->SetMoviePosition(machine);
            pad->repaint();
        }
    }
}

//==============================================================================
bool VTX2Display::isInterestedInFileDrag(const juce::StringArray&)
{
    return true;
}

void VTX2Display::fileDragEnter(const juce::StringArray&, int, int) {}

void VTX2Display::fileDragMove(const juce::StringArray&, int x, int y)
{
    for (CMovieBitmap* pad : Widgets().pads)
    {
        if (pad == nullptr)
            continue;
        const bool under = pad->getBounds().contains(x, y);
        if (pad->IsHighlighted() != under)
        {
            pad->SetHighlight(under);
            pad->repaint();
        }
    }
}

void VTX2Display::fileDragExit(const juce::StringArray&) {}

void VTX2Display::filesDropped(const juce::StringArray& files, int x, int y)
{
    if (files.isEmpty())
        return;
    const int pattern = processor.ReadCurrentPattern();
    for (int part = 0; part < kNumParts; ++part)
    {
        juce::Component* pad = findChildWithID(kPartPads.Name(part + 1));
        if (pad == nullptr || !pad->getBounds().contains(x, y))
            continue;
        // The part becomes a sampler only with a sample to play; a file that does not load
        // leaves its machine, sample and lane as they were, and the LCD line says so.
        if (processor.LoadSampleForPart(part, pattern, files[0]))
        {
            processor.SetPartMachineType(part, MachineSampler);
            processor.bridge.Post(EngineCommand::SetEditState(Synth808::EditState::EditLane, part + 1));
        }
        else if (auto* window = findParentComponentOfClass<PanelMenuHost>())
            window->ShowLoadFailure(files[0]);
        if (auto* moviePad = dynamic_cast<CMovieBitmap*>(pad); moviePad != nullptr && moviePad->IsHighlighted())
        {
            moviePad->SetHighlight(false);
            moviePad->repaint();
        }
    }
}

} // namespace vantrix
