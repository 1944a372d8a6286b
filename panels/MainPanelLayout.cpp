/*
 * Describes the main panel as data. kWidgets holds one row per widget in the order listed, giving
 * its class, role, index, bounds, text, tooltip, colour set, picture, flags and value range.
 * kPictures is a flat list of panel pictures, and a row's picture field is a position in it, named
 * by the kPic constants below. ColoursOf turns a row's colour set into two ARGB values. The index
 * is a parameter from ParameterIndex.h on parameter rows, a zero-based step, lane or part on keys
 * and lamps, and a display constant that ties each rocker button to its rocker display row.
 */
#include "panels/MainPanelLayout.h"

#include "engine/ParameterIndex.h"

namespace vantrix::main_panel
{

namespace
{
using W = WidgetClass;
using R = Role;
using C = Colours;
using P = panelart::PanelPicture;

// Where each picture starts in kPictures.
constexpr int kPicTone = 0;
// Position 1, knobCentreDecay; given to the DECAY knobs of BD, LT, MT, HT, RS, CP, CB, OH and CH.
constexpr int kPicDecay = 1;
// Position 2, knobCentreLevel; given to every LEVEL knob and also to the six PCF knobs and the
// MASTERTUNE and MASTERDECAY knobs.
constexpr int kPicLevel = 2;
// Position 3, knobCentreShuffle; SHIUFFLEAMOUNT and FLAMAMOUNT both use it.
constexpr int kPicShuffle = 3;
// Position 4, knobCentrePan; one PAN knob per part uses it.
constexpr int kPicPan = 4;
// Position 5, knobCentreTuning; given to the TUNING knobs and also to SDSNAPPY, CYTONE and
// CYDECAY.
constexpr int kPicTuning = 5;
// Position 6, knobCentreAttack; given to the rows bound to an Attack parameter, which are the
// *TUNING2 rows plus RSTUNING and CPTUNING.
constexpr int kPicAttack = 6;
// Position 7, knobCentreVolume; only VOLUMEKNOB uses it.
constexpr int kPicVolume = 7;
// Positions 8 and 9 hold the on and off pictures of PCFSELECT; only the on position is named, and
// the off one sits directly after it.
constexpr int kPicPcfSelectOn = 8;
// Positions 10 and 11 hold the on and off pictures of ACSELECT, which stands apart from the twelve
// part pairs that start at 12.
constexpr int kPicAccentSelectOn = 10;
/** BD's on picture; each part's pair follows the previous part's. */
constexpr int kPicPartSelectOn = 12;
// Positions 34 and 35, a switchOn and switchOff pair; only the PATTERNWRITE row with the write
// role points here.
constexpr int kPicWriteSwitchOn = 34;
// Positions 36 and 37, menuOn then menuOff; PATTERNMENU uses it, while PATCHMENU carries
// kNoPicture.
constexpr int kPicMenuOn = 36;
// Positions 38 and 39, another switch pair; FLAMEDIT uses it. The pair at 40 and 41 has no
// constant, and no row of kWidgets points there.
constexpr int kPicFlamSwitchOn = 38;
// Positions 42 and 43, the last switch pair; SHUFFLEENABLE uses it.
constexpr int kPicShuffleSwitchOn = 42;
// Position 44, rockerDown, with rockerUp at 45 and rockerRest at 46. The three rocker display rows
// name only this first position. Those rows share the name PATTERNWRITE with the write button, so
// the name alone does not pick out one row.
constexpr int kPicRockerDown = 44;
// Position 47, stepLamp, the last entry of kPictures. Each of the sixteen STEPLIGHT rows uses this
// single picture, and no off picture follows it.
constexpr int kPicStepLamp = 47;

// The tooltips. Most of the knobs and buttons carry a text that belongs to another widget; the
// panel shows them as they are.
const char* const kTipAccentLevel = "Accent Level";
// Only BDLEVEL carries this text; the other level knobs carry kTipAccentLevel.
const char* const kTipBdLevel = "BD Level";
// Only BDTUNING carries this text.
const char* const kTipBdTuning = "BD Tuning";
// Carried by VOLUMEKNOB, the knob bound to ParamMasterVolume.
const char* const kTipMasterVolume = "Master Volume";
// Carried by SHIUFFLEAMOUNT. That knob has the shuffleAmount role and no parameter index.
const char* const kTipShuffleAmount = "Shuffle amount. This will be applied when Shuffle is Enabled";
// Carried by FLAMAMOUNT. Like the shuffle knob, it has its own role and index 0.
const char* const kTipFlamAmount = "Flam Amount";
// Carried by TEMPODIGITS, whose row limits the value to 1..500.
const char* const kTipTempo = "Tempo";
// Carried by PATTERNDIGITS, whose row limits the value to 1..128.
const char* const kTipPattern = "Current Pattern";
// Carried by PATTERNLENGTH, whose row limits the value to 1..32.
const char* const kTipLength = "Pattern Length";
// Ends with a blank.
const char* const kTipSyncMode = "Sync Mode\n- Host automatically starts and stops with the host\n- MIDI The "
                                 "sequencer will start when triggered by a Midi note ";
// Carried by the MIDIMODE switch. Unlike the sync text, it has no heading line, and each of its
// two lines starts with "- ".
const char* const kTipMidiMode =
    "- Patterns are selected via Midi\n- Note individual drum parts are triggered via Midi notes";
// Carried by EDITSTEPS, the switch with the page role.
const char* const kTipEditSteps = "Select to edit steps 1-16 or 17-32";
// Carried by PCFSWITCH, the only row flagged kInverted.
const char* const kTipPcfSwitch = "Acc1";
// Carried by PCFMODE, the other vertical switch next to PCFSWITCH.
const char* const kTipPcfMode = "Acc";
// Only BDMUTE carries this text; the mute keys from SD to CH carry kTipWriteWord.
const char* const kTipMute = "Mutes the current instrument track. Shift+Click to toggle all Mutes";
// Only FXBUTTON1 carries this text; FXBUTTON2 to FXBUTTON11 carry kTipWriteWord.
const char* const kTipFx = "Toggle if the part will be sent to the effects (FX) bus";
// Only BDSELECT carries this text; the other lane select keys, including ACSELECT and PCFSELECT,
// carry kTipWriteWord.
const char* const kTipLaneSelect = "Select the part for editing. Shift+Click to TAP write into a running sequence";
// Only INSSELECT1 carries this text. It is also the only machine key flagged kActsOnPress.
const char* const kTipMachine =
    "Select the instrument for the part. PCM are sampled instruments, or they can be analog modelled";
// Carried by FLAMEDIT, which has an empty text and uses the switch pair at kPicFlamSwitchOn.
const char* const kTipFlamEdit = "Select to edit flams on individual steps for the part";
// Carried by SHUFFLEENABLE, the button with the shuffleOn role.
const char* const kTipShuffleEnable = "Shuffle Enable switch. Enables shuffle for the pattern";
// Carried only by the PATTERNWRITE row with the write role. The three rocker display rows of the
// same name have no tooltip. The two string literals join into one text with a blank line between
// its parts.
const char* const kTipWrite = "In WRITE mode the pattern can be edited. Shift+Click to Clear the current "
                              "pattern\n\nWhen WRITE is off a pattern 1-16 or 17-32 can be selected";
// Carried by PATTERNMENU, the menu button next to the pattern digits.
const char* const kTipPatternMenu = "Pattern Menu";
// Carried by PATCHMENU, the menu button in the top row of the panel.
const char* const kTipPatchMenu = "MENU";
// The most widely shared tooltip. It is carried by ACSELECT, the select keys from SD to CH,
// PCFSELECT, FXBUTTON2 to FXBUTTON11, INSSELECT2 to INSSELECT11 and the mute keys from SD to CH.
const char* const kTipWriteWord = "WRITE";

// The values are ARGB, so the top byte is alpha. Here it is 0x00, which makes this button colour
// fully transparent when drawn as ARGB. ColoursOf pairs it with every on colour except the accent
// one.
constexpr std::uint32_t kButtonArgb = 0x00a45c94;
// Also has alpha 0x00. It is used only by the accentSelect colour set, which belongs to ACSELECT.
constexpr std::uint32_t kAccentButtonArgb = 0x00ff0000;
// Has the same low three bytes as kButtonArgb but an alpha of 0x22 (34 of 255), so it is not fully
// transparent. Only the hide set, used by the "new button" row, uses it.
constexpr std::uint32_t kHideButtonArgb = 0x22a45c94;
// Has alpha 0xff, so it is opaque. It is the on colour of the standard set, used by the FX keys,
// the mute keys from SD to CH and the PATTERNWRITE rows.
constexpr std::uint32_t kOnArgb = 0xff799078;
// The on colour reserved for the firstMute set, which only BDMUTE uses.
constexpr std::uint32_t kFirstMuteOnArgb = 0xff81a9ba;
// The on colour that the select and accentSelect sets share, so the accent key and the part keys
// show the same colour when on.
constexpr std::uint32_t kSelectOnArgb = 0xff808080;
} // namespace

// clang-format off
// name, class, role, index, x, y, width, height, text, tooltip, colours, picture, flags, minimum, maximum
const std::array<WidgetRow, kNumWidgets> kWidgets = { {
    { "PATTERNWRITE", W::display, R::rockerDisplay, kLengthDisplay, 172, 468, 31, 54, "WRITE", nullptr, C::standard, kPicRockerDown, 0, 0, 1 },
    { "PATTERNWRITE", W::display, R::rockerDisplay, kPatternDisplay, 845, 468, 31, 54, "WRITE", nullptr, C::standard, kPicRockerDown, 0, 0, 1 },
    { "PATTERNWRITE", W::display, R::rockerDisplay, kTempoDisplay, 489, 468, 31, 54, "WRITE", nullptr, C::standard, kPicRockerDown, 0, 0, 1 },
    { "BDMUTE", W::muteButton, R::mute, 0, 140, 70, 43, 24, "MUTE", kTipMute, C::firstMute, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON0", W::multiStateButton, R::step, 0, 118, 653, 54, 54, "1", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON1", W::textButton, R::fxSend, 0, 165, 100, 32, 24, "FX", kTipFx, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "PATTERNDEC", W::rockerButton, R::patternDown, kPatternDisplay, 850, 494, 18, 18, "-", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "PATTERNINC", W::rockerButton, R::patternUp, kPatternDisplay, 850, 475, 18, 18, "+", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "TEMPODIGITS", W::digits, R::tempo, 0, 437, 483, 64, 24, nullptr, kTipTempo, C::none, kNoPicture, 0, 1, 500 },
    { "SYNCMODE", W::switchHorizontal, R::syncMode, 0, 559, 492, 40, 16, nullptr, kTipSyncMode, C::none, kNoPicture, 0, 0, 1 },
    { "new button", W::plainTextButton, R::hide, 0, 1236, 4, 23, 24, "X", nullptr, C::hide, kNoPicture, 0, 0, 1 },
    { "MIDIMODE", W::switchHorizontal, R::midiMode, 0, 650, 493, 40, 16, nullptr, kTipMidiMode, C::none, kNoPicture, 0, 0, 1 },
    { "EDITSTEPS", W::switchHorizontal, R::page, 0, 932, 491, 40, 16, nullptr, kTipEditSteps, C::none, kNoPicture, 0, 0, 1 },
    { "STEPBUTTON1", W::multiStateButton, R::step, 1, 183, 653, 54, 54, "2", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON2", W::multiStateButton, R::step, 2, 248, 653, 54, 54, "3", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON3", W::multiStateButton, R::step, 3, 313, 653, 54, 54, "4", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON4", W::multiStateButton, R::step, 4, 378, 653, 54, 54, "5", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON5", W::multiStateButton, R::step, 5, 443, 653, 54, 54, "6", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON6", W::multiStateButton, R::step, 6, 508, 653, 54, 54, "7", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON7", W::multiStateButton, R::step, 7, 573, 653, 54, 54, "8", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON8", W::multiStateButton, R::step, 8, 637, 653, 54, 54, "9", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON9", W::multiStateButton, R::step, 9, 702, 653, 54, 54, "10", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON10", W::multiStateButton, R::step, 10, 767, 653, 54, 54, "11", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON11", W::multiStateButton, R::step, 11, 832, 653, 54, 54, "12", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON12", W::multiStateButton, R::step, 12, 897, 653, 54, 54, "13", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON13", W::multiStateButton, R::step, 13, 962, 653, 54, 54, "14", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON14", W::multiStateButton, R::step, 14, 1027, 653, 54, 54, "15", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "STEPBUTTON15", W::multiStateButton, R::step, 15, 1092, 653, 54, 54, "16", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "RUNSTOP", W::multiStateButton, R::runStop, 0, 37, 639, 68, 64, "RUN", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "PRESCALE", W::plainSlider, R::prescale, 0, 48, 545, 25, 57, nullptr, nullptr, C::none, kNoPicture, 0, 0, 1 },
    { "ACLEVEL", W::knob, R::parameter, ParamAccentLevel, 34, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "BDLEVEL", W::knob, R::parameter, ParamBdLevel, 108, 141, 64, 64, nullptr, kTipBdLevel, C::none, kPicLevel, 0, 0, 1 },
    { "BDTUNING", W::knob, R::parameter, ParamBdTuning, 147, 141, 64, 64, nullptr, kTipBdTuning, C::none, kPicTuning, 0, 0, 1 },
    { "BDTONE", W::knob, R::parameter, ParamBdTone, 108, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTone, 0, 0, 1 },
    { "BDDECAY", W::knob, R::parameter, ParamBdDecay, 147, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "BDTUNING2", W::knob, R::parameter, ParamBdAttack, 108, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "BDPAN", W::knob, R::parameter, ParamBdPan, 147, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "SDLEVEL", W::knob, R::parameter, ParamSdLevel, 204, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "SDTUNING", W::knob, R::parameter, ParamSdTuning, 243, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "SDTONE", W::knob, R::parameter, ParamSdTone, 243, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTone, 0, 0, 1 },
    { "SDSNAPPY", W::knob, R::parameter, ParamSdSnappy, 204, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "SDTUNING2", W::knob, R::parameter, ParamSdAttack, 204, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "SDPAN", W::knob, R::parameter, ParamSdPan, 243, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "LTLEVEL", W::knob, R::parameter, ParamLtLevel, 298, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "LTTUNING", W::knob, R::parameter, ParamLtTuning, 337, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "LTDECAY", W::knob, R::parameter, ParamLtDecay, 337, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "LTTUNING2", W::knob, R::parameter, ParamLtAttack, 298, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "LTPAN", W::knob, R::parameter, ParamLtPan, 337, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "MTLEVEL", W::knob, R::parameter, ParamMtLevel, 393, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "MTTUNING", W::knob, R::parameter, ParamMtTuning, 432, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "MTDECAY", W::knob, R::parameter, ParamMtDecay, 432, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "MTTUNING2", W::knob, R::parameter, ParamMtAttack, 393, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "MTPAN", W::knob, R::parameter, ParamMtPan, 432, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "HTLEVEL", W::knob, R::parameter, ParamHtLevel, 487, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "HTTUNING", W::knob, R::parameter, ParamHtTuning, 526, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "HTDECAY", W::knob, R::parameter, ParamHtDecay, 526, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "HTTUNING2", W::knob, R::parameter, ParamHtAttack, 487, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "HTPAN", W::knob, R::parameter, ParamHtPan, 526, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "RSLEVEL", W::knob, R::parameter, ParamRsLevel, 622, 142, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "RSTUNING", W::knob, R::parameter, ParamRsAttack, 583, 315, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "RSPAN", W::knob, R::parameter, ParamRsPan, 622, 315, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "CPLEVEL", W::knob, R::parameter, ParamCpLevel, 716, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "CPTUNING", W::knob, R::parameter, ParamCpAttack, 677, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "CPPAN", W::knob, R::parameter, ParamCpPan, 716, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "CBLEVEL", W::knob, R::parameter, ParamCbLevel, 773, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "CBTUNING", W::knob, R::parameter, ParamCbTuning, 812, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "CBTUNING2", W::knob, R::parameter, ParamCbAttack, 773, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "CBPAN", W::knob, R::parameter, ParamCbPan, 812, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "CYLEVEL", W::knob, R::parameter, ParamCyLevel, 868, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "CYTUNING", W::knob, R::parameter, ParamCyTuning, 907, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "CYTONE", W::knob, R::parameter, ParamCyTone, 868, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "CYDECAY", W::knob, R::parameter, ParamCyDecay, 907, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "CYTUNING2", W::knob, R::parameter, ParamCyAttack, 868, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "CYPAN", W::knob, R::parameter, ParamCyPan, 907, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "OHLEVEL", W::knob, R::parameter, ParamOhLevel, 962, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "OHTUNING", W::knob, R::parameter, ParamOhTuning, 1001, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "OHDECAY", W::knob, R::parameter, ParamOhDecay, 1001, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "OHTUNING2", W::knob, R::parameter, ParamOhAttack, 962, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "OHPAN", W::knob, R::parameter, ParamOhPan, 1001, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "CHLEVEL", W::knob, R::parameter, ParamChLevel, 1056, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "CHTUNING", W::knob, R::parameter, ParamChTuning, 1095, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicTuning, 0, 0, 1 },
    { "CHDECAY", W::knob, R::parameter, ParamChDecay, 1095, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "CHTUNING2", W::knob, R::parameter, ParamChAttack, 1056, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicAttack, 0, 0, 1 },
    { "CHPAN", W::knob, R::parameter, ParamChPan, 1095, 314, 64, 64, nullptr, kTipAccentLevel, C::none, kPicPan, 0, 0, 1 },
    { "VOLUMEKNOB", W::knob, R::parameter, ParamMasterVolume, 31, 445, 80, 81, nullptr, kTipMasterVolume, C::none, kPicVolume, 0, 0, 1 },
    { "SHIUFFLEAMOUNT", W::knob, R::shuffleAmount, 0, 213, 465, 64, 64, nullptr, kTipShuffleAmount, C::none, kPicShuffle, 0, 0, 1 },
    { "FLAMAMOUNT", W::knob, R::flamAmount, 0, 1021, 464, 64, 64, nullptr, kTipFlamAmount, C::none, kPicShuffle, 0, 0, 1 },
    { "PCFAMOUNT", W::knob, R::parameter, ParamPcfAmount, 1158, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "PCFCUTOFF", W::knob, R::parameter, ParamPcfCutoff, 1197, 141, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "PCFATTACK", W::knob, R::parameter, ParamPcfAttack, 1158, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "PCFRESO", W::knob, R::parameter, ParamPcfResonance, 1197, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "PCFDECAY", W::knob, R::parameter, ParamPcfDecay, 1158, 263, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "PCFMANGLE", W::knob, R::parameter, ParamPcfMangle, 1197, 264, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "PCFSWITCH", W::switchVertical, R::parameter, ParamPcfSwitch, 1181, 337, 17, 51, nullptr, kTipPcfSwitch, C::none, kNoPicture, kInverted, 0, 1 },
    { "PCFMODE", W::switchVertical, R::parameter, ParamPcfMode, 1219, 337, 17, 51, nullptr, kTipPcfMode, C::none, kNoPicture, 0, 0, 1 },
    { "MASTERTUNE", W::knob, R::parameter, ParamMasterTune, 1155, 470, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "MASTERDECAY", W::knob, R::parameter, ParamMasterDecay, 1198, 470, 64, 64, nullptr, kTipAccentLevel, C::none, kPicLevel, 0, 0, 1 },
    { "LTSWITCH", W::switchHorizontal, R::parameter, ParamLtSwitch, 329, 283, 40, 16, nullptr, nullptr, C::none, kNoPicture, 0, 0, 1 },
    { "MTSWITCH", W::switchHorizontal, R::parameter, ParamMtSwitch, 423, 283, 40, 16, nullptr, nullptr, C::none, kNoPicture, 0, 0, 1 },
    { "HTSWITCH", W::switchHorizontal, R::parameter, ParamHtSwitch, 517, 283, 40, 16, nullptr, nullptr, C::none, kNoPicture, 0, 0, 1 },
    { "RSSWITCH", W::switchHorizontal, R::parameter, ParamRsSwitch, 614, 283, 40, 16, nullptr, nullptr, C::none, kNoPicture, 0, 0, 1 },
    { "CPSWITCH", W::switchHorizontal, R::parameter, ParamCpSwitch, 707, 282, 40, 16, nullptr, nullptr, C::none, kNoPicture, 0, 0, 1 },
    { "STEPLIGHT0", W::toggleButton, R::stepLight, 0, 132, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT1", W::toggleButton, R::stepLight, 1, 197, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT2", W::toggleButton, R::stepLight, 2, 262, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT3", W::toggleButton, R::stepLight, 3, 326, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT4", W::toggleButton, R::stepLight, 4, 391, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT5", W::toggleButton, R::stepLight, 5, 456, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT6", W::toggleButton, R::stepLight, 6, 521, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT7", W::toggleButton, R::stepLight, 7, 586, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT8", W::toggleButton, R::stepLight, 8, 651, 627, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT9", W::toggleButton, R::stepLight, 9, 716, 628, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT10", W::toggleButton, R::stepLight, 10, 781, 628, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT11", W::toggleButton, R::stepLight, 11, 846, 628, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT12", W::toggleButton, R::stepLight, 12, 911, 628, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT13", W::toggleButton, R::stepLight, 13, 975, 628, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT14", W::toggleButton, R::stepLight, 14, 1040, 628, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "STEPLIGHT15", W::toggleButton, R::stepLight, 15, 1105, 628, 24, 24, "", nullptr, C::none, kPicStepLamp, 0, 0, 1 },
    { "FLAMEDIT", W::textButton, R::flamEdit, 0, 1068, 480, 70, 30, "", kTipFlamEdit, C::none, kPicFlamSwitchOn, 0, 0, 1 },
    { "SHUFFLEENABLE", W::textButton, R::shuffleOn, 0, 270, 479, 51, 33, "", kTipShuffleEnable, C::none, kPicShuffleSwitchOn, 0, 0, 1 },
    { "MIDILIGHT", W::plainToggleButton, R::midiLight, 0, 1220, 72, 24, 24, "", nullptr, C::none, kNoPicture, 0, 0, 1 },
    { "PATTERNWRITE", W::textButton, R::write, 0, 344, 482, 69, 30, "WRITE", kTipWrite, C::standard, kPicWriteSwitchOn, 0, 0, 1 },
    { "PATTERNMENU", W::textButton, R::patternMenu, 0, 734, 482, 60, 30, "MENU", kTipPatternMenu, C::plain, kPicMenuOn, 0, 0, 1 },
    { "ACSELECT", W::textButton, R::laneSelect, 0, 35, 373, 60, 30, "ACC", kTipWriteWord, C::accentSelect, kPicAccentSelectOn, kActsOnPress, 0, 1 },
    { "BDSELECT", W::textButton, R::laneSelect, 1, 128, 373, 70, 30, "BD", kTipLaneSelect, C::select, kPicPartSelectOn, kActsOnPress, 0, 1 },
    { "SDSELECT", W::textButton, R::laneSelect, 2, 223, 373, 70, 30, "SD", kTipWriteWord, C::select, kPicPartSelectOn + 2, kActsOnPress, 0, 1 },
    { "LTSELECT", W::textButton, R::laneSelect, 3, 316, 373, 70, 30, "LT / LC", kTipWriteWord, C::select, kPicPartSelectOn + 4, kActsOnPress, 0, 1 },
    { "MTSELECT", W::textButton, R::laneSelect, 4, 413, 373, 70, 30, "MT / MC", kTipWriteWord, C::select, kPicPartSelectOn + 6, kActsOnPress, 0, 1 },
    { "HTSELECT", W::textButton, R::laneSelect, 5, 506, 373, 70, 30, "HT / HC", kTipWriteWord, C::select, kPicPartSelectOn + 8, kActsOnPress, 0, 1 },
    { "RSSELECT", W::textButton, R::laneSelect, 6, 604, 373, 70, 30, "RS / CL", kTipWriteWord, C::select, kPicPartSelectOn + 10, kActsOnPress, 0, 1 },
    { "CPSELECT", W::textButton, R::laneSelect, 7, 696, 373, 70, 30, "CP / MA", kTipWriteWord, C::select, kPicPartSelectOn + 12, kActsOnPress, 0, 1 },
    { "CBSELECT", W::textButton, R::laneSelect, 8, 794, 373, 70, 30, "CR / CB", kTipWriteWord, C::select, kPicPartSelectOn + 14, kActsOnPress, 0, 1 },
    { "CYSELECT", W::textButton, R::laneSelect, 9, 889, 373, 70, 30, "CY", kTipWriteWord, C::select, kPicPartSelectOn + 16, kActsOnPress, 0, 1 },
    { "OHSELECT", W::textButton, R::laneSelect, 10, 982, 373, 70, 30, "OH", kTipWriteWord, C::select, kPicPartSelectOn + 18, kActsOnPress, 0, 1 },
    { "CHSELECT", W::textButton, R::laneSelect, 11, 1076, 373, 70, 30, "CH", kTipWriteWord, C::select, kPicPartSelectOn + 20, kActsOnPress, 0, 1 },
    { "PATCHMENU", W::textButton, R::patchMenu, 0, 1154, 4, 60, 30, "MENU", kTipPatchMenu, C::plain, kNoPicture, 0, 0, 1 },
    { "PATTERNDIGITS", W::digits, R::pattern, 0, 790, 486, 64, 24, nullptr, kTipPattern, C::none, kNoPicture, 0, 1, 128 },
    { "PATTERNLENGTH", W::digits, R::length, 0, 121, 483, 64, 24, nullptr, kTipLength, C::none, kNoPicture, 0, 1, 32 },
    { "FXBUTTON2", W::textButton, R::fxSend, 1, 261, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON3", W::textButton, R::fxSend, 2, 354, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON4", W::textButton, R::fxSend, 3, 450, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON5", W::textButton, R::fxSend, 4, 541, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON6", W::textButton, R::fxSend, 5, 639, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON7", W::textButton, R::fxSend, 6, 733, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON8", W::textButton, R::fxSend, 7, 830, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON9", W::textButton, R::fxSend, 8, 924, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON10", W::textButton, R::fxSend, 9, 1018, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "FXBUTTON11", W::textButton, R::fxSend, 10, 1113, 100, 32, 24, "FX", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "INSSELECT1", W::textButton, R::machine, 0, 123, 100, 37, 24, "808", kTipMachine, C::plain, kNoPicture, kActsOnPress, 0, 1 },
    { "INSSELECT2", W::textButton, R::machine, 1, 220, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT3", W::textButton, R::machine, 2, 313, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT4", W::textButton, R::machine, 3, 408, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT5", W::textButton, R::machine, 4, 500, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT6", W::textButton, R::machine, 5, 598, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT7", W::textButton, R::machine, 6, 695, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT8", W::textButton, R::machine, 7, 787, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT9", W::textButton, R::machine, 8, 883, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT10", W::textButton, R::machine, 9, 977, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "INSSELECT11", W::textButton, R::machine, 10, 1072, 100, 37, 24, "808", kTipWriteWord, C::plain, kNoPicture, 0, 0, 1 },
    { "TEMPODEC", W::rockerButton, R::tempoDown, kTempoDisplay, 496, 497, 18, 18, "-", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "TEMPOINC", W::rockerButton, R::tempoUp, kTempoDisplay, 496, 478, 18, 18, "+", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "LENGTHDEC", W::rockerButton, R::lengthDown, kLengthDisplay, 177, 496, 18, 18, "-", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "LENGTHINC", W::rockerButton, R::lengthUp, kLengthDisplay, 177, 477, 18, 18, "+", nullptr, C::none, kNoPicture, kActsOnPress, 0, 1 },
    { "SDMUTE", W::muteButton, R::mute, 1, 235, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "LTMUTE", W::muteButton, R::mute, 2, 327, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "MTMUTE", W::muteButton, R::mute, 3, 422, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "HTMUTE", W::muteButton, R::mute, 4, 516, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "RSMUTE", W::muteButton, R::mute, 5, 611, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "CPMUTE", W::muteButton, R::mute, 6, 710, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "CBMUTE", W::muteButton, R::mute, 7, 804, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "CYMUTE", W::muteButton, R::mute, 8, 897, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "OHMUTE", W::muteButton, R::mute, 9, 993, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "CHMUTE", W::muteButton, R::mute, 10, 1088, 70, 43, 24, "MUTE", kTipWriteWord, C::standard, kNoPicture, kActsOnPress, 0, 1 },
    { "PCFSELECT", W::textButton, R::laneSelect, 12, 1173, 568, 71, 30, "PCF", kTipWriteWord, C::select, kPicPcfSelectOn, kActsOnPress, 0, 1 },
    { "RSDECAY", W::knob, R::parameter, ParamRsDecay, 622, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "CPDECAY", W::knob, R::parameter, ParamCpDecay, 716, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
    { "CBDECAY", W::knob, R::parameter, ParamCbDecay, 812, 203, 64, 64, nullptr, kTipAccentLevel, C::none, kPicDecay, 0, 0, 1 },
} };

// Its order must match the kPic constants: each index a row stores is a position in this list. For
// example, CPSELECT stores kPicPartSelectOn + 12 = 24, which is partSelectOnCP, with
// partSelectOffCP at 25.
const std::array<panelart::PanelPicture, kNumPictures> kPictures = { {
    P::knobCentreTone, P::knobCentreDecay, P::knobCentreLevel, P::knobCentreShuffle,
    P::knobCentrePan, P::knobCentreTuning, P::knobCentreAttack, P::knobCentreVolume,
    P::pcfSelectOn, P::pcfSelectOff, P::accentSelectOn, P::accentSelectOff,
    P::partSelectOnBD, P::partSelectOffBD, P::partSelectOnSD, P::partSelectOffSD,
    P::partSelectOnLT, P::partSelectOffLT, P::partSelectOnMT, P::partSelectOffMT,
    P::partSelectOnHT, P::partSelectOffHT, P::partSelectOnRS, P::partSelectOffRS,
    P::partSelectOnCP, P::partSelectOffCP, P::partSelectOnCB, P::partSelectOffCB,
    P::partSelectOnCY, P::partSelectOffCY, P::partSelectOnOH, P::partSelectOffOH,
    P::partSelectOnCH, P::partSelectOffCH,
    // The switch pair four times: the write button, the flam edit button, none, shuffle on.
    P::switchOn, P::switchOff, P::menuOn, P::menuOff,
    P::switchOn, P::switchOff, P::switchOn, P::switchOff, P::switchOn, P::switchOff,
    P::rockerDown, P::rockerUp, P::rockerRest, P::stepLamp,
} };
// clang-format on

ColourPair ColoursOf(Colours colours)
{
    // Each Colours enumerator returns its own fixed pair: first a button colour constant, then an
    // on colour constant. A second value of 0 means the set has no on colour.
    switch (colours)
    {
    // Rows with C::none get zero for both values; these are the knobs, switches, digits, lamps,
    // rocker buttons and step keys.
    case Colours::none: return { 0, 0 };
    // Used by FXBUTTON1 to FXBUTTON11, the mute keys from SD to CH and the four PATTERNWRITE rows.
    case Colours::standard: return { kButtonArgb, kOnArgb };
    // Differs from standard only in the on colour. BDMUTE is its only user.
    case Colours::firstMute: return { kButtonArgb, kFirstMuteOnArgb };
    // Used by the twelve part select keys from BD to CH and by PCFSELECT.
    case Colours::select: return { kButtonArgb, kSelectOnArgb };
    // Used only by ACSELECT. It is the only set whose button colour is not kButtonArgb.
    case Colours::accentSelect: return { kAccentButtonArgb, kSelectOnArgb };
    // Has no on colour. It is used by PATTERNMENU, PATCHMENU and the eleven INSSELECT keys.
    case Colours::plain: return { kButtonArgb, 0 };
    // Has no on colour. Only the "new button" row with the hide role uses it.
    case Colours::hide: return { kHideButtonArgb, 0 };
    }
    // Reached only when colours holds a value outside the listed enumerators, such as one made by
    // a cast from an integer. It then gives the same zero pair as Colours::none.
    return { 0, 0 };
}

} // namespace vantrix::main_panel
