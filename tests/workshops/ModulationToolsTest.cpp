/*
 * Checks the editing functions behind the modulation pages as plain calculations. The tool tests
 * pass a table, a parameter lookup and a random source to the planner and compare the writes it
 * returns, without a processor to apply them to. The graph tests edit contours and tables directly
 * and check point order, limits, plot geometry, snapping and lanes.
 */
#include "engine/parameters/ParameterTable.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationTools.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace vorn::param;

// Rises from 0.025 to 0.8 with no value repeated, so an entry that ends up in the wrong place is
// noticed.
vorn::StepTable ramp()
{
    vorn::StepTable t {};
    for (int i = 0; i < 32; ++i)
        t[(size_t) i] = (float) (i + 1) / 40.0f;
    return t;
}

// The page's tools as a table: which entries move and where their values come from.
TEST (ModulationToolsTest, TableToolsTransformTheirEntries)
{
    const auto src = ramp();
    std::map<int, float> values { { seqSteps, 5.0f } };
    // Parameters that a test has not set read as 0. Here only the step count is set, to 5, which
    // limits the sequencer tools to the first five entries.
    auto valueOf = [&values] (int p) { return values.count (p) ? values[p] : 0.0f; };
    // Returns a fixed number so that the result can be predicted: 0.75 becomes 0.5 in the table,
    // as 2 * 0.75 - 1 gives.
    auto noRandom = [] { return 0.75; };

    struct Case
    {
        int source, tool;
        std::function<float (int)> expected; // entry c of the result
    };
    // LFO tools work on all 32 entries and sequencer tools on the first five. Smoothing wraps
    // around the ends: entry 0 becomes (2 * 0.025 + 0.8 + 0.05) / 4 = 0.225. In the shifts, adding
    // 1 takes the next step and adding 4 modulo 5 the previous one, so entry 4 receives entry 0 or
    // the reverse. LFO tools 3 and 4 are checked by their properties further down.
    const Case cases[] = {
        { 0, 0, [&] (int c) { return -src[(size_t) c]; } },
        { 0, 1, [&] (int c) { return src[(size_t) (31 - c)]; } },
        { 0, 2, [&] (int c) { return (2 * src[(size_t) c] + src[(size_t) ((c + 31) % 32)] + src[(size_t) ((c + 1) % 32)]) * 0.25f; } },
        { 0, 5, [] (int c) { return (float) std::sin (2.0 * juce::MathConstants<double>::pi * c / 32.0); } },
        { 3, 0, [&] (int c) { return c < 5 ? -src[(size_t) c] : src[(size_t) c]; } },
        { 3, 1, [&] (int c) { return c < 5 ? src[(size_t) (4 - c)] : src[(size_t) c]; } },
        { 3, 2, [&] (int c) { return c < 5 ? src[(size_t) ((c + 1) % 5)] : src[(size_t) c]; } },
        { 3, 3, [&] (int c) { return c < 5 ? src[(size_t) ((c + 4) % 5)] : src[(size_t) c]; } },
        { 3, 4, [&] (int c) { return c < 5 ? 0.5f : src[(size_t) c]; } },
        { 3, 5, [&] (int c) { return c < 5 ? 0.0f : src[(size_t) c]; } },
    };

    for (const auto& c : cases)
    {
        const auto writes = planModulationTool (c.source, c.tool, src, valueOf, noRandom);
        ASSERT_TRUE (writes.writesTable);
        for (int i = 0; i < 32; ++i)
            EXPECT_FLOAT_EQ (writes.table[(size_t) i], c.expected (i)) << "source " << c.source << " tool " << c.tool << " entry " << i;
    }

    // "Curve -" and "Curve +" keep the sign and leave 0, 1 and -1 unchanged.
    vorn::StepTable fixed {};
    fixed[1] = 1.0f;
    fixed[2] = -1.0f;
    fixed[3] = -0.25f;
    for (const int tool : { 3, 4 })
    {
        const auto w = planModulationTool (0, tool, fixed, valueOf, noRandom);
        EXPECT_EQ (w.table[0], 0.0f);
        EXPECT_FLOAT_EQ (w.table[1], 1.0f);
        EXPECT_FLOAT_EQ (w.table[2], -1.0f);
        EXPECT_LT (w.table[3], 0.0f);
    }
}

// "Shift <" on five steps moves gates, probabilities and ties of steps 1-5 with the values; steps
// 6-32 are not written. Envelope pages set their three curves to 0 whatever the tool.
TEST (ModulationToolsTest, StepParametersMoveWithTheValues)
{
    std::map<int, float> values { { seqSteps, 5.0f } };
    for (int i = 0; i < 32; ++i)
    {
        // The first five gates are 0, 0.1, 0.2, 0.3 and 0.4, all different, so a rotation by the
        // wrong amount shows.
        values[seqGate1 + i] = 0.1f * (float) (i % 10);
        values[seqChance1 + i] = 0.05f * (float) (i % 20);
        values[seqTie1 + i] = (float) (i % 2);
    }
    auto valueOf = [&values] (int p) { return values.count (p) ? values[p] : 0.0f; };

    const auto writes = planModulationTool (3, 2, ramp(), valueOf, [] { return 0.0; });
    // Three kinds of parameter times five steps. Together with the fifteen lookups below, this
    // proves that no other parameter is written.
    ASSERT_EQ (writes.parameters.size(), 15u);
    std::map<int, float> written (writes.parameters.begin(), writes.parameters.end());
    for (const int first : { seqGate1, seqChance1, seqTie1 })
        for (int j = 0; j < 5; ++j)
            EXPECT_FLOAT_EQ (written.at (first + j), values[first + (j + 1) % 5]) << first << " " << j;

    // Tool 0 changes the values alone and leaves gates, probabilities and ties where they are.
    EXPECT_TRUE (planModulationTool (3, 0, ramp(), valueOf, [] { return 0.0; }).parameters.empty());

    for (const int tool : { 0, 3, 5 })
    {
        const auto w = planModulationTool (6, tool, ramp(), valueOf, [] { return 0.0; });
        EXPECT_FALSE (w.writesTable);
        const std::vector<std::pair<int, float>> expected { { ampAttackCurve, 0.0f }, { ampDecayCurve, 0.0f }, { ampReleaseCurve, 0.0f } };
        EXPECT_EQ (w.parameters, expected);
    }
}

// Contour point edits: inserts, removals and moves keep the contour valid.
TEST (ModulationGraphEditsTest, PointEditsKeepTheContourValid)
{
    vorn::Breakpoints c;
    c.enabled = true;
    c.count = 3;
    c.points[0] = { 0.0f, -1.0f, 0.0f };
    c.points[1] = { 0.5f, 1.0f, 0.0f };
    c.points[2] = { 1.0f, -1.0f, 0.0f };

    // Before the last point, after every point at or before t (an equal x included).
    struct Insert { float t; int expectedIndex; };
    // A time of 0.5 equals the middle point and goes after it, at index 2. Times 0 and 1 are
    // refused with -1, and the contour stays valid in either case.
    for (const auto& ins : { Insert { 0.25f, 1 }, Insert { 0.5f, 2 }, Insert { 0.0f, -1 }, Insert { 1.0f, -1 } })
    {
        auto copy = c;
        EXPECT_EQ (insertBreakpoint (copy, ins.t, 0.5f), ins.expectedIndex) << ins.t;
        EXPECT_TRUE (copy.isValid());
    }

    auto full = c;
    // Inserting at the same time again and again is allowed, so the loop ends only when the
    // contour is full, after 62 inserts on top of the first 3 points.
    while (insertBreakpoint (full, 0.75f, 0.0f) >= 0) {}
    EXPECT_EQ (full.count, 65);
    EXPECT_TRUE (full.isValid());

    auto moved = c;
    // Both coordinates are limited: 2.0 stops at the next point's x and 3.0 at the top value 1.
    // The two end points below keep their x whatever time is asked for.
    moveBreakpoint (moved, 1, 2.0f, 3.0f);
    EXPECT_EQ (moved.points[1].x, 1.0f) << "stops at the next point";
    EXPECT_EQ (moved.points[1].y, 1.0f);
    moveBreakpoint (moved, 0, 0.4f, 0.2f);
    EXPECT_EQ (moved.points[0].x, 0.0f);
    moveBreakpoint (moved, 2, 0.4f, 0.2f);
    EXPECT_EQ (moved.points[2].x, 1.0f);
    EXPECT_TRUE (moved.isValid());

    auto removed = c;
    EXPECT_FALSE (removeInteriorBreakpoint (removed, 0));
    EXPECT_FALSE (removeInteriorBreakpoint (removed, 2));
    EXPECT_TRUE (removeInteriorBreakpoint (removed, 1));
    EXPECT_EQ (removed.count, 2);
    // The last point has moved down from index 2 into the gap.
    EXPECT_EQ (removed.points[1].x, 1.0f);
    EXPECT_EQ (removed.points[2].x, 0.0f) << "the freed slot is zeroed";
    EXPECT_EQ (removed.points[2].y, 0.0f);
}

TEST (ModulationGraphEditsTest, GeometryAndSnapping)
{
    // The width is what remains after the left margin and 8 pixels on the right: 790 - 26 - 8 =
    // 756, or 714 with the sequencer's margin of 68. An area too small for the margins gives a
    // size of 0 and not a negative one.
    EXPECT_EQ (getModulationPlotArea ({ 0, 0, 790, 400 }, 0), juce::Rectangle<float> (26, 20, 756, 360));
    EXPECT_EQ (getModulationPlotArea ({ 0, 0, 790, 400 }, 3), juce::Rectangle<float> (68, 20, 714, 360));
    EXPECT_EQ (getModulationPlotArea ({ 0, 0, 10, 10 }, 3), juce::Rectangle<float> (68, 20, 0, 0));

    // Snap 1 leaves the time alone. Snap 2 rounds to quarters with halves going up: 0.375 is 1.5
    // quarters and becomes 0.5.
    const struct { float t; int snap; float expected; } snaps[] = {
        { 0.3f, 1, 0.3f }, { 0.3f, 2, 0.25f }, { 0.375f, 2, 0.5f }, { 0.3f, 3, 0.25f }, { 0.3f, 5, 0.3125f }, { 0.1f, 2, 0.0f },
    };
    for (const auto& s : snaps)
        EXPECT_FLOAT_EQ (snapBreakpointTime (s.t, s.snap), s.expected) << s.t << " " << s.snap;

    vorn::StepTable table {};
    // Seven cells lie between the ends, so each rises by 0.7 / 7 = 0.1. Both end cells are written
    // and the others keep their 0.
    strokeDrawing (table, 2, 0.0f, 9, 0.7f);
    for (int j = 0; j < 32; ++j)
        EXPECT_FLOAT_EQ (table[(size_t) j], j >= 2 && j <= 9 ? 0.1f * (float) (j - 2) : 0.0f) << j;

    // Positions outside the plot count as the nearest lane: -0.2 gives lane 0 and 1.5 gives lane
    // 3.
    const struct { float ty; int lane; } lanes[] = { { -0.2f, 0 }, { 0.47f, 0 }, { 0.48f, 1 }, { 0.7f, 2 }, { 0.9f, 3 }, { 1.5f, 3 } };
    for (const auto& l : lanes)
        EXPECT_EQ (getSequencerLane (l.ty), l.lane) << l.ty;
    EXPECT_FLOAT_EQ (getSequencerLaneLevel (1, 0.58f), 0.5f);
}
} // namespace
