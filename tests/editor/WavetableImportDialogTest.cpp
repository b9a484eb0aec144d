// The end of the wavetable import dialog, called as the dialog would call it: a cancel, an editor
// that has gone, the success text and the engine's refusals on the status line.
#include "tests/editor/EditorTestSupport.h"
#include "tests/SineWavFile.h"

#include "workshops/WavetableImportDialog.h"

#include <atomic>
#include <cmath>

namespace
{
using edittest::EditorTest;

juce::File writeWav (const juce::File& file, int numSamples)
{
    return tindrel::test::writeSineWav (file, numSamples, 0.5f, 512.0);
}

TEST_F (EditorTest, ImportCompletionShowsItsTextAndDropsResultsForAGoneEditor)
{
    auto& e = openEditor();
    const juce::Component::SafePointer<juce::Component> safe (&e);
    const auto good = writeWav (folder->getFile().getChildFile ("four.wav"), 2048);
    const auto partial = writeWav (folder->getFile().getChildFile ("partial.wav"), 1000);
    const auto text = folder->getFile().getChildFile ("text.wav");
    ASSERT_TRUE (text.replaceWithText ("not audio"));

    struct Case { const char* name; int slot; juce::File file; int frameSize; const char* shown; int frames; };
    const Case cases[] = {
        { "4 frames of 512", 0, good, 512, "Wavetable imported. Frames are embedded when you save.", 4 },
        { "partial frames", 3, partial, 256, "Use 1-16 complete frames of the selected size (no partial frames).", 0 },
        { "not audio", 2, text, 1024, "Cannot read audio file.", 0 },
    };
    for (const auto& c : cases)
    {
        e.statusMessage.setText ("before", juce::dontSendNotification);
        const auto before = std::atomic_load (&processor->banks[(size_t) c.slot]);
        finishWavetableImport (safe, c.slot, c.file, c.frameSize);
        EXPECT_EQ (e.statusMessage.getText(), c.shown) << c.name;
        const auto after = std::atomic_load (&processor->banks[(size_t) c.slot]);
        if (c.frames > 0)
        {
            ASSERT_NE (after, before) << c.name;
            EXPECT_EQ (after->frameCount, c.frames) << c.name;
        }
        else
            EXPECT_EQ (after, before) << c.name;
    }

    // Cancelled: nothing changes and nothing is shown.
    e.statusMessage.setText ("before", juce::dontSendNotification);
    const int revision = processor->stateRevision.load();
    finishWavetableImport (safe, 0, juce::File(), 1024);
    EXPECT_EQ (e.statusMessage.getText(), "before");
    EXPECT_EQ (processor->stateRevision.load(), revision);

    // The editor closed while the dialog was open: the result is dropped.
    editor.reset();
    finishWavetableImport (safe, 1, good, 512);
    EXPECT_EQ (processor->stateRevision.load(), revision);
}

} // namespace
