#pragma once

#include "soundgen/SoundRecipe.h"

#include <vector>

namespace vantrix::soundgen
{

/** The tables of the 808 rim shot, cowbell and cymbal, added to the "808" family. */
void AddSounds808Percussion(std::vector<SoundRecipe>& registry);

/** The rim shot's attack: 161 samples at 44.1 kHz (about 3.7 ms). A stick crack (a short noise
    burst) over the ringing of the rim's three modes at 450, 861 and 1744 Hz, peak 1.0, faded to
    exactly 0 at its end so the voice's own resonators take over without a click. */
std::vector<float> Rimshot808Attack();

/** The cowbell recording: 66152 samples at 44.1 kHz (1.5 s). Two band-limited square waves at
    540 and 800 Hz (the two detuned oscillators of the circuit) shaped by a band-pass around
    2.2 kHz, under a fast initial drop followed by a long tail; full scale within its first
    millisecond and about 70 dB down by its end, where it is faded to exactly 0. */
std::vector<float> CowBell808Recording();

/** The cymbal loop: 63078 samples at 44.1 kHz (about 1.43 s) of steady metallic noise, made to
    loop without a seam: inharmonic partials between 3 and 11 kHz whose frequencies are whole
    multiples of the loop's own frequency, over high-passed noise that is periodic with the loop
    (the filter runs over the repeated noise until its start-up has died away). Peak 0.5, since
    the voice doubles it. */
std::vector<float> Cymbal808Loop();

} // namespace vantrix::soundgen
