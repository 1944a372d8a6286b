// Block processing as a host sees it: the built VST3 and VST2 loaded through JUCE's hosting, fed
// MIDI and host parameters, with a play head of our own.

#include "tests/host/HostPlayHead.h"
#include "tests/host/PluginLoading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using vantrix::test::HostPlayHead;
using vantrix::test::PluginFormatCase;

// Rate and block size used both for loading and for prepareToPlay.
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;

/** One loaded instance with its own play head, processing blocks and collecting channel 0 and 1. */
class HostedInstance
{
public:
    // If loading fails, the instance stays null and is neither given the play head nor prepared;
    // callers must check Loaded(), because Block and SetParameter dereference it.
    explicit HostedInstance(const PluginFormatCase& which)
    {
        auto loaded = vantrix::test::LoadPlugin(which, kRate, kBlock);
        format = std::move(loaded.format);
        instance = std::move(loaded.instance);
        if (instance == nullptr)
            return;
        // The play head is attached before prepareToPlay, so the first block already sees the
        // host's transport.
        instance->setPlayHead(&head);
        instance->prepareToPlay(kRate, kBlock);
    }

    // Resources are released only for an instance that loaded.
    ~HostedInstance()
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    bool Loaded() const { return instance != nullptr; }

    // value goes to JUCE's setValue, which takes the normalised 0..1 range; index is not checked
    // against the parameter count.
    void SetParameter(int index, float value) { instance->getParameters()[index]->setValue(value); }

    void Block(const juce::MidiBuffer& input = {})
    {
        // At least two channels, so copying channels 0 and 1 stays in range even for a mono
        // output; the buffer is cleared because its contents are compared.
        juce::AudioBuffer<float> buffer(juce::jmax(2, instance->getTotalNumOutputChannels()), kBlock);
        buffer.clear();
        // A copy, since processBlock may rewrite the MIDI buffer it is given.
        juce::MidiBuffer midi(input);
        instance->processBlock(buffer, midi);
        for (int c = 0; c < 2; ++c)
            out[c].insert(out[c].end(), buffer.getReadPointer(c), buffer.getReadPointer(c) + kBlock);
        // The play head moves on by one block after each call, so the next block sees the later
        // position.
        head.Advance(kBlock);
    }

    /** Silent blocks until the smoothed master volume has settled; forgets the output. */
    void WarmUp()
    {
        // Eight blocks are 4096 samples, about 93 ms at 44.1 kHz.
        for (int i = 0; i < 8; ++i)
            Block();
        out[0].clear();
        out[1].clear();
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    HostPlayHead head;
    std::vector<float> out[2];
};

// A note-on on MIDI channel 1 at the given sample offset within the block.
juce::MidiBuffer Note(int sample, int note, int velocity = 100)
{
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, note, static_cast<juce::uint8>(velocity)), sample);
    return midi;
}

// Largest magnitude over [from, min(to, size)); the default to runs to the end, and an empty range
// gives 0.
double Peak(const std::vector<float>& x, std::size_t from = 0, std::size_t to = static_cast<std::size_t>(-1))
{
    double peak = 0.0;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
    return peak;
}

class BlockProcessingHostTest : public ::testing::TestWithParam<PluginFormatCase>
{};

} // namespace

TEST_P(BlockProcessingHostTest, ANoteAtSample100IsHeardFromSample100)
{
    // With the host playing: an empty pattern runs along and the note still lands on its sample.
    HostedInstance late(GetParam());
    HostedInstance early(GetParam());
    ASSERT_TRUE(late.Loaded() && early.Loaded());
    // Both instances play, so an empty pattern runs alongside the incoming note.
    late.head.playing = early.head.playing = true;
    late.WarmUp();
    early.WarmUp();

    late.Block(Note(100, 36));
    early.Block(Note(0, 36));
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_EQ(Peak(late.out[c], 0, 100), 0.0) << "nothing before the note";
        EXPECT_GT(Peak(late.out[c], 100, 300), 1e-3) << "the hit within its attack";
        // Exact equality: late's sample 100 + i must match early's sample i for every i below 412,
        // so the note has to land on its exact sample.
        for (int i = 0; i < kBlock - 100; ++i)
            ASSERT_EQ(late.out[c][static_cast<std::size_t>(100 + i)], early.out[c][static_cast<std::size_t>(i)]) << i;
    }
}

TEST_P(BlockProcessingHostTest, HostParametersReachTheSound)
{
    // Bass drum level 0 silences the part; the tuning raises its pitch.
    const auto render = [&](std::initializer_list<std::pair<int, float>> settings) {
        // Each setting renders on a fresh instance, so earlier parameter changes cannot carry
        // over; 41 blocks of channel 0, about 0.48 s, are returned, or an empty vector if loading
        // failed.
        HostedInstance hosted(GetParam());
        EXPECT_TRUE(hosted.Loaded());
        if (!hosted.Loaded())
            return std::vector<float> {};
        for (const auto& [index, value] : settings)
            hosted.SetParameter(index, value);
        hosted.WarmUp();
        hosted.Block(Note(0, 36));
        for (int i = 0; i < 40; ++i)
            hosted.Block();
        return hosted.out[0];
    };
    // Counts upward zero crossings in samples 4410..13229; starting at 4410 keeps i - 1 valid, and
    // the ratio of two counts stands in for the pitch ratio.
    const auto zeroCrossings = [](const std::vector<float>& x) {
        int n = 0;
        for (std::size_t i = 4410; i < 13230 && i < x.size(); ++i) // 0.1 s to 0.3 s
            n += (x[i - 1] < 0.0f && x[i] >= 0.0f) ? 1 : 0;
        return n;
    };

    const auto plain = render({});
    ASSERT_GT(Peak(plain), 1e-2);
    EXPECT_LT(Peak(render({ { 6, 0.0f } })), 1e-6 * Peak(plain));
    const double ratio = static_cast<double>(zeroCrossings(render({ { 39, 1.0f } }))) / zeroCrossings(plain);
    EXPECT_NEAR(ratio, std::sqrt(2.0), 0.12) << "half an octave up";
}

TEST_P(BlockProcessingHostTest, TheLimiterBoundsTheMainOutput)
{
    HostedInstance hosted(GetParam());
    ASSERT_TRUE(hosted.Loaded());
    // All four parameters at their maximum, then two hits at velocity 127 on the same sample, to
    // push the sum past full scale.
    for (const int index : { 33, 5, 6, 9 }) // master volume, accent, BD and SD level
        hosted.SetParameter(index, 1.0f);
    hosted.WarmUp();
    juce::MidiBuffer midi = Note(0, 36, 127);
    midi.addEvent(juce::MidiMessage::noteOn(1, 40, static_cast<juce::uint8>(127)), 0);
    hosted.Block(midi);
    for (int i = 0; i < 20; ++i)
        hosted.Block();
    for (int c = 0; c < 2; ++c)
    {
        // Between 0.999 and 1.0: the output is driven right up to the limit but not beyond it.
        EXPECT_LE(Peak(hosted.out[c]), 1.0);
        EXPECT_GE(Peak(hosted.out[c]), 0.999) << "driven into the limit";
    }
}

TEST_P(BlockProcessingHostTest, APlayHeadWithoutAPositionStillPlaysNotes)
{
    HostedInstance hosted(GetParam());
    ASSERT_TRUE(hosted.Loaded());
    hosted.head.hasPosition = false;
    hosted.WarmUp();
    hosted.Block(Note(10, 38));
    // A play head without a position must still place the note at sample 10, with nothing before
    // it.
    EXPECT_EQ(Peak(hosted.out[0], 0, 10), 0.0);
    EXPECT_GT(Peak(hosted.out[0]), 1e-3);
}

// Every test above runs once for each entry in kPluginFormats, named by PluginFormatName.
INSTANTIATE_TEST_SUITE_P(Formats, BlockProcessingHostTest, ::testing::ValuesIn(vantrix::test::kPluginFormats),
                         vantrix::test::PluginFormatName());
