// VST2 interface for JUCE's VST2 wrapper and hosting, built on Debian's FST headers.
//
// Two corrections to FST:
//
// 1. FST declares VstSpeakerArrangement with a flexible array of speakers, but JUCE's VST2 code
//    (VstSpeakerConfigurationHolder) sizes its allocations assuming the classic layout with eight
//    built-in speakers, and copies whole structs of it. With the flexible array every such struct is
//    eight speakers too short and a host asking for the speaker arrangement overflows the heap.
//    So we keep FST's type under another name and declare the classic eight-speaker layout here.
//
// 2. FST marks the constants it could not pin down and gives them placeholder values (100000 plus
//    its source line, or 0 for flags). A plug-in built on those answers real hosts on opcodes they
//    never send, sends them opcodes they do not know, and reports every pin as inactive and mono.
//    Every such constant that JUCE's VST2 code uses is moved aside here under an FstPlaceholder
//    name and declared again with its value in the VST2 interface, as the openly licensed VST2
//    headers of several independent hosts and plug-in frameworks agree on it. FST also lacks the
//    parameter properties call (opcode, record and flags), through which a VST2 host learns that a
//    parameter takes whole steps; it is declared here the same way.
//
// tests/vst2/Vst2InterfaceValuesTest.cpp checks every value declared here against the interface.
#pragma once

#ifndef VANTRIX_VST2_SHIM_INCLUDED
#define VANTRIX_VST2_SHIM_INCLUDED

#define VstSpeakerArrangement FstFlexibleSpeakerArrangement

#define effSetBypass FstPlaceholder_effSetBypass
#define effGetTailSize FstPlaceholder_effGetTailSize
#define effKeysRequired FstPlaceholder_effKeysRequired
#define effGetNumMidiInputChannels FstPlaceholder_effGetNumMidiInputChannels
#define effGetNumMidiOutputChannels FstPlaceholder_effGetNumMidiOutputChannels
#define AudioMasterOpcodesX FstPlaceholder_AudioMasterOpcodesX
#define audioMasterIOChanged FstPlaceholder_audioMasterIOChanged
#define audioMasterVendorSpecific FstPlaceholder_audioMasterVendorSpecific
#define audioMasterUpdateDisplay FstPlaceholder_audioMasterUpdateDisplay
#define kVstPinIsActive FstPlaceholder_kVstPinIsActive
#define kVstPinIsStereo FstPlaceholder_kVstPinIsStereo
#define kVstPinUseSpeaker FstPlaceholder_kVstPinUseSpeaker
#define VstSmpteFrameRate FstPlaceholder_VstSmpteFrameRate
#define kVstSmpte24fps FstPlaceholder_kVstSmpte24fps
#define kVstSmpte25fps FstPlaceholder_kVstSmpte25fps
#define kVstSmpte2997fps FstPlaceholder_kVstSmpte2997fps
#define kVstSmpte30fps FstPlaceholder_kVstSmpte30fps
#define kVstSmpte2997dfps FstPlaceholder_kVstSmpte2997dfps
#define kVstSmpte30dfps FstPlaceholder_kVstSmpte30dfps
#define kVstSmpteFilm16mm FstPlaceholder_kVstSmpteFilm16mm
#define kVstSmpteFilm35mm FstPlaceholder_kVstSmpteFilm35mm
#define kVstSmpte239fps FstPlaceholder_kVstSmpte239fps
#define kVstSmpte249fps FstPlaceholder_kVstSmpte249fps
#define kVstSmpte599fps FstPlaceholder_kVstSmpte599fps
#define kVstSmpte60fps FstPlaceholder_kVstSmpte60fps

#include <pluginterfaces/fst/aeffectx.h>

#undef VstSpeakerArrangement
#undef effSetBypass
#undef effGetTailSize
#undef effKeysRequired
#undef effGetNumMidiInputChannels
#undef effGetNumMidiOutputChannels
#undef AudioMasterOpcodesX
#undef audioMasterIOChanged
#undef audioMasterVendorSpecific
#undef audioMasterUpdateDisplay
#undef kVstPinIsActive
#undef kVstPinIsStereo
#undef kVstPinUseSpeaker
#undef VstSmpteFrameRate
#undef kVstSmpte24fps
#undef kVstSmpte25fps
#undef kVstSmpte2997fps
#undef kVstSmpte30fps
#undef kVstSmpte2997dfps
#undef kVstSmpte30dfps
#undef kVstSmpteFilm16mm
#undef kVstSmpteFilm35mm
#undef kVstSmpte239fps
#undef kVstSmpte249fps
#undef kVstSmpte599fps
#undef kVstSmpte60fps

struct VstSpeakerArrangement
{
    VstInt32 type;
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

/** Plug-in opcodes (host to plug-in). */
enum
{
    effSetBypass = 44,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effKeysRequired = 57,
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

/** Host opcodes (plug-in to host). JUCE declares these by this enumeration's name. */
enum AudioMasterOpcodesX
{
    audioMasterIOChanged = 13,
    audioMasterVendorSpecific = 35,
    audioMasterUpdateDisplay = 42
};

/** VstPinProperties::flags */
enum
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2
};

/** VstTimeInfo::smpteFrameRate */
enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

/** VstParameterProperties::flags */
enum
{
    kVstParameterIsSwitch = 1 << 0,
    kVstParameterUsesIntegerMinMax = 1 << 1,
    kVstParameterUsesFloatStep = 1 << 2,
    kVstParameterUsesIntStep = 1 << 3,
    kVstParameterSupportsDisplayIndex = 1 << 4,
    kVstParameterSupportsDisplayCategory = 1 << 5,
    kVstParameterCanRamp = 1 << 6
};

enum
{
    kVstMaxCategLabelLen = 24
};

/** What effGetParameterProperties fills in for one parameter (152 bytes). */
struct VstParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    short displayIndex;
    short category;
    short numParametersInCategory;
    short reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

#endif
