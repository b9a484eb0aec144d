// The route-row model: which item shows a route, what a target choice writes, the texts of labels,
// menus and extra-source items, and the route entries of a knob's menu.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "editor/RouteMenuItems.h"
#include "ui/RouteRow.h"
#include "engine/parameters/RoutingTable.h"

namespace
{
using vorn::routerow::ParameterWrite;
using vorn::routerow::RouteValues;

RouteValues route (float source, float dst, float depth, float ext = 0, float inter = 0, float mute = 0, float fx = 0)
{
    return { source, dst, depth, ext, inter, mute, fx };
}
} // namespace

TEST (RouteRow, TargetItemFollowsThePrecedenceOfTheTargets)
{
    struct Case { RouteValues values; int item; int target; };
    const Case cases[] = {
        { route (1, 0, 0.5f), 1, 0 },                      // A / position
        { route (1, 1, 0.5f), 2, 1 },                      // A / bend
        { route (1, 23, 0.5f), 24, 45 },                   // LFO 3 rate
        { route (1, 99, 0.5f), 24, 45 },                   // main code clamped to 23
        { route (1, 1, 0.5f, 1), 25, 97 },                 // C / position leaves dst as it is
        { route (1, 1, 0.5f, 32), 56, 131 },               // F / level
        { route (1, 1, 0.5f, 5, 2), 58, 148 },             // interaction before C-F
        { route (1, 1, 0.5f, 5, 2, 0, 1), 61, 290 },       // effects before everything
        { route (1, 1, 0.5f, 5, 0, 0, 20), 80, 330 },      // fx + ext shows the fx item
        { route (1, 1, 0.5f, 0, 0, 0, 0.4f), 2, 1 },       // fx below 0.5 is none
        { route (1, 1, 0.5f, 3.9f, 0, 0, 0), 27, 99 },     // codes truncate
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (vorn::routerow::targetItemId (c.values), c.item) << c.item;
        EXPECT_EQ (vorn::routerow::targetOf (c.values), c.target) << c.item;
        // The item shows the route's target: entry item - 1 of the target list.
        EXPECT_EQ (vorn::routeTargetParameters[(size_t) (c.item - 1)], c.target) << c.item;
    }
}

TEST (RouteRow, TargetChoiceWritesInOrder)
{
    const auto p = vorn::routeParameters (2);
    struct Case { int item; std::vector<ParameterWrite> writes; };
    const Case cases[] = {
        // "A / bend": dst, then the three overriding targets cleared.
        { 1, { { p.mainTarget, 1 }, { p.fxTarget, 0 }, { p.interactionTarget, 0 }, { p.extraTarget, 0 } } },
        // "C / position" (item 25): dst untouched, ext 1.
        { 24, { { p.fxTarget, 0 }, { p.interactionTarget, 0 }, { p.extraTarget, 1 } } },
        { 55, { { p.fxTarget, 0 }, { p.interactionTarget, 0 }, { p.extraTarget, 32 } } },
        { 56, { { p.fxTarget, 0 }, { p.interactionTarget, 1 }, { p.extraTarget, 0 } } },
        { 59, { { p.fxTarget, 0 }, { p.interactionTarget, 4 }, { p.extraTarget, 0 } } },
        { 60, { { p.fxTarget, 1 }, { p.interactionTarget, 0 }, { p.extraTarget, 0 } } },
        { 79, { { p.fxTarget, 20 }, { p.interactionTarget, 0 }, { p.extraTarget, 0 } } },
        { -1, {} },
        { 80, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::routerow::targetChoiceWrites (2, c.item), c.writes) << c.item;

    // Every choice leaves the route at the target of its item.
    for (int item = 0; item < 80; ++item)
    {
        RouteValues v = route (3, 7, 0.2f, 9, 3, 0, 11);
        for (const auto& w : vorn::routerow::targetChoiceWrites (2, item))
        {
            if (w.parameter == p.mainTarget) v.mainTarget = w.value;
            if (w.parameter == p.extraTarget) v.extraTarget = w.value;
            if (w.parameter == p.interactionTarget) v.interactionTarget = w.value;
            if (w.parameter == p.fxTarget) v.fxTarget = w.value;
        }
        EXPECT_EQ (vorn::routerow::targetOf (v), vorn::routeTargetParameters[(size_t) item]) << item;
        EXPECT_EQ (vorn::routerow::targetItemId (v), item + 1) << item;
    }
}

TEST (RouteRow, TextsOfItemsLabelsAndMenus)
{
    const auto items = vorn::routerow::targetItemTexts();
    ASSERT_EQ (items.size(), 80);
    EXPECT_EQ (items[0], "A / position");
    EXPECT_EQ (items[1], "A / bend");
    EXPECT_EQ (items[24], "C / position");
    EXPECT_EQ (items[55], "F / level");
    EXPECT_EQ (items[56], "A / extra PM");
    EXPECT_EQ (items[59], "B / extra FM");
    EXPECT_EQ (items[60], "Filter 1 cutoff Hz");
    EXPECT_EQ (items[79], "Reverb mix");

    EXPECT_EQ (vorn::routerow::cableLabelText (2, 1, 0.15f, false, false), "3: LFO 1");
    EXPECT_EQ (vorn::routerow::cableLabelText (2, 2, 0.15f, true, false), "3: Env 1 / 15.0%");
    EXPECT_EQ (vorn::routerow::cableLabelText (11, 14, -0.425f, true, true), "12: Env 2 / -42.5% [muted]");
    EXPECT_EQ (vorn::routerow::cableLabelText (0, 8, 1.0f, false, true), "1: Random smooth [muted]");
    EXPECT_EQ (vorn::routerow::routeMenuTitle (4, 13, 0.5f, false), "5: Sequence / 50.0%");
    EXPECT_EQ (vorn::routerow::routeMenuTitle (4, 99, 0.0f, true), "5: Env 2 / 0.0% [muted]");
    EXPECT_EQ (vorn::routerow::depthEntryText (0.15f), "15.000");
    EXPECT_EQ (vorn::routerow::routeCaption (2, 290), "3 / Filter 1 cutoff Hz");

    EXPECT_EQ (vorn::routerow::extraSourceItemTexts (false, 0), (juce::StringArray { "C > A", "D > A", "E > A", "F > A" }));
    EXPECT_EQ (vorn::routerow::extraSourceItemTexts (true, 0b1010),
               (juce::StringArray { "C > B", "D > B (removed)", "E > B", "F > B (removed)" }));
}

TEST (RouteRow, TargetOscillatorOfEveryRouteTarget)
{
    for (int k = 0; k < 80; ++k)
    {
        const int p = vorn::routeTargetParameters[(size_t) k];
        const int expected = k >= 24 && k < 56 ? 2 + (k - 24) / 8 : -1;
        EXPECT_EQ (vorn::routerow::targetOscillator (p), expected) << p;
    }
    EXPECT_EQ (vorn::routerow::oscillatorEnableParameter (2), 105);
    EXPECT_EQ (vorn::routerow::oscillatorEnableParameter (5), 132);
}

