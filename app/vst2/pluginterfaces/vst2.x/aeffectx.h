// VST2 interface for JUCE's VST2 wrapper and hosting, built on Debian's FST headers.
//
// FST declares VstSpeakerArrangement with a flexible array of speakers, but JUCE's VST2 code
// (VstSpeakerConfigurationHolder) sizes its allocations assuming the classic layout with eight
// built-in speakers, and copies whole structs of it. With the flexible array every such struct is
// eight speakers too short and a host asking for the speaker arrangement overflows the heap.
// So we keep FST's type under another name and declare the classic eight-speaker layout here.
#pragma once

#ifndef VANTRIX_VST2_SHIM_INCLUDED
#define VANTRIX_VST2_SHIM_INCLUDED

#define VstSpeakerArrangement FstFlexibleSpeakerArrangement
#include <pluginterfaces/fst/aeffectx.h>
#undef VstSpeakerArrangement

struct VstSpeakerArrangement
{
    VstInt32 type;
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

#endif
