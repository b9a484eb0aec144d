// Built-in shapes through a wave view and the per-source undo history.
#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/VornProcessor.h"
#include "tests/workshops/PeerMouse.h"
#include "tests/workshops/WaveTestSupport.h"
#include "engine/banks/BuiltInShapes.h"
#include "workshops/MorphFrames.h"
#include "workshops/WaveView.h"

#include <functional>

#include <atomic>
#include <cmath>

namespace
{
using wavetest::setPlain;

using wavetest::bankOf;
using wavetest::tableOf;

// Motion layers are negative and map to a table slot by -layer - 1, so layer -2 writes table 1 and
// layer -4 writes table 3. Oscillator layers use their own number as the bank slot.
TEST (WaveView, ShapesLoadIntoTheSelectedFrameOrTheMotionTable)
{
    VornProcessor p;
    WaveView lfo (p, -2);
    juce::String status;
    lfo.setStatusCallback ([&status] (const juce::String& s) { status = s; });

    // On an LFO the shape spans all 32 entries once, so shape 0 puts the sine's peak at entry 8
    // (phase 8/32).
    ASSERT_TRUE (lfo.loadShape (0));
    EXPECT_EQ (status, "Motion shape loaded. Draw to customise; Undo to restore.");
    for (int k = 0; k < 32; ++k)
        EXPECT_NEAR ((*tableOf (p, 1))[(size_t) k], std::sin (2.0 * juce::MathConstants<double>::pi * k / 32.0), 1.0e-5) << k;

    // The sequencer repeats one period over its active cells.
    WaveView seq (p, -4);
    // The step count has to be set before the load, because the shape is laid out over the cells
    // active at that moment. With 8 steps, entry 9 repeats entry 1 at phase 1/8.
    setPlain (p, 89, 8.0f);
    ASSERT_TRUE (seq.loadShape (2)); // ramp up
    for (int k = 0; k < 32; ++k)
        EXPECT_FLOAT_EQ ((*tableOf (p, 3))[(size_t) k], vorn::shapeValue (2, (double) (k % 8) / 8.0, true)) << k;

    // Oscillator: pulse 25% into frame 3 of the default bank, other frames untouched.
    WaveView osc (p, 0);
    const auto before = bankOf (p, 0);
    // Frame 3 must exist for the rest of this test, which also keeps the divisor below above zero.
    ASSERT_GE (before->framesInUse(), 4);
    const int frames = before->framesInUse();
    // The scan is normalised over the gaps between frames: index / (frames - 1). In a 4-frame bank
    // 3/3 = 1.0 selects frame 3.
    setPlain (p, 0, 3.0f / (float) (frames - 1));
    ASSERT_EQ (osc.getSelectedFrame(), 3);
    ASSERT_TRUE (osc.loadShape (4));
    const auto after = bankOf (p, 0);
    EXPECT_NE (after, before);
    EXPECT_EQ (after->frameCount, before->frameCount);
    // Sample 10 lies in the high quarter of the 1024-sample frame and sample 600 in the low part.
    // The low level is -1/3 because the frame has no DC offset: 0.25 * 1 + 0.75 * (-1/3) = 0.
    EXPECT_NEAR (after->frames[3][10], 1.0f, 1.0e-5f);
    EXPECT_NEAR (after->frames[3][600], -1.0f / 3.0f, 1.0e-5f);
    for (int f = 0; f < frames; ++f)
        if (f != 3)
            EXPECT_EQ (after->frames[(size_t) f], before->frames[(size_t) f]) << f;
    EXPECT_EQ (osc.getSelectedFrame(), 3);

    // The index is checked at both ends, and a refused load returns false.
    EXPECT_FALSE (osc.loadShape (10));
    EXPECT_FALSE (osc.loadShape (-1));
}

// A session's history is usable only while the source is still the one its last edit left behind.
// The test edits and undoes through the view, then installs a bank directly on the processor to
// break that link.
TEST (WaveView, UndoRestoresTheSourceOnlyWhileNothingElseReplacedIt)
{
    VornProcessor p;
    WaveView osc (p, 1);
    juce::String status;
    osc.setStatusCallback ([&status] (const juce::String& s) { status = s; });

    const auto original = bankOf (p, 1);
    EXPECT_FALSE (osc.canUndo());
    osc.undoWaveEdit(); // nothing to undo: nothing happens
    EXPECT_EQ (bankOf (p, 1), original);

    ASSERT_TRUE (osc.loadShape (1));
    EXPECT_TRUE (osc.editSession (1).isCurrent());
    EXPECT_TRUE (osc.canUndo());
    osc.undoWaveEdit();
    EXPECT_EQ (status, "Wave edit undone.");
    EXPECT_EQ (bankOf (p, 1)->frames, original->frames);
    EXPECT_NE (bankOf (p, 1), original); // a copy is installed
    EXPECT_TRUE (osc.canRedo());

    // Another writer replaces the bank behind the view: undo refuses, the next edit starts afresh.
    ASSERT_TRUE (osc.loadShape (2));
    // This goes round the view, so the step recorded for shape 2 no longer describes a change to
    // the installed bank.
    p.installBank (1, std::make_shared<vorn::Bank> (*original));
    EXPECT_FALSE (osc.editSession (1).isCurrent());
    EXPECT_FALSE (osc.canUndo());
    // Comparing this pointer after the undo shows that nothing was installed at all, not even an
    // equal copy.
    const auto replaced = bankOf (p, 1);
    osc.undoWaveEdit();
    EXPECT_EQ (bankOf (p, 1), replaced);
    ASSERT_TRUE (osc.loadShape (3));
    // One step, not two: committing shape 3 dropped the stale step of shape 2 before recording its
    // own.
    EXPECT_EQ (osc.editSession (1).undoSteps().size(), 1u);
    EXPECT_TRUE (osc.editSession (1).redoSteps().empty());

    // The history keeps 24 steps.
    for (int i = 0; i < 30; ++i)
        osc.loadShape (i % 10);
    // Thirty loads follow the step already recorded, so without the limit there would be 31.
    EXPECT_EQ (osc.editSession (1).undoSteps().size(), 24u);

    // An LFO in contour mode has no undo and refuses shapes.
    WaveView lfo (p, -1);
    lfo.setStatusCallback ([&status] (const juce::String& s) { status = s; });
    // The load comes before the contour is enabled so that the session has an edit to undo.
    // Otherwise canUndo() would be false merely because the history was empty.
    ASSERT_TRUE (lfo.loadShape (0));
    auto contour = p.readContour (0);
    contour.enabled = true;
    p.setContour (0, contour);
    EXPECT_FALSE (lfo.canUndo());
    EXPECT_FALSE (lfo.loadShape (1));
    EXPECT_EQ (status, "Use Expand and convert to drawing before loading a drawing shape.");
}

// An undo step keeps the frames, not the whole bank with its levels: a replaced bank is freed, and
// undo rebuilds the same samples and levels.
TEST (WaveView, UndoStepsKeepNoBankAliveAndUndoRebuildsItsLevels)
{
    VornProcessor p;
    WaveView osc (p, 0);
    // This is a deep copy, because keeping the installed pointer itself would hold the bank alive
    // and defeat the expiry check below.
    const auto original = std::make_shared<vorn::Bank> (*bankOf (p, 0));
    // The temporary shared_ptr dies at the end of this statement, leaving only a weak reference
    // that does not affect the bank's lifetime.
    const std::weak_ptr<const vorn::Bank> installed = bankOf (p, 0);

    ASSERT_TRUE (osc.loadShape (1));
    ASSERT_TRUE (osc.loadShape (2)); // this install frees the banks retired before it
    // Two undo steps exist by now, so expiry proves that neither of them owns the bank they lead
    // back to.
    EXPECT_TRUE (installed.expired());

    // One undo for each load. The second has to recreate the default bank from stored frames,
    // since the original object is gone.
    osc.undoWaveEdit();
    osc.undoWaveEdit();
    const auto restored = bankOf (p, 0);
    EXPECT_EQ (restored->frameCount, original->frameCount);
    EXPECT_EQ (restored->frames, original->frames);
    for (int f = 0; f < original->framesInUse(); ++f)
        EXPECT_EQ (restored->mipLevels[(size_t) f], original->mipLevels[(size_t) f]) << f;
}

TEST (WaveView, DrawingAreaLeavesMarginsAndNeverGoesNegative)
{
    VornProcessor p;
    WaveView osc (p, 0), lfo (p, -1);
    osc.setBounds (0, 0, 537, 126);
    lfo.setBounds (0, 0, 202, 101);
    // The side margins are 12 each, so 537 - 24 = 513. An oscillator loses 46 in height (126 - 46
    // = 80), a motion view only 40 (101 - 40 = 61).
    EXPECT_EQ (osc.getDrawingArea(), juce::Rectangle<float> (12.0f, 27.0f, 513.0f, 80.0f));
    EXPECT_EQ (lfo.getDrawingArea(), juce::Rectangle<float> (12.0f, 27.0f, 178.0f, 61.0f));
    // Smaller than the margins: 10 - 24 and 20 - 46 would both be negative, so each dimension
    // stops at zero.
    osc.setBounds (0, 0, 10, 20);
    EXPECT_EQ (osc.getDrawingArea().getWidth(), 0.0f);
    EXPECT_EQ (osc.getDrawingArea().getHeight(), 0.0f);
}

TEST (WaveView, FrameOperationsCommitOneUndoStepOrNothing)
{
    struct Operation
    {
        const char* status;
        std::function<bool (WaveView&)> apply;
        // An added frame lands at index 2 and becomes selected. Deleting keeps index 1, which is
        // then the old frame 2. A morph puts its two blends at 2 and 3 and leaves the selection on
        // 1.
        int frameChange, selectedAfter; // from frame 1 of the default bank
    };
    const Operation operations[] = {
        { "Sine frame added.", [] (WaveView& v) { return v.insertFrame (false); }, 1, 2 },
        { "Frame duplicated.", [] (WaveView& v) { return v.insertFrame (true); }, 1, 2 },
        { "Frame deleted.", [] (WaveView& v) { return v.deleteFrame(); }, -1, 1 },
        { "Morph frames inserted before the next frame.",
          [] (WaveView& v) { return v.insertMorphFrames (2, vorn::morphLinearBlend, false); }, 2, 1 },
    };

    for (const auto& op : operations)
    {
        // Each operation gets a new processor, so frame count and history start from the default
        // bank every time.
        VornProcessor p;
        WaveView osc (p, 0);
        juce::String status;
        osc.setStatusCallback ([&status] (const juce::String& s) { status = s; });
        const auto before = bankOf (p, 0);
        const int frames = before->framesInUse();
        ASSERT_GE (frames, 3);
        // With at least three frames, frame 1 has a following frame for the morph to blend
        // towards. Selecting moves only the scan and leaves no undo step.
        osc.setSelectedFrame (1);

        // Refused during a stroke and on a motion view: nothing installed, nothing said.
        {
            // This second view shares the processor and bank slot with osc but has its own stroke
            // and status callback. The scope ends its stroke and destroys it before the operation
            // is applied for real.
            WaveView drawing (p, 0);
            juce::String said;
            drawing.setStatusCallback ([&said] (const juce::String& s) { said = s; });
            drawing.setBounds (0, 0, 872, 338);
            guitest::PeerMouse mouse (drawing);
            const juce::Point<float> inside (400.0f, 170.0f);
            mouse.send (inside, {});
            // The button stays down, so the stroke is open while the operation is tried.
            mouse.send (inside, juce::ModifierKeys::leftButtonModifier);
            ASSERT_TRUE (drawing.isStrokeActive());
            EXPECT_FALSE (op.apply (drawing)) << op.status;
            EXPECT_TRUE (said.isEmpty()) << op.status;
            drawing.showLayer (1); // the release then cancels the stroke
            mouse.send (inside, {});
        }
        WaveView lfo (p, -1);
        EXPECT_FALSE (op.apply (lfo)) << op.status;
        // The same pointer as before means that neither the two refusals nor the cancelled stroke
        // installed a bank.
        EXPECT_EQ (bankOf (p, 0), before) << op.status;
        EXPECT_TRUE (status.isEmpty()) << op.status;

        ASSERT_TRUE (op.apply (osc)) << op.status;
        EXPECT_EQ (status, op.status);
        EXPECT_EQ (bankOf (p, 0)->framesInUse(), frames + op.frameChange) << op.status;
        EXPECT_EQ (osc.getSelectedFrame(), op.selectedAfter) << op.status;

        osc.undoWaveEdit();
        EXPECT_EQ (bankOf (p, 0)->framesInUse(), frames) << op.status;
        EXPECT_EQ (bankOf (p, 0)->frames, before->frames) << op.status;
        // A single undo emptied the history, so the operation had committed exactly one step.
        EXPECT_FALSE (osc.canUndo()) << op.status;
    }

    // An operation that builds no bank (a morph after the last frame) installs nothing.
    VornProcessor p;
    WaveView osc (p, 0);
    const auto before = bankOf (p, 0);
    // The last frame has no next frame to blend towards, so there is nothing to build.
    osc.setSelectedFrame (before->framesInUse() - 1);
    EXPECT_FALSE (osc.insertMorphFrames (2, vorn::morphLinearBlend, false));
    EXPECT_EQ (bankOf (p, 0), before);
    EXPECT_FALSE (osc.canUndo());
}

} // namespace
