#include "ModulationWorkshopTestSupport.h"
#include "tests/editor/GuiTestSupport.h"

#include "engine/parameters/RoutingTable.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationWorkshop.h"
#include "workshops/StarterLibrary.h"

#include <gtest/gtest.h>

// The workshop on the desktop, driven through its window's peer: graph gestures, undo, rows,
// controls, pages, contour conversion, presets and starters.

namespace
{
using namespace modworktest;
using namespace vorn::param;

class ModulationWorkshopTest : public guitest::GuiTest
{
protected:
    void TearDown() override
    {
        workshop.reset();
        guitest::GuiTest::TearDown();
    }

    ModulationWorkshop& open (int source)
    {
        workshop.reset();
        workshop = std::make_unique<ModulationWorkshop> (processor, source);
        workshop->setBounds (0, 0, 1380, 940);
        workshop->addToDesktop (0);
        workshop->setVisible (true);
        workshop->showPresetMessage = [this] (const juce::String& m) { messages.add (m); };
        return *workshop;
    }

    PeerMouse graphMouse() { return PeerMouse (*workshop, workshop->graph); }

    /** The graph position of a point (t 0-1 across the plot, v -1..1 up). */
    juce::Point<float> at (float t, float v) const
    {
        const auto plot = workshop->getPlotArea();
        return { plot.getX() + plot.getWidth() * t, plot.getCentreY() - plot.getHeight() * v / 2.0f };
    }

    static vorn::Breakpoints triangle()
    {
        return makeStarterSnapshot (0, 1).contour; // (0, -1), (0.5, 1), (1, -1)
    }

    void tick() { workshop->refresh(); }

    template <typename T>
    T* find (const juce::String& id)
    {
        std::function<juce::Component* (juce::Component&)> search = [&] (juce::Component& c) -> juce::Component*
        {
            if (c.getComponentID() == id)
                return &c;
            for (auto* child : c.getChildren())
                if (auto* hit = search (*child))
                    return hit;
            return nullptr;
        };
        return dynamic_cast<T*> (search (*workshop));
    }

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
    w.snapBox.setSelectedId (2, juce::dontSendNotification); // 1/4 cycle

    // A snapped insert between two points.
    mouse.click (at (0.3f, 0.0f));
    auto c = processor.readContour (0);
    ASSERT_EQ (c.count, 4);
    EXPECT_EQ (c.points[1].x, 0.25f);
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);

    // Clicks that snap to 0 or 1 add nothing and leave no step; so does a full contour.
    mouse.click (at (0.05f, 0.5f));
    mouse.click (at (0.97f, -0.5f));
    EXPECT_EQ (processor.readContour (0).count, 4);
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);

    w.snapBox.setSelectedId (1, juce::dontSendNotification);
    auto full = triangle();
    while (insertBreakpoint (full, 0.75f, 0.0f) >= 0) {}
    processor.setContour (0, full);
    tick();
    mouse.click (at (0.3f, 0.0f));
    EXPECT_EQ (processor.readContour (0).count, 65);
    EXPECT_TRUE (w.edits.undoHistory.empty()) << "the install from outside cleared, the click added nothing";

    // A drag of an interior point past its neighbour stops at the neighbour.
    processor.setContour (0, triangle());
    tick();
    mouse.press (at (0.5f, 1.0f));
    mouse.drag (at (0.8f, 0.5f));
    mouse.drag (at (1.2f, 0.25f));
    mouse.release (at (1.2f, 0.25f));
    c = processor.readContour (0);
    EXPECT_EQ (c.points[1].x, 1.0f);
    EXPECT_NEAR (c.points[1].y, 0.25f, 1.0e-4f);
    EXPECT_EQ (w.edits.undoHistory.size(), 1u) << "the whole drag is one step";
    w.undo();
    EXPECT_EQ (processor.readContour (0), triangle());

    // Right-click on empty space removes the selected interior point.
    mouse.click (at (0.5f, 1.0f));
    EXPECT_EQ (w.selectedPoint, 1);
    const auto steps = w.edits.undoHistory.size();
    mouse.click (at (0.8f, -0.9f), true);
    EXPECT_EQ (processor.readContour (0).count, 2);
    EXPECT_EQ (w.edits.undoHistory.size(), steps + 1);

    // A right-click on an end point removes nothing and leaves no step.
    mouse.click (at (0.0f, -1.0f), true);
    mouse.click (at (1.0f, -1.0f), true);
    EXPECT_EQ (processor.readContour (0).count, 2);
    EXPECT_EQ (w.edits.undoHistory.size(), steps + 1);
}

TEST_F (ModulationWorkshopTest, DrawingStrokeFillsTheCellsBetween)
{
    auto& w = open (1);
    auto mouse = graphMouse();
    const auto before = readModulationTable (processor, 1);
    const auto cell = [] (int c) { return ((float) c + 0.5f) / 32.0f; };

    mouse.press (at (cell (2), 0.0f));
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
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);
    w.undo();
    EXPECT_EQ (readModulationTable (processor, 1), before);
}

TEST_F (ModulationWorkshopTest, SequencerLanes)
{
    automate (processor, seqSteps, 5.0f);
    for (int i = 0; i < 5; ++i)
        automate (processor, seqTie1 + i, 1.0f);
    auto& w = open (3);
    auto mouse = graphMouse();
    const auto plot = w.getPlotArea();
    const auto laneY = [&] (int lane, float level)
    {
        const float top = sequencerLaneBounds[(size_t) lane], bottom = sequencerLaneBounds[(size_t) lane + 1];
        return plot.getY() + plot.getHeight() * (top + (1.0f - level) * (bottom - top));
    };
    const auto stepX = [&] (int step) { return plot.getX() + plot.getWidth() * ((float) step + 0.5f) / 5.0f; };

    // Five cells per lane: the step follows the pointer in fifths of the plot.
    for (int step = 0; step < 5; ++step)
    {
        mouse.click ({ stepX (step), laneY (0, 0.75f) });
        EXPECT_EQ (w.selectedStep, step);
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
    const auto stepsBefore = w.edits.undoHistory.size();
    mouse.press ({ stepX (0), laneY (3, 0.5f) });
    mouse.drag ({ stepX (3), laneY (3, 0.5f) });
    mouse.release ({ stepX (3), laneY (3, 0.5f) });
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (valueOf (processor, seqTie1 + i), 0.0f) << i;
    EXPECT_EQ (valueOf (processor, seqTie1 + 4), 1.0f);
    EXPECT_EQ (w.edits.undoHistory.size(), stepsBefore + 1);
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
    const EnvelopePreview e { 0.5f, 0.5f, 0.5f, 1.0f };

    // The nearest node: the decay/sustain node, moved in time and level.
    const juce::Point<float> node1 (e.xAt (plot, 1.0), e.yAt (plot, 0.5f));
    mouse.press (node1 + juce::Point<float> (3.0f, 2.0f));
    mouse.drag ({ e.xAt (plot, 1.25), e.yAt (plot, 0.8f) });
    mouse.release ({ e.xAt (plot, 1.25), e.yAt (plot, 0.8f) });
    EXPECT_NEAR (valueOf (processor, modDecay), 0.75f, 1.0e-3f);
    EXPECT_NEAR (valueOf (processor, modSustain), 0.8f, 1.0e-3f);
    EXPECT_NEAR (valueOf (processor, modAttack), 0.5f, 1.0e-5f);
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);

    // The release end dragged far left clamps to the release's minimum.
    const EnvelopePreview e2 { 0.5f, 0.75f, 0.8f, 1.0f };
    mouse.press ({ e2.xAt (plot, 3.25), plot.getBottom() - 1.0f });
    mouse.drag ({ plot.getX() - 100.0f, plot.getBottom() });
    mouse.release ({ plot.getX() - 100.0f, plot.getBottom() });
    EXPECT_NEAR (valueOf (processor, modRelease), 0.005f, 1.0e-5f);
    EXPECT_EQ (w.edits.undoHistory.size(), 2u);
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
    EXPECT_FALSE (gestures.balanced());

    processor.installTable (vorn::StepTable {}, 3);
    tick();
    EXPECT_TRUE (gestures.balanced());
    EXPECT_FALSE (w.edits.editOpen);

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
        ASSERT_TRUE (w.edits.editOpen) << source;

        processor.installTable (vorn::StepTable {}, source == 3 ? 0 : 3); // another source's table
        const auto changed = w.capturePageSnapshot();
        mouse.drag ({ plot.getCentreX(), plot.getCentreY() });
        EXPECT_FALSE (w.edits.editOpen) << source;
        EXPECT_TRUE (gestures.balanced()) << source;
        EXPECT_TRUE (nearlyEqual (w.capturePageSnapshot(), changed)) << source;
        EXPECT_TRUE (w.edits.undoHistory.empty()) << source;

        mouse.release ({ plot.getCentreX(), plot.getCentreY() });
        EXPECT_TRUE (nearlyEqual (w.capturePageSnapshot(), changed)) << source;
        EXPECT_TRUE (gestures.balanced()) << source;
    }
}

// Gestures stay balanced through Escape and destruction in the middle of drags, and a source switch
// during a route amount drag.
TEST_F (ModulationWorkshopTest, GesturesStayBalanced)
{
    GestureBalance gestures (processor);
    {
        auto& w = open (6);
        int closes = 0;
        w.onClose = [&closes] { ++closes; };
        auto mouse = graphMouse();
        const auto plot = w.getPlotArea();
        mouse.press ({ plot.getX() + 3.0f, plot.getY() });
        mouse.drag ({ plot.getX() + 60.0f, plot.getY() });
        w.doneButton.onClick();
        EXPECT_TRUE (gestures.balanced());
        EXPECT_EQ (closes, 1);
        EXPECT_EQ (w.edits.undoHistory.size(), 1u) << "the drag was committed as one step";
        mouse.release ({ plot.getX() + 60.0f, plot.getY() });
        EXPECT_TRUE (gestures.balanced());
    }
    {
        auto& w = open (3);
        auto mouse = graphMouse();
        const auto plot = w.getPlotArea();
        mouse.press ({ plot.getX() + 3.0f, plot.getY() + plot.getHeight() * 0.6f });
        mouse.drag ({ plot.getX() + 300.0f, plot.getY() + plot.getHeight() * 0.6f });
        EXPECT_FALSE (gestures.balanced());
        workshop.reset();
        EXPECT_TRUE (gestures.balanced());
        open (3);
        graphMouse().release ({ 10.0f, 10.0f }); // the mouse button goes up in a new window
    }
    {
        auto& w = open (0); // route 1 comes from LFO 1 by default
        tick();
        auto& row = *w.connectionRows[0];
        ASSERT_TRUE (row.isVisible());
        row.amountSlider.onDragStart();
        row.amountSlider.setValue (0.4, juce::sendNotificationSync);
        EXPECT_NEAR (valueOf (processor, depth1), 0.4f, 1.0e-5f);
        EXPECT_FALSE (gestures.balanced());
        w.setSource (1);
        EXPECT_TRUE (gestures.balanced());
        EXPECT_FALSE (row.amountEditOpen);
    }
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, RouteRows)
{
    auto& w = open (0);
    tick();
    auto& row = *w.connectionRows[0];
    ASSERT_TRUE (row.isVisible());

    // Typed "25": depth 0.25 in one route edit, shown as 25.0%.
    const auto routeSteps = processor.routeUndo.size();
    juce::Label* box = nullptr;
    for (auto* child : row.amountSlider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    box->setText ("25", juce::sendNotificationSync);
    EXPECT_NEAR (valueOf (processor, depth1), 0.25f, 1.0e-5f);
    EXPECT_EQ (processor.routeUndo.size(), routeSteps + 1);
    EXPECT_EQ (row.amountSlider.getTextFromValue (row.amountSlider.getValue()), "25.0%");
    EXPECT_FALSE (row.amountEditOpen);
    // A text without a number changes nothing.
    box->setText ("abc", juce::sendNotificationSync);
    EXPECT_NEAR (valueOf (processor, depth1), 0.25f, 1.0e-5f);
    EXPECT_EQ (processor.routeUndo.size(), routeSteps + 1);
    EXPECT_EQ (box->getText(), "25.0%");

    // Mute toggles; a stale row (the sound changed, no refresh yet) does nothing.
    row.muteButton.onClick();
    EXPECT_EQ (valueOf (processor, mute1), 1.0f);
    EXPECT_TRUE (row.muteButton.getToggleState());
    row.muteButton.onClick();
    EXPECT_EQ (valueOf (processor, mute1), 0.0f);
    processor.installTable (vorn::StepTable {}, 3);
    row.removeButton.onClick();
    row.muteButton.onClick(); // refreshes the row after doing nothing
    EXPECT_EQ (valueOf (processor, mute1), 0.0f);
    EXPECT_EQ (valueOf (processor, src1), 1.0f);

    // Removal: the row vanishes within a tick; routing Undo brings route and row back.
    tick();
    row.removeButton.onClick();
    EXPECT_EQ (valueOf (processor, src1), 0.0f);
    tick();
    EXPECT_FALSE (row.isVisible());
    EXPECT_EQ (w.connectionsLabel.getText(), "NO CONNECTIONS YET");
    ASSERT_TRUE (processor.undoRouteEdit());
    tick();
    EXPECT_TRUE (row.isVisible());
    EXPECT_EQ (w.connectionsLabel.getText(), "CONNECTED KNOBS");
}

TEST_F (ModulationWorkshopTest, ControlsFollowTheirParameters)
{
    auto& w = open (3);
    auto* steps = find<juce::ComboBox> ("expanded-seqSteps");
    ASSERT_NE (steps, nullptr);
    GestureBalance gestures (processor);
    steps->setSelectedId (8, juce::sendNotificationSync);
    EXPECT_NEAR (valueOf (processor, seqSteps), 8.0f, 1.0e-5f);
    EXPECT_EQ (gestures.beginsOf (seqSteps), 1);
    EXPECT_TRUE (gestures.balanced());
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);

    automate (processor, seqSteps, 12.0f);
    EXPECT_EQ (steps->getSelectedId(), 12);
    EXPECT_EQ (gestures.beginsOf (seqSteps), 1) << "following the parameter starts no edit";

    EXPECT_EQ (find<juce::ComboBox> ("expanded-seqClock")->getText(), "1/8 triplet");
    open (0);
    automate (processor, lfo1Clock, 5.0f);
    EXPECT_EQ (find<juce::ComboBox> ("expanded-lfo1Clock")->getText(), "1/8 dotted");

    open (6);
    auto* attack = find<juce::Slider> ("expanded-attack");
    ASSERT_NE (attack, nullptr);
    const auto range = processor.parameterObjects[(size_t) vorn::param::attack]->getNormalisableRange();
    EXPECT_NEAR (attack->proportionOfLengthToValue (0.5), range.convertFrom0to1 (0.5f), 1.0e-5) << "the parameter's own skew";
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, Lifecycle)
{
    EXPECT_EQ (open (9).source, 6);
    EXPECT_EQ (open (-2).source, 0);

    // Header texts and rows.
    auto& amp = open (6);
    tick();
    EXPECT_EQ (amp.connectionsLabel.getText(), "Amplitude controls the voice");
    EXPECT_EQ (amp.titleLabel.getText(), "AMPLITUDE / ENVELOPE EDITOR");

    auto& lfo2 = open (1);
    tick();
    EXPECT_EQ (lfo2.connectionsLabel.getText(), "NO CONNECTIONS YET");
    EXPECT_EQ (lfo2.titleLabel.getText(), "LFO / MOTION EDITOR");
    const int r1 = processor.connectRoute (5, filter1Cutoff);
    const int r2 = processor.connectRoute (5, pm);
    ASSERT_GE (r1, 0);
    ASSERT_GT (r2, r1);
    tick();
    EXPECT_EQ (lfo2.connectionsLabel.getText(), "CONNECTED KNOBS");
    EXPECT_EQ (lfo2.connectionRows[(size_t) r1]->getY(), 0);
    EXPECT_EQ (lfo2.connectionRows[(size_t) r2]->getY(), 68);
    EXPECT_EQ (lfo2.connectionRows[(size_t) r1]->label.getText(), juce::String (r1 + 1) + " / Filter 1 cutoff Hz");

    // The rate is enabled only at "Free Hz".
    ASSERT_FALSE (lfo2.parameterControls.empty());
    EXPECT_TRUE (lfo2.parameterControls[0]->isEnabled());
    automate (processor, lfo2Clock, 3.0f);
    tick();
    EXPECT_FALSE (lfo2.parameterControls[0]->isEnabled());
    automate (processor, lfo2Clock, 0.0f);
    tick();
    EXPECT_TRUE (lfo2.parameterControls[0]->isEnabled());

    // A source switch empties Undo.
    lfo2.applyTool (0);
    EXPECT_EQ (lfo2.edits.undoHistory.size(), 1u);
    lfo2.sourceBox.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (lfo2.source, 3);
    EXPECT_TRUE (lfo2.edits.undoHistory.empty());
    tick();
    EXPECT_FALSE (lfo2.undoButton.isEnabled());

    // seqSteps 16 -> 4 with step 10 selected.
    automate (processor, seqSteps, 16.0f);
    tick();
    lfo2.stepBox.setSelectedId (10, juce::sendNotificationSync);
    EXPECT_EQ (lfo2.selectedStep, 9);
    automate (processor, seqSteps, 4.0f);
    tick();
    EXPECT_EQ (lfo2.stepBox.getNumItems(), 4);
    EXPECT_EQ (lfo2.stepBox.getSelectedId(), 4);
    EXPECT_EQ (lfo2.stepBox.getItemText (3), "Step 4");
    EXPECT_NE (find<juce::Slider> ("expanded-seqGate4"), nullptr);
    EXPECT_NE (find<juce::ComboBox> ("expanded-seqTie4"), nullptr);
}

TEST_F (ModulationWorkshopTest, KeysAndButtons)
{
    auto& w = open (0);
    w.applyTool (0);
    w.undo();
    EXPECT_EQ (w.edits.redoHistory.size(), 1u);
    w.redo();
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);
    w.redo();
    EXPECT_EQ (w.edits.undoHistory.size(), 1u) << "nothing to redo";
    w.undo();
    w.undo();
    EXPECT_EQ (w.edits.undoHistory.size(), 0u) << "nothing to undo";
    EXPECT_FALSE (w.keyPressed (juce::KeyPress ('z', {}, 0)));
    EXPECT_FALSE (w.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey))) << "drawing mode";

    processor.setContour (0, triangle());
    tick();
    w.selectedPoint = 1;
    EXPECT_TRUE (w.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (processor.readContour (0).count, 2);
    open (4);
    EXPECT_FALSE (workshop->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, PagesAndTools)
{
    auto& w = open (3);
    automate (processor, seqSteps, 5.0f);
    vorn::StepTable values {};
    for (int i = 0; i < 32; ++i)
    {
        values[(size_t) i] = 0.03f * (float) i;
        automate (processor, seqGate1 + i, 0.02f * (float) i);
    }
    processor.installTable (values, 3);
    tick();

    w.applyTool (2); // Shift <
    const auto shifted = readModulationTable (processor, 3);
    for (int i = 0; i < 32; ++i)
    {
        const int from = i < 5 ? (i + 1) % 5 : i;
        EXPECT_FLOAT_EQ (shifted[(size_t) i], values[(size_t) from]) << i;
        EXPECT_NEAR (valueOf (processor, seqGate1 + i), 0.02f * (float) from, 1.0e-5f) << i;
    }
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);
    w.undo();
    EXPECT_EQ (readModulationTable (processor, 3), values);
    EXPECT_NEAR (valueOf (processor, seqGate1), 0.0f, 1.0e-6f);

    // The shape box fills all 32 entries and shows "Load shape..." again.
    w.shapeBox.setSelectedId (5, juce::sendNotificationSync); // Square
    const auto square = readModulationTable (processor, 3);
    EXPECT_EQ (square[0], 1.0f);
    EXPECT_EQ (square[31], -1.0f);
    EXPECT_EQ (w.shapeBox.getSelectedId(), 0);
    EXPECT_EQ (w.shapeBox.getTextWhenNothingSelected(), "Load shape...");

    // Step 12 binds the step controls to seqGate12, seqChance12 and seqTie12.
    automate (processor, seqSteps, 16.0f);
    tick();
    w.stepBox.setSelectedId (12, juce::sendNotificationSync);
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
        auto& p = open (page.source);
        EXPECT_EQ (p.titleLabel.getText(), page.title);
        EXPECT_EQ ((int) p.parameterControls.size(), page.controls);
        EXPECT_EQ (p.toolButtons[0].getButtonText(), page.tool0);
        EXPECT_EQ (p.toolButtons[1].isVisible(), page.tool1Visible);
        EXPECT_EQ (p.starterBox.getNumItems(), 3);
    }

    // "Linear curves" on the amp envelope: three curves to 0 in one step.
    automate (processor, ampAttackCurve, 0.5f);
    automate (processor, ampReleaseCurve, -0.5f);
    workshop->syncHistory();
    workshop->applyTool (0);
    EXPECT_EQ (valueOf (processor, ampAttackCurve), 0.0f);
    EXPECT_EQ (valueOf (processor, ampReleaseCurve), 0.0f);
    EXPECT_EQ (workshop->edits.undoHistory.size(), 1u);
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, ContourConversion)
{
    auto& w = open (0);
    const auto table = readModulationTable (processor, 0);

    // Drawing to breakpoints: one step, no confirmation.
    w.convertToDrawing();
    auto c = processor.readContour (0);
    EXPECT_TRUE (c.enabled);
    EXPECT_EQ (c.count, 33);
    EXPECT_EQ (w.convertButton.getButtonText(), "To drawing...");
    EXPECT_EQ (w.edits.undoHistory.size(), 1u);

    // Confirmations that come too late or were cancelled do nothing.
    const auto stale = w.makeConvertContext();
    ModulationWorkshop::convertConfirmed (stale, 0);
    EXPECT_TRUE (processor.readContour (0).enabled) << "Cancel";
    processor.installTable (table, 3);
    ModulationWorkshop::convertConfirmed (stale, 1);
    EXPECT_TRUE (processor.readContour (0).enabled) << "revision moved";
    tick();
    const auto switched = w.makeConvertContext();
    w.setSource (1);
    ModulationWorkshop::convertConfirmed (switched, 1);
    w.setSource (0);
    EXPECT_TRUE (processor.readContour (0).enabled) << "source switched";
    const auto deleted = w.makeConvertContext();
    workshop.reset();
    ModulationWorkshop::convertConfirmed (deleted, 1);
    EXPECT_TRUE (processor.readContour (0).enabled) << "workshop deleted";

    // Breakpoints to drawing: one step; undo brings the contour back.
    auto& again = open (0);
    const auto contour = processor.readContour (0);
    ModulationWorkshop::convertConfirmed (again.makeConvertContext(), 1);
    EXPECT_FALSE (processor.readContour (0).enabled);
    EXPECT_EQ (readModulationTable (processor, 0), table) << "drawing -> breakpoints -> drawing returns the table";
    EXPECT_EQ (again.edits.undoHistory.size(), 1u);
    again.undo();
    EXPECT_EQ (processor.readContour (0), contour);
}

//==================================================================================================
TEST_F (ModulationWorkshopTest, StartersAreOneStepEach)
{
    for (int source = 0; source < 7; ++source)
    {
        auto& w = open (source);
        for (int type = 1; type <= 3; ++type)
        {
            w.starterBox.setSelectedId (type, juce::sendNotificationSync);
            EXPECT_EQ (w.starterBox.getSelectedId(), 0);
            EXPECT_EQ (w.starterBox.getTextWhenNothingSelected(), "Starter library...");
            EXPECT_EQ (w.edits.undoHistory.size(), (size_t) type) << source << " " << type;
            EXPECT_TRUE (nearlyEqual (w.captureModulation(), makeStarterSnapshot (source, type))) << source << " " << type;
        }
    }

    // "Stepped pulse" on LFO 2: synced to 1/4, five held points, the pulse at 32 positions.
    auto& lfo = open (1);
    automate (processor, lfo2Phase, 0.4f);
    lfo.syncHistory();
    lfo.applyStarter (2);
    EXPECT_EQ (valueOf (processor, lfo2Clock), 4.0f);
    EXPECT_EQ (valueOf (processor, lfo2Phase), 0.0f);
    EXPECT_EQ (processor.readContour (1).count, 5);
    const auto pulse = readModulationTable (processor, 1);
    for (int i = 0; i < 32; ++i)
        EXPECT_FLOAT_EQ (pulse[(size_t) i], i < 8 ? 1.0f : i < 16 ? -1.0f : i < 24 ? 0.6f : -0.6f) << i;
    lfo.undo();
    EXPECT_NEAR (valueOf (processor, lfo2Phase), 0.4f, 1.0e-5f);

    // "Looping swell" on the amp envelope sets ADSR only.
    auto& amp = open (6);
    automate (processor, ampDecayCurve, 0.3f);
    automate (processor, envRetrigger, 1.0f);
    amp.syncHistory();
    amp.applyStarter (3);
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
    folder.deleteRecursively();
    folder.createDirectory();

    auto& w = open (0);
    processor.setContour (0, triangle());
    tick();

    // Saving: the bound content, the source's extension, existing names refused.
    const auto save = w.makePresetDialogBinding (true);
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (save, folder.getChildFile ("Untitled.txt")), "");
    const auto saved = folder.getChildFile ("Untitled.vornlfo");
    ASSERT_TRUE (saved.existsAsFile());
    const auto bytes = saved.loadFileAsString();
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (save, saved), ModulationPresetMessages::nameExists);
    EXPECT_EQ (saved.loadFileAsString(), bytes);
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (save, juce::File()), "") << "cancelled";

    // Loading into LFO 3 as one step.
    auto& lfo3 = open (2);
    const auto before = lfo3.capturePageSnapshot();
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (lfo3.makePresetDialogBinding (false), saved), "");
    EXPECT_EQ (processor.readContour (2), triangle());
    EXPECT_EQ (lfo3.edits.undoHistory.size(), 1u);
    lfo3.undo();
    EXPECT_TRUE (nearlyEqual (lfo3.capturePageSnapshot(), before));

    // A revision change while the dialog is open: the message, nothing loaded or written.
    const auto load = lfo3.makePresetDialogBinding (false);
    const auto saveAgain = lfo3.makePresetDialogBinding (true);
    processor.installTable (vorn::StepTable {}, 3);
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (load, saved), ModulationPresetMessages::soundChanged);
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (saveAgain, folder.getChildFile ("Other")),
               ModulationPresetMessages::soundChanged);
    EXPECT_FALSE (folder.getChildFile ("Other.vornlfo").exists());
    EXPECT_FALSE (processor.readContour (2).enabled);

    // An LFO preset into the sequencer is refused; a deleted workshop does nothing.
    auto& seq = open (3);
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (seq.makePresetDialogBinding (false), saved), ModulationPresetMessages::invalid);
    const auto gone = seq.makePresetDialogBinding (false);
    workshop.reset();
    EXPECT_EQ (ModulationWorkshop::handlePresetChoice (gone, saved), "");
    folder.deleteRecursively();
}
} // namespace
