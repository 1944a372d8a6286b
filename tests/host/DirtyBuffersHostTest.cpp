// Output buffers as hosts hand them over: the built VST3 and VST2 called through their own process
// entry points (JUCE's hosting clears a plug-in's outputs before each call, a host need not), with
// every channel of all 25 stereo buses full of garbage before each block. Whatever a channel held,
// the host must get back what it gets from clean buffers, bit for bit: silence on every bus that
// carries nothing, the mix on bus 1, each part on its own bus with multi-output on, and that across
// a switch of multi-output and, for the VST3, across the host switching buses off and on again.

#include "engine/EngineTypes.h"
#include "engine/ParameterTable.h"
#include "processor/PluginState.h"
#include "tests/host/HostPlayHead.h"
#include "tests/host/PluginLoading.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

// The names of this file stay in a namespace of their own: the test sources compile in batches.
namespace vantrix::test::dirty_buffers
{

constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr int kBuses = 25;
constexpr int kChannels = 2 * kBuses;
/** Buses 2..12 carry the parts with multi-output on. */
constexpr int kFirstPartBus = 1;
/** Samples of one sixteenth-note step at 120 bpm. */
constexpr double kStepSamples = kRate * 60.0 / 120.0 / 4.0;

/** Following the host's transport, every parameter at its initial value; pattern 0 plays part p
    alone on step p, one part after the other. */
juce::MemoryBlock PartsInTurnState(bool multiOutput)
{
    auto state = std::make_unique<vantrix::InstrumentState>();
    state->MultioutEnabled = multiOutput ? 1 : 0;
    state->SyncMode = 1;
    state->CurrentPattern = 0;
    for (int i = 0; i < vantrix::kNumParameters; ++i)
    {
        state->Parameters[i] = vantrix::kInitialParameterValues[static_cast<std::size_t>(i)];
        for (int pattern = 0; pattern < vantrix::kNumPatterns; ++pattern)
            state->PatternParameters[pattern][i] = state->Parameters[i];
    }
    auto& pattern = state->PatternStore[0];
    pattern.length = 16;
    for (int part = 0; part < vantrix::kNumParts; ++part)
        pattern.steps[part].lanes[1 + part] = 1;
    juce::MemoryBlock block;
    vantrix::WriteInstrumentState(*state, block);
    return block;
}

/** One loaded plug-in called the way a host calls it: the VST3 through its IAudioProcessor::process
    with a process context of our own (JUCE's VST3 hosting would clear the outputs first), the VST2
    through JUCE's VST2 hosting, which hands the buffers over as they are. */
class DirectlyCalledPlugin
{
public:
    explicit DirectlyCalledPlugin(const PluginFormatCase& which)
        : isVst3(which.isVst3)
    {
        loaded = LoadPlugin(which, kRate, kBlock);
        if (loaded.instance == nullptr)
            return;
        auto& plugin = *loaded.instance;
        auto layout = plugin.getBusesLayout();
        for (auto& bus : layout.outputBuses)
            bus = juce::AudioChannelSet::stereo();
        if (!plugin.setBusesLayout(layout) || plugin.getTotalNumOutputChannels() != kChannels)
            return;
        plugin.setPlayHead(&head);
        plugin.prepareToPlay(kRate, kBlock);

        if (isVst3)
        {
            struct Finder : juce::ExtensionsVisitor
            {
                void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
                Steinberg::Vst::IComponent* component = nullptr;
            } finder;
            plugin.getExtensions(finder);
            component = finder.component;
            if (component == nullptr
                || component->queryInterface(Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor))
                       != Steinberg::kResultOk)
                processor = nullptr;
        }
        else
        {
            effect = FindVst2Effect(plugin);
        }
        head.playing = true;
    }

    ~DirectlyCalledPlugin()
    {
        if (processor != nullptr)
            processor->release();
        if (loaded.instance != nullptr)
            loaded.instance->releaseResources();
    }

    bool Ready() const { return isVst3 ? processor != nullptr : effect != nullptr; }

    void Restore(bool multiOutput) { RestorePluginState(*loaded.instance, isVst3, PartsInTurnState(multiOutput)); }

    /** The VST3 host switches bus `bus` on or off: stopped and deactivated around the change, as
        the interface asks, or `whileActive`, as some hosts do. The processor keeps every bus; the
        host hands no buffers for a bus it has off. */
    void SetHostBus(int bus, bool on, bool whileActive)
    {
        if (!whileActive)
        {
            processor->setProcessing(false);
            component->setActive(false);
        }
        component->activateBus(Steinberg::Vst::kAudio, Steinberg::Vst::kOutput, bus, on ? 1 : 0);
        if (!whileActive)
        {
            component->setActive(true);
            processor->setProcessing(true);
        }
        hostBusOn[static_cast<std::size_t>(bus)] = on;
    }

    bool HostBusOn(int bus) const { return hostBusOn[static_cast<std::size_t>(bus)]; }

    /** One block into `channels` (kChannels of kBlock samples) through the plug-in's own entry
        point; the transport moves on. */
    void Process(std::vector<std::vector<float>>& channels)
    {
        std::array<float*, kChannels> pointers {};
        for (int c = 0; c < kChannels; ++c)
            pointers[static_cast<std::size_t>(c)] = channels[static_cast<std::size_t>(c)].data();

        if (isVst3)
        {
            std::array<float*, kChannels> offered {};
            std::array<Steinberg::Vst::AudioBusBuffers, kBuses> buses {};
            for (int bus = 0; bus < kBuses; ++bus)
            {
                for (int c = 2 * bus; c < 2 * bus + 2; ++c)
                    offered[static_cast<std::size_t>(c)] =
                        HostBusOn(bus) ? pointers[static_cast<std::size_t>(c)] : nullptr;
                buses[static_cast<std::size_t>(bus)].numChannels = 2;
                buses[static_cast<std::size_t>(bus)].channelBuffers32 = offered.data() + 2 * bus;
            }
            Steinberg::Vst::ProcessContext context {};
            context.state = Steinberg::Vst::ProcessContext::kPlaying | Steinberg::Vst::ProcessContext::kTempoValid
                            | Steinberg::Vst::ProcessContext::kProjectTimeMusicValid
                            | Steinberg::Vst::ProcessContext::kTimeSigValid;
            context.sampleRate = kRate;
            context.projectTimeSamples = head.timeInSamples;
            context.projectTimeMusic = head.ppq;
            context.tempo = head.bpm;
            context.timeSigNumerator = 4;
            context.timeSigDenominator = 4;

            Steinberg::Vst::ProcessData data;
            data.processMode = Steinberg::Vst::kRealtime;
            data.symbolicSampleSize = Steinberg::Vst::kSample32;
            data.numSamples = kBlock;
            data.numInputs = 0;
            data.numOutputs = kBuses;
            data.outputs = buses.data();
            data.processContext = &context;
            EXPECT_EQ(processor->process(data), Steinberg::kResultTrue);
        }
        else
        {
            // JUCE's VST2 hosting hands the host's buffer over as it is, with the play head's
            // position as the plug-in's time information.
            juce::AudioBuffer<float> buffer(pointers.data(), kChannels, kBlock);
            juce::MidiBuffer midi;
            loaded.instance->processBlock(buffer, midi);
        }
        head.Advance(kBlock);
    }

private:
    const bool isVst3;
    LoadedPlugin loaded;
    HostPlayHead head;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    void* effect = nullptr;
    std::array<bool, kBuses> hostBusOn = [] {
        std::array<bool, kBuses> on {};
        on.fill(true);
        return on;
    }();
};

using Channels = std::vector<std::vector<float>>;

Channels MakeChannels()
{
    return Channels(kChannels, std::vector<float>(kBlock, 0.0f));
}

/** What a careless host leaves in its buffers: not-a-number, infinities and loud values. */
void FillWithGarbage(Channels& channels, int block)
{
    const float garbage[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -7.5e30f,
                              0.875f };
    for (std::size_t c = 0; c < channels.size(); ++c)
        for (std::size_t i = 0; i < channels[c].size(); ++i)
            channels[c][i] = garbage[(c + i + static_cast<std::size_t>(block)) % std::size(garbage)];
}

bool BitForBit(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

float Peak(const std::vector<float>& x)
{
    float peak = 0.0f;
    for (const float v : x)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

void ExpectEveryOutputAsFromCleanBuffers(const PluginFormatCase& format)
{
    DirectlyCalledPlugin dirty(format);
    DirectlyCalledPlugin clean(format);
    ASSERT_TRUE(dirty.Ready() && clean.Ready());

    struct Phase
    {
        const char* what;
        bool multiOutput;
        std::vector<int> busesOff; // the host's (VST3 only)
        bool switchedWhileActive = false;
    };
    std::vector<Phase> phases = { { "multi-output off", false, {} },
                                  { "multi-output switched on", true, {} },
                                  { "multi-output switched off again", false, {} } };
    if (format.isVst3)
    {
        phases.push_back({ "the host switches buses 3 and 13 to 25 off",
                           true,
                           { 2, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24 } });
        phases.push_back({ "and on again while processing", true, {}, true });
    }

    int block = 0;
    for (const Phase& phase : phases)
    {
        SCOPED_TRACE(phase.what);
        for (auto* plugin : { &dirty, &clean })
        {
            plugin->Restore(phase.multiOutput);
            if (format.isVst3)
                for (int bus = 0; bus < kBuses; ++bus)
                {
                    const bool on =
                        std::find(phase.busesOff.begin(), phase.busesOff.end(), bus) == phase.busesOff.end();
                    if (plugin->HostBusOn(bus) != on)
                        plugin->SetHostBus(bus, on, phase.switchedWhileActive);
                }
        }

        std::array<float, kBuses> busPeak {};
        // A whole pattern and a step: every part has its turn.
        const int blocks = static_cast<int>(17 * kStepSamples / kBlock);
        for (int i = 0; i < blocks; ++i, ++block)
        {
            Channels dirtyOut = MakeChannels();
            Channels cleanOut = MakeChannels();
            FillWithGarbage(dirtyOut, block);
            dirty.Process(dirtyOut);
            clean.Process(cleanOut);
            for (int bus = 0; bus < kBuses; ++bus)
            {
                if (!clean.HostBusOn(bus))
                    continue;
                for (int c = 2 * bus; c < 2 * bus + 2; ++c)
                {
                    const auto& got = dirtyOut[static_cast<std::size_t>(c)];
                    ASSERT_TRUE(BitForBit(got, cleanOut[static_cast<std::size_t>(c)]))
                        << "channel " << c << " (bus " << bus + 1 << ") in block " << block << ", first sample "
                        << got[0] << " instead of " << cleanOut[static_cast<std::size_t>(c)][0];
                    busPeak[static_cast<std::size_t>(bus)] =
                        std::max(busPeak[static_cast<std::size_t>(bus)], Peak(got));
                }
            }
        }

        EXPECT_GT(busPeak[0], 1e-3f) << "the mix";
        for (int bus = 1; bus < kBuses; ++bus)
        {
            if (!clean.HostBusOn(bus))
                continue;
            const bool carriesAPart =
                phase.multiOutput && bus >= kFirstPartBus && bus < kFirstPartBus + vantrix::kNumParts;
            if (carriesAPart)
                EXPECT_GT(busPeak[static_cast<std::size_t>(bus)], 1e-6f) << "bus " << bus + 1;
            else
                EXPECT_EQ(busPeak[static_cast<std::size_t>(bus)], 0.0f) << "bus " << bus + 1;
        }
    }
}

void ExpectTheVst3sBusesAsTheVst2s()
{
    // The VST2 wrapper hands the processor the host's own channels in the host's order: the VST3's
    // buses must carry the same, bit for bit, and bus p + 2 part p, which sounds on step p.
    DirectlyCalledPlugin vst3(kPluginFormats[0]);
    DirectlyCalledPlugin vst2(kPluginFormats[1]);
    ASSERT_TRUE(vst3.Ready() && vst2.Ready());
    vst3.Restore(true);
    vst2.Restore(true);

    std::array<long, vantrix::kNumParts> onset {};
    onset.fill(-1);
    const int blocks = static_cast<int>(12 * kStepSamples / kBlock);
    for (int block = 0; block < blocks; ++block)
    {
        Channels fromVst3 = MakeChannels();
        Channels fromVst2 = MakeChannels();
        FillWithGarbage(fromVst3, block);
        FillWithGarbage(fromVst2, block + 1);
        vst3.Process(fromVst3);
        vst2.Process(fromVst2);
        for (int c = 0; c < kChannels; ++c)
            ASSERT_TRUE(BitForBit(fromVst3[static_cast<std::size_t>(c)], fromVst2[static_cast<std::size_t>(c)]))
                << "channel " << c << " in block " << block;
        for (int part = 0; part < vantrix::kNumParts; ++part)
        {
            const auto& left = fromVst3[static_cast<std::size_t>(2 * (kFirstPartBus + part))];
            for (int i = 0; i < kBlock && onset[static_cast<std::size_t>(part)] < 0; ++i)
                if (left[static_cast<std::size_t>(i)] != 0.0f)
                    onset[static_cast<std::size_t>(part)] = static_cast<long>(block) * kBlock + i;
        }
    }
    for (int part = 1; part < vantrix::kNumParts; ++part)
    {
        ASSERT_GE(onset[static_cast<std::size_t>(part - 1)], 0) << "part " << part - 1 << " sounds";
        EXPECT_NEAR(
            static_cast<double>(onset[static_cast<std::size_t>(part)] - onset[static_cast<std::size_t>(part - 1)]),
            kStepSamples, 0.1 * kStepSamples)
            << "part " << part << " a step after part " << part - 1;
    }
}

} // namespace vantrix::test::dirty_buffers

namespace
{
class DirtyBuffersHostTest : public ::testing::TestWithParam<vantrix::test::PluginFormatCase>
{};
} // namespace

TEST_P(DirtyBuffersHostTest, EveryOutputComesBackAsFromCleanBuffers)
{
    vantrix::test::dirty_buffers::ExpectEveryOutputAsFromCleanBuffers(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Formats, DirtyBuffersHostTest, ::testing::ValuesIn(vantrix::test::kPluginFormats),
                         vantrix::test::PluginFormatName());

TEST(Vst3Host, EveryBusCarriesWhatTheVst2PlugInsDoesWithEachPartOnItsOwn)
{
    vantrix::test::dirty_buffers::ExpectTheVst3sBusesAsTheVst2s();
}
