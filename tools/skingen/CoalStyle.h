#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantrix::skingen
{

/*  The look of "Coal-Medium": a charcoal panel, warm light grey type, and one amber accent for
    everything that lights up or reads out. Every colour and font of the skin comes from here. */
namespace coal
{
inline const juce::Colour panelTop { 0xff2b2d31 };
inline const juce::Colour panelBottom { 0xff1f2124 };
inline const juce::Colour plateTop { 0xff33363c };
inline const juce::Colour plateBottom { 0xff2a2d32 };
inline const juce::Colour plateEdge { 0xff41454c };
inline const juce::Colour shadow { 0xff0c0d0f };
inline const juce::Colour divider { 0xff23252a };
inline const juce::Colour dividerLight { 0xff3a3e44 };
inline const juce::Colour text { 0xffe2dccf };
inline const juce::Colour textDim { 0xff9d978b };
inline const juce::Colour amber { 0xfff3aa3c };
inline const juce::Colour amberDim { 0xff4b3a22 };
inline const juce::Colour muteRed { 0xffe5603f };
inline const juce::Colour glass { 0xff120f0b };
inline const juce::Colour glassEdge { 0xff07070a };
inline const juce::Colour segmentOff { 0xff2b2216 };
inline const juce::Colour keyLight { 0xff595d64 };
inline const juce::Colour keyDark { 0xff43474d };
inline const juce::Colour stepLight { 0xff74777e };
inline const juce::Colour stepDark { 0xff474b51 };
inline const juce::Colour keyEdge { 0xff17181b };
inline const juce::Colour knobTrack { 0xff3a3d43 };
inline const juce::Colour knobBodyLight { 0xff5b5f66 };
inline const juce::Colour knobBodyDark { 0xff1c1e21 };
inline const juce::Colour pointer { 0xfff1ebde };
} // namespace coal

/** The two faces of PT Sans the skin is lettered in, decoded from the fonts every deliverable
    embeds. Lives while the generator draws. */
class CoalFonts
{
public:
    CoalFonts();

    juce::Font Regular(float height, float extraKerning = 0.0f) const;
    juce::Font Bold(float height, float extraKerning = 0.0f) const;

private:
    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;
};

} // namespace vantrix::skingen
