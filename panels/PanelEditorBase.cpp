#include "panels/PanelEditorBase.h"

#include "engine/EngineDisplayView.h"
#include "engine/KeyCode.h"
#include "panels/PanelTrace.h"
#include "processor/KeyCommandPosting.h"
#include "processor/PluginProcessor.h"

namespace vantrix
{

PanelEditorBase::PanelEditorBase() = default;

PanelEditorBase::~PanelEditorBase()
{
    SetProcessor(nullptr);
    DeleteWidgets();
}

void PanelEditorBase::SetProcessor(PluginProcessor* newProcessor)
{
    if (newProcessor == processor)
        return;
    if (processor != nullptr)
        processor->DetachDisplayView();
    processor = newProcessor;
    if (processor != nullptr)
        processor->AttachDisplayView();
}

juce::Component* PanelEditorBase::FindWidget(const juce::String& name) const
{
    for (const auto& widget : ownedWidgets)
        if (widget != nullptr && widget->getName() == name)
            return widget.get();
    return nullptr;
}

juce::Component& PanelEditorBase::AddWidget(std::unique_ptr<juce::Component> widget)
{
    addAndMakeVisible(*widget);
    ownedWidgets.push_back(std::move(widget));
    return *ownedWidgets.back();
}

int PanelEditorBase::IndexOf(const juce::Component* widget) const
{
    for (std::size_t i = 0; i < ownedWidgets.size(); ++i)
        if (ownedWidgets[i].get() == widget)
            return static_cast<int>(i);
    return -1;
}

void PanelEditorBase::DeleteWidgets()
{
    for (auto& widget : ownedWidgets)
        widget.reset();
}

void PanelEditorBase::resized() {}

void PanelEditorBase::mouseDown(const juce::MouseEvent& e)
{
    dragStartX = static_cast<float>(e.x);
    dragStartY = static_cast<float>(e.y);
}

void PanelEditorBase::mouseDrag(const juce::MouseEvent& e)
{
    // The press point stays under the mouse: each drag event moves the editor by how far the
    // mouse has gone from that point within the editor.
    const int dx = static_cast<int>(static_cast<float>(e.x) - dragStartX);
    const int dy = static_cast<int>(static_cast<float>(e.y) - dragStartY);
    PanelTrace("mouseDrag bounds=%d,%d", e.getDistanceFromDragStartX(), e.getDistanceFromDragStartY());
    setBounds(getX() + dx, getY() + dy, getWidth(), getHeight());
}

void PanelEditorBase::PostKey(int code, int value)
{
    PostKeyCommand(processor->bridge, code, value);
}

void PanelEditorBase::SetHostParameter(int index, float value)
{
    processor->SetParameterFromEditor(index, value, false);
}

bool PanelEditorBase::ReadView(EngineDisplayView& view)
{
    return processor->ReadDisplayView(view);
}

void PanelEditorBase::PressWriteKey()
{
    // With Shift, whether the pattern is being written is the engine's to say when the key
    // reaches it: a view may not show a write mode toggled just before.
    if (juce::ModifierKeys::getCurrentModifiers().isShiftDown())
        processor->bridge.Post(EngineCommand::KeyCommandWhileWriting(KeyClearPattern, -1));
    else
        PostKey(KeyToggleWriteMode);
}

} // namespace vantrix
