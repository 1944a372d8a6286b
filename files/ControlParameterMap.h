#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <string_view>

namespace vantrix
{

/** One binding of a front-panel control to a host parameter.

    `controlTag` is the control's component name: the element ID of a skin-file line or the name
    the panel editors give their widgets, compared exactly and case-sensitively. `parameterIndex`
    is the host parameter index 0..82 (the engine's parameter index). */
struct ControlParameterEntry
{
    std::string_view controlTag;
    ParameterIndex parameterIndex;

    /** The host ID of the parameter ("kMasterVolume"). */
    constexpr std::string_view ParameterId() const noexcept { return ParameterInfo(parameterIndex).hostId; }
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
    { "VOLUMEKNOB", ParamMasterVolume }, { "ACLEVEL", ParamAccentLevel },   { "BDLEVEL", ParamBdLevel },
    { "BDTONE", ParamBdTone },           { "BDDECAY", ParamBdDecay },       { "BDTUNING", ParamBdTuning },
    { "SDLEVEL", ParamSdLevel },         { "SDTONE", ParamSdTone },         { "SDSNAPPY", ParamSdSnappy },
    { "SDTUNING", ParamSdTuning },       { "LTLEVEL", ParamLtLevel },       { "LTTUNING", ParamLtTuning },
    { "LTDECAY", ParamLtDecay },         { "MTLEVEL", ParamMtLevel },       { "MTTUNING", ParamMtTuning },
    { "MTDECAY", ParamMtDecay },         { "HTLEVEL", ParamHtLevel },       { "HTTUNING", ParamHtTuning },
    { "HTDECAY", ParamHtDecay },         { "RSLEVEL", ParamRsLevel },       { "CPLEVEL", ParamCpLevel },
    { "CBLEVEL", ParamCbLevel },         { "CBTUNING", ParamCbTuning },     { "CYLEVEL", ParamCyLevel },
    { "CYTONE", ParamCyTone },           { "CYDECAY", ParamCyDecay },       { "CYTUNING", ParamCyTuning },
    { "OHLEVEL", ParamOhLevel },         { "OHDECAY", ParamOhDecay },       { "OHTUNING", ParamOhTuning },
    { "CHLEVEL", ParamChLevel },         { "CHDECAY", ParamChDecay },       { "CHTUNING", ParamChTuning },
    { "PCFAMOUNT", ParamPcfAmount },     { "PCFCUTOFF", ParamPcfCutoff },   { "PCFATTACK", ParamPcfAttack },
    { "PCFRESO", ParamPcfResonance },    { "PCFDECAY", ParamPcfDecay },     { "PCFMANGLE", ParamPcfMangle },
    { "PCFSWITCH", ParamPcfSwitch },     { "PCFMODE", ParamPcfMode },       { "LTSWITCH", ParamLtSwitch },
    { "MTSWITCH", ParamMtSwitch },       { "HTSWITCH", ParamHtSwitch },     { "RSSWITCH", ParamRsSwitch },
    { "CPSWITCH", ParamCpSwitch },       { "OUTPUTSELECT1", ParamBdMute },  { "OUTPUTSELECT2", ParamSdMute },
    { "OUTPUTSELECT3", ParamLtMute },    { "OUTPUTSELECT4", ParamMtMute },  { "OUTPUTSELECT5", ParamHtMute },
    { "OUTPUTSELECT6", ParamRsMute },    { "OUTPUTSELECT7", ParamCpMute },  { "OUTPUTSELECT8", ParamCbMute },
    { "OUTPUTSELECT9", ParamCyMute },    { "OUTPUTSELECT10", ParamOhMute }, { "OUTPUTSELECT11", ParamChMute },
} };

/** The first row whose tag equals `controlTag` exactly, or nullptr when no row has it (a step
    button, say). Thread: any. */
const ControlParameterEntry* FindControlParameterEntry(std::string_view controlTag) noexcept;

/** The host parameter index the control named `controlTag` drives, or -1 when it drives none.
    Thread: any. */
int FindControlParameterIndex(std::string_view controlTag) noexcept;

} // namespace vantrix
