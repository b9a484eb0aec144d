#include <gtest/gtest.h>

#include "tests/engine/RouteSetting.h"
#include "engine/parameters/ParameterTable.h"
#include "tests/engine/ParameterIndex.h"
#include "engine/routes/RouteMatrix.h"
#include "engine/modulation/SequencerPitchQuantize.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>

namespace
{
using namespace vorn::param;

using vorn::testing::idx;

struct MatrixFixture
{
    std::array<float, vorn::parameterCount> values {};
    vorn::ActiveRouteList routes {};
    vorn::ModulationSourceValues sources {};

    MatrixFixture()
    {
        for (int i = 0; i < vorn::parameterCount; ++i)
            values[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
        // No routes: the defaults of routes 1 and 2 have depth 0 anyway; clear their sources too.
        values[src1] = 0.0f;
        values[src2] = 0.0f;
    }

    // Route 0-11 from source to the target parameter through the target code that reaches it.
    void setRoute (int route, int source, int target, float depth, float mute = 0.0f)
    {
        vorn::testing::setRouteValues (route, source, target, depth, mute, [this] (int index, float value) { values[(size_t) index] = value; });
    }

    // The working values of one voice after the routes.
    std::array<float, vorn::parameterCount> render()
    {
        const int count = vorn::collectActiveRoutes (values.data(), routes);
        auto working = values;
        vorn::applyRoutes (routes.data(), count, sources, working.data());
        return working;
    }
};

float clampTo (int target, float v)
{
    const auto& info = vorn::parameterTable[(size_t) target];
    return std::min (std::max (v, info.min), info.max);
}

TEST (RouteMatrixTest, AmountIsSourceTimesDepthTimesRangeClamped)
{
    // source code, source value, target id, depth, mute
    const struct { int source; float value; const char* target; float depth; float mute; } cases[] = {
        { 1, 1.0f, "filter1Cutoff", 0.5f, 0.0f },    // +9990 Hz
        { 2, 0.5f, "aScan", 1.0f, 0.0f },
        { 3, 100.0f / 127.0f, "aFold", 0.25f, 0.0f },
        { 4, 0.2f, "aTune", 1.0f, 0.0f },             // key tracking at note 72: +9.6 semitones
        { 5, -1.0f, "bLevel", 0.3f, 0.0f },            // clamped at 0
        { 6, 0.7f, "pm", -0.2f, 0.5f },                // half muted
        { 7, -0.9f, "cBend", 1.0f, 0.0f },
        { 8, 0.3f, "aExtraFM", 1.0f, 0.0f },
        { 9, 1.0f, "fLevel", 1.0f, 0.0f },             // clamped at 1
        { 10, 0.5f, "verbMix", 0.4f, 0.0f },
        { 11, 1.0f, "lfo2Rate", 0.1f, 0.0f },
        { 12, 0.25f, "delayTime", -0.5f, 0.0f },
        { 13, 0.25f, "aTune", 1.0f, 0.0f },            // 0.25 x 48 = 12 semitones
        { 14, 1.0f, "filter2Res", 1.0f, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        MatrixFixture f;
        const int target = idx (c.target);
        f.setRoute (4, c.source, target, c.depth, c.mute);
        f.sources[(size_t) c.source] = c.value;
        const auto& info = vorn::parameterTable[(size_t) target];
        const float expected = clampTo (target, info.defaultValue + c.value * c.depth * (info.max - info.min) * (1.0f - c.mute));
        EXPECT_EQ (f.render()[(size_t) target], expected);
    }

    MatrixFixture f;
    f.setRoute (0, 1, filter1Cutoff, 0.5f);
    f.sources[1] = 1.0f;
    f.values[filter1Cutoff] = 1000.0f;
    EXPECT_FLOAT_EQ (f.render()[filter1Cutoff], 10990.0f);
}

TEST (RouteMatrixTest, RoutesThatDoNotAct)
{
    // depth 0, mute above 0.999999 and source 0 make a route inactive; a nearly full mute still acts.
    const struct { float source; float depth; float mute; bool active; } cases[] = {
        { 1.0f, 0.0f, 0.0f, false },
        { 1.0f, 0.5f, 1.0f, false },
        { 1.0f, 0.5f, 0.9999995f, false },
        { 1.0f, 0.5f, 0.99999f, true },
        { 0.0f, 0.5f, 0.0f, false },
        { 0.9f, 0.5f, 0.0f, false }, // truncates to "Off"
        { 1.9f, 0.5f, 0.0f, true },  // truncates to LFO 1
        { 14.5f, 0.5f, 0.0f, true },
    };
    for (const auto& c : cases)
    {
        MatrixFixture f;
        const auto p = vorn::routeParameters (7);
        f.values[(size_t) p.source] = c.source;
        f.values[(size_t) p.depth] = c.depth;
        f.values[(size_t) p.mute] = c.mute;
        EXPECT_EQ (vorn::collectActiveRoutes (f.values.data(), f.routes), c.active ? 1 : 0)
            << c.source << " " << c.depth << " " << c.mute;
    }

    // Route codes truncate toward zero: source 1.9 reads LFO 1, target 4.99 reads code 4 (aFold).
    MatrixFixture f;
    const auto p = vorn::routeParameters (0);
    f.values[(size_t) p.source] = 1.9f;
    f.values[(size_t) p.mainTarget] = 4.99f;
    f.values[(size_t) p.depth] = 0.5f;
    ASSERT_EQ (vorn::collectActiveRoutes (f.values.data(), f.routes), 1);
    EXPECT_EQ (f.routes[0].source, 1);
    EXPECT_EQ (f.routes[0].target, aFold);
    EXPECT_FLOAT_EQ (f.routes[0].range, 6.0f);
}

TEST (RouteMatrixTest, RefreshedAmountsAreWhatCollectingAgainGives)
{
    // Routes 1, 4 and 9 act (a sequencer route into a tune, quantised), 6 does not; then their depths
    // and mutes move (never to where a route would stop), the rest holding.
    MatrixFixture f;
    f.values[seqQuant] = 2.0f;
    f.setRoute (1, 1, aScan, 0.25f);
    f.setRoute (4, (int) vorn::ModSource::sequencer, aTune, -0.5f, 0.3f);
    f.setRoute (6, 2, filter1Cutoff, 0.0f);
    f.setRoute (9, 3, gain, 1.0f, 0.999f);
    std::int8_t numbers[vorn::routeCount];
    const int count = vorn::collectActiveRoutes (f.values.data(), f.routes, numbers);
    ASSERT_EQ (count, 3);
    EXPECT_EQ (numbers[0], 1);
    EXPECT_EQ (numbers[1], 4);
    EXPECT_EQ (numbers[2], 9);

    const struct { int route; float depth, mute; } moves[] = { { 1, -0.75f, 0.5f }, { 4, 1.0e-30f, 0.999999f }, { 9, 0.125f, -0.0f } };
    for (const auto& m : moves)
    {
        f.values[(size_t) vorn::routeParameters (m.route).depth] = m.depth;
        f.values[(size_t) vorn::routeParameters (m.route).mute] = m.mute;
    }
    vorn::ActiveRouteList again {};
    ASSERT_EQ (vorn::collectActiveRoutes (f.values.data(), again), count);
    vorn::refreshRouteAmounts (f.values.data(), f.routes.data(), numbers, count);
    for (int k = 0; k < count; ++k)
    {
        SCOPED_TRACE (k);
        const auto &a = f.routes[(size_t) k], &b = again[(size_t) k];
        EXPECT_EQ (a.source, b.source);
        EXPECT_EQ (a.target, b.target);
        EXPECT_EQ (std::memcmp (&a.depth, &b.depth, sizeof (float)), 0);
        EXPECT_EQ (std::memcmp (&a.gain, &b.gain, sizeof (float)), 0);
        EXPECT_EQ (a.range, b.range);
        EXPECT_EQ (a.quantize, b.quantize);
        EXPECT_EQ (a.minorScale, b.minorScale);
        EXPECT_EQ (a.minimum, b.minimum);
        EXPECT_EQ (a.maximum, b.maximum);
    }
}

TEST (RouteMatrixTest, ClampAfterEveryRouteMakesOrderMatter)
{
    // Two routes with source value 1 on a target at its maximum: +1 then -0.5 ends at max - range / 2;
    // -0.5 then +1 ends at the maximum.
    const struct { float first, second; float expected; } cases[] = {
        { 1.0f, -0.5f, 0.5f },
        { -0.5f, 1.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        MatrixFixture f;
        f.values[aScan] = 1.0f;
        f.setRoute (2, 11, aScan, c.first);
        f.setRoute (9, 12, aScan, c.second);
        f.sources[11] = 1.0f;
        f.sources[12] = 1.0f;
        EXPECT_FLOAT_EQ (f.render()[aScan], c.expected) << c.first << " then " << c.second;
    }
}

TEST (RouteMatrixTest, SequencerPitchQuantisation)
{
    // seqQuant, target, step value (depth 1), expected change of the target
    const struct { float quant; int target; float step; float expected; } cases[] = {
        { 0.0f, aTune, 0.1f, 0.1f * 48.0f },
        { 1.0f, aTune, 0.1f, 5.0f },       // 4.8 to the nearest semitone
        { 2.0f, aTune, 0.1f, 5.0f },       // the minor-scale note nearest 4.8
        { 1.0f, fTune, -0.03125f, -2.0f }, // -1.5: halves away from zero
        { 1.0f, cTune, 0.125f, 6.0f },
        { 2.0f, bTune, 0.125f, 5.0f },     // 6 lies between 5 and 7: the lower wins
        { 2.0f, eTune, 0.0625f, 3.0f },
        { 1.0f, aScan, 0.1f, 0.1f },       // not a semitone parameter: no quantisation
    };
    for (const auto& c : cases)
    {
        MatrixFixture f;
        f.values[seqQuant] = c.quant;
        f.setRoute (0, 13, c.target, 1.0f);
        f.sources[13] = c.step;
        const auto base = f.values[(size_t) c.target];
        EXPECT_FLOAT_EQ (f.render()[(size_t) c.target] - base, c.expected) << "quant " << c.quant << " target " << c.target;
    }

    // Only the sequencer is quantised.
    MatrixFixture f;
    f.values[seqQuant] = 1.0f;
    f.setRoute (0, 1, aTune, 0.1f);
    f.sources[1] = 1.0f;
    EXPECT_NEAR (f.render()[aTune], 4.8f, 1e-5f);
}

TEST (RouteMatrixTest, MinorScaleAndSemitoneRounding)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { float in, minor, semitone; } cases[] = {
        { 4.2f, 5.0f, 4.0f }, { 6.1f, 7.0f, 6.0f }, { 1.0f, 0.0f, 1.0f }, { -1.0f, -2.0f, -1.0f },
        { 4.8f, 5.0f, 5.0f }, { 0.5f, 0.0f, 1.0f }, { -0.5f, 0.0f, -1.0f }, { 11.0f, 10.0f, 11.0f },
        { 100.0f, 70.0f, 100.0f }, { -100.0f, -60.0f, -100.0f }, { 2.5f, 2.0f, 3.0f },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (vorn::quantizeToMinorScale (c.in), c.minor) << c.in;
        EXPECT_EQ (vorn::quantizeToSemitone (c.in), c.semitone) << c.in;
    }
    EXPECT_EQ (vorn::quantizeToMinorScale (nan), 0.0f);
}

TEST (RouteMatrixTest, UnisonSharingDecision)
{
    // source, target, shares
    const struct { int source; int target; bool shares; } cases[] = {
        { 1, aScan, true },
        { 7, aScan, false },          // random into a voice parameter
        { 8, filter1On - 1, false },  // 287 is still a voice parameter
        { 7, filter1Cutoff, false },  // the filters act per voice too
        { 8, filter2Mix, false },
        { 7, distDrive, true },       // effects targets: only layer 0's value is heard
        { 8, verbMix, true },
        { 1, lfoRate, false },
        { 3, lfo3Rate, false },
        { 13, aTune, true },
    };
    for (const auto& c : cases)
    {
        vorn::ActiveRoute r;
        r.source = c.source;
        r.target = c.target;
        EXPECT_EQ (vorn::canShareModulation (true, &r, 1), c.shares) << c.source << " -> " << c.target;
        EXPECT_FALSE (vorn::canShareModulation (false, &r, 1));
    }
    EXPECT_TRUE (vorn::canShareModulation (true, nullptr, 0));
}

} // namespace
