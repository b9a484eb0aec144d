// The cable gestures as tables on a real processor: jack drags and their drops, and the selection
// and amount drag of a route's cable with its staleness, route edit and host gesture.
#include "editor/CableInteraction.h"

#include "ui/RouteRow.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/parameters/RoutingTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using vorn::cable::CableInteraction;
using vorn::cable::JackRelease;

constexpr int macro1 = 11; // the route source code of Macro 1
constexpr int cutoff = vorn::param::filter1Cutoff;
const juce::Point<float> jack { 10.0f, 10.0f };

TEST (CableInteractionTest, JackDragsTable)
{
    // Only a press reads source, and only a drag or release reads target, so the other value in a
    // step is a filler. The pointer is used by all three; a press passes it next to the fixed jack
    // position.
    struct Step { enum { press, drag, release } kind; int source; juce::Point<float> pointer; int target; };
    struct Row
    {
        const char* what;
        std::vector<Step> steps;
        bool dragging;
        int dropTarget;
        JackRelease action; // of the last release
        bool connected;
    };
    using S = Step;
    // The rows without a release still expect cancel and no connection: they look at a drop
    // nothing was assigned to, so they rely on a fresh JackDrop holding cancel and a negative
    // route. In the wires row the pointer goes from (10, 10) to (12, 11), about 2.2 px, which is
    // under the 5 px from which a release on no target cancels.
    const Row rows[] {
        { "a press on a row without a source starts nothing", { { S::press, 0, jack, -1 }, { S::drag, 0, { 90, 90 }, cutoff } },
          false, -1, JackRelease::cancel, false },
        { "a drag follows the pointer and the target under it", { { S::press, macro1, jack, -1 }, { S::drag, 0, { 90, 90 }, cutoff } },
          true, cutoff, JackRelease::cancel, false },
        { "a drop on a target connects the source to it",
          { { S::press, macro1, jack, -1 }, { S::drag, 0, { 90, 90 }, cutoff }, { S::release, 0, { 90, 90 }, cutoff } },
          false, -1, JackRelease::connect, true },
        { "a release where it was pressed shows the source's wires", { { S::press, macro1, jack, -1 }, { S::release, 0, { 12, 11 }, -1 } },
          false, -1, JackRelease::showSourceWires, false },
        { "a drop away from the targets cancels",
          { { S::press, macro1, jack, -1 }, { S::drag, 0, { 90, 90 }, cutoff }, { S::release, 0, { 90, 200 }, -1 } },
          false, -1, JackRelease::cancel, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A processor per row keeps a route connected by one row out of the table the next row
        // starts with.
        VornProcessor p;
        CableInteraction cables (p);
        CableInteraction::JackDrop drop;
        for (const auto& step : row.steps)
        {
            if (step.kind == Step::press)
                cables.pressJack (step.source, jack, step.pointer);
            else if (step.kind == Step::drag)
                cables.dragJack (step.pointer, step.target);
            else
                drop = cables.releaseJack (step.pointer, step.target);
        }
        EXPECT_EQ (cables.isDraggingJack(), row.dragging);
        EXPECT_EQ (cables.dropTarget(), row.dropTarget);
        EXPECT_EQ (drop.action, row.action);
        EXPECT_EQ (drop.route >= 0, row.connected);
        // Read back only after a connection, because drop.route is negative otherwise and names no
        // route.
        if (row.connected)
            EXPECT_EQ (vorn::routerow::targetOf (vorn::routerow::readRouteValues (p, drop.route)), cutoff);
    }
}

// Counts the host gestures of one parameter.
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    // The conditional yields the counter itself, so a gesture left open shows as begun 1 and ended
    // 0 instead of vanishing in a single total.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
    int begun = 0, ended = 0;
};

TEST (CableInteractionTest, SelectionAndAmountDragTable)
{
    enum class E { select, pressToDrag, dragUp15, dragFarUp, dragHidden, release, loadSound, dropStale, hover, clear };
    struct Row
    {
        const char* what;
        std::vector<E> events;
        bool selected; // the connected route
        bool dragOpen;
        float depth;
        int gestures; // begun, and ended once the interaction finished
        int hovered;
    };
    const float start = 0.15f; // a new connection's depth
    // Two steps of 15 px give 30 / 150 = 0.2, so 0.15 becomes 0.35. The far drag of 1000 px would
    // add about 6.67 and is held at 1.0. A drag cut short by a load, hidden wiring or a clear
    // still counts as one whole gesture.
    const Row rows[] {
        { "a press selects the cable as it is", { E::select }, true, false, start, 0, -1 },
        { "a left press opens the amount drag", { E::pressToDrag }, true, true, start, 1, -1 },
        { "150 px up add 1.0; the drag is one gesture",
          { E::pressToDrag, E::dragUp15, E::dragUp15, E::release }, true, false, start + 0.2f, 1, -1 },
        { "the depth stays within -1..1", { E::pressToDrag, E::dragFarUp, E::release }, true, false, 1.0f, 1, -1 },
        { "a sound loaded under the drag makes the selection stale: the drag ends",
          { E::pressToDrag, E::dragUp15, E::loadSound, E::dragUp15 }, false, false, -2.0f, 1, -1 },
        { "hidden wiring ends the drag", { E::pressToDrag, E::dragHidden }, false, false, start, 1, -1 },
        { "a stale selection is dropped", { E::select, E::loadSound, E::dropStale }, false, false, -2.0f, 0, -1 },
        { "a current one is kept", { E::select, E::dropStale }, true, false, start, 0, -1 },
        { "clearing forgets the hovered target too", { E::hover, E::pressToDrag, E::clear }, false, false, start, 1, -1 },
        { "a hovered target", { E::hover }, false, false, start, 0, cutoff },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        VornProcessor p;
        const int route = p.connectRoute (macro1, cutoff);
        ASSERT_GE (route, 0);
        const int depth = vorn::routeParameters (route).depth;
        GestureCount gestures;
        // Listening starts after connectRoute, so whatever connecting did to the depth parameter
        // is not in the counts.
        p.parameterObjects[(size_t) depth]->addListener (&gestures);
        {
            // The inner scope destroys the interaction before the counts are compared, so they
            // cover its whole lifetime, destructor included.
            CableInteraction cables (p);
            // Page y grows downwards, so dragging up lowers it. dragUp15 keeps its change and two
            // in a row add up to 30 px, while the far and hidden drags pass a temporary value and
            // leave y alone.
            float y = 400.0f;
            for (auto event : row.events)
            {
                switch (event)
                {
                    case E::select: cables.pressCable (route, false, y); break;
                    case E::pressToDrag: cables.pressCable (route, true, y); break;
                    case E::dragUp15: y -= 15.0f; cables.dragAmount (y, true); break;
                    case E::dragFarUp: cables.dragAmount (y - 1000.0f, true); break;
                    case E::dragHidden: EXPECT_FALSE (cables.dragAmount (y - 15.0f, false)); break;
                    case E::release: cables.finishAmountDrag(); break;
                    case E::loadSound: p.loadFactoryPreset (0); break;
                    case E::dropStale: cables.dropStaleSelection(); break;
                    case E::hover: cables.hover (cutoff); break;
                    case E::clear: cables.clearSelection (true); break;
                }
            }
            EXPECT_EQ (cables.selectedRoute(), row.selected ? route : -1);
            EXPECT_EQ (cables.isSelectionCurrent(), row.selected);
            EXPECT_EQ (cables.amountDragParameter() >= 0, row.dragOpen);
            EXPECT_EQ (cables.hoveredTarget(), row.hovered);
            if (row.depth > -2.0f) // -2: another sound plays
                EXPECT_NEAR (vorn::routerow::readRouteValues (p, route).depth, row.depth, 1.0e-5f);
            // Closes the drag in the row that ends with it still open, so that begun and ended can
            // match below. In the other rows nothing is open any more, and this extra call must
            // not add a gesture.
            cables.finishAmountDrag();
        }
        EXPECT_EQ (gestures.begun, row.gestures);
        EXPECT_EQ (gestures.ended, gestures.begun);
        // gestures is declared after the processor and so is destroyed first; without this the
        // parameter would keep a pointer to a dead listener.
        p.parameterObjects[(size_t) depth]->removeListener (&gestures);
    }
}

TEST (CableInteractionTest, AnAmountDragIsOneRouteEdit)
{
    VornProcessor p;
    const int route = p.connectRoute (macro1, cutoff);
    ASSERT_GE (route, 0);
    // The history is synced with the connected route before the drag, since the undo below has to
    // land on depth 0.15 with the route still there.
    p.syncRouteHistory();
    CableInteraction cables (p);
    cables.pressCable (route, true, 300.0f);
    // Six moves, from 295 down to 270, cover 30 px from the press at 300. If each move were an
    // edit of its own, one undo would only go back to 0.15 + 25 / 150, about 0.317, and the last
    // check would fail.
    for (float y = 295.0f; y >= 270.0f; y -= 5.0f)
        cables.dragAmount (y, true);
    cables.finishAmountDrag();
    EXPECT_NEAR (vorn::routerow::readRouteValues (p, route).depth, 0.15f + 30.0f / 150.0f, 1.0e-5f);
    ASSERT_TRUE (p.undoRouteEdit());
    EXPECT_NEAR (vorn::routerow::readRouteValues (p, route).depth, 0.15f, 1.0e-5f);
}

} // namespace
