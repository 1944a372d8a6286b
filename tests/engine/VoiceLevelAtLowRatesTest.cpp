// Every analog voice at the low host rates (22.05 and 8 kHz) with its controls moving while a hit
// rings: a slow sweep each way and an abrupt jump, each against the same at 44.1 kHz. The voices
// match their 44.1 kHz pitch and time at every rate; what moves while they ring must not move
// their level away from the 44.1 kHz sound (an oscillator carrying its amplitude across a change
// of step, a filter near the Nyquist frequency). At 8 kHz whatever lies above 4 kHz is lost, so
// the level there may fall further than at 22.05 kHz, never rise.

#include "engine/voices/BassDrum808.h"
#include "engine/voices/BassDrum909.h"
#include "engine/voices/Bd606.h"
#include "engine/voices/Clap808.h"
#include "engine/voices/Clap909.h"
#include "engine/voices/Claves808.h"
#include "engine/voices/CowBell808.h"
#include "engine/voices/Cy606.h"
#include "engine/voices/Cymbal808.h"
#include "engine/voices/Hihat808.h"
#include "engine/voices/Maracas808.h"
#include "engine/voices/Metal606.h"
#include "engine/voices/Noise909.h"
#include "engine/voices/Perc606.h"
#include "engine/voices/Perc808.h"
#include "engine/voices/Rimshot808.h"
#include "engine/voices/Sd606.h"
#include "engine/voices/Snare808.h"
#include "tests/engine/AudioMeasure.h"
#include "tests/engine/VoiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vantrix
{
namespace
{

using namespace vantrix::test;

/** How the controls move, as a position 0..1 over time: up and down over the first 0.2 s, or a
    jump from one end to the other 20 ms after the hit (a moment on a sample at each rate, so the
    jump meets a ringing oscillator at the same moment of its cycle everywhere). */
enum class Motion
{
    Up,
    Down,
    Jump
};

float Position(Motion motion, double seconds)
{
    static constexpr double kSweepSeconds = 0.2;
    static constexpr double kJumpSeconds = 0.02;
    const auto ramp = static_cast<float>(std::min(seconds / kSweepSeconds, 1.0));
    switch (motion)
    {
    case Motion::Up: return ramp;
    case Motion::Down: return 1.0f - ramp;
    case Motion::Jump: return seconds < kJumpSeconds ? 0.0f : 1.0f;
    }
    return 0.0f;
}

const char* Name(Motion motion)
{
    switch (motion)
    {
    case Motion::Up: return "up";
    case Motion::Down: return "down";
    case Motion::Jump: return "jump";
    }
    return "";
}

/** Per voice: its controls at a position 0..1 (each as the engine can send it), the seconds
    measured after a hit, and what it needs before it can sound. */
template <typename Voice>
struct Sweep;

template <>
struct Sweep<BassDrum808>
{
    static constexpr double kSeconds = 0.6;
    static void Apply(BassDrum808& v, float x, VoiceContext&)
    {
        v.SetTune(x);
        v.SetTone(1.0f - x);
        v.SetDecay(x);
    }
};

template <>
struct Sweep<Snare808>
{
    static constexpr double kSeconds = 0.4;
    static void Apply(Snare808& v, float x, VoiceContext&)
    {
        v.SetTune(x);
        v.SetSnappy(10.0f * (1.0f - x));
        v.SetTone(x);
    }
};

/** The high conga (type 5): the family's highest pitch. */
template <>
struct Sweep<Perc808>
{
    static constexpr double kSeconds = 0.6;
    static void Apply(Perc808& v, float x, VoiceContext&)
    {
        v.SetTune(x);
        v.SetDecay(1.0f - x);
        v.SetType(5);
    }
};

template <>
struct Sweep<Rimshot808>
{
    static constexpr double kSeconds = 0.2;
    static void Apply(Rimshot808& v, float x, VoiceContext&) { v.SetTune(MasterTune(x)); }
};

template <>
struct Sweep<Claves808>
{
    static constexpr double kSeconds = 0.3;
    static void Apply(Claves808& v, float x, VoiceContext&)
    {
        v.SetTune(MasterTune(1.0f - x));
        v.SetDecay(0.0f);
    }
};

template <>
struct Sweep<Clap808>
{
    static constexpr double kSeconds = 0.6;
    static void Apply(Clap808& v, float x, VoiceContext&)
    {
        v.SetTune(MasterTune(x, 1.2f));
        v.SetDecay(0.5f);
    }
};

template <>
struct Sweep<Maracas808>
{
    static constexpr double kSeconds = 0.2;
    static void Apply(Maracas808&, float, VoiceContext&) {}
};

template <>
struct Sweep<CowBell808>
{
    static constexpr double kSeconds = 0.5;
    static void Apply(CowBell808& v, float x, VoiceContext&)
    {
        v.SetTune(MasterTune(1.0f - x));
        v.SetTone(x);
        v.SetDecay(1.0f);
    }
};

template <>
struct Sweep<Cymbal808>
{
    static constexpr double kSeconds = 0.8;
    static void Apply(Cymbal808& v, float x, VoiceContext&)
    {
        v.SetTone(x);
        v.SetDecay(1.0f - x);
        v.SetMode(0);
    }
};

template <>
struct Sweep<Hihat808>
{
    static constexpr double kSeconds = 0.6;
    static void Apply(Hihat808& v, float x, VoiceContext&)
    {
        v.SetDecay(x);
        v.SetType(Hihat808::kOpen);
    }
};

template <>
struct Sweep<BassDrum909>
{
    static constexpr double kSeconds = 0.6;
    static void Prepare(BassDrum909& v)
    {
        // One cycle of a sine as the body, a short click.
        static constexpr std::size_t kCycle = 882;
        std::vector<float> body(kCycle);
        for (std::size_t i = 0; i < kCycle; ++i)
            body[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / kCycle));
        *v.GetRecording(BassDrum909::kBody) = { body, 44100, true };
        *v.GetRecording(BassDrum909::kClick) = { std::vector<float>(300, 0.5f), 44100, true };
    }
    static void Apply(BassDrum909& v, float x, VoiceContext&)
    {
        v.SetTune(2.0f * x - 1.0f);
        v.SetClickLevel(1.0f - x);
        v.SetDecay(x);
        v.SetPitchDecay(0.8f * x);
    }
};

template <>
struct Sweep<Noise909>
{
    static constexpr double kSeconds = 0.4;
    static void Apply(Noise909& v, float x, VoiceContext&)
    {
        v.SetNoiseGain(2.0f * x);
        v.SetDecay(1.0f - x);
        v.SetEnvelopeLevel(1.0f);
        v.SetOutputGains(1.0f, 1.0f);
    }
};

template <>
struct Sweep<Clap909>
{
    static constexpr double kSeconds = 0.6;
    static void Apply(Clap909& v, float x, VoiceContext&) { v.SetReverbAttack(x); }
};

template <>
struct Sweep<Bd606>
{
    static constexpr double kSeconds = 0.6;
    static void Apply(Bd606& v, float x, VoiceContext&)
    {
        v.SetTune(x);
        v.SetTone(1.0f - x);
        v.SetDecay(x);
    }
};

template <>
struct Sweep<Sd606>
{
    static constexpr double kSeconds = 0.4;
    static void Apply(Sd606& v, float x, VoiceContext&)
    {
        v.SetTune(x);
        v.SetTone(1.0f - x);
        v.SetSnappy(x);
    }
};

template <>
struct Sweep<Perc606>
{
    static constexpr double kSeconds = 0.6;
    static void Apply(Perc606& v, float x, VoiceContext&)
    {
        v.SetTune(x);
        v.SetDecay(1.0f - x);
        v.SetType(Perc606::kHighTom);
    }
};

template <>
struct Sweep<Cy606>
{
    static constexpr double kSeconds = 0.8;
    static void Apply(Cy606& v, float x, VoiceContext&)
    {
        v.SetDecay(x);
        v.SetTone(1.0f - x);
        v.SetType(Cy606::kCymbal);
    }
};

/** RMS of one hit (level 1, a strong hit with accent 0.5) with the controls moving. */
template <typename Voice>
double SweptRms(double rate, Motion motion)
{
    VoiceContext context;
    context.SetVoiceSampleRate(rate);
    Voice voice { context };
    Metal606 metal { context }; // the 606 cymbal and hats' source; ticks for the others too
    metal.AttachBuiltInLoops();
    if constexpr (requires { Sweep<Voice>::Prepare(voice); })
        Sweep<Voice>::Prepare(voice);
    voice.Trigger(2);
    const auto count = static_cast<std::size_t>(Sweep<Voice>::kSeconds * rate);
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        context.AdvanceNoise();
        const float m = metal.Tick();
        Sweep<Voice>::Apply(voice, Position(motion, static_cast<double>(i) / rate), context);
        if constexpr (requires { voice.SetMetalInput(m); })
            voice.SetMetalInput(m);
        voice.SetLevel(1.0f);
        voice.SetAccent(0.5f);
        float pair[2] = { 0.0f, 0.0f };
        voice.RenderInto(pair);
        out[i] = pair[0];
    }
    return Rms(out, 0, out.size());
}

template <typename Voice>
class VoiceLevelAtLowRates : public ::testing::Test
{};

using AnalogVoices =
    ::testing::Types<BassDrum808, Snare808, Perc808, Rimshot808, Claves808, Clap808, Maracas808, CowBell808, Cymbal808,
                     Hihat808, BassDrum909, Noise909, Clap909, Bd606, Sd606, Perc606, Cy606>;
TYPED_TEST_SUITE(VoiceLevelAtLowRates, AnalogVoices);

TYPED_TEST(VoiceLevelAtLowRates, StaysWithTheFortyFourKiloHertzLevelWhileTheControlsMove)
{
    // Level differences in dB from the 44.1 kHz sound: within 1.5 dB at 22.05 kHz; at 8 kHz no
    // louder, and no more than 4 dB softer (what lies between 4 and 22 kHz is gone).
    static constexpr double kAt22kDb = 1.5;
    static constexpr double kAt8kLouderDb = 1.5;
    static constexpr double kAt8kSofterDb = 4.0;
    for (Motion motion : { Motion::Up, Motion::Down, Motion::Jump })
    {
        SCOPED_TRACE(Name(motion));
        const double reference = SweptRms<TypeParam>(44100.0, motion);
        ASSERT_GT(reference, 1e-3);
        const double at22k = ToDb(SweptRms<TypeParam>(22050.0, motion) / reference);
        const double at8k = ToDb(SweptRms<TypeParam>(8000.0, motion) / reference);
        EXPECT_LT(std::fabs(at22k), kAt22kDb) << "22.05 kHz";
        EXPECT_LT(at8k, kAt8kLouderDb) << "8 kHz";
        EXPECT_GT(at8k, -kAt8kSofterDb) << "8 kHz";
    }
}

} // namespace
} // namespace vantrix
