#pragma once

#include "soundgen/SoundRecipe.h"

#include <vector>

namespace vantrix::soundgen
{

/** The "808" family: the tables the 808 voices read (bass drum and snare here; rim shot,
    cowbell and cymbal from Sounds808Percussion). */
void AddSounds808(std::vector<SoundRecipe>& registry);

/** The bass drum's click: 263 samples at 44.1 kHz (about 6 ms), a damped sine burst gliding from
    1 kHz down to 300 Hz, peak +0.70 on its first lobe, six zero crossings, ending at exactly 0. */
std::vector<float> BassDrum808Click();

/** Snare body A, the low tuning: 7781 samples at 44.1 kHz (about 176 ms), two damped modes at
    185 and 340 Hz with a slight downward pitch settle and a short stick transient; peak 0.50;
    falls below -60 dB of its peak within its first quarter. */
std::vector<float> Snare808BodyA();

/** Snare body B, the high tuning: as body A with modes at 238 and 476 Hz; peak 0.64. */
std::vector<float> Snare808BodyB();

} // namespace vantrix::soundgen
