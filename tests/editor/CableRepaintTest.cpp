// The cable layer's repaint on the editor's tick: the tracker's areas as a plain model, and on a real
// editor that an idle tick paints nothing while the wiring shows and that painting only the area a
// tick names gives the same page as painting it all (after an amount change, a selection that dims
// the other cables, and a cable that goes away).
#include "tests/editor/CableTestSupport.h"

#include "editor/CableRepaint.h"

#include <limits>

namespace
{
using vorn::cable::CableLook;
using vorn::cable::CableRepaintTracker;

using Looks = std::array<CableLook, 12>;
using Areas = std::array<juce::Rectangle<int>, 12>;

CableLook drawnLook (float alpha)
{
    CableLook look;
    look.drawn = true;
    look.alpha = alpha;
    return look;
}

TEST (CableRepaintTrackerTest, NamesTheOldAndNewAreasOfTheCablesThatChanged)
{
    Looks looks {};
    Areas areas {};
    looks[2] = drawnLook (0.72f);
    areas[2] = { 10, 10, 50, 20 };
    looks[7] = drawnLook (0.72f);
    areas[7] = { 300, 200, 40, 40 };

    CableRepaintTracker tracker;
    EXPECT_EQ (tracker.changedArea (looks, areas), juce::Rectangle<int> (10, 10, 330, 230)); // first: all drawn
    EXPECT_TRUE (tracker.changedArea (looks, areas).isEmpty());                              // idle

    struct Step
    {
        const char* what;
        std::function<void (Looks&, Areas&)> change;
        juce::Rectangle<int> expected;
    };
    const Step steps[] = {
        { "a cable dims where it stands", [] (Looks& l, Areas&) { l[7].alpha = 0.25f; }, { 300, 200, 40, 40 } },
        { "a cable moves: old and new place", [] (Looks& l, Areas& a) { l[2].inputs.targetBounds = { 1, 1, 1, 1 }; a[2] = { 100, 10, 50, 20 }; },
          { 10, 10, 140, 20 } },
        { "a cable goes: its old place", [] (Looks& l, Areas& a) { l[7] = {}; a[7] = {}; }, { 300, 200, 40, 40 } },
        { "a NaN alpha", [] (Looks& l, Areas&) { l[2].alpha = std::numeric_limits<float>::quiet_NaN(); }, { 100, 10, 50, 20 } },
        { "nothing (a NaN that stays NaN is no change)", [] (Looks&, Areas&) {}, {} },
        { "the palette changes", [] (Looks& l, Areas&) { l[2].halo = juce::Colours::white; }, { 100, 10, 50, 20 } },
    };
    for (const auto& step : steps)
    {
        step.change (looks, areas);
        EXPECT_EQ (tracker.changedArea (looks, areas), step.expected) << step.what;
    }

    tracker.forget();
    EXPECT_EQ (tracker.changedArea (looks, areas), juce::Rectangle<int> (100, 10, 50, 20));
}

TEST (CableRepaintTrackerTest, AHighlightedCableCoversItsTargetFrameAndStartRing)
{
    vorn::cable::CableGeometry cable;
    cable.start = { 100.0f, 100.0f };
    cable.end = { 300.0f, 400.0f };
    cable.curve = vorn::cable::makeCableCurve (cable.start, cable.end, 0.0f);
    cable.labelBox = { 150.0f, 250.0f, 98.0f, 18.0f };
    CableLook look;
    look.drawn = true;
    look.inputs.targetBounds = { 280, 380, 120, 90 };

    const auto plain = vorn::cable::paintedArea (cable, look);
    EXPECT_TRUE (plain.contains (cable.curve.getBounds().getSmallestIntegerContainer().expanded (6)));
    EXPECT_TRUE (plain.contains (cable.labelBox.getSmallestIntegerContainer()));
    EXPECT_FALSE (plain.contains (look.inputs.targetBounds));

    look.highlighted = true;
    const auto highlighted = vorn::cable::paintedArea (cable, look);
    EXPECT_TRUE (highlighted.contains (look.inputs.targetBounds));
    EXPECT_TRUE (highlighted.contains (juce::Rectangle<int> (88, 88, 24, 24)));
}

class CableTickRepaintTest : public cabletest::WindowedEditorTest
{
protected:
    juce::Image paintCables() { return guitest::paintToImage (cables().cableLayer()); }

    /** The cable layer as it was before the tick with only the tick's area painted again, against the
        layer painted whole: the number of pixels that differ. */
    int pixelsMissedByTheTickArea (const juce::Image& before, const juce::String& name)
    {
        const auto area = cables().tickArea();
        auto partial = before.createCopy();
        partial.clear (area);
        {
            juce::Graphics g (partial);
            g.reduceClipRegion (area);
            cables().cableLayer().paintEntireComponent (g, false);
        }
        const auto whole = paintCables();
        guitest::saveScreenshot (guitest::paintToImage (*editor), "cable-tick-" + name);
        return guitest::countDifferentPixels (partial, whole);
    }
};

TEST_F (CableTickRepaintTest, ATickPaintsOnlyWhereACableChanged)
{
    openAtScale (100);
    // Two cables apart: Macro 1 to A / bend, Macro 2 to B / level.
    const int left = processor->connectRoute (11, vorn::routeTargetParameters[1]);
    const int right = processor->connectRoute (12, vorn::routeTargetParameters[18]);
    ASSERT_EQ (left, 0);
    ASSERT_EQ (right, 1);
    modulation().showSourceWires (0);
    tick();
    tick();
    EXPECT_FALSE (tickRepainted (cables().cableLayer()));
    EXPECT_TRUE (cables().tickArea().isEmpty());

    vorn::cable::CableGeometry leftCable, rightCable;
    ASSERT_TRUE (cables().buildCableGeometry (left, leftCable));
    ASSERT_TRUE (cables().buildCableGeometry (right, rightCable));

    // One amount: that cable's area alone, and the page comes out as if painted whole.
    auto before = paintCables();
    setPlain (vorn::routeParameters (left).depth, -0.5f); // another colour and label
    tick();
    ASSERT_TRUE (tickRepainted (cables().cableLayer()));
    EXPECT_TRUE (cables().tickArea().contains (leftCable.labelBox.getSmallestIntegerContainer()));
    EXPECT_FALSE (cables().tickArea().intersects (rightCable.curve.getBounds().getSmallestIntegerContainer()));
    EXPECT_GT (guitest::countDifferentPixels (before, paintCables()), 0);
    EXPECT_EQ (pixelsMissedByTheTickArea (before, "amount"), 0);
    tick();
    EXPECT_FALSE (tickRepainted (cables().cableLayer()));

    // A selection highlights one cable and dims the other.
    before = paintCables();
    auto mouse = pageMouse();
    mouse.click (rightCable.labelBox.getCentre());
    ASSERT_EQ (cables().gestures().selectedRoute(), right);
    tick();
    EXPECT_TRUE (cables().tickArea().contains (leftCable.labelBox.getSmallestIntegerContainer()));
    EXPECT_EQ (pixelsMissedByTheTickArea (before, "selection"), 0);

    // A route set Off from elsewhere: its cable's old place.
    tick();
    before = paintCables();
    setPlain (vorn::routeParameters (left).source, 0.0f);
    tick();
    EXPECT_TRUE (cables().tickArea().contains (leftCable.labelBox.getSmallestIntegerContainer()));
    EXPECT_EQ (pixelsMissedByTheTickArea (before, "removed"), 0);
}

} // namespace
