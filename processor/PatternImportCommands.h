#pragma once

#include <string>

namespace vantrix
{

class PluginProcessor;

/** The file menu's imports: a TR-909 SysEx dump (".syx") or the 808 and 909 patterns of a Rebirth
    song (".rbs"). The file is decoded on the calling (message) thread into a fresh import; nothing
    changes unless it decodes. The import then reaches the engine as one change (applied between
    two blocks while audio runs) together with the host parameters that select the parts' machines
    (see PluginProcessor::PostChangeWithHostValues); an import that selects a pattern applies that
    pattern's stored parameters, as a pattern selection does.

    Return true when the file was imported. Thread: message thread. */
bool ImportSysExDumpFile(PluginProcessor& processor, const std::string& path);
bool ImportRebirthSongFile(PluginProcessor& processor, const std::string& path);

} // namespace vantrix
