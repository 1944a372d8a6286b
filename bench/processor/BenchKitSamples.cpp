/*
 * Synthesises five drum-like sounds and writes them as 16-bit PCM WAV files. Each *Wav function
 * hands WavBytes a per-sample lambda, WavBytes builds the RIFF header and the interleaved samples,
 * and WriteWav saves the bytes to disk. WriteKitSamples then maps the five files onto the parts,
 * with several parts sharing a file. The noise sources start from fixed seeds, so the files come
 * out byte-identical every run.
 */
#include "BenchKitSamples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace vantrix::bench
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate44k = 44100;
constexpr int kRate48k = 48000;
constexpr int kBytesPerSample = 2; // 16-bit PCM
constexpr double kFullScale16 = 32767.0;

/** A small deterministic noise source (a linear congruential generator), -1..1. */
class Noise
{
public:
    explicit Noise(std::uint32_t seed)
        : state(seed)
    {}

    double Next()
    {
        state = state * 1664525u + 1013904223u; // Numerical Recipes' constants
        // The shift keeps the top 24 bits (0..16777215), and dividing by 2^23 gives 0..2, so
        // subtracting 1 gives -1..1; the low bits of a linear congruential generator have short
        // periods, which is why they are dropped.
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t state;
};

void PutLittleEndian(std::string& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/** A 16-bit PCM WAV file of `frames` frames; `sample(channel, frame)` gives values in -1..1. */
std::string WavBytes(int channels, int rate, int frames, const std::function<double(int, int)>& sample)
{
    // For the cymbal, 52920 frames * 2 channels * 2 bytes gives 211680 data bytes.
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * kBytesPerSample);
    std::string bytes = "RIFF";
    // The RIFF size counts everything after its own field: "WAVE" (4), the format chunk header (8)
    // and body (16), and the data chunk header (8), which makes 36, plus the data.
    PutLittleEndian(bytes, 36 + dataBytes, 4); // the rest of the header is 36 bytes
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4); // format chunk size
    PutLittleEndian(bytes, 1, 2);  // PCM
    PutLittleEndian(bytes, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(rate), 4);
    // The byte rate is rate * channels * 2 and the block align is channels * 2; for a stereo file
    // at 44.1 kHz that is 176400 and 4.
    PutLittleEndian(bytes, static_cast<std::uint32_t>(rate * channels * kBytesPerSample), 4);
    PutLittleEndian(bytes, static_cast<std::uint32_t>(channels * kBytesPerSample), 2);
    PutLittleEndian(bytes, 8 * kBytesPerSample, 2);
    bytes += "data";
    PutLittleEndian(bytes, dataBytes, 4);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
        {
            // The clamp keeps x * 32767 within -32767..32767; the int16 value widens with its
            // sign, and the low two bytes written are its two's complement, so -1.0 gives 0x8001.
            const double x = std::clamp(sample(c, i), -1.0, 1.0);
            PutLittleEndian(bytes, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lround(x * kFullScale16))),
                            kBytesPerSample);
        }
    return bytes;
}

std::string WriteWav(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    // A failed open or write leaves the stream failed, which makes this throw.
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
    return file.string();
}

/** 0.45 s: a sine falling from 150 Hz to 50 Hz, decaying. */
std::string KickWav()
{
    // The multiplication comes before the division so the integer arithmetic keeps 0.45 s exact:
    // 19845 frames.
    const int frames = kRate44k * 45 / 100;
    double phase = 0.0;
    // The phase is integrated sample by sample because the frequency changes every sample; this
    // relies on WavBytes calling the lambda in frame order.
    return WavBytes(1, kRate44k, frames, [&phase](int, int i) {
        const double t = static_cast<double>(i) / kRate44k;
        // The pitch starts at 150 Hz and falls toward 50 Hz with a 40 ms time constant, while the
        // amplitude decays with 120 ms.
        const double hz = 50.0 + 100.0 * std::exp(-t / 0.04);
        phase += 2.0 * kPi * hz / kRate44k;
        return 0.9 * std::exp(-t / 0.12) * std::sin(phase);
    });
}

/** 0.3 s: a 190 Hz body under a noise burst. */
std::string SnareWav()
{
    const int frames = kRate44k * 3 / 10;
    Noise noise(11);
    return WavBytes(1, kRate44k, frames, [&noise](int, int i) {
        const double t = static_cast<double>(i) / kRate44k;
        return 0.5 * std::exp(-t / 0.05) * std::sin(2.0 * kPi * 190.0 * t) + 0.4 * std::exp(-t / 0.08) * noise.Next();
    });
}

/** 0.15 s: bright noise (each sample minus the one before), decaying fast. */
std::string HatWav()
{
    const int frames = kRate44k * 15 / 100;
    Noise noise(23);
    double previous = 0.0;
    // Halving the difference of successive noise values tilts the spectrum toward high
    // frequencies; `previous` carries across calls, which again relies on calls arriving in frame
    // order.
    return WavBytes(1, kRate44k, frames, [&noise, &previous](int, int i) {
        const double t = static_cast<double>(i) / kRate44k;
        const double x = noise.Next();
        const double bright = 0.5 * (x - previous);
        previous = x;
        return 0.8 * std::exp(-t / 0.03) * bright;
    });
}

/** 0.4 s at 48 kHz: a tom at 120 Hz, so the player converts the rate. */
std::string TomWav()
{
    // The 48 kHz rate differs from the instrument's 44.1 kHz on purpose, so playback goes through
    // rate conversion; the file has 48000 * 4 / 10 = 19200 frames.
    const int frames = kRate48k * 4 / 10;
    return WavBytes(1, kRate48k, frames, [](int, int i) {
        const double t = static_cast<double>(i) / kRate48k;
        return 0.8 * std::exp(-t / 0.1) * std::sin(2.0 * kPi * (120.0 - 20.0 * t) * t);
    });
}

/** 1.2 s stereo: a long noise wash, a different noise on each side. */
std::string CymbalWav()
{
    const int frames = kRate44k * 12 / 10;
    Noise left(37);
    Noise right(41);
    // WavBytes asks for channel 0 and then channel 1 of each frame, so each Noise advances exactly
    // once per frame and the two sides stay uncorrelated.
    return WavBytes(2, kRate44k, frames, [&left, &right](int channel, int i) {
        const double t = static_cast<double>(i) / kRate44k;
        return 0.5 * std::exp(-t / 0.4) * (channel == 0 ? left.Next() : right.Next());
    });
}

} // namespace

KitSamplePaths WriteKitSamples(const std::filesystem::path& folder)
{
    const std::string kick = WriteWav(folder / "kick.wav", KickWav());
    const std::string snare = WriteWav(folder / "snare.wav", SnareWav());
    const std::string hat = WriteWav(folder / "hat.wav", HatWav());
    const std::string tom = WriteWav(folder / "tom.wav", TomWav());
    const std::string cymbal = WriteWav(folder / "cymbal.wav", CymbalWav());

    KitSamplePaths paths;
    // Five files cover the parts: the tom serves LT, MT, HT and CB, the snare serves SD, RS and
    // CP, and the cymbal serves CY and OH.
    paths[PartBD] = kick;
    paths[PartSD] = snare;
    paths[PartLT] = tom;
    paths[PartMT] = tom;
    paths[PartHT] = tom;
    paths[PartRS] = snare;
    paths[PartCP] = snare;
    paths[PartCB] = tom;
    paths[PartCY] = cymbal;
    paths[PartOH] = cymbal;
    paths[PartCH] = hat;
    return paths;
}

} // namespace vantrix::bench
