/*
 * Runs a table of key presses through ui::handleOverlayKey, once with close, undo and redo
 * callbacks and once with close alone. Each row names the callback expected to run, and the return
 * value must say whether the key was used.
 */
#include "ui/OverlayKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST (OverlayKeys, EscapeClosesAndTheUndoKeysUndoOnlyWhereTheOverlayHasThem)
{
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    const juce::ModifierKeys ctrlShift (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
    // An empty string means that no callback runs and the key is reported as unused.
    struct Row { const char* name; juce::KeyPress key; const char* withUndo; const char* withoutUndo; };
    const Row rows[] = {
        { "Escape", juce::KeyPress (juce::KeyPress::escapeKey), "close", "close" },
        { "Shift+Escape", juce::KeyPress (juce::KeyPress::escapeKey, shift, 0), "", "" },
        { "Ctrl+Escape", juce::KeyPress (juce::KeyPress::escapeKey, ctrl, 0), "", "" },
        { "Ctrl+Z", juce::KeyPress ('z', ctrl, 0), "undo", "" },
        { "Ctrl+Z with its control character", juce::KeyPress ('z', ctrl, 26), "undo", "" },
        { "Ctrl+Shift+Z ('Z')", juce::KeyPress ('Z', ctrlShift, 0), "redo", "" },
        { "Ctrl+Y", juce::KeyPress ('y', ctrl, 0), "redo", "" },
        { "plain z", juce::KeyPress ('z'), "", "" },
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), "", "" },
    };
    for (const auto& row : rows)
    {
        std::string called;
        // Appending rather than assigning makes a double call visible, for example as "undoundo".
        auto note = [&called] (const char* what) { return [&called, what] { called += what; }; };
        EXPECT_EQ (ui::handleOverlayKey (row.key, note ("close"), note ("undo"), note ("redo")), *row.withUndo != 0) << row.name;
        EXPECT_EQ (called, row.withUndo) << row.name;
        called.clear();
        // Without undo callbacks Ctrl+Z must return false, so the caller can tell it was not
        // consumed.
        EXPECT_EQ (ui::handleOverlayKey (row.key, note ("close")), *row.withoutUndo != 0) << row.name;
        EXPECT_EQ (called, row.withoutUndo) << row.name;
    }
    // Escape still counts as handled when the close callback is empty.
    EXPECT_TRUE (ui::handleOverlayKey (juce::KeyPress (juce::KeyPress::escapeKey), {})) << "used without a close callback";
}

} // namespace
