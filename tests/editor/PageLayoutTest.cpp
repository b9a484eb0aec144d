// The page layout as data: rectangles and visibility per page state, and the window scale rule.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "editor/CanvasScale.h"
#include "editor/OscillatorPages.h"
#include "editor/PageLayout.h"

namespace
{
using namespace vorn::page;
using R = juce::Rectangle<int>;

// Pages count from 1 for B up to 5 for F, and every oscillator has a block of eight consecutive
// parameters: B from 8, C from 97, D from 106, E from 115, F from 124. A page switch changes which
// block is visible and leaves the rectangles alone, so hidden knobs already sit where their page
// will show them.
TEST (PageLayout, OscillatorPageShowsOnlyItsOwnKnobsAndKeepsTheOthersInPlace)
{
    PageState d;
    // The mask has to include D, because showOscillator() falls back to B for an oscillator that
    // is not active and the layout would then be B's.
    d.showOscillator (3, allExtraOscillators); // D
    const auto onD = computePageLayout (d);
    const auto onB = computePageLayout (PageState {});

    for (int i = 106; i <= 113; ++i)
        EXPECT_TRUE (onD.parameters[(size_t) i].visible) << i;
    // The block's first parameter is the wide box above the knob row. The last one is the seventh
    // cell of 76 pixels: 817 + 456 = 1273, and its right edge, 1349, is also that of the box (818
    // + 531).
    EXPECT_EQ (onD.parameters[106].bounds, R (818, 241, 531, 29));
    EXPECT_EQ (onD.parameters[113].bounds, R (817 + 76 * 6, 273, 76, 77));
    // The same offset within a block means the same place: for E's third parameter, 117 is
    // compared with D's 108.
    for (int first : { 8, 97, 115, 124 })
        for (int f = 0; f < 8; ++f)
        {
            const auto i = (size_t) (first + f);
            EXPECT_FALSE (onD.parameters[i].visible) << i;
            EXPECT_EQ (onD.parameters[i].bounds, onD.parameters[106 + (size_t) f].bounds) << i;
        }
    // The first eight parameters are not paged and stay visible beside whichever block is chosen.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (onD.parameters[(size_t) i].visible);
    for (int i = 8; i < 16; ++i)
        EXPECT_TRUE (onB.parameters[(size_t) i].visible);
    // These enables sit just before the blocks of D, E and F, and just after F's. They get no knob
    // of their own here; the section's + and - buttons write them.
    for (int enable : { 105, 114, 123, 132 })
        EXPECT_FALSE (onB.parameters[(size_t) enable].visible);
}

TEST (PageLayout, RoutePageTwoShowsRoutesNineToTwelveWithTheirJacksAndNumbers)
{
    // Route pages count from 0 with four routes each, so page 2 holds the array entries 8 to 11.
    PageState state;
    state.showRoutes (2);
    const auto layout = computePageLayout (state);
    for (int r = 0; r < 12; ++r)
    {
        const bool shown = r >= 8;
        // A route owns three consecutive parameters, but the twelve routes lie in two runs:
        // entries 0 to 3 start at 31, 34, 37 and 40, and entry 4 jumps to 51. Entry 8 is therefore
        // 51 + 3 * 4 = 63 and entry 11 is 72. A plain 31 + 3 * r would run into parameters that
        // belong to other controls, such as 43.
        const int src = r < 4 ? 31 + 3 * r : 51 + 3 * (r - 4);
        EXPECT_EQ (layout.parameters[(size_t) src].visible, shown) << r;
        EXPECT_EQ (layout.parameters[(size_t) src + 2].visible, shown) << r;
        // The route jacks follow four others in the array, so entry 11 is jack 15.
        EXPECT_EQ (layout.jacks[(size_t) (4 + r)].visible, shown) << r;
        EXPECT_EQ (layout.routeTargets[(size_t) r].visible, shown) << r;
        EXPECT_EQ (layout.routeMutes[(size_t) r].visible, shown) << r;
        EXPECT_FALSE (layout.parameters[(size_t) src + 1].visible); // dstN stands behind the target box
        // The hidden parameter keeps the target box's rectangle, so anything placed by its bounds
        // still lands on the box.
        EXPECT_EQ (layout.parameters[(size_t) src + 1].bounds, layout.routeTargets[(size_t) r].bounds);
    }
    // Route 11 (q = 3): right column, lower row.
    EXPECT_EQ (layout.parameters[72].bounds, R (835, 786, 126, 32));
    EXPECT_EQ (layout.routeTargets[11].bounds, R (976, 786, 170, 32));
    EXPECT_EQ (layout.parameters[74].bounds, R (1165, 786, 145, 32));
    EXPECT_EQ (layout.routeMutes[11].bounds, R (1317, 790, 24, 24));
    EXPECT_EQ (layout.jacks[15].bounds, R (808, 789, 24, 24));
    // Route 8 (q = 0): left column, upper row.
    EXPECT_EQ (layout.parameters[63].bounds, R (271, 738, 126, 32));

    // Printed numbers start at 1 while the arrays start at 0: page 2, row 0 is entry 8 and reads
    // 9.
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ (routeNumberFor (2, row), 9 + row);
    // The area depends on the row of the page, not on the route. Row 3 lies 564 pixels right of
    // and 48 below row 0, the same step as between the source boxes of entries 8 and 11.
    EXPECT_EQ (routeNumberArea (0), R (234, 745, 12, 18));
    EXPECT_EQ (routeNumberArea (3), R (798, 793, 12, 18));
}

TEST (PageLayout, SequencerPageDrawsWiderWithoutRateOrStart)
{
    for (int page = 0; page < 4; ++page)
    {
        PageState state;
        state.showLfo (page);
        const auto layout = computePageLayout (state);
        // The left edge stays at 966 on all four pages; only the sequencer, page 3, takes the 76
        // extra pixels to the right.
        EXPECT_EQ (layout[Widget::lfoDraw].bounds, R (966, 560, page == 3 ? 278 : 202, 101));
        for (int n = 0; n < 3; ++n)
        {
            // On page 3 no n matches, so the controls of all three LFOs must be hidden.
            const bool shown = n == page;
            EXPECT_EQ (layout.parameters[(size_t) (79 + n)].visible, shown);
            EXPECT_EQ (layout.parameters[(size_t) (46 + n)].visible, shown);
            EXPECT_EQ (layout.parameters[(size_t) (82 + n)].visible, shown);                    // START
            // The first LFO's rate is parameter 30, apart from the other two at 44 and 45. Without
            // the special case n = 0 would read 43, which is the output and not a rate.
            EXPECT_EQ (layout.parameters[(size_t) (n == 0 ? 30 : 43 + n)].visible, shown);      // RATE
        }
        for (int seq : { 89, 90, 91, 92, 93 })
            EXPECT_EQ (layout.parameters[(size_t) seq].visible, page == 3);
    }
}

TEST (PageLayout, ExtraSourceViewSwapsTheInteractionRowButKeepsOutput)
{
    PageState state;
    for (bool extra : { false, true })
    {
        // PageState offers only a toggle, so the view is flipped just when it differs: not in the
        // first pass, once in the second.
        if (state.interactionsView() != extra)
            state.toggleInteractions();
        const auto layout = computePageLayout (state);
        for (int i = 16; i <= 21; ++i)
            EXPECT_EQ (layout.parameters[(size_t) i].visible, ! extra) << i;
        for (int i = 145; i <= 150; ++i)
            EXPECT_EQ (layout.parameters[(size_t) i].visible, extra) << i;
        // The button has to survive both views, since it is the way back from the extra sources.
        EXPECT_TRUE (layout.parameters[43].visible);
        EXPECT_TRUE (layout[Widget::interactionsButton].visible);
    }
}

TEST (PageLayout, EnvelopePagesShareTheModulationEnvelopeRectangles)
{
    PageState state;
    state.showEnvelope (1);
    const auto layout = computePageLayout (state);
    // The second envelope's parameters 85 to 88 take over the rectangles of 26 to 29, while 22 to
    // 25 keep their own row: four cells at a pitch of 80, from x = 246 to 486.
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FALSE (layout.parameters[(size_t) (26 + k)].visible);
        EXPECT_TRUE (layout.parameters[(size_t) (85 + k)].visible);
        EXPECT_EQ (layout.parameters[(size_t) (85 + k)].bounds, layout.parameters[(size_t) (26 + k)].bounds);
        EXPECT_EQ (layout.parameters[(size_t) (22 + k)].bounds, R (246 + 80 * k, 584, 78, 80));
    }
}

TEST (PageLayout, PanelsHoldTheirParametersAndHiddenOnesStayHidden)
{
    const auto layout = computePageLayout (PageState {});
    // Visible is meant within the parent: these parameters are marked visible on the default page
    // although they belong to the filter/effects panel.
    for (int i = 288; i <= 330; ++i)
    {
        EXPECT_EQ (layout.parameters[(size_t) i].parent, Parent::filterFxPanel) << i;
        EXPECT_TRUE (layout.parameters[(size_t) i].visible) << i;
    }
    for (int i = 331; i <= 342; ++i)
        EXPECT_FALSE (layout.parameters[(size_t) i].visible) << i;
    // Column placement: mod FX boxes on, mode, clock; knobs rate, depth in the first row.
    EXPECT_EQ (layout.parameters[311].bounds, R (308, 372, 240, 27));   // modFxClock, third box
    // Boxes and knobs are placed in separate sequences, so the clock box at 311 takes no knob cell
    // and 312 follows 310 directly, 126 pixels to the right.
    EXPECT_EQ (layout.parameters[310].bounds, R (306, 410, 120, 80));   // modFxRate
    EXPECT_EQ (layout.parameters[312].bounds, R (432, 410, 120, 80));   // modFxDepth
    // With two knobs to a row the sixth is the right one of the third row, and 576 is two steps of
    // 83 below 410.
    EXPECT_EQ (layout.parameters[330].bounds, R (992, 576, 120, 80));   // verbMix, sixth knob
    EXPECT_EQ (layout.parameters[94].parent, Parent::reesePanel);
    EXPECT_EQ (layout.parameters[96].bounds, R (715, 430, 200, 140));
    for (int i = 175; i <= 287; ++i)
        EXPECT_FALSE (layout.parameters[(size_t) i].visible) << i;

    // Every visible canvas rectangle lies on the canvas.
    const R canvas (0, 0, canvasWidth, canvasHeight);
    // Parameters inside a panel are left out, since their rectangles are not placed on the canvas.
    // The isEmpty() test is needed because an empty rectangle at the origin would count as
    // contained.
    for (size_t i = 0; i < layout.parameters.size(); ++i)
        if (layout.parameters[i].visible && layout.parameters[i].parent == Parent::canvas)
            EXPECT_TRUE (canvas.contains (layout.parameters[i].bounds) && ! layout.parameters[i].bounds.isEmpty()) << i;
    // Widgets are checked whether visible or not, so a hidden one needs a real rectangle too.
    for (size_t w = 0; w < layout.widgets.size(); ++w)
        EXPECT_TRUE (canvas.contains (layout.widgets[w].bounds) && ! layout.widgets[w].bounds.isEmpty()) << w;
}

TEST (PageLayout, ExpandedSpectrumCoversThePage)
{
    PageState state;
    EXPECT_EQ (computePageLayout (state)[Widget::spectrumView].bounds, R (1238, 873, 126, 51));
    state.expandSpectrum (true);
    EXPECT_EQ (computePageLayout (state)[Widget::spectrumView].bounds, R (0, 0, 1380, 940));
}

TEST (CanvasScale, WindowSizesGiveTheStoredScaleAndCentredCanvas)
{
    // The drawn scale is the smaller of w / 1380 and h / 940, and the space left over is split
    // into two equal bars. The stored scale is a percentage held between 70 and 125, while the
    // drawn one has no such limits: 3000 x 2000 draws at about 2.13 with side bars of about 31.9,
    // yet stores 125.
    struct Case { int w, h; int stored; float scale; float barX, barY; };
    const Case cases[] = {
        { 966, 658, 70, 0.7f, 0.0f, 0.0f },
        { 1380, 940, 100, 1.0f, 0.0f, 0.0f },
        { 1725, 1175, 125, 1.25f, 0.0f, 0.0f },
        { 1725, 940, 100, 1.0f, 172.5f, 0.0f },   // height-bound: bars left and right
        { 1380, 1100, 100, 1.0f, 0.0f, 80.0f },   // width-bound: bars above and below
        { 600, 400, 70, 400.0f / 940.0f, (600.0f - 1380.0f * 400.0f / 940.0f) / 2.0f, 0.0f },
        { 3000, 2000, 125, 2000.0f / 940.0f, (3000.0f - 1380.0f * 2000.0f / 940.0f) / 2.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto s = computeCanvasScale (c.w, c.h);
        EXPECT_EQ (s.storedScale, c.stored) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ (s.scale, c.scale);
        // transformPoint() changes its arguments in place, so the canvas origin turns into the top
        // left corner of the drawn canvas, which is the size of the bars.
        float x = 0.0f, y = 0.0f;
        s.transform.transformPoint (x, y);
        EXPECT_NEAR (x, c.barX, 1.0e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR (y, c.barY, 1.0e-3f) << c.w << "x" << c.h;
        // The far corner has to stop one bar short of the window's right edge, which proves that
        // the canvas is centred and not merely shifted.
        float rx = 1380.0f, ry = 940.0f;
        s.transform.transformPoint (rx, ry);
        EXPECT_NEAR (rx, (float) c.w - c.barX, 1.0e-2f);
    }
    // A window without area has no scale; -1 reports that, and a zero height alone is enough.
    EXPECT_EQ (computeCanvasScale (0, 0).storedScale, -1);
    EXPECT_EQ (computeCanvasScale (1380, 0).storedScale, -1);
}

TEST (CanvasScale, InterfaceSizeGivesTheWindowSize)
{
    // The reverse direction: 1380 * 0.85 = 1173 and 940 * 0.85 = 799, both whole numbers.
    EXPECT_EQ (windowSizeForScale (85), juce::Point<int> (1173, 799));
    EXPECT_EQ (windowSizeForScale (70), juce::Point<int> (966, 658));
    EXPECT_EQ (windowSizeForScale (100), juce::Point<int> (1380, 940));
    EXPECT_EQ (windowSizeForScale (125), juce::Point<int> (1725, 1175));
}

} // namespace
