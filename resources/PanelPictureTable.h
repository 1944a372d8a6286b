#pragma once

// The pictures of the code-drawn panel widgets and the panel editors: every picture's file name and
// pixel size, the colours the artwork generator (tools/panelart) paints them with, and points of
// each picture where that colour is solid. The generator draws from this table, the panels load the
// embedded files by its names, and the tests probe the decoded pictures at its points. No
// dependencies, so all three include it.

#include <cstdint>

namespace vantrix::panelart
{

/** Every embedded panel picture. The widgets draw each at half its pixel size. */
enum class PanelPicture
{
    // The code-drawn buttons and switches.
    onCircle,
    offCircle,
    muteOutline,
    muteLabel,
    sliderTrackHorizontal,
    sliderTrackVertical,
    // Knob centres of the main panel.
    knobCentreTone,
    knobCentreDecay,
    knobCentreLevel,
    knobCentreShuffle,
    knobCentrePan,
    knobCentreTuning,
    knobCentreAttack,
    knobCentreVolume,
    // Select keys: an off and an on picture each.
    pcfSelectOn,
    pcfSelectOff,
    accentSelectOn,
    accentSelectOff,
    partSelectOnBD,
    partSelectOffBD,
    partSelectOnSD,
    partSelectOffSD,
    partSelectOnLT,
    partSelectOffLT,
    partSelectOnMT,
    partSelectOffMT,
    partSelectOnHT,
    partSelectOffHT,
    partSelectOnRS,
    partSelectOffRS,
    partSelectOnCP,
    partSelectOffCP,
    partSelectOnCB,
    partSelectOffCB,
    partSelectOnCY,
    partSelectOffCY,
    partSelectOnOH,
    partSelectOffOH,
    partSelectOnCH,
    partSelectOffCH,
    switchOn,
    switchOff,
    menuOn,
    menuOff,
    // The step rocker displays and the step lamp.
    rockerDown,
    rockerUp,
    rockerRest,
    stepLamp,
    // The glyph sheet of the editor's character display.
    fontGlyphs,
    // Panel backgrounds.
    mainPanelBackground,
    rd9Panel,
    rd6Panel,
    rd505Panel
};

inline constexpr int kPanelPictureCount = static_cast<int>(PanelPicture::rd505Panel) + 1;

/** Colours as ARGB (0xAARRGGBB). */
namespace colours
{
inline constexpr std::uint32_t transparent = 0x00000000;
/** The lit disc of a mute button. */
inline constexpr std::uint32_t onCircle = 0xfff2a60d;
/** The unlit disc, the mute outline, the slider tracks and the slider thumb. */
inline constexpr std::uint32_t widgetOutline = 0xff38496c;
inline constexpr std::uint32_t muteLabel = 0xff939eb5;

/** A knob's dark body around its coloured cap. */
inline constexpr std::uint32_t knobBody = 0xff23272e;
inline constexpr std::uint32_t knobRim = 0xff4b5361;
inline constexpr std::uint32_t knobCapTone = 0xff3d566b;
inline constexpr std::uint32_t knobCapDecay = 0xff5a3d6b;
inline constexpr std::uint32_t knobCapLevel = 0xff4a4f57;
inline constexpr std::uint32_t knobCapShuffle = 0xff6b553d;
inline constexpr std::uint32_t knobCapPan = 0xff3d6b55;
inline constexpr std::uint32_t knobCapTuning = 0xff6b3d3d;
inline constexpr std::uint32_t knobCapAttack = 0xff5f5f33;
inline constexpr std::uint32_t knobCapVolume = 0xff3a3f47;

/** Keys: the body, their label and the lamp window, unlit and lit. */
inline constexpr std::uint32_t keyBodyOff = 0xff2d323a;
inline constexpr std::uint32_t keyBodyOn = 0xff3b424d;
inline constexpr std::uint32_t keyLabel = 0xffdce6ff;
inline constexpr std::uint32_t keyLampOff = 0xff4a3a2a;
inline constexpr std::uint32_t keyLampOn = 0xfff2a60d;

/** Rocker halves: at rest, and the half that is pressed. */
inline constexpr std::uint32_t rockerBody = 0xff1b1e23;
inline constexpr std::uint32_t rockerHalfRest = 0xff3a404a;
inline constexpr std::uint32_t rockerHalfPressed = 0xff6d7889;
inline constexpr std::uint32_t rockerMark = 0xff9aa3b5;

inline constexpr std::uint32_t stepLamp = 0xffe8402a;

/** The character display's glyph sheet: light dots on black. */
inline constexpr std::uint32_t glyphDot = 0xffe6e6e6;
inline constexpr std::uint32_t glyphGround = 0xff000000;

/** Panel backgrounds: the face, the darker strips and the section fields drawn on it. */
inline constexpr std::uint32_t panelFace = 0xff1f232a;
inline constexpr std::uint32_t panelStrip = 0xff14171c;
inline constexpr std::uint32_t panelSection = 0xff2a2f38;
inline constexpr std::uint32_t panelFaceLight = 0xffb9bdc4;
inline constexpr std::uint32_t panelSectionLight = 0xffd6d9de;
inline constexpr std::uint32_t panelStripLight = 0xff3c4149;
} // namespace colours

/** One picture: the embedded file and its pixel size. */
struct PanelPictureInfo
{
    PanelPicture picture;
    const char* fileName;
    int width;
    int height;
};

/** A point of a picture and the colour the picture has there. */
struct PictureProbe
{
    PanelPicture picture;
    int x;
    int y;
    std::uint32_t argb;
};

namespace table_detail
{
using P = PanelPicture;
namespace c = colours;

/** Every picture, in the order of PanelPicture. */
inline constexpr PanelPictureInfo kPanelPictures[] = {
    { P::onCircle, "on_circle.png", 14, 14 },
    { P::offCircle, "off_circle.png", 14, 14 },
    { P::muteOutline, "mute_outline.png", 87, 27 },
    { P::muteLabel, "mute_label.png", 30, 11 },
    { P::sliderTrackHorizontal, "slider_track_horizontal.png", 70, 27 },
    { P::sliderTrackVertical, "slider_track_vertical.png", 27, 70 },
    { P::knobCentreTone, "knob_tone.png", 64, 64 },
    { P::knobCentreDecay, "knob_decay.png", 64, 64 },
    { P::knobCentreLevel, "knob_level.png", 64, 64 },
    { P::knobCentreShuffle, "knob_shuffle.png", 64, 64 },
    { P::knobCentrePan, "knob_pan.png", 64, 64 },
    { P::knobCentreTuning, "knob_tuning.png", 64, 64 },
    { P::knobCentreAttack, "knob_attack.png", 64, 64 },
    { P::knobCentreVolume, "knob_volume.png", 107, 107 },
    { P::pcfSelectOn, "select_pcf_on.png", 140, 60 },
    { P::pcfSelectOff, "select_pcf_off.png", 140, 60 },
    { P::accentSelectOn, "select_accent_on.png", 120, 60 },
    { P::accentSelectOff, "select_accent_off.png", 120, 60 },
    { P::partSelectOnBD, "select_bd_on.png", 140, 60 },
    { P::partSelectOffBD, "select_bd_off.png", 140, 60 },
    { P::partSelectOnSD, "select_sd_on.png", 140, 60 },
    { P::partSelectOffSD, "select_sd_off.png", 140, 60 },
    { P::partSelectOnLT, "select_lt_on.png", 140, 60 },
    { P::partSelectOffLT, "select_lt_off.png", 140, 60 },
    { P::partSelectOnMT, "select_mt_on.png", 140, 60 },
    { P::partSelectOffMT, "select_mt_off.png", 140, 60 },
    { P::partSelectOnHT, "select_ht_on.png", 140, 60 },
    { P::partSelectOffHT, "select_ht_off.png", 140, 60 },
    { P::partSelectOnRS, "select_rs_on.png", 140, 60 },
    { P::partSelectOffRS, "select_rs_off.png", 140, 60 },
    { P::partSelectOnCP, "select_cp_on.png", 140, 60 },
    { P::partSelectOffCP, "select_cp_off.png", 140, 60 },
    { P::partSelectOnCB, "select_cb_on.png", 140, 60 },
    { P::partSelectOffCB, "select_cb_off.png", 140, 60 },
    { P::partSelectOnCY, "select_cy_on.png", 140, 60 },
    { P::partSelectOffCY, "select_cy_off.png", 140, 60 },
    { P::partSelectOnOH, "select_oh_on.png", 140, 60 },
    { P::partSelectOffOH, "select_oh_off.png", 140, 60 },
    { P::partSelectOnCH, "select_ch_on.png", 140, 60 },
    { P::partSelectOffCH, "select_ch_off.png", 140, 60 },
    { P::switchOn, "switch_on.png", 100, 60 },
    { P::switchOff, "switch_off.png", 100, 60 },
    { P::menuOn, "menu_on.png", 118, 60 },
    { P::menuOff, "menu_off.png", 118, 60 },
    { P::rockerDown, "rocker_down.png", 38, 74 },
    { P::rockerUp, "rocker_up.png", 38, 74 },
    { P::rockerRest, "rocker_rest.png", 38, 74 },
    { P::stepLamp, "step_lamp.png", 56, 56 },
    { P::fontGlyphs, "font_glyphs.png", 128, 64 },
    { P::mainPanelBackground, "main_panel_background.png", 2560, 1440 },
    { P::rd9Panel, "rd9.png", 2000, 1323 },
    { P::rd6Panel, "rd6_panel.png", 1123, 556 },
    { P::rd505Panel, "rd505_panel.png", 927, 543 },
};

/** Where each picture's colours are solid. Keys hold their lamp window at (w - 22, 14) and their
    body at (12, h - 10); knob centres their cap in the middle and their body between cap and rim. */
inline constexpr PictureProbe kPictureProbes[] = {
    { P::onCircle, 7, 7, c::onCircle },
    { P::onCircle, 0, 0, c::transparent },
    { P::offCircle, 7, 7, c::widgetOutline },
    { P::offCircle, 0, 0, c::transparent },
    // Outlines four pixels wide: solid along the middle of every side, empty inside.
    { P::muteOutline, 43, 1, c::widgetOutline },
    { P::muteOutline, 43, 25, c::widgetOutline },
    { P::muteOutline, 43, 13, c::transparent },
    { P::muteLabel, 20, 6, c::muteLabel }, // the stem of the T
    { P::muteLabel, 20, 0, c::transparent },
    { P::sliderTrackHorizontal, 35, 1, c::widgetOutline },
    { P::sliderTrackHorizontal, 35, 13, c::transparent },
    { P::sliderTrackVertical, 1, 35, c::widgetOutline },
    { P::sliderTrackVertical, 13, 35, c::transparent },
    { P::knobCentreTone, 32, 32, c::knobCapTone },
    { P::knobCentreTone, 32, 6, c::knobBody },
    { P::knobCentreTone, 0, 0, c::transparent },
    { P::knobCentreDecay, 32, 32, c::knobCapDecay },
    { P::knobCentreLevel, 32, 32, c::knobCapLevel },
    { P::knobCentreShuffle, 32, 32, c::knobCapShuffle },
    { P::knobCentrePan, 32, 32, c::knobCapPan },
    { P::knobCentreTuning, 32, 32, c::knobCapTuning },
    { P::knobCentreAttack, 32, 32, c::knobCapAttack },
    { P::knobCentreVolume, 53, 53, c::knobCapVolume },
    { P::knobCentreVolume, 53, 8, c::knobBody },
    { P::knobCentreVolume, 0, 0, c::transparent },
    { P::pcfSelectOn, 118, 14, c::keyLampOn },
    { P::pcfSelectOn, 12, 50, c::keyBodyOn },
    { P::pcfSelectOff, 118, 14, c::keyLampOff },
    { P::pcfSelectOff, 12, 50, c::keyBodyOff },
    { P::accentSelectOn, 98, 14, c::keyLampOn },
    { P::accentSelectOff, 98, 14, c::keyLampOff },
    { P::partSelectOnBD, 118, 14, c::keyLampOn },
    { P::partSelectOffBD, 118, 14, c::keyLampOff },
    { P::partSelectOnCH, 118, 14, c::keyLampOn },
    { P::partSelectOffCH, 118, 14, c::keyLampOff },
    { P::switchOn, 78, 14, c::keyLampOn },
    { P::switchOff, 78, 14, c::keyLampOff },
    { P::switchOff, 12, 50, c::keyBodyOff },
    { P::menuOn, 96, 14, c::keyLampOn },
    { P::menuOff, 96, 14, c::keyLampOff },
    // Rockers: the upper half at (19, 12), the lower half at (19, 62).
    { P::rockerDown, 19, 12, c::rockerHalfRest },
    { P::rockerDown, 19, 62, c::rockerHalfPressed },
    { P::rockerUp, 19, 12, c::rockerHalfPressed },
    { P::rockerUp, 19, 62, c::rockerHalfRest },
    { P::rockerRest, 19, 12, c::rockerHalfRest },
    { P::rockerRest, 19, 62, c::rockerHalfRest },
    { P::stepLamp, 28, 28, c::stepLamp },
    { P::stepLamp, 0, 0, c::transparent },
    // Glyph cells of 16 x 16 pixels, cell (code mod 16, code / 16), dots of 2 x 2 pixels from
    // (3, 1) of the cell: the top dot of "1" (code 49) and the ground beside it.
    { P::fontGlyphs, 23, 49, c::glyphDot },
    { P::fontGlyphs, 17, 49, c::glyphGround },
    // Backgrounds: the face at a corner, the top strip, a section field.
    { P::mainPanelBackground, 8, 1430, c::panelFace },
    { P::mainPanelBackground, 1280, 20, c::panelStrip },
    { P::mainPanelBackground, 1280, 1330, c::panelSection },
    { P::rd9Panel, 8, 1313, c::panelFace },
    { P::rd9Panel, 1000, 20, c::panelStrip },
    { P::rd9Panel, 1000, 920, c::panelSection },
    { P::rd6Panel, 6, 550, c::panelFaceLight },
    { P::rd6Panel, 560, 10, c::panelStripLight },
    { P::rd6Panel, 560, 420, c::panelSectionLight },
    { P::rd505Panel, 6, 537, c::panelFaceLight },
    { P::rd505Panel, 460, 10, c::panelStripLight },
    { P::rd505Panel, 460, 420, c::panelSectionLight },
};
} // namespace table_detail

using table_detail::kPanelPictures;
using table_detail::kPictureProbes;

/** True when kPanelPictures lists every picture once, in the order of PanelPicture. */
constexpr bool PictureTableInOrder()
{
    if (static_cast<int>(sizeof(kPanelPictures) / sizeof(kPanelPictures[0])) != kPanelPictureCount)
        return false;
    for (int i = 0; i < kPanelPictureCount; ++i)
        if (static_cast<int>(kPanelPictures[i].picture) != i)
            return false;
    return true;
}
static_assert(PictureTableInOrder());

/** The table row of a picture. */
constexpr const PanelPictureInfo& PictureInfo(PanelPicture picture)
{
    return kPanelPictures[static_cast<int>(picture)];
}

} // namespace vantrix::panelart
