// Fuzzes the MIDI map reader with arbitrary file contents.
//
// Beyond the sanitizers' memory checks it requires that a rejected file leaves both maps exactly
// as they were, that an accepted one leaves only parameter indices (or -1) in the controller map,
// and that what was read writes and reads back the same.

#include "files/MidiMapFile.h"

#include "engine/EngineTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

using namespace vantrix;

namespace
{

void Require(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "MIDI map fuzz: %s\n", what);
        std::abort();
    }
}

void MarkedMaps(MidiMap& cc, MidiMap& keys)
{
    for (int i = 0; i < kMidiMapSize; ++i)
    {
        cc[static_cast<std::size_t>(i)] = i % kNumParameters;
        keys[static_cast<std::size_t>(i)] = 1000 + i;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MidiMap cc {};
    MidiMap keys {};
    MarkedMaps(cc, keys);
    const MidiMap ccBefore = cc;
    const MidiMap keysBefore = keys;

    if (!ParseMidiMapText(text, cc, keys))
    {
        Require(cc == ccBefore && keys == keysBefore, "rejected file changed the maps");
        return 0;
    }

    for (const int value : cc)
        Require(value >= -1 && value < kNumParameters, "controller map entry out of range");

    MidiMap echoCc {};
    MidiMap echoKeys {};
    Require(ParseMidiMapText(MakeMidiMapText(cc, keys), echoCc, echoKeys), "written map rejected");
    Require(echoCc == cc && echoKeys == keys, "write and read back differ");
    return 0;
}
