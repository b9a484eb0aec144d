// The modulation graph's gesture editors without a window: what each mode's press, drag and release
// ask the workshop to refresh, that one gesture is one undo step, and the state a gesture keeps.
#include "engine/VornProcessor.h"
#include "workshops/ModulationEditSession.h"
#include "workshops/ModulationGraphGestures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
const juce::Rectangle<float> gesturePlot { 0.0f, 0.0f, 320.0f, 200.0f }; // the plot: 10 pixels a drawing cell

class ModulationGraphGesturesTest : public ::testing::Test
{
protected:
    VornProcessor processor;
    ModulationEditSession edits { processor };
    ModulationGraphSelection selection;

    void enableContour()
    {
        auto contour = edits.readContour();
        contour.enabled = true;
        edits.beginEdit();
        edits.writeContourInEdit (contour);
        edits.commitEdit();
    }

    std::unique_ptr<ModulationGraphGesture> makeGesture (ModulationGraphMode mode)
    {
        switch (mode)
        {
            case ModulationGraphMode::breakpoints: return std::make_unique<BreakpointGesture> (edits, selection, [] { return 1; });
            case ModulationGraphMode::drawing: return std::make_unique<DrawingGesture> (edits);
            case ModulationGraphMode::sequencer: return std::make_unique<SequencerGesture> (edits, selection);
            case ModulationGraphMode::envelope: break;
        }
        return std::make_unique<EnvelopeGesture> (edits);
    }
};
} // namespace

// Press and drag repaint the graph; the release commits one undo step and asks for the breakpoint
// controls (breakpoints) or the page's controls (every other mode).
TEST_F (ModulationGraphGesturesTest, AGestureIsOneStepAndEndsWithItsModesRefresh)
{
    struct Row
    {
        const char* name;
        ModulationGraphMode mode;
        int source;
        juce::Point<float> press, drag;
        GraphFollowUp release;
    };
    const std::vector<Row> rows {
        { "breakpoints", ModulationGraphMode::breakpoints, 0, { 160.0f, 50.0f }, { 200.0f, 60.0f }, GraphFollowUp::breakpointControls },
        { "drawing", ModulationGraphMode::drawing, 1, { 10.0f, 150.0f }, { 300.0f, 20.0f }, GraphFollowUp::pageControls },
        { "sequencer value lane", ModulationGraphMode::sequencer, 3, { 10.0f, 40.0f }, { 300.0f, 10.0f }, GraphFollowUp::pageControls },
        { "envelope", ModulationGraphMode::envelope, 4, { 20.0f, 20.0f }, { 120.0f, 20.0f }, GraphFollowUp::pageControls },
    };

    for (const auto& row : rows)
    {
        edits.chooseSource (row.source);
        if (row.mode == ModulationGraphMode::breakpoints)
            enableContour();
        const auto stepsBefore = edits.undoSteps();
        auto gesture = makeGesture (row.mode);

        EXPECT_EQ (gesture->handle (GesturePhase::press, row.press, false, gesturePlot), GraphFollowUp::repaint) << row.name;
        EXPECT_TRUE (edits.isEditOpen()) << row.name;
        EXPECT_EQ (gesture->handle (GesturePhase::drag, row.drag, false, gesturePlot), GraphFollowUp::repaint) << row.name;
        EXPECT_EQ (gesture->handle (GesturePhase::release, row.drag, false, gesturePlot), row.release) << row.name;
        EXPECT_FALSE (edits.isEditOpen()) << row.name;
        EXPECT_EQ (edits.undoSteps(), stepsBefore + 1) << row.name;
    }
}

// A drawing stroke fills the cells it skips along the straight line between its two events.
TEST_F (ModulationGraphGesturesTest, ADrawingStrokeFillsTheCellsItSkips)
{
    edits.chooseSource (0);
    DrawingGesture drawing (edits);
    drawing.handle (GesturePhase::press, { 25.0f, 150.0f }, false, gesturePlot); // cell 2, value -0.5
    drawing.handle (GesturePhase::drag, { 105.0f, 50.0f }, false, gesturePlot);  // cell 10, value 0.5
    drawing.handle (GesturePhase::release, { 105.0f, 50.0f }, false, gesturePlot);

    const auto table = edits.readTable();
    EXPECT_FLOAT_EQ (table[2], -0.5f);
    EXPECT_FLOAT_EQ (table[6], 0.0f);
    EXPECT_FLOAT_EQ (table[10], 0.5f);
}

// A press on an empty spot inserts a point and selects it; a right press on it removes it again.
TEST_F (ModulationGraphGesturesTest, BreakpointsAreInsertedByAPressAndRemovedByARightPress)
{
    edits.chooseSource (0);
    enableContour();
    BreakpointGesture breakpoints (edits, selection, [] { return 1; });

    breakpoints.handle (GesturePhase::press, { 160.0f, 100.0f }, false, gesturePlot);
    breakpoints.handle (GesturePhase::release, { 160.0f, 100.0f }, false, gesturePlot);
    ASSERT_EQ (edits.readContour().count, 3);
    EXPECT_EQ (selection.point, 1);
    EXPECT_FLOAT_EQ (edits.readContour().points[1].x, 0.5f);

    EXPECT_EQ (breakpoints.handle (GesturePhase::press, { 160.0f, 100.0f }, true, gesturePlot), GraphFollowUp::breakpointControls);
    EXPECT_EQ (edits.readContour().count, 2);
    EXPECT_EQ (selection.point, 1);
    EXPECT_FALSE (edits.isEditOpen());
}

// A forgotten gesture (after a preset or a stale edit) edits nothing until the next press.
TEST_F (ModulationGraphGesturesTest, AForgottenGestureEditsNothingUntilTheNextPress)
{
    edits.chooseSource (3);
    SequencerGesture sequencer (edits, selection);
    sequencer.handle (GesturePhase::press, { 10.0f, 40.0f }, false, gesturePlot);
    sequencer.forget();
    const auto before = edits.readTable();
    EXPECT_EQ (sequencer.handle (GesturePhase::drag, { 300.0f, 10.0f }, false, gesturePlot), GraphFollowUp::nothing);
    EXPECT_EQ (edits.readTable(), before);
    sequencer.handle (GesturePhase::release, { 300.0f, 10.0f }, false, gesturePlot);

    edits.chooseSource (4);
    EnvelopeGesture envelope (edits);
    envelope.handle (GesturePhase::press, { 20.0f, 20.0f }, false, gesturePlot);
    envelope.forget();
    EXPECT_EQ (envelope.handle (GesturePhase::drag, { 120.0f, 20.0f }, false, gesturePlot), GraphFollowUp::nothing);
    envelope.handle (GesturePhase::release, { 120.0f, 20.0f }, false, gesturePlot);
}
