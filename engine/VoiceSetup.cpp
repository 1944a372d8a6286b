// Parameter application: every output sample each voice receives its current parameter values
// through its setters and then renders one sample into its part's stereo pair. Audio thread only.
//
// Notation in the comments: p(i) is the target of parameter i, L(part) the part's level parameter
// times its PartVelocity, q(part) its PartPitch in octaves, A the accent level p(5).
//
// Groups render in a fixed order: 606, 808, 909, then the sample machines. Every voice renders
// whatever its part's machine is now, so a voice rings on after its part changes machine. A voice
// that rests (idle, nothing pending) would only add nothing, so it is neither set up nor rendered;
// a pending trigger wakes it, and it is set up in the same sample before it renders the hit.

#include "engine/Synth808.h"

#include "engine/ParameterIndex.h"

namespace vantrix
{
namespace
{

/** The engine passes "SD snappy" (0..1) to the snare as 0..10. */
constexpr float kSnappyScale = 10.0f;

} // namespace

float Synth808::PartLevel(int part) const noexcept
{
    return PartVelocity[part] * Parameters[kPartLevelParameter[part]].target;
}

void Synth808::RenderVoices(float (&pairs)[kNumParts][2], float masterTune) noexcept
{
    Render808Voices(pairs, masterTune);
}

void Synth808::Render808Voices(float (&pairs)[kNumParts][2], float masterTune) noexcept
{
    (void) masterTune; // read by the 808 voices tuned from the master tune (rim shot, clap, cowbell)
    const auto p = [this](int index) noexcept { return Parameters[index].target; };
    const float accent = p(ParamAccentLevel);

    if (!BassDrum.IsResting())
    {
        BassDrum.SetLevel(PartLevel(PartBD));
        BassDrum.SetAccent(accent);
        BassDrum.SetTune(p(ParamBdTuning) + PartPitch[PartBD]);
        BassDrum.SetTone(p(ParamBdTone));
        BassDrum.SetDecay(p(ParamBdDecay));
        BassDrum.RenderInto(pairs[PartBD]);
    }

    if (!Snare.IsResting())
    {
        Snare.SetLevel(PartLevel(PartSD));
        Snare.SetAccent(accent);
        Snare.SetTune(p(ParamSdTuning));
        Snare.SetSnappy(p(ParamSdSnappy) * kSnappyScale);
        Snare.SetTone(p(ParamSdTone));
        Snare.RenderInto(pairs[PartSD]);
    }
}

} // namespace vantrix
