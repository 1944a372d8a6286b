#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace vantrix
{

class BassDrum909;
class PCMPlayer;

/** Players of the 909 sample bank. */
static constexpr int kBank909Size = 13;
/** Mono bass-drum variations held in records 0..8 of the bank's first player. */
static constexpr int kBank909BassDrumVariations = 9;

/** Loads the 909 samples that come from the "909" folder of the sample folder:

    1. into slot 0 of each `Bank909` player its recording (`LoadWaveFile`, at the file's rate);
    2. "909/BD0.wav" .. "909/BD8.wav", channel 0 each, into records 0..8 of `Bank909` [0];
    3. "909/Vorel909_BD_Cycle.wav" and "909/vorel-bd909.wav-click-vs-noclick_2.wav", channel 0,
       into the body and click recordings of the 909 bass drum.

    A missing or unreadable file leaves its player or record empty (silent); the others still
    load. Null players are skipped. Returns the number of files read. `trace` receives the
    reader's lines.

    Thread: message thread, at engine construction: the bank players load safely at any time,
    but the bass drum's recordings are written in place, so this must run before audio starts. */
int LoadBuiltInSamples(std::span<PCMPlayer* const, kBank909Size> bank909, BassDrum909& bassDrum,
                       std::string_view sampleFolder, std::FILE* trace = stdout);

} // namespace vantrix
