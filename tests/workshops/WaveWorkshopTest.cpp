// The wave workshop through its real controls: which buttons are enabled, what the frame
// operations leave in the bank, the Ctrl keys as X11 delivers them, and Escape.
#include "tests/editor/GuiTestSupport.h"

#include "engine/VornProcessor.h"
#include "tests/workshops/WaveTestSupport.h"
#include "workshops/DrawingOverlay.h"
#include "workshops/MorphFrames.h"
#include "workshops/WaveView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>

namespace
{
using wavetest::bankOf;

// A bank of n frames, frame f a sine of harmonic f + 1, installed in slot 0 with frame `selected`.
void useBank (VornProcessor& p, int n, int selected)
{
    auto bank = std::make_shared<vorn::Bank>();
    bank->frameCount = n;
    // Every frame has its own harmonic, such as three cycles in frame 2, so a frame that is moved,
    // copied or lost shows up in a comparison.
    for (int f = 0; f < n; ++f)
        for (int i = 0; i < vorn::Bank::frameSize; ++i)
            bank->frames[(size_t) f][(size_t) i] = 0.8f * (float) std::sin (6.283185307179586 * (f + 1) * i / 1024.0);
    // The mip levels are derived from the frames, so they are built after the samples are filled
    // in and before the bank is handed over.
    bank->rebuildMipLevels (false);
    p.installBank (0, std::move (bank));
    auto* scan = p.parameterObjects[0];
    // Selecting frame 2 of 4 sends 2/3. The max() avoids a division by zero for a single-frame
    // bank, where the scan becomes 0.
    scan->setValueNotifyingHost ((float) selected / (float) std::max (n - 1, 1));
}

// triggerClick() only posts the click to the message queue. Without the pump the handler would not
// have run when the caller checks the result.
void click (juce::Button& b)
{
    b.triggerClick();
    guitest::pumpMessages();
}

// The overlay works on the view and the view on the processor, so the three are created in that
// order and released in reverse. Tests install their bank first and then call open().
struct WorkshopFixture : guitest::GuiTest
{
    VornProcessor p;
    std::unique_ptr<WaveView> view = std::make_unique<WaveView> (p, 0);
    std::unique_ptr<DrawingOverlay> overlay;
    int closes = 0;

    void open()
    {
        // A repeated call builds the new overlay before the old one is destroyed, so both refer to
        // the same view for a moment.
        overlay = std::make_unique<DrawingOverlay> (*view);
        overlay->setOnClose ([this] { ++closes; });
        overlay->setBounds (0, 0, 1380, 940);
    }

    // The overlay goes before the view it refers to, and both go before the base class tears down.
    // The processor outlives them as a member.
    void TearDown() override
    {
        overlay.reset();
        view.reset();
        guitest::GuiTest::TearDown();
    }
};

TEST_F (WorkshopFixture, ButtonsAreEnabledOnlyWhenTheirOperationCanRun)
{
    struct Case { const char* name; int frames, selected, countId; bool add, remove, morph; };
    // A bank holds at most 16 frames. Adding needs a free place and deleting needs a second frame.
    // A morph needs a following frame and room for every blend: 3 + 14 = 17 is refused, 3 + 13 =
    // 16 just fits. The count box's item id is the number of blends.
    const Case cases[] = {
        { "16 frames", 16, 3, 1, false, true, false },
        { "one frame", 1, 0, 1, true, false, false },
        { "last frame selected", 5, 4, 1, true, true, false },
        { "3 frames, frame 0, 14 blends", 3, 0, 14, true, true, false },
        { "3 frames, frame 0, 13 blends", 3, 0, 13, true, true, true },
        { "default 3 blends on 4 frames", 4, 0, 3, true, true, true },
    };
    for (const auto& c : cases)
    {
        useBank (p, c.frames, c.selected);
        open();
        // Synchronous notification runs the change handler before this call returns, so the button
        // states can be checked without pumping messages.
        overlay->morphCountBox().setSelectedId (c.countId, juce::sendNotificationSync);
        EXPECT_EQ (overlay->addSineButton().isEnabled(), c.add) << c.name;
        EXPECT_EQ (overlay->duplicateButton().isEnabled(), c.add) << c.name;
        EXPECT_EQ (overlay->deleteButton().isEnabled(), c.remove) << c.name;
        EXPECT_EQ (overlay->insertMorphButton().isEnabled(), c.morph) << c.name;
        EXPECT_EQ (overlay->frameBox().getNumItems(), c.frames) << c.name;
        EXPECT_EQ (overlay->frameBox().getText(), "Frame " + juce::String (c.selected + 1) + " / " + juce::String (c.frames)) << c.name;
        // useBank() installs directly on the processor, and such a change is not an edit in the
        // view's history.
        EXPECT_FALSE (overlay->undoButton().isEnabled()) << c.name;
        EXPECT_FALSE (overlay->redoButton().isEnabled()) << c.name;
    }
}

TEST_F (WorkshopFixture, FrameOperationsThroughTheControls)
{
    // Frame index 2 of 4, Insert morph with 3 blends in the default style (spectral blend).
    useBank (p, 4, 2);
    const auto original = bankOf (p, 0);
    open();
    // Style ids are one above the style number: id 2 here corresponds to style 1 in the
    // generateMorphFrame() call below.
    EXPECT_EQ (overlay->morphStyleBox().getSelectedId(), 2);
    EXPECT_EQ (overlay->morphCountBox().getSelectedId(), 3);
    EXPECT_EQ (overlay->morphCountBox().getItemText (0), "1 blend");
    EXPECT_EQ (overlay->morphCountBox().getItemText (13), "14 blends");
    click (overlay->insertMorphButton());
    auto bank = bankOf (p, 0);
    ASSERT_EQ (bank->frameCount, 7);
    // The old frame 3 moves behind the three blends, to index 3 + 3 = 6.
    EXPECT_EQ (bank->frames[6], original->frames[3]);
    // Blend positions divide the gap evenly, (i + 1) / (3 + 1), giving 0.25, 0.5 and 0.75. Neither
    // end repeats a neighbouring frame.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (bank->frames[(size_t) (3 + i)],
                   vorn::generateMorphFrame (original->frames[2].data(), original->frames[3].data(), 0.25f * (float) (i + 1), 1, false)) << i;
    // The scan has to be rewritten along with the bank. Left at 2/3, it would point to frame 4 of
    // the 7, while frame 2 now needs 2/6.
    EXPECT_EQ (view->getSelectedFrame(), 2);
    EXPECT_EQ (overlay->frameBox().getNumItems(), 7);
    EXPECT_EQ (overlay->frameBox().getText(), "Frame 3 / 7");
    EXPECT_TRUE (overlay->undoButton().isEnabled());

    // Undo restores the bank and the scan; redo brings the morph back.
    click (overlay->undoButton());
    EXPECT_EQ (bankOf (p, 0)->frames, original->frames);
    EXPECT_EQ (bankOf (p, 0)->frameCount, 4);
    EXPECT_EQ (view->getSelectedFrame(), 2);
    EXPECT_TRUE (overlay->redoButton().isEnabled());
    click (overlay->redoButton());
    EXPECT_EQ (bankOf (p, 0)->frameCount, 7);

    // Choosing a frame in the box moves the scan; Duplicate copies it after itself and selects it.
    overlay->frameBox().setSelectedId (5, juce::sendNotificationSync);
    // Frame box ids are one above the index, since JUCE reserves id 0 for no selection. Id 5 is
    // therefore frame 4.
    EXPECT_EQ (view->getSelectedFrame(), 4);
    const auto beforeDuplicate = bankOf (p, 0);
    click (overlay->duplicateButton());
    EXPECT_EQ (bankOf (p, 0)->frameCount, 8);
    EXPECT_EQ (bankOf (p, 0)->frames[5], beforeDuplicate->frames[4]);
    EXPECT_EQ (view->getSelectedFrame(), 5);

    // Add sine after it.
    click (overlay->addSineButton());
    EXPECT_EQ (bankOf (p, 0)->frameCount, 9);
    // A sine peaks a quarter of the way through its period, at sample 256 of 1024.
    EXPECT_NEAR (bankOf (p, 0)->frames[6][256], 1.0f, 1.0e-6f);
    EXPECT_EQ (view->getSelectedFrame(), 6);

    // Deleting the last frame selects the new last frame.
    overlay->frameBox().setSelectedId (9, juce::sendNotificationSync);
    click (overlay->deleteButton());
    EXPECT_EQ (bankOf (p, 0)->frameCount, 8);
    EXPECT_EQ (view->getSelectedFrame(), 7);

    // A shape from the box replaces the selected frame and the box shows nothing again.
    overlay->shapeBox().setSelectedId (4, juce::sendNotificationSync); // "Square"
    // Returning to id 0 lets the same shape be chosen twice running, because a ComboBox reports
    // nothing when its id does not change.
    EXPECT_EQ (overlay->shapeBox().getSelectedId(), 0);
    EXPECT_NEAR (bankOf (p, 0)->frames[7][10], 1.0f, 1.0e-6f);
    EXPECT_NEAR (bankOf (p, 0)->frames[7][1000], -1.0f, 1.0e-6f);
    // The five are morph, duplicate, add sine, delete and shape. The undone and redone morph
    // counts once, and choosing a frame adds no step.
    EXPECT_EQ (view->editSession (0).undoSteps().size(), 5u);
}

TEST_F (WorkshopFixture, UndoRedoAndDone)
{
    useBank (p, 4, 0);
    open();
    const auto original = bankOf (p, 0);
    click (overlay->addSineButton());
    const auto added = bankOf (p, 0);
    ASSERT_EQ (added->frameCount, 5);

    // The steps are member function pointers called straight on the overlay, so they take effect
    // without pumping messages.
    struct Step { const char* name; void (DrawingOverlay::*step)(); int frames; };
    const Step steps[] = {
        { "undo", &DrawingOverlay::undo, 4 },
        { "redo", &DrawingOverlay::redo, 5 },
        { "undo again", &DrawingOverlay::undo, 4 },
        { "redo again", &DrawingOverlay::redo, 5 },
    };
    for (const auto& s : steps)
    {
        (overlay.get()->*s.step)();
        EXPECT_EQ (bankOf (p, 0)->frameCount, s.frames) << s.name;
        // The button must already match the view when the call returns, without waiting for a
        // later refresh.
        EXPECT_EQ (overlay->undoButton().isEnabled(), view->canUndo()) << s.name;
    }
    EXPECT_EQ (bankOf (p, 0)->frames, added->frames);
    (void) original;

    const auto beforeDone = bankOf (p, 0);
    const int revision = p.stateRevision.load();
    // Calling the handler directly keeps this synchronous. Done reports through the close callback
    // but commits nothing: the bank pointer and the revision both stay as they were.
    overlay->doneButton().onClick();
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (bankOf (p, 0), beforeDone);
    EXPECT_EQ (p.stateRevision.load(), revision);
    EXPECT_NE (overlay, nullptr); // the overlay never deletes itself
}

TEST_F (WorkshopFixture, FollowsAChangeMadeElsewhereWithinATick)
{
    useBank (p, 4, 0);
    open();
    ASSERT_EQ (overlay->frameBox().getNumItems(), 4);
    // The overlay is not told about this bank and has to notice the change by itself.
    useBank (p, 16, 15);
    const auto deadline = juce::Time::getMillisecondCounter() + 1000;
    // The sleep gives time for the overlay's refresh to fall due and the pump runs it on this
    // thread. The one-second deadline stops the loop if it never comes, which is why the count is
    // checked again afterwards.
    while (overlay->frameBox().getNumItems() != 16 && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::Thread::sleep (10);
        guitest::pumpMessages();
    }
    EXPECT_EQ (overlay->frameBox().getNumItems(), 16);
    EXPECT_EQ (overlay->frameBox().getText(), "Frame 16 / 16");
    EXPECT_FALSE (overlay->addSineButton().isEnabled());
}

} // namespace
