// A sample player shared by two parts renders once per sample, with the set-up and into the pair
// of the part that triggered it last.

#include "engine/SharedPlayerRouting.h"
#include "engine/voices/Generator.h"

#include <gtest/gtest.h>

using namespace vantrix;

namespace
{

/** How many parts render each player in one sample, and into which pair. */
struct SampleRouting
{
    int renders[kNumParts] {};
    int pairOf[kNumParts];
};

SampleRouting RouteOneSample(const SharedPlayerRouting& routing, const Generator* const (&players)[kNumParts],
                             const Generator* const (&distinct)[kNumParts])
{
    SampleRouting result;
    for (int& pair : result.pairOf)
        pair = -1;
    for (int part = 0; part < kNumParts; ++part)
    {
        const int pair = routing.RenderingPart(part);
        if (pair < 0)
            continue;
        for (int i = 0; i < kNumParts; ++i)
            if (distinct[i] == players[part])
            {
                ++result.renders[i];
                result.pairOf[i] = pair;
            }
    }
    return result;
}

} // namespace

TEST(SharedPlayerRouting, ASharedPlayerRendersOnceIntoThePairOfItsLastTrigger)
{
    VoiceContext context;
    Generator kick(context), tomAndClap(context);
    const Generator* players[kNumParts] {};
    players[PartBD] = &kick;
    players[PartHT] = &tomAndClap;
    players[PartCP] = &tomAndClap;
    const Generator* const distinct[kNumParts] = { &kick, &tomAndClap };

    SharedPlayerRouting routing;
    routing.SetPlayers(players);
    auto sample = RouteOneSample(routing, players, distinct);
    EXPECT_EQ(sample.renders[0], 1);
    EXPECT_EQ(sample.renders[1], 1) << "one render per sample, not one per part";
    EXPECT_EQ(sample.pairOf[1], PartHT) << "before any trigger: the lower part";

    routing.Triggered(PartCP);
    sample = RouteOneSample(routing, players, distinct);
    EXPECT_EQ(sample.renders[1], 1);
    EXPECT_EQ(sample.pairOf[1], PartCP);

    // The next step chooses the same players again: the player stays with its last trigger.
    routing.SetPlayers(players);
    EXPECT_EQ(RouteOneSample(routing, players, distinct).pairOf[1], PartCP);

    routing.Triggered(PartHT);
    EXPECT_EQ(RouteOneSample(routing, players, distinct).pairOf[1], PartHT);

    // The clap triggers it last, then leaves it: it goes back to the high tom.
    routing.Triggered(PartCP);
    players[PartCP] = nullptr;
    routing.SetPlayers(players);
    EXPECT_EQ(RouteOneSample(routing, players, distinct).pairOf[1], PartHT);
    EXPECT_EQ(routing.RenderingPart(PartCP), -1);
    EXPECT_EQ(routing.RenderingPart(PartSD), -1) << "no player, nothing to render";
}
