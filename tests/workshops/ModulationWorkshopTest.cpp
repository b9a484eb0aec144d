/*
 * Sends mouse events, key presses and widget changes to a real workshop window and then reads the
 * results back from the processor, not just from the page. The fixture owns one processor and at
 * most one workshop, and open() replaces the workshop while the processor and its sound stay.
 * Changes made directly on the processor stand for edits from elsewhere; many checks need tick()
 * after them, since that is when the page takes them in, and some leave it out on purpose to test
 * a stale page. Undo counts show that a whole gesture is one step, and GestureBalance shows that
 * parameter gestures which were begun are also ended.
 */
#include "ModulationWorkshopTestSupport.h"
#include "tests/editor/GuiTestSupport.h"

#include "engine/parameters/RoutingTable.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationWorkshop.h"
#include "workshops/StarterLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>

// The workshop on the desktop, driven through its window's peer: graph gestures, undo, rows,
// controls, pages, contour conversion, presets and starters.

namespace
{
using namespace modworktest;
using namespace vorn::param;

// Shared set-up for the tests. References got from open(), widget() or row() point into the
// current workshop, so they must not be used after the next open() or workshop.reset().
class ModulationWorkshopTest : public guitest::GuiTest
{
protected:
    void TearDown() override
    {
        // The window goes before the base class tears down and while the processor it works on
        // still exists.
        workshop.reset();
        guitest::GuiTest::TearDown();
    }

    ModulationWorkshop& open (int source)
    {
        // Destroys the old workshop first. Assigning the new one directly would build it while the
        // old one was still alive, with two pages on the same processor for a moment.
        workshop.reset();
        workshop = std::make_unique<ModulationWorkshop> (processor, source);
        workshop->setBounds (0, 0, 1380, 940);
        workshop->addToDesktop (0);
        workshop->setVisible (true);
        workshop->setPresetMessageHandler ([this] (const juce::String& m) { messages.add (m); });
        return *workshop;
    }

    // Takes positions relative to the graph and is tied to the current workshop, so a test that
    // calls open() again needs a new one.
    PeerMouse graphMouse() { return PeerMouse (*workshop, widget<juce::Component> ("modulationGraph")); }

    /** The graph position of a point (t 0-1 across the plot, v -1..1 up). */
    juce::Point<float> at (float t, float v) const
    {
        const auto plot = workshop->getPlotArea();
        // Level 1 is the top edge and -1 the bottom: v = 1 gives the centre less half the height.
        // at (0.5, 0) is the middle of the plot.
        return { plot.getX() + plot.getWidth() * t, plot.getCentreY() - plot.getHeight() * v / 2.0f };
    }

    static vorn::Breakpoints triangle()
    {
        return makeStarterSnapshot (0, 1).contour; // (0, -1), (0.5, 1), (1, -1)
    }

    // Does one refresh on request, so each test decides exactly when the page notices a change
    // from elsewhere.
    void tick() { workshop->refresh(); }

    template <typename T>
    T* find (const juce::String& id)
    {
        return guitest::findById<T> (*workshop, id);
    }

    /** A widget of the open workshop that must be there. */
    template <typename T>
    T& widget (const juce::String& id)
    {
        if (auto* found = find<T> (id))
            return *found;
        // Throwing fails the test and names the missing id. An ASSERT macro cannot be used here,
        // because it returns without a value and this method has to return a reference.
        throw std::runtime_error ("no widget " + id.toStdString());
    }

    void click (const juce::String& id) { clickWithMouse (*workshop, widget<juce::Button> (id)); }
    juce::ComboBox& box (const juce::String& id) { return widget<juce::ComboBox> (id); }
    juce::String text (const juce::String& labelId) { return widget<juce::Label> (labelId).getText(); }
    // Routes count from 0 in code and from 1 in ids: row (0) is "expanded-route1".
    WorkshopConnection& row (int route) { return widget<WorkshopConnection> ("expanded-route" + juce::String (route + 1)); }

    // Counts direct children, hidden ones included, so the number tells which controls a page has
    // built and not what is on view.
    int controlCount() const
    {
        int count = 0;
        for (auto* child : workshop->getChildren())
            count += dynamic_cast<WorkshopControl*> (child) != nullptr ? 1 : 0;
        return count;
    }

    // Declared before the workshop and so destroyed after it; the workshop works on this processor
    // for its whole life.
    VornProcessor processor;
    std::unique_ptr<ModulationWorkshop> workshop;
    juce::StringArray messages;
};

//==================================================================================================
TEST_F (ModulationWorkshopTest, BreakpointGestures)
{
    processor.setContour (0, triangle());
    auto& w = open (0);
    auto mouse = graphMouse();
    // The box sends no notification, so the expected snapping depends on the graph looking at the
    // box when the click arrives.
    box ("breakpointSnap").setSelectedId (2, juce::dontSendNotification); // 1/4 cycle

    // A snapped insert between two points.
    mouse.click (at (0.3f, 0.0f));
    auto c = processor.readContour (0);
    ASSERT_EQ (c.count, 4);
    // On a grid of quarters 0.3 goes to 0.25, which lies between the points at 0 and 0.5 and so
    // becomes index 1.
    EXPECT_EQ (c.points[1].x, 0.25f);
    EXPECT_EQ (w.undoSteps(), 1u);

    // Clicks that snap to 0 or 1 add nothing and leave no step; so does a full contour.
    mouse.click (at (0.05f, 0.5f));
    mouse.click (at (0.97f, -0.5f));
    EXPECT_EQ (processor.readContour (0).count, 4);
    EXPECT_EQ (w.undoSteps(), 1u);

    box ("breakpointSnap").setSelectedId (1, juce::dontSendNotification);
    auto full = triangle();
    // insertBreakpoint() gives a negative result once the contour is full. Starting from 3 points,
    // 62 inserts at the same x reach the limit of 65, so points may share a position.
    while (insertBreakpoint (full, 0.75f, 0.0f) >= 0) {}
    processor.setContour (0, full);
    // This tick lets the page see the contour set from outside and drop its history, so a step
    // counted below could come from nothing but the click.
    tick();
    mouse.click (at (0.3f, 0.0f));
    EXPECT_EQ (processor.readContour (0).count, 65);
    EXPECT_EQ (w.undoSteps(), 0u) << "the install from outside cleared, the click added nothing";

    // A drag of an interior point past its neighbour stops at the neighbour.
    processor.setContour (0, triangle());
    tick();
    mouse.press (at (0.5f, 1.0f));
    mouse.drag (at (0.8f, 0.5f));
    // The pointer leaves the plot on the right. The point's x stops at 1.0, where the end point
    // is, while its level still follows the pointer down to 0.25.
    mouse.drag (at (1.2f, 0.25f));
    mouse.release (at (1.2f, 0.25f));
    c = processor.readContour (0);
    EXPECT_EQ (c.points[1].x, 1.0f);
    EXPECT_NEAR (c.points[1].y, 0.25f, 1.0e-4f);
    EXPECT_EQ (w.undoSteps(), 1u) << "the whole drag is one step";
    w.undo();
    // Undo goes back to the contour as it was at the press, not to the halfway position at 0.8.
    EXPECT_EQ (processor.readContour (0), triangle());

    // Right-click on empty space removes the selected interior point.
    mouse.click (at (0.5f, 1.0f));
    EXPECT_EQ (w.getSelectedPoint(), 1);
    // Counted after the selecting click, so the comparison below measures the removal alone.
    const auto steps = w.undoSteps();
    // The triangle is at -0.2 here, so -0.9 is well away from the line and from the end point.
    // What goes is the selected point, not something under the pointer.
    mouse.click (at (0.8f, -0.9f), true);
    EXPECT_EQ (processor.readContour (0).count, 2);
    EXPECT_EQ (w.undoSteps(), steps + 1);

    // A right-click on an end point removes nothing and leaves no step.
    mouse.click (at (0.0f, -1.0f), true);
    mouse.click (at (1.0f, -1.0f), true);
    EXPECT_EQ (processor.readContour (0).count, 2);
    EXPECT_EQ (w.undoSteps(), steps + 1);
}

TEST_F (ModulationWorkshopTest, DrawingStrokeFillsTheCellsBetween)
{
    auto& w = open (1);
    auto mouse = graphMouse();
    const auto before = readModulationTable (processor, 1);
    // The middle of a cell, e.g. 2.5 / 32 = 0.078 for cell 2. Aiming at the middle keeps small
    // rounding in the pointer position from hitting a neighbour.
    const auto cell = [] (int c) { return ((float) c + 0.5f) / 32.0f; };

    mouse.press (at (cell (2), 0.0f));
    // One event jumps seven cells, as a fast mouse does. The cells between must be filled along a
    // straight line from 0 to 0.7: cell 5 gets 0.1 * (5 - 2) = 0.3.
    mouse.drag (at (cell (9), 0.7f));
    mouse.release (at (cell (9), 0.7f));

    const auto table = readModulationTable (processor, 1);
    for (int j = 0; j < 32; ++j)
    {
        if (j >= 2 && j <= 9)
            EXPECT_NEAR (table[(size_t) j], 0.1f * (float) (j - 2), 2.0e-3f) << j;
        else
            EXPECT_EQ (table[(size_t) j], before[(size_t) j]) << j;
    }
    EXPECT_EQ (w.undoSteps(), 1u);
    w.undo();
    EXPECT_EQ (readModulationTable (processor, 1), before);
}

TEST_F (ModulationWorkshopTest, SequencerLanes)
{
    automate (processor, seqSteps, 5.0f);
    // The five active steps start tied, so that a press in the TIE lane further down clears
    // instead of sets.
    for (int i = 0; i < 5; ++i)
        automate (processor, seqTie1 + i, 1.0f);
    auto& w = open (3);
    auto mouse = graphMouse();
    const auto plot = w.getPlotArea();
    // Turns a lane and a level from 0 to 1 into a y position, with level 1 at the lane's top edge.
    // It uses the shared lane bounds, so the test moves along if the lanes are resized.
    const auto laneY = [&] (int lane, float level)
    {
        const float top = sequencerLaneBounds[(size_t) lane], bottom = sequencerLaneBounds[(size_t) lane + 1];
        return plot.getY() + plot.getHeight() * (top + (1.0f - level) * (bottom - top));
    };
    // The middle of a step when the plot is divided by the 5 active steps. Step 1 is at 0.3 of the
    // width, which a division into 16 would read as step 4.
    const auto stepX = [&] (int step) { return plot.getX() + plot.getWidth() * ((float) step + 0.5f) / 5.0f; };

    // Five cells per lane: the step follows the pointer in fifths of the plot.
    for (int step = 0; step < 5; ++step)
    {
        mouse.click ({ stepX (step), laneY (0, 0.75f) });
        EXPECT_EQ (w.getSelectedStep(), step);
        // The VALUE lane covers -1 to 1, so a height of 0.75 in it means 0.75 * 2 - 1 = 0.5.
        EXPECT_NEAR (readModulationTable (processor, 3)[(size_t) step], 0.5f, 1.0e-3f);
    }

    // The lane is chosen at the press: a drag from GATE into VALUE keeps writing gates.
    const auto values = readModulationTable (processor, 3);
    mouse.press ({ stepX (1), laneY (1, 0.5f) });
    mouse.drag ({ stepX (1), laneY (0, 0.9f) });
    mouse.release ({ stepX (1), laneY (0, 0.9f) });
    EXPECT_EQ (valueOf (processor, seqGate1 + 1), 1.0f) << "the level is clamped to the gate lane";
    EXPECT_EQ (readModulationTable (processor, 3), values);

    // A TIE press on a tied step clears it, and the drag clears every tie it crosses.
    const auto stepsBefore = w.undoSteps();
    mouse.press ({ stepX (0), laneY (3, 0.5f) });
    // The pointer jumps from step 0 to step 3 without an event on steps 1 and 2, so the stroke
    // itself has to fill them in. Step 4 lies beyond the pointer and keeps its tie.
    mouse.drag ({ stepX (3), laneY (3, 0.5f) });
    mouse.release ({ stepX (3), laneY (3, 0.5f) });
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (valueOf (processor, seqTie1 + i), 0.0f) << i;
    EXPECT_EQ (valueOf (processor, seqTie1 + 4), 1.0f);
    EXPECT_EQ (w.undoSteps(), stepsBefore + 1);
}

TEST_F (ModulationWorkshopTest, EnvelopeNodes)
{
    automate (processor, modAttack, 0.5f);
    automate (processor, modDecay, 0.5f);
    automate (processor, modSustain, 0.5f);
    automate (processor, modRelease, 1.0f);
    auto& w = open (4);
    auto mouse = graphMouse();
    const auto plot = w.getPlotArea();
    // The same mapping from time and level to pixels that places the nodes. It must hold the
    // values just set, or the press below would aim at the wrong place.
    const EnvelopePreview e { 0.5f, 0.5f, 0.5f, 1.0f };

    // The nearest node: the decay/sustain node, moved in time and level.
    const juce::Point<float> node1 (e.xAt (plot, 1.0), e.yAt (plot, 0.5f));
    mouse.press (node1 + juce::Point<float> (3.0f, 2.0f));
    // The node goes to the pointer itself: 1.25 less the attack of 0.5 gives the decay of 0.75
    // expected below. The few pixels by which the press missed the node are not carried along.
    mouse.drag ({ e.xAt (plot, 1.25), e.yAt (plot, 0.8f) });
    mouse.release ({ e.xAt (plot, 1.25), e.yAt (plot, 0.8f) });
    EXPECT_NEAR (valueOf (processor, modDecay), 0.75f, 1.0e-3f);
    EXPECT_NEAR (valueOf (processor, modSustain), 0.8f, 1.0e-3f);
    EXPECT_NEAR (valueOf (processor, modAttack), 0.5f, 1.0e-5f);
    EXPECT_EQ (w.undoSteps(), 1u);

    // The release end dragged far left clamps to the release's minimum.
    const EnvelopePreview e2 { 0.5f, 0.75f, 0.8f, 1.0f };
    mouse.press ({ e2.xAt (plot, 3.25), plot.getBottom() - 1.0f });
    mouse.drag ({ plot.getX() - 100.0f, plot.getBottom() });
    mouse.release ({ plot.getX() - 100.0f, plot.getBottom() });
    EXPECT_NEAR (valueOf (processor, modRelease), 0.005f, 1.0e-5f);
    EXPECT_EQ (w.undoSteps(), 2u);
}

// An install from elsewhere during a drag commits it at the next tick; later drag events write nothing.
TEST_F (ModulationWorkshopTest, AnOutsideInstallEndsTheDrag)
{
    GestureBalance gestures (processor);
    auto& w = open (4);
    auto mouse = graphMouse();
    const auto plot = w.getPlotArea();
    mouse.press ({ plot.getX() + 5.0f, plot.getY() });
    mouse.drag ({ plot.getX() + 40.0f, plot.getY() });
    const float attack = valueOf (processor, modAttack);
    // The drag is still held, so a parameter gesture has begun and has not ended yet.
    EXPECT_FALSE (gestures.balanced());

    // The table belongs to the sequencer while the page shows an envelope. So it is the change to
    // the sound as such that ends the drag, not a change to what the page shows.
    processor.installTable (vorn::StepTable {}, 3);
    tick();
    EXPECT_TRUE (gestures.balanced());
    EXPECT_FALSE (w.isEditOpen());

    // The mouse is still down and keeps sending events after the edit was closed. They must
    // neither write the attack nor begin a new gesture.
    mouse.drag ({ plot.getX() + 200.0f, plot.getY() });
    mouse.release ({ plot.getX() + 200.0f, plot.getY() });
    EXPECT_EQ (valueOf (processor, modAttack), attack);
    EXPECT_TRUE (gestures.balanced());
}

// A change from elsewhere before any tick: the graph's own next drag event commits the edit and writes
// nothing, on the drawing, the sequencer and the envelope graphs.
TEST_F (ModulationWorkshopTest, ADragAfterAChangeFromElsewhereCommitsAndWritesNothing)
{
    for (const int source : { 1, 3, 4 })
    {
        GestureBalance gestures (processor);
        auto& w = open (source);
        auto mouse = graphMouse();
        const auto plot = w.getPlotArea();
        mouse.press ({ plot.getX() + 5.0f, plot.getY() + 1.0f });
        mouse.drag ({ plot.getX() + 40.0f, plot.getY() + 4.0f });
        ASSERT_TRUE (w.isEditOpen()) << source;

        // Picks a source other than the page's own: LFO 1 for the sequencer page and the sequencer
        // for the other two. The snapshot taken next therefore differs from a later one only if
        // the drag wrote something.
        processor.installTable (vorn::StepTable {}, source == 3 ? 0 : 3); // another source's table
        const auto changed = w.capturePageSnapshot();
        // No tick has run, so the graph has to notice the change itself before it writes.
        mouse.drag ({ plot.getCentreX(), plot.getCentreY() });
        EXPECT_FALSE (w.isEditOpen()) << source;
        EXPECT_TRUE (gestures.balanced()) << source;
        EXPECT_TRUE (nearlyEqual (w.capturePageSnapshot(), changed)) << source;
        // The edit was closed, but a change from outside leaves the history empty, so there is
        // nothing to undo.
        EXPECT_EQ (w.undoSteps(), 0u) << source;

        mouse.release ({ plot.getCentreX(), plot.getCentreY() });
        EXPECT_TRUE (nearlyEqual (w.capturePageSnapshot(), changed)) << source;
        EXPECT_TRUE (gestures.balanced()) << source;
    }
}

// Gestures stay balanced through Escape and destruction in the middle of drags, and a source switch
// during a route amount drag.
TEST_F (ModulationWorkshopTest, GesturesStayBalanced)
{
    // One counter watches all three parts below, so a begin left open in one of them would also
    // show up in the next.
    GestureBalance gestures (processor);
    {
        auto& w = open (6);
        int closes = 0;
        w.setOnClose ([&closes] { ++closes; });
        auto mouse = graphMouse();
        const auto plot = w.getPlotArea();
        mouse.press ({ plot.getX() + 3.0f, plot.getY() });
        mouse.drag ({ plot.getX() + 60.0f, plot.getY() });
        // Closing reports to the handler but does not delete the workshop; the fixture still owns
        // it. So the late release further down reaches a live window.
        w.close(); // what Done and Escape do
        EXPECT_TRUE (gestures.balanced());
        EXPECT_EQ (closes, 1);
        EXPECT_EQ (w.undoSteps(), 1u) << "the drag was committed as one step";
        mouse.release ({ plot.getX() + 60.0f, plot.getY() });
        EXPECT_TRUE (gestures.balanced());
    }
    {
        auto& w = open (3);
        auto mouse = graphMouse();
        const auto plot = w.getPlotArea();
        mouse.press ({ plot.getX() + 3.0f, plot.getY() + plot.getHeight() * 0.6f });
        mouse.drag ({ plot.getX() + 300.0f, plot.getY() + plot.getHeight() * 0.6f });
        // This height must lie in a lane that writes parameters, since it is those that open
        // gestures.
        EXPECT_FALSE (gestures.balanced());
        // Destroying the workshop in the middle of a drag has to end the open gesture. From here
        // on w must not be used.
        workshop.reset();
        EXPECT_TRUE (gestures.balanced());
        open (3);
        // A release without a press before it. It must not end a gesture that was never begun,
        // which the balance checks in the next part would reveal.
        graphMouse().release ({ 10.0f, 10.0f }); // the mouse button goes up in a new window
    }
    {
        auto& w = open (0); // route 1 comes from LFO 1 by default
        tick();
        ASSERT_TRUE (row (0).isVisible());
        auto& amount = widget<juce::Slider> ("expanded-routeAmount1");
        const float depthBefore = valueOf (processor, depth1);
        PeerMouse mouse (w, amount);
        const float y = (float) amount.getHeight() / 2.0f;
        mouse.press ({ 40.0f, y });
        mouse.drag ({ 60.0f, y });
        EXPECT_NE (valueOf (processor, depth1), depthBefore);
        EXPECT_NEAR (valueOf (processor, depth1), (float) amount.getValue(), 1.0e-5f);
        EXPECT_TRUE (row (0).isAmountEditOpen());
        EXPECT_FALSE (gestures.balanced());
        // Route 1 belongs to LFO 1, so its row leaves the page while the slider is still held. The
        // switch itself must end the amount edit, because the release comes too late for it.
        w.setSource (1);
        EXPECT_TRUE (gestures.balanced());
        EXPECT_FALSE (row (0).isAmountEditOpen());
        mouse.release ({ 60.0f, y });
        EXPECT_TRUE (gestures.balanced());
    }
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, RouteRows)
{
    open (0);
    tick();
    auto& route1 = row (0);
    ASSERT_TRUE (route1.isVisible());
    auto& amount = widget<juce::Slider> ("expanded-routeAmount1");

    // Typed "25": depth 0.25 in one route edit, shown as 25.0%.
    const auto routeSteps = processor.routeUndo.size();
    juce::Label* box = nullptr;
    // The slider's text box is a child label made by JUCE, so it is looked up by type. Setting its
    // text with a synchronous notification acts like typing and confirming.
    for (auto* child : amount.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    box->setText ("25", juce::sendNotificationSync);
    EXPECT_NEAR (valueOf (processor, depth1), 0.25f, 1.0e-5f);
    EXPECT_EQ (processor.routeUndo.size(), routeSteps + 1);
    EXPECT_EQ (amount.getTextFromValue (amount.getValue()), "25.0%");
    EXPECT_FALSE (route1.isAmountEditOpen());
    // A text without a number changes nothing.
    box->setText ("abc", juce::sendNotificationSync);
    EXPECT_NEAR (valueOf (processor, depth1), 0.25f, 1.0e-5f);
    EXPECT_EQ (processor.routeUndo.size(), routeSteps + 1);
    // The rejected text is replaced by the current value, so the box does not go on showing "abc".
    EXPECT_EQ (box->getText(), "25.0%");

    // Mute toggles; a stale row (the sound changed, no refresh yet) does nothing.
    click ("expanded-routeMute1");
    EXPECT_EQ (valueOf (processor, mute1), 1.0f);
    EXPECT_TRUE (widget<juce::Button> ("expanded-routeMute1").getToggleState());
    click ("expanded-routeMute1");
    EXPECT_EQ (valueOf (processor, mute1), 0.0f);
    // Moves the sound on without a tick, which leaves the row on screen but out of date. The
    // Remove click must then leave route 1 in place, as src1 = 1 shows.
    processor.installTable (vorn::StepTable {}, 3);
    click ("expanded-routeRemove1");
    click ("expanded-routeMute1"); // refreshes the row after doing nothing
    EXPECT_EQ (valueOf (processor, mute1), 0.0f);
    EXPECT_EQ (valueOf (processor, src1), 1.0f);

    // Removal: the row vanishes within a tick; routing Undo brings route and row back.
    tick();
    click ("expanded-routeRemove1");
    // Source 0 means the route is free.
    EXPECT_EQ (valueOf (processor, src1), 0.0f);
    tick();
    // A removed route's row is hidden and not deleted, so the reference taken at the top is still
    // good here and after Undo.
    EXPECT_FALSE (route1.isVisible());
    EXPECT_EQ (text ("modulationConnections"), "NO CONNECTIONS YET");
    ASSERT_TRUE (processor.undoRouteEdit());
    tick();
    EXPECT_TRUE (route1.isVisible());
    EXPECT_EQ (text ("modulationConnections"), "CONNECTED KNOBS");
}

TEST_F (ModulationWorkshopTest, ControlsFollowTheirParameters)
{
    auto& w = open (3);
    auto* steps = find<juce::ComboBox> ("expanded-seqSteps");
    ASSERT_NE (steps, nullptr);
    GestureBalance gestures (processor);
    // The item ids of this box are the step counts themselves, so id 8 means 8 steps.
    steps->setSelectedId (8, juce::sendNotificationSync);
    EXPECT_NEAR (valueOf (processor, seqSteps), 8.0f, 1.0e-5f);
    EXPECT_EQ (gestures.beginsOf (seqSteps), 1);
    EXPECT_TRUE (gestures.balanced());
    EXPECT_EQ (w.undoSteps(), 1u);

    automate (processor, seqSteps, 12.0f);
    // Checked without a tick, so the control follows its parameter directly and does not wait for
    // the page refresh.
    EXPECT_EQ (steps->getSelectedId(), 12);
    EXPECT_EQ (gestures.beginsOf (seqSteps), 1) << "following the parameter starts no edit";

    EXPECT_EQ (find<juce::ComboBox> ("expanded-seqClock")->getText(), "1/8 triplet");
    open (0);
    automate (processor, lfo1Clock, 5.0f);
    EXPECT_EQ (find<juce::ComboBox> ("expanded-lfo1Clock")->getText(), "1/8 dotted");

    open (6);
    auto* attack = find<juce::Slider> ("expanded-attack");
    ASSERT_NE (attack, nullptr);
    // The full name is needed because the local slider pointer called attack hides the parameter's
    // name.
    const auto range = processor.parameterObjects[(size_t) vorn::param::attack]->getNormalisableRange();
    // Half the slider's length must give the value at half the parameter's range. A plain linear
    // slider would give the arithmetic middle instead and not match a skewed range.
    EXPECT_NEAR (attack->proportionOfLengthToValue (0.5), range.convertFrom0to1 (0.5f), 1.0e-5) << "the parameter's own skew";
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, Lifecycle)
{
    // Source numbers outside 0 to 6 are clamped to the nearest end.
    EXPECT_EQ (open (9).getSource(), 6);
    EXPECT_EQ (open (-2).getSource(), 0);

    // Header texts and rows.
    open (6);
    tick();
    EXPECT_EQ (text ("modulationConnections"), "Amplitude controls the voice");
    EXPECT_EQ (text ("modulationTitle"), "AMPLITUDE / ENVELOPE EDITOR");

    // The reference is kept through the source switch further down, where the same workshop shows
    // the sequencer.
    auto& lfo2 = open (1);
    tick();
    EXPECT_EQ (text ("modulationConnections"), "NO CONNECTIONS YET");
    EXPECT_EQ (text ("modulationTitle"), "LFO / MOTION EDITOR");
    // LFO 2 is route source 5 although its page is number 1. The result is the route's index from
    // 0, negative when none was free.
    const int r1 = processor.connectRoute (5, filter1Cutoff);
    const int r2 = processor.connectRoute (5, pm);
    ASSERT_GE (r1, 0);
    ASSERT_GT (r2, r1);
    tick();
    EXPECT_EQ (text ("modulationConnections"), "CONNECTED KNOBS");
    EXPECT_EQ (row (r1).getY(), 0);
    // Rows are packed from the top in route order, each 68 high, without gaps for routes that come
    // from other sources.
    EXPECT_EQ (row (r2).getY(), 68);
    EXPECT_EQ (text ("expanded-routeCaption" + juce::String (r1 + 1)), juce::String (r1 + 1) + " / Filter 1 cutoff Hz");

    // The rate is enabled only at "Free Hz".
    auto& rate = widget<juce::Slider> ("expanded-lfo2Rate");
    EXPECT_TRUE (rate.isEnabled());
    automate (processor, lfo2Clock, 3.0f);
    tick();
    EXPECT_FALSE (rate.isEnabled());
    automate (processor, lfo2Clock, 0.0f);
    tick();
    EXPECT_TRUE (rate.isEnabled());

    // A source switch empties Undo.
    click ("modulationTool0");
    EXPECT_EQ (lfo2.undoSteps(), 1u);
    // Item ids start at 1, so id 4 is source 3, the sequencer.
    box ("expandedModSource").setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (lfo2.getSource(), 3);
    EXPECT_EQ (lfo2.undoSteps(), 0u);
    tick();
    EXPECT_FALSE (widget<juce::Button> ("modulationUndo").isEnabled());

    // seqSteps 16 -> 4 with step 10 selected.
    automate (processor, seqSteps, 16.0f);
    tick();
    box ("expandedStep").setSelectedId (10, juce::sendNotificationSync);
    EXPECT_EQ (lfo2.getSelectedStep(), 9);
    // Step 10 no longer exists with 4 steps, so the selection moves to the last one. The step list
    // shrinks and the controls bind to step 4, which the ids below show.
    automate (processor, seqSteps, 4.0f);
    tick();
    EXPECT_EQ (box ("expandedStep").getNumItems(), 4);
    EXPECT_EQ (box ("expandedStep").getSelectedId(), 4);
    EXPECT_EQ (box ("expandedStep").getItemText (3), "Step 4");
    EXPECT_NE (find<juce::Slider> ("expanded-seqGate4"), nullptr);
    EXPECT_NE (find<juce::ComboBox> ("expanded-seqTie4"), nullptr);
}

TEST_F (ModulationWorkshopTest, KeysAndButtons)
{
    auto& w = open (0);
    click ("modulationTool0");
    w.undo();
    EXPECT_EQ (w.redoSteps(), 1u);
    w.redo();
    EXPECT_EQ (w.undoSteps(), 1u);
    w.redo();
    EXPECT_EQ (w.undoSteps(), 1u) << "nothing to redo";
    w.undo();
    w.undo();
    EXPECT_EQ (w.undoSteps(), 0u) << "nothing to undo";
    // Z without a modifier is not a shortcut. Returning false lets the key go on to others.
    EXPECT_FALSE (w.keyPressed (juce::KeyPress ('z', {}, 0)));
    EXPECT_FALSE (w.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey))) << "drawing mode";

    processor.setContour (0, triangle());
    // The page takes in the new contour here and changes from drawing to breakpoints, which the
    // click on the middle point needs.
    tick();
    graphMouse().click (at (0.5f, 1.0f)); // selects the middle point
    ASSERT_EQ (w.getSelectedPoint(), 1);
    EXPECT_TRUE (w.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (processor.readContour (0).count, 2);
    open (4);
    // Goes through the member because open() has just destroyed the workshop that w refers to.
    EXPECT_FALSE (workshop->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, PagesAndTools)
{
    auto& w = open (3);
    automate (processor, seqSteps, 5.0f);
    vorn::StepTable values {};
    // All 32 entries get different values, though just 5 steps are active, so an entry moved to a
    // wrong place or touched by mistake shows.
    for (int i = 0; i < 32; ++i)
    {
        values[(size_t) i] = 0.03f * (float) i;
        automate (processor, seqGate1 + i, 0.02f * (float) i);
    }
    processor.installTable (values, 3);
    tick();

    click ("modulationTool2"); // Shift <
    const auto shifted = readModulationTable (processor, 3);
    for (int i = 0; i < 32; ++i)
    {
        // The shift turns round within the active steps: step 0 takes from step 1, and step 4
        // takes from step 0. Entries from 5 on keep their own value.
        const int from = i < 5 ? (i + 1) % 5 : i;
        EXPECT_FLOAT_EQ (shifted[(size_t) i], values[(size_t) from]) << i;
        EXPECT_NEAR (valueOf (processor, seqGate1 + i), 0.02f * (float) from, 1.0e-5f) << i;
    }
    EXPECT_EQ (w.undoSteps(), 1u);
    w.undo();
    EXPECT_EQ (readModulationTable (processor, 3), values);
    // The table and the gate parameters come back together; after the shift the first gate was
    // 0.02.
    EXPECT_NEAR (valueOf (processor, seqGate1), 0.0f, 1.0e-6f);

    // The shape box fills all 32 entries and shows "Load shape..." again.
    box ("expandedShape").setSelectedId (5, juce::sendNotificationSync); // Square
    const auto square = readModulationTable (processor, 3);
    EXPECT_EQ (square[0], 1.0f);
    EXPECT_EQ (square[31], -1.0f);
    // Going back to no selection matters because a combo box reports nothing when its current item
    // is chosen again. So the same shape can be loaded twice in a row.
    EXPECT_EQ (box ("expandedShape").getSelectedId(), 0);
    EXPECT_EQ (box ("expandedShape").getTextWhenNothingSelected(), "Load shape...");

    // Step 12 binds the step controls to seqGate12, seqChance12 and seqTie12.
    automate (processor, seqSteps, 16.0f);
    tick();
    box ("expandedStep").setSelectedId (12, juce::sendNotificationSync);
    EXPECT_NE (find<juce::Slider> ("expanded-seqGate12"), nullptr);
    EXPECT_NE (find<juce::Slider> ("expanded-seqChance12"), nullptr);
    EXPECT_NE (find<juce::ComboBox> ("expanded-seqTie12"), nullptr);

    // Page texts.
    struct PageCase { int source; const char* title; int controls; const char* tool0; bool tool1Visible; };
    for (const auto& page : { PageCase { 0, "LFO / MOTION EDITOR", 5, "Invert", true },
                              PageCase { 3, "SEQUENCER / STEP EDITOR", 10, "Invert", true },
                              PageCase { 4, "MODULATION / ENVELOPE EDITOR", 11, "Linear curves", false },
                              PageCase { 6, "AMPLITUDE / ENVELOPE EDITOR", 8, "Linear curves", false } })
    {
        open (page.source);
        EXPECT_EQ (text ("modulationTitle"), page.title);
        EXPECT_EQ (controlCount(), page.controls);
        EXPECT_EQ (widget<juce::Button> ("modulationTool0").getButtonText(), page.tool0);
        EXPECT_EQ (widget<juce::Button> ("modulationTool1").isVisible(), page.tool1Visible);
        EXPECT_EQ (box ("modulationStarter").getNumItems(), 3);
    }

    // "Linear curves" on the amp envelope: three curves to 0 in one step.
    automate (processor, ampAttackCurve, 0.5f);
    automate (processor, ampReleaseCurve, -0.5f);
    tick();
    click ("modulationTool0");
    EXPECT_EQ (valueOf (processor, ampAttackCurve), 0.0f);
    EXPECT_EQ (valueOf (processor, ampReleaseCurve), 0.0f);
    EXPECT_EQ (workshop->undoSteps(), 1u);
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, ContourConversion)
{
    auto& w = open (0);
    // Kept for the round trip at the end of the test, which must return exactly this drawing.
    const auto table = readModulationTable (processor, 0);

    // Drawing to breakpoints: one step, no confirmation.
    click ("convertModulationMode");
    auto c = processor.readContour (0);
    EXPECT_TRUE (c.enabled);
    // The 32 table entries become 33 points, one more than there are cells, so that the last cell
    // has an end.
    EXPECT_EQ (c.count, 33);
    EXPECT_EQ (widget<juce::Button> ("convertModulationMode").getButtonText(), "To drawing...");
    EXPECT_EQ (w.undoSteps(), 1u);

    // Confirmations that come too late or were cancelled do nothing.
    const auto stale = w.makeConvertContext();
    ModulationWorkshop::convertConfirmed (stale, 0);
    EXPECT_TRUE (processor.readContour (0).enabled) << "Cancel";
    // Writes to the sequencer's table, so LFO 1 itself is unchanged; the change to the sound alone
    // makes the context out of date.
    processor.installTable (table, 3);
    ModulationWorkshop::convertConfirmed (stale, 1);
    EXPECT_TRUE (processor.readContour (0).enabled) << "revision moved";
    tick();
    // Taken after the tick, so it is up to date and the source switch is the one reason left to
    // refuse it.
    const auto switched = w.makeConvertContext();
    w.setSource (1);
    ModulationWorkshop::convertConfirmed (switched, 1);
    w.setSource (0);
    EXPECT_TRUE (processor.readContour (0).enabled) << "source switched";
    const auto deleted = w.makeConvertContext();
    workshop.reset();
    // The function is static and the context outlives the workshop, so an answer that arrives
    // after the window has gone finds that out and does nothing.
    ModulationWorkshop::convertConfirmed (deleted, 1);
    EXPECT_TRUE (processor.readContour (0).enabled) << "workshop deleted";

    // Breakpoints to drawing: one step; undo brings the contour back.
    auto& again = open (0);
    const auto contour = processor.readContour (0);
    // Confirms with a fresh context; this is the one confirmation in the test that must take
    // effect.
    ModulationWorkshop::convertConfirmed (again.makeConvertContext(), 1);
    EXPECT_FALSE (processor.readContour (0).enabled);
    EXPECT_EQ (readModulationTable (processor, 0), table) << "drawing -> breakpoints -> drawing returns the table";
    EXPECT_EQ (again.undoSteps(), 1u);
    again.undo();
    EXPECT_EQ (processor.readContour (0), contour);
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, StartersAreOneStepEach)
{
    for (int source = 0; source < 7; ++source)
    {
        auto& w = open (source);
        // Each source starts with a new workshop and so an empty history. Loading three starters
        // in turn must therefore leave 1, 2 and then 3 steps.
        for (int type = 1; type <= 3; ++type)
        {
            auto& starters = box ("modulationStarter");
            starters.setSelectedId (type, juce::sendNotificationSync);
            EXPECT_EQ (starters.getSelectedId(), 0);
            EXPECT_EQ (starters.getTextWhenNothingSelected(), "Starter library...");
            EXPECT_EQ (w.undoSteps(), (size_t) type) << source << " " << type;
            EXPECT_TRUE (nearlyEqual (w.captureModulation(), makeStarterSnapshot (source, type))) << source << " " << type;
        }
    }

    // "Stepped pulse" on LFO 2: synced to 1/4, five held points, the pulse at 32 positions.
    auto& lfo = open (1);
    // Moves the phase off zero, so that the starter's reset and the undo after it can both be
    // seen.
    automate (processor, lfo2Phase, 0.4f);
    tick();
    box ("modulationStarter").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (valueOf (processor, lfo2Clock), 4.0f);
    EXPECT_EQ (valueOf (processor, lfo2Phase), 0.0f);
    EXPECT_EQ (processor.readContour (1).count, 5);
    const auto pulse = readModulationTable (processor, 1);
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ (pulse[(size_t) i], i < 8 ? 1.0f : i < 16 ? -1.0f : i < 24 ? 0.6f : -0.6f) << i;
    lfo.undo();
    EXPECT_NEAR (valueOf (processor, lfo2Phase), 0.4f, 1.0e-5f);

    // "Looping swell" on the amp envelope sets ADSR only.
    open (6);
    // One setting that the starter must reset and one it must leave alone, both moved before
    // loading so that the difference shows.
    automate (processor, ampDecayCurve, 0.3f);
    automate (processor, envRetrigger, 1.0f);
    tick();
    box ("modulationStarter").setSelectedId (3, juce::sendNotificationSync);
    EXPECT_NEAR (valueOf (processor, attack), 0.25f, 1.0e-5f);
    EXPECT_NEAR (valueOf (processor, decay), 0.5f, 1.0e-5f);
    EXPECT_NEAR (valueOf (processor, sustain), 0.6f, 1.0e-5f);
    EXPECT_NEAR (valueOf (processor, release), 0.3f, 1.0e-5f);
    EXPECT_EQ (valueOf (processor, ampDecayCurve), 0.0f) << "curves reset to their defaults";
    EXPECT_EQ (valueOf (processor, envRetrigger), 1.0f) << "the shared legato switch is not part of a starter";
}

TEST_F (ModulationWorkshopTest, PresetDialogResults)
{
    const auto folder = getModulationPresetFolder();
    // Starts from an empty folder, so the name "Untitled" is free on each run; the folder is
    // removed again at the end.
    folder.deleteRecursively();
    folder.createDirectory();

    auto& w = open (0);
    processor.setContour (0, triangle());
    tick();

    // Saving: the bound content, the source's extension, existing names refused.
    const auto save = w.makePresetDialogBinding (true);
    // An empty result means there is nothing to tell the user. The typed ending .txt is replaced
    // by the LFO one, as the file looked up next shows.
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (save, folder.getChildFile ("Untitled.txt")), "");
    const auto saved = folder.getChildFile ("Untitled.vornlfo");
    ASSERT_TRUE (saved.existsAsFile());
    const auto bytes = saved.loadFileAsString();
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (save, saved), ModulationPresetMessages::nameExists);
    // The refusal alone is not enough: the file already there must also keep its content.
    EXPECT_EQ (saved.loadFileAsString(), bytes);
    // An empty file is what the file chooser returns when it is cancelled.
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (save, juce::File()), "") << "cancelled";

    // Loading into LFO 3 as one step.
    auto& lfo3 = open (2);
    // The preset was saved from LFO 1 and is loaded into LFO 3, so LFO presets are not tied to the
    // LFO they came from.
    const auto before = lfo3.capturePageSnapshot();
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (lfo3.makePresetDialogBinding (false), saved), "");
    EXPECT_EQ (processor.readContour (2), triangle());
    EXPECT_EQ (lfo3.undoSteps(), 1u);
    lfo3.undo();
    EXPECT_TRUE (nearlyEqual (lfo3.capturePageSnapshot(), before));

    // A revision change while the dialog is open: the message, nothing loaded or written.
    const auto load = lfo3.makePresetDialogBinding (false);
    const auto saveAgain = lfo3.makePresetDialogBinding (true);
    processor.installTable (vorn::StepTable {}, 3);
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (load, saved), ModulationPresetMessages::soundChanged);
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (saveAgain, folder.getChildFile ("Other")),
               ModulationPresetMessages::soundChanged);
    // Looks for the name with its ending added, which is what a save that went through would have
    // written.
    EXPECT_FALSE (folder.getChildFile ("Other.vornlfo").exists());
    EXPECT_FALSE (processor.readContour (2).enabled);

    // An LFO preset into the sequencer is refused; a deleted workshop does nothing.
    auto& seq = open (3);
    // The same file loaded well into an LFO, so it is refused here for its kind and not for
    // damage.
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (seq.makePresetDialogBinding (false), saved), ModulationPresetMessages::invalid);
    const auto gone = seq.makePresetDialogBinding (false);
    workshop.reset();
    // The file would not fit the sequencer anyway, yet no message comes back: a missing workshop
    // is noticed before the file is judged.
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (gone, saved), "");
    folder.deleteRecursively();
}
} // namespace
