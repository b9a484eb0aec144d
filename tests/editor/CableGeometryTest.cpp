// Cable geometry and hit testing as plain functions of rectangles and route values: the curve, the
// label box, the jack a cable starts at, the release of a jack drag, the drop target search, the
// drawing table and the kept cables against fresh ones.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "editor/CableGeometry.h"
#include "editor/CableHitTest.h"
#include "engine/parameters/RoutingTable.h"

#include <cmath>

namespace
{
using vorn::cable::CableInputs;
using vorn::routerow::RouteValues;

juce::Point<float> bezier (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d, float t)
{
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

// The point a fraction of the way along the cubic by arc length, measured finely and independently
// of JUCE's flattening.
juce::Point<float> pointAtFraction (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c, juce::Point<float> d,
                                    double fraction)
{
    constexpr int steps = 20000;
    std::vector<double> lengths (steps + 1, 0.0);
    for (int i = 1; i <= steps; ++i)
        lengths[(size_t) i] = lengths[(size_t) (i - 1)]
                              + bezier (a, b, c, d, (float) (i - 1) / steps).getDistanceFrom (bezier (a, b, c, d, (float) i / steps));
    const double wanted = lengths.back() * fraction;
    int i = 1;
    while (i < steps && lengths[(size_t) i] < wanted)
        ++i;
    return bezier (a, b, c, d, (float) i / steps);
}

CableInputs inputsFor (int route, RouteValues values, juce::Rectangle<int> start, juce::Rectangle<int> target)
{
    CableInputs in;
    in.route = route;
    in.values = values;
    in.targetShown = true;
    in.startBounds = start;
    in.targetBounds = target;
    return in;
}
} // namespace

TEST (CableGeometry, CurveSagsByTheLargerOf45AndFortyPercentOfTheDrop)
{
    struct Case { juce::Point<float> start, end; float offset; float sag; };
    const Case cases[] = {
        { { 100, 500 }, { 400, 520 }, 0.0f, 45.0f },     // small drop: 45
        { { 100, 700 }, { 400, 200 }, 9.0f, 200.0f },    // 500 up: 0.4 x 500
        { { 100, 200 }, { 400, 312.5f }, 27.0f, 45.0f }, // exactly 45 either way
    };
    for (const auto& c : cases)
    {
        const auto curve = vorn::cable::makeCableCurve (c.start, c.end, c.offset);
        juce::Path::Iterator it (curve);
        ASSERT_TRUE (it.next());
        EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
        EXPECT_FLOAT_EQ (it.x1, c.start.x);
        EXPECT_FLOAT_EQ (it.y1, c.start.y);
        ASSERT_TRUE (it.next());
        ASSERT_EQ (it.elementType, juce::Path::Iterator::cubicTo);
        EXPECT_FLOAT_EQ (it.x1, c.start.x + c.offset);
        EXPECT_FLOAT_EQ (it.y1, c.start.y - c.sag);
        EXPECT_FLOAT_EQ (it.x2, c.end.x + c.offset);
        EXPECT_FLOAT_EQ (it.y2, c.end.y + c.sag);
        EXPECT_FLOAT_EQ (it.x3, c.end.x);
        EXPECT_FLOAT_EQ (it.y3, c.end.y);
        EXPECT_FALSE (it.next());
    }
}

TEST (CableGeometry, LabelSitsAlongTheCurveByRowWithItsWidth)
{
    // Rows k = 0..3 of each page sit 0.42 + 0.045 k of the way along, so labels of one page do not stack.
    const juce::Point<float> start { 256, 730 }, end { 600, 180 };
    for (int route = 0; route < 12; ++route)
        for (const bool wide : { false, true })
        {
            const int k = route % 4;
            const float offset = 9.0f * (float) k;
            const auto curve = vorn::cable::makeCableCurve (start, end, offset);
            const auto box = vorn::cable::labelBoxOn (curve, route, wide);
            const float sag = 0.4f * 550.0f;
            const auto expected = pointAtFraction (start, { start.x + offset, start.y - sag }, { end.x + offset, end.y + sag },
                                                   end, 0.42 + 0.045 * k);
            const float width = wide ? 168.0f : 98.0f;
            EXPECT_FLOAT_EQ (box.getWidth(), width);
            EXPECT_FLOAT_EQ (box.getHeight(), 18.0f);
            EXPECT_NEAR (box.getCentreX(), expected.x, 0.75f) << route << " " << wide;
            EXPECT_NEAR (box.getY() + 9.0f, expected.y, 0.75f) << route << " " << wide;
        }
}

TEST (CableGeometry, StartJackAndWholePixelCentres)
{
    EXPECT_EQ (vorn::cable::wholePixelCentre ({ 244, 731, 25, 25 }), juce::Point<float> (256.0f, 743.0f));
    EXPECT_EQ (vorn::cable::wholePixelCentre ({ 10, 20, 3, 1 }), juce::Point<float> (11.0f, 20.0f));

    struct Case { int source, route, page, jack; };
    const Case cases[] = {
        { 1, 5, 0, 0 }, { 5, 5, 0, 0 }, { 6, 0, 2, 0 }, { 13, 11, 0, 0 }, // motion sources
        { 2, 3, 1, 1 }, { 14, 3, 1, 1 },                                  // envelopes
        { 11, 9, 0, 2 }, { 12, 9, 0, 3 },                                 // macros
        { 3, 5, 1, 9 }, { 9, 11, 2, 15 }, { 4, 0, 0, 4 },                 // row jack on the page shown
        { 3, 5, 0, -1 }, { 10, 11, 1, -1 }, { 7, 0, 2, -1 },              // else the route page box
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::cable::startJackForRoute (c.source, c.route, c.page), c.jack) << c.source << " " << c.route;
}

TEST (CableGeometry, BuildsOnlyWhatIsDrawn)
{
    const juce::Rectangle<int> jack { 244, 731, 24, 24 }, knob { 500, 150, 60, 70 };
    vorn::cable::CableGeometry g;

    auto in = inputsFor (5, { 3, 0, 0.4f }, jack, knob);
    ASSERT_TRUE (vorn::cable::buildCableGeometry (in, g));
    EXPECT_EQ (g.source, 3);
    EXPECT_EQ (g.target, 0);
    EXPECT_EQ (g.start, juce::Point<float> (256, 743));
    EXPECT_EQ (g.end, juce::Point<float> (530, 185));
    EXPECT_FLOAT_EQ (g.labelBox.getWidth(), 98.0f);

    in.values.mute = 1.0f; // muted: wide label
    ASSERT_TRUE (vorn::cable::buildCableGeometry (in, g));
    EXPECT_FLOAT_EQ (g.labelBox.getWidth(), 168.0f);
    in.values.mute = 0.0f;
    in.selected = true;
    ASSERT_TRUE (vorn::cable::buildCableGeometry (in, g));
    EXPECT_FLOAT_EQ (g.labelBox.getWidth(), 168.0f);

    in.sourceFilter = 3; // the filtered source itself
    EXPECT_TRUE (vorn::cable::buildCableGeometry (in, g));
    in.sourceFilter = 4;
    EXPECT_FALSE (vorn::cable::buildCableGeometry (in, g));
    in.sourceFilter = 0;
    in.targetShown = false;
    EXPECT_FALSE (vorn::cable::buildCableGeometry (in, g));
    in.targetShown = true;
    in.values.source = 0.9f; // truncates to Off
    EXPECT_FALSE (vorn::cable::buildCableGeometry (in, g));
}

TEST (CableGeometry, JackReleaseClassification)
{
    using R = vorn::cable::JackRelease;
    struct Case { float moved; int target; R result; };
    const Case cases[] = {
        { 0.0f, -1, R::showSourceWires },
        { 4.99f, -1, R::showSourceWires },
        { 5.0f, -1, R::cancel },
        { 80.0f, -1, R::cancel },
        { 0.0f, 0, R::connect }, // a target connects even without a move
        { 2.0f, 290, R::connect },
        { 300.0f, 8, R::connect },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::cable::classifyJackRelease (c.moved, c.target), c.result) << c.moved << " " << c.target;
}

TEST (CableGeometry, DropTargetOrderEdgesAndWaveFallbacks)
{
    vorn::cable::DropTargets t;
    t.upperWave = { 240, 120, 540, 200 };
    t.lowerWave = { 813, 120, 540, 200 };
    t.lowerWaveLayer = 3;                    // the lower view shows D
    t.controls[0] = juce::Rectangle<int> (300, 150, 60, 60);   // aScan, lying over the upper view
    t.controls[60] = juce::Rectangle<int> (330, 180, 60, 60);  // filter 1 cutoff overlapping it
    t.controls[33] = juce::Rectangle<int> (600, 500, 50, 50);  // D / bend

    struct Case { juce::Point<float> p; int target; };
    const Case cases[] = {
        { { 340, 200 }, 0 },        // overlap: the earlier entry wins
        { { 389.5f, 239 }, 290 },   // only the later one
        { { 300, 150 }, 0 },        // left and top edges are inside
        { { 360, 190 }, 290 },      // right edge of aScan is outside: cutoff there
        { { 359.99f, 150 }, 0 },
        { { 600, 500 }, 107 },
        { { 650, 520 }, -1 },       // right edge outside, no wave there
        { { 250, 130 }, 0 },        // upper wave: aScan
        { { 820, 130 }, 106 },      // lower wave on page D: dScan
        { { 1353, 130 }, -1 },      // right edge of the lower view
        { { 800, 100 }, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::cable::findDropTargetIn (t, c.p), c.target) << c.p.toString();

    for (int layer = 1; layer <= 5; ++layer)
    {
        t.lowerWaveLayer = layer;
        static constexpr int scans[] = { 0, 8, 97, 106, 115, 124 };
        EXPECT_EQ (vorn::cable::findDropTargetIn (t, { 900, 200 }), scans[layer]) << layer;
    }

    t.controls[0].reset(); // a disabled or hidden knob is left out by the editor
    EXPECT_EQ (vorn::cable::findDropTargetIn (t, { 310, 160 }), 0) << "falls back to the upper view's scan";
    EXPECT_EQ (vorn::cable::findDropTargetIn (t, { 340, 200 }), 290);
}

TEST (CableGeometry, AlphaAndColourTable)
{
    struct Case { bool highlighted, nothingFocused; float depth; float alpha; };
    const Case alphas[] = {
        { true, true, 0.0f, 1.0f },    { true, false, 0.5f, 1.0f },
        { false, true, 0.0f, 0.22f },  { false, true, 0.0000009f, 0.22f }, { false, true, -0.000001f, 0.72f },
        { false, true, 0.5f, 0.72f },  { false, true, -1.0f, 0.72f },
        { false, false, 0.0f, 0.25f }, { false, false, 0.8f, 0.25f },
    };
    for (const auto& c : alphas)
        EXPECT_FLOAT_EQ (vorn::cable::cableAlpha (c.highlighted, c.nothingFocused, c.depth), c.alpha)
            << c.highlighted << c.nothingFocused << " " << c.depth;

    EXPECT_EQ (vorn::cable::cableColourSlot (true, -0.5f), 5);
    EXPECT_EQ (vorn::cable::cableColourSlot (true, 0.5f), 5);
    EXPECT_EQ (vorn::cable::cableColourSlot (false, -0.01f), 8);
    EXPECT_EQ (vorn::cable::cableColourSlot (false, 0.0f), 9);
    EXPECT_EQ (vorn::cable::cableColourSlot (false, 1.0f), 9);
}

TEST (CableHitTest, LabelsFirstThenControlsThenCurves)
{
    std::array<CableInputs, 12> inputs;
    for (int r = 0; r < 12; ++r)
        inputs[(size_t) r].route = r;
    // Routes 1 and 2 (rows 1 and 2) run from the same jack to the same knob: route 2 lies on top.
    inputs[1] = inputsFor (1, { 1, 0, 0.3f }, { 100, 700, 24, 24 }, { 600, 100, 60, 60 });
    inputs[2] = inputsFor (2, { 2, 0, 0.3f }, { 100, 700, 24, 24 }, { 600, 100, 60, 60 });

    vorn::cable::CableGeometryCache cache;
    vorn::cable::CableGeometry g1, g2;
    ASSERT_TRUE (vorn::cable::buildCableGeometry (inputs[1], g1));
    ASSERT_TRUE (vorn::cable::buildCableGeometry (inputs[2], g2));

    bool onControl = false;
    auto controlThere = [&onControl] { return onControl; };
    auto at = [&] (juce::Point<float> p) { return vorn::cable::findRouteAtPoint (cache, inputs, p, controlThere); };

    EXPECT_EQ (at (g1.labelBox.getCentre()), 1);
    EXPECT_EQ (at (g2.labelBox.getCentre()), 2);
    // A point on both curves (the shared start) goes to the upper route.
    const auto nearStart = g1.start;
    EXPECT_EQ (at (nearStart), 2);
    EXPECT_EQ (at ({ 1300, 900 }), -1);

    // Over a control only the labels are hit.
    onControl = true;
    EXPECT_EQ (at (g1.labelBox.getCentre()), 1);
    EXPECT_EQ (at (nearStart), -1);

    // Within 5 px of the curve (the 10 px stroke, tolerance 1) but not 7 px away.
    onControl = false;
    inputs[2].values.source = 0.0f;
    const auto mid = g1.curve.getPointAlongPath (g1.curve.getLength() * 0.8f);
    EXPECT_EQ (at (mid.translated (4.0f, 0.0f)), 1);
    EXPECT_EQ (at (mid.translated (0.0f, 60.0f)), -1);
}

TEST (CableHitTest, KeptCablesAnswerAsFreshOnesDo)
{
    juce::Random random (18);
    vorn::cable::CableGeometryCache kept, fresh;
    fresh.setKeeping (false);

    std::array<CableInputs, 12> inputs;
    auto shuffle = [&]
    {
        for (int r = 0; r < 12; ++r)
        {
            const auto start = juce::Rectangle<int> (230 + random.nextInt (900), 480 + random.nextInt (400), 24, 24);
            const auto target = juce::Rectangle<int> (230 + random.nextInt (1000), 70 + random.nextInt (600), 60, 70);
            RouteValues v { (float) random.nextInt (15), 0, random.nextFloat() * 2 - 1, 0, 0, (float) random.nextInt (2) };
            inputs[(size_t) r] = inputsFor (r, v, start, target);
            inputs[(size_t) r].selected = r == 4;
            inputs[(size_t) r].targetShown = random.nextInt (6) != 0;
        }
    };
    for (int round = 0; round < 6; ++round)
    {
        if (round % 2 == 0)
            shuffle(); // new routes and layout
        else
            inputs[(size_t) random.nextInt (12)].values.depth += 0.25f; // one route changes
        for (int i = 0; i < 400; ++i)
        {
            const juce::Point<float> p ((float) random.nextInt (1380), (float) random.nextInt (940));
            const bool control = random.nextInt (3) == 0;
            auto onControl = [control] { return control; };
            ASSERT_EQ (vorn::cable::findRouteAtPoint (kept, inputs, p, onControl),
                       vorn::cable::findRouteAtPoint (fresh, inputs, p, onControl))
                << "round " << round << " at " << p.toString();
        }
    }
}
