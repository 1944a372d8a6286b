/*
 * Tables that the front-panel editors build their widgets from and dispatch on. Each shared row
 * gives a name, a widget class, the control the dispatch code acts on, x, y, width, height, flags
 * and, for step keys, a step 0..15. The editor makes one widget per row in table order, so a row's
 * position is its widget's index. Rows with control none are drawn but do nothing, and the seven
 * "new button" rows share one name, so a lookup by name cannot tell them apart. The other tables
 * move shared widgets by name, add RD505's widgets, and map part keys and step keys to engine key
 * codes.
 */
#include "panels/FrontPanelLayout.h"

#include "engine/KeyCode.h"

namespace vantrix::front_panel
{

namespace
{
using W = WidgetClass;
using C = Control;

// These short names keep the flag column narrow. kId makes the widget's name its component ID;
// every knob except three carries it, and no key does.
constexpr int kId = kSetsComponentId;
// kPress makes a key fire on mouse down. The part keys, the step keys and the two filter keys
// carry it, while the transport and mode keys act on release.
constexpr int kPress = kActsOnPress;
} // namespace

// clang-format off
const std::array<WidgetRow, kSharedWidgetCount> kSharedWidgets = { {
    { "knob_data",           W::wideKnob,    C::dataKnob,     200, 368, 72, 72 },
    { "knob_accent",         W::knob,        C::none,         224, 144, 56, 56, kId | kRangeToTen },
    { "knob_bd_tune",        W::knob,        C::bdTuneKnob,   282, 144, 56, 56, kId },
    { "knob_bd_level",       W::knob,        C::none,         323, 144, 56, 56, kId },
    { "knob_bd_attack",      W::knob,        C::none,         282, 210, 56, 56, kId },
    { "knob_bd_decay",       W::knob,        C::none,         323, 210, 56, 56, kId },
    { "knob_bd_depth",       W::knob,        C::none,         282, 274, 56, 56 },
    { "knob_bd_pitch",       W::knob,        C::none,         323, 274, 56, 56 },
    { "knob_sd_tune",        W::knob,        C::none,         366, 144, 56, 56, kId },
    { "knob_sd_level",       W::knob,        C::none,         407, 144, 56, 56, kId },
    { "knob_sd_tone",        W::knob,        C::none,         366, 210, 56, 56, kId },
    { "knob_sd_snappy",      W::knob,        C::none,         407, 210, 56, 56, kId },
    { "knob_lt_tune",        W::knob,        C::none,         451, 144, 56, 56, kId },
    { "knob_lt_level",       W::knob,        C::none,         492, 144, 56, 56, kId },
    { "knob_lt_decay",       W::knob,        C::none,         451, 210, 56, 56, kId },
    { "knob_mt_tune",        W::knob,        C::none,         533, 144, 56, 56, kId },
    { "knob_mt_level",       W::knob,        C::none,         574, 144, 56, 56, kId },
    { "knob_mt_decay",       W::knob,        C::none,         533, 210, 56, 56, kId },
    { "knob_ht_tune",        W::knob,        C::none,         619, 145, 56, 56, kId },
    { "knob_ht_level",       W::knob,        C::none,         660, 145, 56, 56, kId },
    { "knob_ht_decay",       W::knob,        C::none,         619, 211, 56, 56, kId },
    { "knob_rs_level",       W::knob,        C::none,         702, 143, 56, 56, kId },
    { "knob_cp_level",       W::knob,        C::none,         743, 143, 56, 56, kId },
    { "knob_hh_tune",        W::knob,        C::hhTuneKnob,   789, 144, 56, 56, kId },
    { "knob_hh_level",       W::knob,        C::hhLevelKnob,  830, 144, 56, 56, kId },
    { "knob_ch_decay",       W::knob,        C::none,         789, 210, 56, 56, kId },
    { "knob_oh_decay",       W::knob,        C::none,         830, 210, 56, 56, kId },
    { "knob_cr_level",       W::knob,        C::none,         869, 144, 56, 56, kId },
    { "knob_rd_level",       W::knob,        C::none,         910, 144, 56, 56, kId },
    { "knob_cr_tuning",      W::knob,        C::none,         872, 210, 53, 56, kId },
    { "knob_rd_tuning",      W::knob,        C::none,         910, 210, 56, 56, kId },
    { "button_sel_cr",       W::key,         C::partKey,      894, 295, 48, 16, kPress },
    { "button_sel_rd",       W::key,         C::partKey,      893, 344, 48, 16, kPress },
    { "button_sel_ch",       W::key,         C::partKey,      812, 295, 48, 16, kPress },
    { "button_sel_oh",       W::key,         C::partKey,      811, 344, 48, 16, kPress },
    { "button_sel_rs",       W::key,         C::partKey,      726, 295, 48, 16, kPress },
    { "button_sel_cp",       W::key,         C::partKey,      725, 344, 48, 16, kPress },
    { "button_sel_ht",       W::key,         C::partKey,      643, 344, 48, 16, kPress },
    { "button_sel_mt",       W::key,         C::partKey,      558, 344, 48, 16, kPress },
    { "button_sel_lt",       W::key,         C::partKey,      474, 344, 48, 16, kPress },
    { "button_sel_sd",       W::key,         C::partKey,      391, 344, 48, 16, kPress },
    { "button_sel_bd",       W::key,         C::partKey,      307, 344, 48, 16, kPress },
    { "button_step",         W::key,         C::stepEditMode, 160, 303, 48, 16 },
    { "button_pattern",      W::key,         C::patternMode,  105, 303, 48, 16 },
    { "button_song",         W::key,         C::none,          48, 303, 48, 16 },
    { "button_write",        W::key,         C::write,         48, 448, 48, 40 },
    { "button_stop",         W::key,         C::stop,         104, 448, 48, 40 },
    { "button_start",        W::key,         C::start,        160, 448, 48, 40 },
    { "button_datamode",     W::key,         C::dataMode,     299, 407, 48, 16 },
    { "button_length",       W::key,         C::length,       496, 407, 48, 16 },
    { "button_trigger",      W::key,         C::flamEdit,     834, 383, 48, 40 },
    { "button_mute",         W::key,         C::muteMode,     904, 384, 48, 16 },
    { "button_solo",         W::key,         C::soloMode,     904, 411, 48, 16 },
    { "knob_master_level",   W::knob,        C::none,          33,  59, 56, 56, kId },
    { "knob_phones_level",   W::knob,        C::none,         162,  59, 56, 56 },
    { "knob_cutoff",         W::knob,        C::none,          34, 120, 56, 56, kId },
    { "knob_reso",           W::knob,        C::none,         164, 118, 56, 56, kId },
    { "knob_attack",         W::knob,        C::none,          35, 185, 56, 56, kId },
    { "knob_decay",          W::knob,        C::none,         163, 184, 56, 56, kId },
    { "button_save",         W::key,         C::none,          49, 256, 31, 16 },
    { "button_copy",         W::key,         C::none,          92, 256, 31, 16 },
    { "button_erase",        W::key,         C::none,         134, 256, 31, 16 },
    { "button_dump",         W::key,         C::none,         177, 256, 31, 16 },
    { "button_fx_send",      W::key,         C::fxSendMode,   135, 204, 31, 16 },
    { "button_hpf",          W::key,         C::filterMode,    92, 138, 31, 16, kPress | kRedText },
    { "button_fx_on",        W::key,         C::filterOn,     134, 138, 31, 16, kPress },
    { "button_tap",          W::key,         C::tapMode,       48, 383, 48, 40 },
    { "button_scroll",       W::key,         C::followPage,   401, 384, 48, 40 },
    { "button_step01",       W::key,         C::stepKey,      218, 450, 36, 36, kPress, 0 },
    { "button_step02",       W::key,         C::stepKey,      261, 450, 36, 36, kPress, 1 },
    { "button_step03",       W::key,         C::stepKey,      304, 450, 36, 36, kPress, 2 },
    { "button_step04",       W::key,         C::stepKey,      347, 450, 36, 36, kPress | kStartsOn, 3 },
    { "button_step05",       W::key,         C::stepKey,      389, 451, 36, 36, kPress, 4 },
    { "button_step06",       W::key,         C::stepKey,      432, 451, 36, 36, kPress, 5 },
    { "button_step07",       W::key,         C::stepKey,      475, 451, 36, 36, kPress, 6 },
    { "button_step08",       W::key,         C::stepKey,      518, 451, 36, 36, kPress, 7 },
    { "button_step09",       W::key,         C::stepKey,      557, 450, 36, 36, kPress, 8 },
    { "button_step10",       W::key,         C::stepKey,      600, 450, 36, 36, kPress, 9 },
    { "button_step11",       W::key,         C::stepKey,      643, 450, 36, 36, kPress, 10 },
    { "button_step12",       W::key,         C::stepKey,      686, 450, 36, 36, kPress, 11 },
    { "button_step13",       W::key,         C::stepKey,      728, 451, 36, 36, kPress, 12 },
    { "button_step14",       W::key,         C::stepKey,      771, 451, 36, 36, kPress, 13 },
    { "button_step15",       W::key,         C::stepKey,      814, 451, 36, 36, kPress, 14 },
    { "button_step16",       W::key,         C::stepKey,      857, 451, 36, 36, kPress, 15 },
    { "button_scroll_left",  W::key,         C::pageLeft,     457, 407, 31, 16 },
    { "button_scroll_right", W::key,         C::pageRight,    551, 407, 31, 16 },
    { "button_sel_ac",       W::key,         C::partKey,      232, 344, 48, 16, kPress },
    { "text_datadisplay",    W::dataDisplay, C::none,         120, 392, 60, 24 },
    { "new button",          W::textButton,  C::none,         600, 408, 32, 16 },
    { "new button",          W::textButton,  C::none,         640, 408, 32, 16 },
    { "new button",          W::textButton,  C::none,         680, 408, 32, 16 },
    { "new button",          W::textButton,  C::none,         720, 408, 32, 16 },
    { "new button",          W::textButton,  C::none,         760, 408, 32, 16 },
    { "new button",          W::textButton,  C::none,         800, 408, 32, 16 },
    { "new button",          W::textButton,  C::none,          56, 344, 24, 16 },
} };

// RD6's positions, matched by name: these six knobs move into one row at y 72. They keep their
// rows' flags and controls, so knob_accent still runs 0..10 and knob_hh_tune still sets the open
// hi-hat tuning. Every other shared widget stays at its table position plus the panel's shared
// offset. Names are compared exactly, so an entry whose name matched no shared row would move
// nothing.
const std::array<PlacedElsewhere, 6> kRD6MovedKnobs = { {
    { "knob_accent",   272, 72, 56, 56 },
    { "knob_bd_level", 344, 72, 56, 56 },
    { "knob_sd_level", 424, 72, 56, 56 },
    { "knob_lt_level", 496, 72, 56, 56 },
    { "knob_hh_tune",  648, 72, 56, 56 },
    { "knob_rd_level", 568, 72, 56, 56 },
} };

// RD505's positions: seven controls, then the sixteen step keys. An entry gives only bounds, so a
// moved widget keeps its step, flags and control. For example, button_step09 at (208, 488) still
// sends step 8, which with instrument select on posts LaneKey(1), the BD lane, and sets the level
// knob to the engine's BD level. Shared widgets not listed here keep their table position plus the
// shared offset.
const std::array<PlacedElsewhere, 23> kRD505PlacedWidgets = { {
    { "knob_data",         736, 288, 72, 72 },
    { "button_write",      264, 320, 48, 40 },
    { "button_stop",        72, 480, 72, 40 },
    { "button_start",       72, 408, 72, 40 },
    { "knob_master_level", 848, 296, 72, 72 },
    { "button_tap",        856, 488, 48, 40 },
    { "text_datadisplay",  744, 360, 60, 24 },
    // The step keys in two rows of eight.
    { "button_step01", 208, 408, 36, 36 },
    { "button_step02", 288, 408, 36, 36 },
    { "button_step03", 360, 408, 36, 36 },
    { "button_step04", 440, 408, 36, 36 },
    { "button_step05", 520, 408, 36, 36 },
    { "button_step06", 592, 408, 36, 36 },
    { "button_step07", 672, 408, 36, 36 },
    { "button_step08", 752, 408, 36, 36 },
    { "button_step09", 208, 488, 36, 36 },
    { "button_step10", 288, 488, 36, 36 },
    { "button_step11", 360, 488, 36, 36 },
    { "button_step12", 440, 488, 36, 36 },
    { "button_step13", 520, 488, 36, 36 },
    { "button_step14", 592, 488, 36, 36 },
    { "button_step15", 672, 488, 36, 36 },
    { "button_step16", 752, 488, 36, 36 },
} };

// Rows that RD505 adds after the shared ones, placed at their own x and y with no offset. The wide
// knob is the level knob the editor keeps a pointer to; turning it sets the level of the engine's
// edit lane. While Ins Select is toggled on, the step keys post kInstrumentSelectKeyCodes instead
// of step keys. The close key hides the editor. None of these rows carries kPress, so each acts on
// release.
const std::array<WidgetRow, 3> kRD505ExtraWidgets = { {
    { "knob level",   W::wideKnob,    C::levelKnob,        848, 400, 72, 72 },
    { "Ins Select",   W::key,         C::instrumentSelect, 184, 320, 48, 40 },
    { "button_close", W::closeButton, C::close,              0,  40, 24, 24 },
} };

// Each entry holds a part key's name, its engine part (-1 for none) and its lane; the key is found
// by exact name and the first match is taken. In FX send, mute or solo mode only a key with a part
// posts, and it posts that part. Otherwise a right click, Ctrl, Shift or tap mode posts LaneTapKey
// of the lane, and with no mode the key posts LaneKey of the lane and then reselects the pattern.
// For example, button_sel_bd posts LaneKey(1) with no mode, and ToggleSolo for part 0 in solo
// mode.
const std::array<PartKey, 13> kPartKeys = { {
    { "button_sel_ac", -1, 0 },
    { "button_sel_bd", 0, 1 },
    { "button_sel_sd", 1, 2 },
    { "button_sel_lt", 2, 3 },
    { "button_sel_mt", 3, 4 },
    { "button_sel_ht", 4, 5 },
    { "button_sel_rs", 5, 6 },
    { "button_sel_cp", 6, 7 },
    // The ride key addresses the cowbell's part but the cymbal's lane, the crash key the reverse.
    { "button_sel_rd", 7, 9 },
    { "button_sel_cr", 8, 8 },
    { "button_sel_oh", 9, 10 },
    { "button_sel_ch", 10, 11 },
    { "PCFSELECT", -1, 12 },
} };

// Step keys 1 and 2 and 11 to 16 select lanes (1 and 11 the same lane, 2 and 13 too); 3 to 8 stay
// step keys.
const std::array<int, 16> kInstrumentSelectKeyCodes = {
    LaneKey(3), LaneKey(5),  StepKey(2), StepKey(3), StepKey(4), StepKey(5),  StepKey(6),  StepKey(7),
    LaneKey(1), LaneKey(2), LaneKey(3), LaneKey(4), LaneKey(5), LaneKey(6), LaneKey(11), LaneKey(10),
};
// clang-format on

} // namespace vantrix::front_panel
