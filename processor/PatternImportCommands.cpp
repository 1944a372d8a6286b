#include "processor/PatternImportCommands.h"

#include "files/PatternImport.h"
#include "files/RebirthImport.h"
#include "files/SysExImport.h"
#include "processor/PluginProcessor.h"

#include <memory>

namespace vantrix
{

namespace
{

using Decoder = bool (*)(const std::string&, PatternImport&);

bool Import(PluginProcessor& processor, const std::string& path, Decoder decode)
{
    auto import = std::make_unique<PatternImport>();
    if (!decode(path, *import) || import->IsEmpty())
        return false;

    // The host's select parameters take the imported machines together with the import: no block
    // hands them to the engine before it (they would land in the stored set, and the automation,
    // of the pattern that was current). An import that selects a pattern then applies that
    // pattern's stored parameters, as selecting it does, so knobs and host automation reach the
    // engine again from the next block on.
    PluginProcessor::HostValues values;
    for (int part = 0; part < kNumParts; ++part)
    {
        const int machine = import->machineTypes[static_cast<size_t>(part)];
        if (machine != kMachineUnchanged)
            values.Set(ParamFirstSelect + part, static_cast<float>(machine) * kMachineSelectScale);
    }
    const bool selectsPattern = import->currentPattern != kPatternSelectionUnchanged;
    processor.PostChangeWithHostValues(
        std::make_unique<PreparedChange<PatternImport>>(std::move(import), ApplyPatternImport), values, selectsPattern);
    return true;
}
} // namespace

bool ImportSysExDumpFile(PluginProcessor& processor, const std::string& path)
{
    return Import(processor, path, &ImportSysexFile);
}

bool ImportRebirthSongFile(PluginProcessor& processor, const std::string& path)
{
    return Import(processor, path, &ImportRebirthFile);
}

} // namespace vantrix
