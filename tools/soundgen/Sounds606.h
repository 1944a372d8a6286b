#pragma once

#include "soundgen/SoundRecipe.h"

#include <vector>

namespace vantrix::soundgen
{

/** The "606" family: the tables the 606 bass drum, toms and metallic source read. */
void AddSounds606(std::vector<SoundRecipe>& registry);

/** The bass drum's click: 832 samples at 44.1 kHz (about 19 ms): a damped sine burst gliding from
    1.8 kHz down to 500 Hz over a short band-limited noise burst, peak 0.60, ending at exactly 0. */
std::vector<float> BassDrum606Click();

/** The low tom's stick attack: 278 samples at 44.1 kHz (about 6.3 ms): a 1.1 kHz damped sine, a
    thump at the tom's 196 Hz start pitch and a short noise burst; peak at full scale (1.0),
    ending at exactly 0. */
std::vector<float> LowTom606Attack();

/** The high tom's stick attack: 243 samples at 44.1 kHz (about 5.5 ms): as the low tom's with a
    1.3 kHz sine and a thump at 210 Hz; peak at full scale, ending at exactly 0. */
std::vector<float> HighTom606Attack();

/** Number of looping metallic tables of the 606 cymbal and hi-hat source. */
inline constexpr int kMetal606LoopCount = 6;

/** Nominal pitches of the six metallic loops, in Hz: six inharmonic square waves whose sum gives
    the cymbal and hats their clangorous spectrum. Each loop holds a whole number of periods, so
    its real pitch lies within 0.5 % of the nominal one. */
inline constexpr double kMetal606LoopHz[kMetal606LoopCount] = { 271.0, 337.0, 392.5, 448.0, 571.0, 839.0 };

/** Metallic loop `index` (0..5): a band-limited square wave at about kMetal606LoopHz[index] that
    repeats seamlessly from its last sample to its first; 600..2048 samples at 44.1 kHz, peak
    0.20, so the six together stay within full scale. */
std::vector<float> Metal606Loop(int index);

/** Whole periods held by metallic loop `index`, and its length in samples: its pitch is
    periods x 44100 / length. */
struct LoopShape
{
    int periods;
    int length;
};
LoopShape Metal606LoopShape(int index);

} // namespace vantrix::soundgen
