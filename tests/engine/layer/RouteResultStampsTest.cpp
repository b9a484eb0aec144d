// Voices whose route results are the same bit for bit share a stamp; any other voice takes a new one.
#include <gtest/gtest.h>

#include "engine/dsp/InstructionLevel.h"
#include "engine/layer/RouteResultStamps.h"

#include <limits>
#include <memory>

namespace
{
TEST (RouteResultStampsTest, SameResultsAreTheSameBitsOverTheRoutesAndSubSamplesAsked)
{
    constexpr int end = 37, count = 5;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A change to voice 1's results (route, sub-sample, value) against voice 0's; same or not.
    const struct { const char* name; int route; int sub; float value; bool same; } cases[] = {
        { "nothing changed", 0, 0, 0.0f, true },
        { "first route, first sub-sample", 0, 0, 0.5f, false },
        { "last route asked, last sub-sample", count - 1, end - 1, 0.5f, false },
        { "a route past those asked", count, 3, 0.5f, true },
        { "a sub-sample past the end", 2, end, 0.5f, true },
        { "zero against minus zero", 3, 10, -0.0f, false },
        { "the same NaN on both", 1, 5, nan, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto rows = std::make_unique<vorn::RouteResultRows>();
        for (int s = 0; s < vorn::EngineLayer::maxRunSubSamples; ++s)
            for (int v = 0; v < vorn::EngineLayer::numVoices; ++v)
                for (int r = 0; r < vorn::routeCount; ++r)
                    (*rows)[(size_t) s][(size_t) v][(size_t) r] = (float) (s * 0.01 + r * 0.1);
        if (c.value != c.value)
            (*rows)[(size_t) c.sub][0][(size_t) c.route] = c.value;
        (*rows)[(size_t) c.sub][1][(size_t) c.route] = c.value;
        if (c.same && c.value == c.value && c.route < count && c.sub < end)
            (*rows)[(size_t) c.sub][0][(size_t) c.route] = c.value;
        for (const auto level : vorn::offeredInstructionLevels())
        {
            SCOPED_TRACE (vorn::instructionLevelName (level));
            const vorn::InstructionLevelSetting setting (level);
            EXPECT_EQ (vorn::sameRouteResults (*rows, count, 0, 1, end), c.same);
            EXPECT_EQ (vorn::sameRouteResults (*rows, count, 1, 0, end), c.same);
            EXPECT_TRUE (vorn::sameRouteResults (*rows, count, 2, 3, end));
        }
    }
}

TEST (RouteResultStampsTest, ResultsTakenRouteByRouteAreComparedWhereEachRouteTakesThem)
{
    constexpr int end = 20, count = 6;
    // Voices 0 and 1 differ at one route in the layer's own rows and at another in the taken rows.
    const auto own = std::make_unique<vorn::RouteResultRows>();
    const auto taken = std::make_unique<vorn::RouteResultRows>();
    for (int s = 0; s < vorn::EngineLayer::maxRunSubSamples; ++s)
        for (int v = 0; v < vorn::EngineLayer::numVoices; ++v)
            for (int r = 0; r < vorn::routeCount; ++r)
                (*own)[(size_t) s][(size_t) v][(size_t) r] = (*taken)[(size_t) s][(size_t) v][(size_t) r] = (float) (s + r * 0.5);
    constexpr int ownDiffers = 1, takenDiffers = 4;
    (*own)[7][1][ownDiffers] = -1.0f;
    (*taken)[end - 1][1][takenDiffers] = -1.0f;
    // Which routes take the taken rows, how many routes are compared; whether voices 0 and 1 read the
    // same results.
    const struct { const char* name; unsigned takenRoutes; int count; bool same; } cases[] = {
        { "every route its own", 0u, count, false },
        { "every route taken", 0x3fu, count, false },
        { "the routes that differ each from the rows where they agree", 1u << ownDiffers, count, true },
        { "both differing routes from the rows where they differ", 1u << takenDiffers, count, false },
        { "the own difference taken, the taken one too", (1u << ownDiffers) | (1u << takenDiffers), count, false },
        { "the taken difference past the routes compared", (1u << ownDiffers) | (1u << takenDiffers), takenDiffers, true },
        { "taken and own routes interleaved, the taken difference from the own rows", 0xaau, count, true },
        { "no route compared", 0x3u, 0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const vorn::RouteResultRows* resultsOf[vorn::routeCount];
        for (int r = 0; r < vorn::routeCount; ++r)
            resultsOf[r] = ((c.takenRoutes >> r) & 1) != 0 ? taken.get() : own.get();
        for (const auto level : vorn::offeredInstructionLevels())
        {
            SCOPED_TRACE (vorn::instructionLevelName (level));
            const vorn::InstructionLevelSetting setting (level);
            EXPECT_EQ (vorn::sameRouteResults (resultsOf, c.count, 0, 1, end), c.same);
            EXPECT_EQ (vorn::sameRouteResults (resultsOf, c.count, 1, 0, end), c.same);
        }
    }
}

TEST (RouteResultStampsTest, AVoiceTakesTheStampOfTheVoiceStampedJustBeforeItsLikeness)
{
    std::uint64_t counter = 41;
    vorn::RouteResultStamps stamps (counter);
    // voice, the voice its results are like (-1: none), stamp expected (as the stamp of the step named,
    // or -1 for a new one)
    const struct { int voice; int like; int stampOfStep; } steps[] = {
        { 0, -1, -1 }, // the first voice: a new stamp
        { 1, 0, 0 },   // like the voice stamped before it
        { 1, 0, 0 },   // asked again
        { 3, 2, -1 },  // like a voice that took no stamp
        { 4, 3, 3 },
        { 5, -1, -1 }, // like none
        { 6, 4, -1 },  // like a voice stamped earlier, not just before
    };
    std::uint64_t given[std::size (steps)] {};
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& s = steps[i];
        given[i] = stamps.stampFor (s.voice, s.like);
        if (s.stampOfStep >= 0)
            EXPECT_EQ (given[i], given[(size_t) s.stampOfStep]) << "step " << i;
        else
            for (size_t j = 0; j < i; ++j)
                EXPECT_NE (given[i], given[j]) << "step " << i << " against " << j;
        EXPECT_NE (given[i], 0u);
    }
    // A later run's stamps never repeat this one's.
    vorn::RouteResultStamps later (counter);
    const auto next = later.stampFor (0, -1);
    for (const auto g : given)
        EXPECT_NE (next, g);
}
} // namespace
