/*
 * Checks the functions that handle a whole run of sub-samples at once, bit for bit. The main path
 * writes routes into a parameter array, collects the active ones, orders them by target and
 * compares applyRoutesRun with a reference that calls applyRoutes once per sub-sample. The later
 * tests build rows of floats by hand to check which results move, how results are copied and
 * whether two voices read the same sources. Bits are compared because a NaN does not equal itself
 * and -0 equals +0, so comparing values would reject good results and miss a lost sign.
 */
#include <gtest/gtest.h>

#include "tests/engine/RouteSetting.h"
#include "engine/dsp/InstructionLevel.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/routes/RouteMatrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <vector>

namespace
{
using namespace vorn::param;

// Source values over a run that reach the clamps, the quantisers' edges and the odd floats.
float runSourceValue (int source, int i)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    // 1.0e-40f is below the smallest normal float, so flushing it to zero would show in the bits.
    // The two values of magnitude 3.0e38 are finite but overflow once multiplied by a wide
    // parameter range.
    const float odd[] { std::numeric_limits<float>::quiet_NaN(), inf, -inf, -0.0f, 1.0e-40f, 3.0e38f, -3.0e38f };
    // One value in eleven is odd, picked by the same sum modulo 7. Sums 5, 16, 27, 38, 49, 60 and
    // 71 pick entries 5, 2, 6, 3, 0, 4 and 1, so 77 successive sub-samples meet all seven; short
    // runs meet few or none.
    if ((i + source) % 11 == 5)
        return odd[(size_t) ((i + source) % 7)];
    // The unsigned product wraps, which makes a repeatable hash without any generator state: a
    // failing case gives the same values when run again.
    const std::uint32_t h = (std::uint32_t) (source * 7919 + i * 104729) * 2654435761u;
    // The shift leaves 24 bits, which a float holds exactly. Dividing by 2^24 gives 0 up to just
    // below 1, and the scaling spreads that over -1.5 up to just below 1.5, beyond the ±1 range so
    // that clamps are reached.
    return ((float) (h >> 8) / 16777216.0f) * 3.0f - 1.5f;
}

// One set of routes to run. Only the first routeCount entries of routes are read; the aggregate
// initialiser leaves the others at zero.
struct RouteRunCase
{
    const char* name;
    struct Route { int source, target; float depth, mute; } routes[vorn::routeCount];
    int routeCount;
    // 0 leaves sequencer routes unquantised, 1 rounds their pitch change to semitones and 2 to the
    // minor scale.
    float seqQuant;
};

// The results of applyRoutes sub-sample by sub-sample against applyRoutesRun over the whole run,
// bit for bit, each source kept at its own stride (0 holds it). With leftOutTargets, the run works out
// only the routes to other targets: the places of the others before the last one worked out hold 0,
// the rest are not written.
void expectRunMatchesSubSamples (const RouteRunCase& c, int subSamples, std::initializer_list<int> leftOutTargets = {})
{
    std::array<float, vorn::parameterCount> values {};
    for (int i = 0; i < vorn::parameterCount; ++i)
        values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    // Clears all routes before setting those of the case, so that a route present in the defaults
    // cannot join the collected list and shift the result columns.
    for (int r = 0; r < vorn::routeCount; ++r)
        vorn::testing::setRouteValues (r, 0, aScan, 0.0f, 0.0f, [&] (int index, float value) { values[(size_t) index] = value; });
    for (int r = 0; r < c.routeCount; ++r)
        vorn::testing::setRouteValues (r, c.routes[r].source, c.routes[r].target, c.routes[r].depth, c.routes[r].mute,
                                       [&] (int index, float value) { values[(size_t) index] = value; });
    values[seqQuant] = c.seqQuant;

    // From here on a route is known by its place in this collected list. The bits of leftOut and
    // the columns of the results use that place too.
    vorn::ActiveRouteList routes {};
    const int count = vorn::collectActiveRoutes (values.data(), routes);

    constexpr int maxStride = 3;
    // These vectors own the values that run points to, so they have to stay alive and unresized
    // until the last applyRoutesRun call.
    std::vector<float> sourceRows[vorn::modSourceCount];
    vorn::RouteSourceRun run;
    for (int s = 1; s < vorn::modSourceCount; ++s)
    {
        // Strides cycle through 1, 2, 3 and 0, so sources 4, 8 and 12 are held. A held source
        // still needs one value, hence the minimum size of 1. Source 2 over 3 sub-samples gets 6
        // floats with its values at 0, 2 and 4; the gaps stay 0, so reading with a wrong stride
        // changes the result.
        const int stride = s % (maxStride + 1);
        sourceRows[s].assign ((size_t) std::max (1, subSamples * stride), 0.0f);
        for (int i = 0; i < (stride == 0 ? 1 : subSamples); ++i)
            sourceRows[s][(size_t) (i * stride)] = runSourceValue (s, i);
        run.values[s] = sourceRows[s].data();
        run.strides[s] = stride;
    }

    // The five columns beyond the last possible route belong to no route, so a write that runs
    // past the end of a row is noticed.
    constexpr int resultStride = vorn::routeCount + 5;
    std::uint32_t leftOut = 0;
    // One past the last route worked out. With routes 7, 9 and 11 of 12 left out it ends at 11:
    // columns 7 and 9 must hold 0, while column 11 must keep its fill value.
    int workedOutEnd = 0;
    for (int r = 0; r < count; ++r)
    {
        if (std::find (leftOutTargets.begin(), leftOutTargets.end(), routes[(size_t) r].target) != leftOutTargets.end())
            leftOut |= 1u << r;
        else
            workedOutEnd = r + 1;
    }
    // A set bit means the route is left out, not kept. The bits were chosen by target, so routes
    // that share a target leave together and no group is split.
    const auto order = vorn::keepRouteGroups (vorn::orderRoutesByTarget (routes.data(), count), leftOut);

    for (const auto level : vorn::offeredInstructionLevels())
    {
        // The setting object lives until the end of the loop body, so the reference below is
        // worked out while it is in place as well.
        const vorn::InstructionLevelSetting setting (level);
        // The fill value marks places that must not be written. It is made afresh for each level,
        // so results of an earlier level cannot hide a missing write.
        std::vector<float> results ((size_t) (subSamples * resultStride), -12345.0f);
        vorn::applyRoutesRun (routes.data(), order, run, subSamples, values.data(), results.data(), resultStride);

        for (int i = 0; i < subSamples; ++i)
        {
            vorn::ModulationSourceValues sources {};
            for (int s = 1; s < vorn::modSourceCount; ++s)
                sources[(size_t) s] = run.values[s][(size_t) (i * run.strides[s])];
            // Each sub-sample starts again from the unmodulated values, so nothing carries over
            // from the one before. All routes are applied here, even the left-out ones, as those
            // only change other targets.
            auto working = values;
            vorn::applyRoutes (routes.data(), count, sources, working.data());
            for (int r = 0; r < resultStride; ++r)
            {
                const bool workedOut = r < count && ((leftOut >> r) & 1) == 0;
                // Routes with a shared target all expect its final value, after the last of them.
                // In the first case columns 0, 1 and 8 all hold the finished aScan, not the steps
                // in between.
                const float expected = workedOut ? working[(size_t) routes[(size_t) r].target] : r < workedOutEnd ? 0.0f : -12345.0f;
                const float got = results[(size_t) (i * resultStride + r)];
                // A failing ASSERT returns from this helper alone, so the calling test goes on
                // with its next length or case.
                ASSERT_EQ (std::memcmp (&expected, &got, sizeof (float)), 0)
                    << c.name << ": " << subSamples << " sub-samples, sub-sample " << i << " route " << r << ": " << got
                    << " instead of " << expected << " at " << vorn::instructionLevelName (level);
            }
        }
    }
}

TEST (RouteRunTest, RunMatchesSubSampleBySubSample)
{
    const RouteRunCase cases[] = {
        { "every source, targets shared and clamped, some muted",
          { { 1, aScan, 0.7f, 0.0f }, { 2, aScan, -0.9f, 0.0f }, { 3, filter1Cutoff, 0.5f, 0.3f }, { 4, aTune, 1.0f, 0.0f },
            { 5, pm, -0.4f, 0.0f }, { 6, bLevel, 1.0f, 0.0f }, { 7, aFold, 0.25f, 0.5f }, { 8, verbMix, 0.6f, 0.0f },
            { 9, aScan, 1.0f, 0.0f }, { 10, lfo2Rate, 0.1f, 0.0f }, { 11, bLevel, -1.0f, 0.0f }, { 14, filter2Res, 0.8f, 0.0f } },
          12, 0.0f },
        { "sequencer to semitones, whole semitones",
          { { 13, aTune, 0.3f, 0.0f }, { 13, cTune, -0.2f, 0.0f }, { 1, aTune, 0.1f, 0.0f }, { 13, aScan, 0.5f, 0.0f } },
          4, 1.0f },
        { "sequencer to semitones, minor scale",
          { { 13, bTune, 0.9f, 0.0f }, { 12, bTune, 0.05f, 0.0f }, { 13, fTune, 1.0f, 0.25f } }, 3, 2.0f },
        { "held sources only", { { 3, aFold, 0.5f, 0.0f }, { 4, aFold, 0.5f, 0.0f }, { 8, bScan, 1.0f, 0.0f } }, 3, 0.0f },
        { "no route", {}, 0, 0.0f },
    };
    // The lengths mix multiples of four with others, such as 133 = 33 x 4 + 1, so that leftover
    // sub-samples at the end of a run are covered too. With no route, no place of the results may
    // be written.
    for (const auto& c : cases)
        for (const int subSamples : { 1, 3, 4, 7, 64, 133 })
            expectRunMatchesSubSamples (c, subSamples);
}

TEST (RouteRunTest, RunOfSomeTargetsWorksOutTheirRoutesAlone)
{
    // Routes into shared and clamped targets, sequencer routes quantised: whole target groups left out
    // in front of, between and behind the routes worked out.
    const RouteRunCase every { "every source",
                               { { 1, aScan, 0.7f, 0.0f }, { 2, aScan, -0.9f, 0.0f }, { 3, filter1Cutoff, 0.5f, 0.3f },
                                 { 13, aTune, 1.0f, 0.0f }, { 5, pm, -0.4f, 0.0f }, { 6, bLevel, 1.0f, 0.0f },
                                 { 7, aFold, 0.25f, 0.5f }, { 8, verbMix, 0.6f, 0.0f }, { 9, aScan, 1.0f, 0.0f },
                                 { 10, lfo2Rate, 0.1f, 0.0f }, { 11, bLevel, -1.0f, 0.0f }, { 14, filter2Res, 0.8f, 0.0f } },
                               12, 1.0f };
    // The last two calls are the extremes. Leaving out all targets but aTune works out route 3
    // alone, so columns 0 to 2 hold 0 and the rest stay unwritten; leaving out aTune as well must
    // write nothing at all.
    for (const int subSamples : { 1, 7, 64 })
    {
        expectRunMatchesSubSamples (every, subSamples, { aScan });
        expectRunMatchesSubSamples (every, subSamples, { aTune, bLevel });
        expectRunMatchesSubSamples (every, subSamples, { filter2Res, lfo2Rate, verbMix });
        expectRunMatchesSubSamples (every, subSamples, { aScan, filter1Cutoff, pm, bLevel, aFold, verbMix, lfo2Rate, filter2Res });
        expectRunMatchesSubSamples (every, subSamples, { aScan, filter1Cutoff, aTune, pm, bLevel, aFold, verbMix, lfo2Rate, filter2Res });
    }
}

TEST (RouteRunTest, MovingResultsAreThoseWhoseBitsChange)
{
    // Rows of 12 results (stride 20); the change, if any, is written into one row at one route.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.50000006f is the next float above 0.5f, the smallest change there can be. In the case with
    // 7 rows, row 3 changes and row 4 is back at the old value, so comparing just the first and
    // last rows would miss it. A single row has nothing to differ from and never moves.
    const struct { const char* name; int rows; int count; int row; int route; float from; float to; bool moves; } cases[] = {
        { "no change", 64, 12, 0, 0, 0.0f, 0.0f, false },
        { "the last row's last route", 64, 12, 63, 11, 0.5f, 0.50000006f, true },
        { "a route past the counted ones", 64, 5, 40, 6, 1.0f, 2.0f, false },
        { "the fifth of five", 7, 5, 3, 4, 1.0f, 2.0f, true },
        { "the first of one", 2, 1, 1, 0, 3.0f, -3.0f, true },
        { "+0 to -0", 16, 12, 9, 2, 0.0f, -0.0f, true },
        { "the same NaN", 16, 12, 9, 2, nan, nan, false },
        { "one row", 1, 12, 0, 3, 1.0f, 2.0f, false },
    };
    constexpr int stride = 20;
    for (const auto& c : cases)
    {
        std::vector<float> rows ((size_t) (c.rows * stride), 0.0f);
        for (int i = 0; i < c.rows; ++i)
            for (int r = 0; r < vorn::routeCount; ++r)
                rows[(size_t) (i * stride + r)] = r == c.route ? c.from : (float) r * 0.25f;
        rows[(size_t) (c.row * stride + c.route)] = c.to;

        for (const auto level : vorn::offeredInstructionLevels())
        {
            const vorn::InstructionLevelSetting setting (level);
            bool moving[vorn::routeCount];
            // Starts as true so that a false has to come from the call, not from a flag it left
            // alone.
            std::fill (std::begin (moving), std::end (moving), true);
            vorn::findMovingRouteResults (rows.data(), stride, c.rows, c.count, moving);
            for (int r = 0; r < c.count; ++r)
                EXPECT_EQ (moving[r], c.moves && r == c.route) << c.name << ", route " << r << " at " << vorn::instructionLevelName (level);
        }
    }
}

// A voice's rows copied for another: the first width values of each row, bit for bit (a NaN's payload
// and a zero's sign too), the rest of the rows left as they were.
TEST (RouteRunTest, CopiedResultsAreTheRowsBitsUpToTheWidth)
{
    constexpr int stride = 17, subSamples = 9;
    std::vector<float> from ((size_t) (subSamples * stride));
    for (size_t i = 0; i < from.size(); ++i)
    {
        // The bit pattern is built as an integer and copied in, because converting the integer to
        // a float would give its numeric value and lose the NaN payloads.
        const std::uint32_t bits = 0x7fc00001u + (std::uint32_t) i * 0x9e3779b1u; // NaNs with payloads, ordinary values
        std::memcpy (&from[i], &bits, sizeof (bits));
    }
    from[5] = -0.0f;
    for (const auto level : vorn::offeredInstructionLevels())
        for (int width = 0; width <= vorn::routeCount; ++width)
        {
            const vorn::InstructionLevelSetting setting (level);
            // A new target for each width: values copied for a wider or narrower one would
            // otherwise hide a wrong count. At width 0 it must stay 3.0 throughout.
            std::vector<float> to (from.size(), 3.0f);
            vorn::copyRouteResultsRun (from.data(), to.data(), subSamples, width, stride);
            for (int i = 0; i < subSamples; ++i)
                for (int r = 0; r < stride; ++r)
                {
                    const size_t at = (size_t) (i * stride + r);
                    const float want = r < width ? from[at] : 3.0f;
                    ASSERT_EQ (std::memcmp (&to[at], &want, sizeof (float)), 0)
                        << "width " << width << ", row " << i << ", value " << r << " at " << vorn::instructionLevelName (level);
                }
        }
}

} // namespace

namespace
{
// Two voices' sources are alike for a run where every source a route of the order reads has the same
// bits over the run's sub-samples (held ones once); the others may differ.
TEST (RouteRunTest, SourcesAreAlikeWhereEveryRoutedValueHasTheSameBits)
{
    constexpr int lfo1 = 1, velocity = 3, lfo2 = 5, n = 16;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // where voice b's value of a source differs from voice a's (sub-sample, value; -1: nowhere), the
    // stride of b's LFO 1 row (0 holds it), the run's length and whether route 1 is left out of the order
    const struct { const char* name; int source; int at; float value; int stride; int subSamples; bool leaveOutSecond; bool alike; } cases[] = {
        { "the same values", lfo1, -1, 0.0f, 1, n, false, true },
        { "the last value differs", lfo1, n - 1, 0.25f, 1, n, false, false },
        { "past the run's end", lfo1, n - 1, 0.25f, 1, n - 1, false, true },
        { "-0 against +0", lfo1, 3, -0.0f, 1, n, false, false },
        { "a NaN against its copy", lfo1, -1, 0.0f, 1, n, false, true },
        { "every eighth value of a strided row", lfo1, 9, 0.5f, 8, n, false, false },
        { "a held value differs", velocity, 0, 0.9f, 1, n, false, false },
        { "a source no route reads", lfo2, 4, 0.5f, 1, n, false, true },
        { "a source only a left-out route reads", velocity, 0, 0.9f, 1, n, true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // rowB has room for the widest stride used, 8: its last value lies at 15 x 8 = 120 of 128.
        std::vector<float> rowA (n), rowB (8 * n), otherA (n, 0.1f), otherB (n, 0.1f);
        // Both voices get the NaN at sub-sample 7 with the same bits, so comparing them as floats
        // would wrongly call the rows different.
        for (int i = 0; i < n; ++i)
            rowA[(size_t) i] = i == 7 ? nan : 0.05f * (float) i;
        for (int i = 0; i < n; ++i)
            rowB[(size_t) (i * c.stride)] = rowA[(size_t) i];
        float heldA = 0.5f, heldB = 0.5f;
        if (c.at >= 0 && c.source == lfo1)
            rowB[(size_t) (c.at * c.stride)] = c.value;
        else if (c.at >= 0 && c.source == lfo2)
            otherB[(size_t) c.at] = c.value;
        else if (c.at >= 0)
            heldB = c.value;

        vorn::RouteSourceRun a, b;
        // All sources first point at the held value, and lfo1 and lfo2 then get rows of their own.
        // Velocity keeps the held one, which is why its cases change heldB.
        for (int s = 0; s < vorn::modSourceCount; ++s)
        {
            a.values[s] = &heldA;
            b.values[s] = &heldB;
        }
        a.values[lfo1] = rowA.data();
        a.strides[lfo1] = 1;
        b.values[lfo1] = c.stride == 0 ? rowA.data() : rowB.data();
        b.strides[lfo1] = c.stride;
        a.values[lfo2] = otherA.data();
        a.strides[lfo2] = 1;
        b.values[lfo2] = otherB.data();
        b.strides[lfo2] = 1;

        vorn::ActiveRoute routes[2];
        routes[0].source = lfo1;
        routes[0].target = aScan;
        routes[1].source = velocity;
        routes[1].target = bScan;
        auto order = vorn::orderRoutesByTarget (routes, 2);
        // Bit 1 takes out the route that reads velocity, so heldB at 0.9 against heldA at 0.5 no
        // longer counts and the width drops from 2 to 1.
        if (c.leaveOutSecond)
            order = vorn::keepRouteGroups (order, 1u << 1);
        EXPECT_EQ (vorn::sameRouteSourcesRun (routes, order, a, b, c.subSamples), c.alike);
        EXPECT_EQ (vorn::routeRunWidth (order), c.leaveOutSecond ? 1 : 2);
    }
}
} // namespace
