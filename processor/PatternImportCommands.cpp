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

    // The host's select parameters first: the change reaches the engine at the next block, whose
    // parameter poll then already reads the imported machines.
    for (int part = 0; part < kNumParts; ++part)
    {
        const int machine = import->machineTypes[static_cast<size_t>(part)];
        if (machine == kMachineUnchanged)
            continue;
        if (auto* parameter = processor.GetHostParameter(ParamFirstSelect + part))
            parameter->setValueNotifyingHost(static_cast<float>(machine) * kMachineSelectScale);
    }

    processor.bridge.PostBulk(std::make_unique<PreparedChange<PatternImport>>(std::move(import), ApplyPatternImport));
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
