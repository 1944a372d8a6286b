#pragma once

#include <array>
#include <string_view>

namespace vantrix
{

/** One binding of a front-panel control to a host parameter.

    `controlTag` is the control's component name: the element ID of a skin-file line or the name
    the panel editors give their widgets, compared exactly and case-sensitively. `parameterIndex`
    is the host parameter index 0..82 (the engine's parameter index), `parameterId` that
    parameter's ID. */
struct ControlParameterEntry
{
    std::string_view controlTag;
    int parameterIndex;
    std::string_view parameterId;
};

static constexpr int kNumControlParameterEntries = 57;

/** The table from control tags to host parameters, in its fixed order. Each tag occurs once.

    Some bindings are not what the tag suggests and are kept because skins and panels rely on them:
    "BDTUNING" drives BD tuning (39), not BD tone (7), and "OUTPUTSELECT1" to "OUTPUTSELECT11"
    drive the eleven mute parameters (the parts have no output-select parameter). The select, fx,
    drive, crash and ride tuning and flam parameters have no row: the editors handle their controls
    by name.

    A compile-time constant; any thread may read it. */
inline constexpr std::array<ControlParameterEntry, kNumControlParameterEntries> ControlParameterMap { {
    { "VOLUMEKNOB", 33, "kMasterVolume" }, { "ACLEVEL", 5, "kAClevel" },
    { "BDLEVEL", 6, "kBDlevel" },          { "BDTONE", 7, "kBDtone" },
    { "BDDECAY", 8, "kBDdecay" },          { "BDTUNING", 39, "kBDtune" },
    { "SDLEVEL", 9, "kSDlevel" },          { "SDTONE", 10, "kSDtone" },
    { "SDSNAPPY", 11, "kSDsnappy" },       { "SDTUNING", 40, "kSDtune" },
    { "LTLEVEL", 12, "kLTlevel" },         { "LTTUNING", 13, "kLTtuning" },
    { "LTDECAY", 41, "kLTdecay" },         { "MTLEVEL", 14, "kMTlevel" },
    { "MTTUNING", 15, "kMTtuning" },       { "MTDECAY", 42, "kMTdecay" },
    { "HTLEVEL", 16, "kHTlevel" },         { "HTTUNING", 17, "kHTtuning" },
    { "HTDECAY", 43, "kHTdecay" },         { "RSLEVEL", 18, "kRSlevel" },
    { "CPLEVEL", 19, "kCPlevel" },         { "CBLEVEL", 20, "kCBlevel" },
    { "CBTUNING", 21, "kCBtuning" },       { "CYLEVEL", 22, "kCYlevel" },
    { "CYTONE", 23, "kCYtone" },           { "CYDECAY", 24, "kCYdecay" },
    { "CYTUNING", 38, "kCYtuning" },       { "OHLEVEL", 25, "kOHlevel" },
    { "OHDECAY", 26, "kOHdecay" },         { "OHTUNING", 81, "kOHtuning" },
    { "CHLEVEL", 27, "kCHlevel" },         { "CHDECAY", 44, "kCHdecay" },
    { "CHTUNING", 82, "kCHtuning" },       { "PCFAMOUNT", 28, "kPCFamount" },
    { "PCFCUTOFF", 34, "kPCFcutoff" },     { "PCFATTACK", 30, "kPCFattack" },
    { "PCFRESO", 35, "kPCFresonance" },    { "PCFDECAY", 31, "kPCFdecay" },
    { "PCFMANGLE", 36, "kPCFmangle" },     { "PCFSWITCH", 29, "kPCFenable" },
    { "PCFMODE", 32, "kPCFmode" },         { "LTSWITCH", 0, "kLTSwitch" },
    { "MTSWITCH", 1, "kMTSwitch" },        { "HTSWITCH", 2, "kHTSwitch" },
    { "RSSWITCH", 3, "kRSSwitch" },        { "CPSWITCH", 4, "kCPSwitch" },
    { "OUTPUTSELECT1", 70, "kBDmute" },    { "OUTPUTSELECT2", 71, "kSDmute" },
    { "OUTPUTSELECT3", 72, "kLTmute" },    { "OUTPUTSELECT4", 73, "kMTmute" },
    { "OUTPUTSELECT5", 74, "kHTmute" },    { "OUTPUTSELECT6", 75, "kRSmute" },
    { "OUTPUTSELECT7", 76, "kCPmute" },    { "OUTPUTSELECT8", 77, "kCBmute" },
    { "OUTPUTSELECT9", 78, "kCYmute" },    { "OUTPUTSELECT10", 79, "kOHmute" },
    { "OUTPUTSELECT11", 80, "kCHmute" },
} };

/** The first row whose tag equals `controlTag` exactly, or nullptr when no row has it (a step
    button, say). Thread: any. */
const ControlParameterEntry* FindControlParameterEntry(std::string_view controlTag) noexcept;

/** The host parameter index the control named `controlTag` drives, or -1 when it drives none.
    Thread: any. */
int FindControlParameterIndex(std::string_view controlTag) noexcept;

} // namespace vantrix
