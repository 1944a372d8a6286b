#include "processor/KeyCommandPosting.h"

#include "engine/KeyCode.h"
#include "engine/PatternOperations.h"
#include "engine/Synth808.h"
#include "processor/EngineBridge.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace vantrix
{
namespace
{

/** The pattern being edited, as the key commands choose it: a pattern index that escaped its
    range edits the nearest pattern. */
template <typename Store>
auto& EditedPattern(Store& store, int currentPattern) noexcept
{
    return store[std::clamp(currentPattern, 0, kNumPatterns - 1)];
}

/** A pattern paste: the clipboard as it was when the key was pressed, written over the pattern
    being edited when the engine applies it. */
class PatternPaste final : public BulkChange
{
public:
    explicit PatternPaste(const PatternRecord& clipboard)
        : pasted(clipboard)
    {}

    void Apply(Synth808& engine) noexcept override
    {
        EditedPattern(engine.PatternStore, engine.CurrentPattern) = pasted;
    }

private:
    PatternRecord pasted;
};

/** A part paste: the part clipboard written into the edit lane of the pattern being edited. */
class PartPaste final : public BulkChange
{
public:
    explicit PartPaste(const PartLaneBytes& clipboard) { std::memcpy(pasted, clipboard, sizeof(pasted)); }

    void Apply(Synth808& engine) noexcept override
    {
        PastePartFrom(EditedPattern(engine.PatternStore, engine.CurrentPattern), engine.EditLane, pasted);
    }

private:
    PartLaneBytes pasted {};
};

} // namespace

bool PostKeyCommand(EngineBridge& bridge, int code, int value)
{
    switch (code)
    {
    case KeyCopyPattern:
        return bridge.ReadConsistent([](const EngineSnapshot& snapshot) {
            PatternClipboard = EditedPattern(snapshot.PatternStore, snapshot.CurrentPattern);
        });
    case KeyCopyPart:
        return bridge.ReadConsistent([](const EngineSnapshot& snapshot) {
            CopyPartTo(EditedPattern(snapshot.PatternStore, snapshot.CurrentPattern), snapshot.EditLane, PartClipboard);
        });
    case KeyPastePattern: bridge.PostBulk(std::make_unique<PatternPaste>(PatternClipboard)); return true;
    case KeyPastePart: bridge.PostBulk(std::make_unique<PartPaste>(PartClipboard)); return true;
    default: bridge.Post(EngineCommand::KeyCommand(code, value)); return true;
    }
}

} // namespace vantrix
