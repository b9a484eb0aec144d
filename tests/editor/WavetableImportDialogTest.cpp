// The end of the wavetable import dialog, called as the dialog would call it: a cancel, an editor
// that has gone, the success text and the reader's refusals on the status line, and the import as
// one step of the oscillator view's undo history.
#include "tests/editor/EditorTestSupport.h"
#include "tests/SineWavFile.h"
#include "tests/workshops/PeerMouse.h"

#include "editor/WavetableImportDialog.h"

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
        { "4 frames of 512", 0, good, 512, "Imported 4 frames of 512 samples. Frames are embedded when you save.", 4 },
        { "partial frames", 3, partial, 256, "The file holds 1000 samples, not 1-16 complete frames of 256: "
                                             "choose the size under IMPORT FRAME SIZE. The oscillator was not changed.", 0 },
        { "not audio", 2, text, 1024, "Cannot read audio file.", 0 },
    };
    for (const auto& c : cases)
    {
        e.page().footer().post ("before");
        const auto before = std::atomic_load (&processor->banks[(size_t) c.slot]);
        finishWavetableImport (safe, c.slot, c.file, c.frameSize);
        EXPECT_EQ (e.page().footer().statusText(), c.shown) << c.name;
        EXPECT_EQ (e.page().footer().statusTooltip(), c.shown) << c.name << ": the whole text on hover";
        auto& line = e.page().footer().statusLine();
        guitest::saveScreenshot (guitest::paintToImage (e).getClippedImage (e.getLocalArea (&line, line.getLocalBounds()).expanded (20, 6)),
                                 "status-import-" + juce::String (c.name).replaceCharacter (' ', '-'));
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
    e.page().footer().post ("before");
    const int revision = processor->stateRevision.load();
    finishWavetableImport (safe, 0, juce::File(), 1024);
    EXPECT_EQ (e.page().footer().statusText(), "before");
    EXPECT_EQ (processor->stateRevision.load(), revision);

    // The editor closed while the dialog was open: the result is dropped.
    editor.reset();
    finishWavetableImport (safe, 1, good, 512);
    EXPECT_EQ (processor->stateRevision.load(), revision);
}

// An import is one undo step of the slot's history, after the strokes drawn before it.
TEST_F (EditorTest, AnImportIsOneUndoStepAfterTheStrokesBeforeIt)
{
    auto& e = openEditor();
    e.stopTicking(); // ticked by hand
    e.setSize (1380, 940);
    guitest::PeerMouse mouse (e);
    ASSERT_TRUE (mouse.hasPeer());
    const juce::Component::SafePointer<juce::Component> safe (&e);
    auto bankIn = [this] (int slot) { return std::atomic_load (&processor->banks[(size_t) slot]); };

    const auto original = bankIn (0);
    const auto area = e.page().oscillators().upperView().getDrawingArea();
    auto at = [&] (float u, float v)
    {
        return e.getLocalPoint (&e.page().oscillators().upperView(), juce::Point<float> (area.getX() + area.getWidth() * u,
                                                              area.getCentreY() - area.getHeight() * 0.44f * v));
    };
    mouse.stroke ({ at (0.1f, 0.0f), at (0.3f, 0.8f), at (0.6f, -0.5f), at (0.8f, 0.2f) });
    const auto drawn = bankIn (0);
    ASSERT_NE (drawn, original);

    finishWavetableImport (safe, 0, writeWav (folder->getFile().getChildFile ("two.wav"), 2048), 1024);
    const auto imported = bankIn (0);
    ASSERT_EQ (imported->frameCount, 2);
    EXPECT_EQ (e.page().footer().statusText(), "Imported 2 frames of 1024 samples. Frames are embedded when you save.");

    // Undo takes back the import, then the stroke; redo brings both again.
    for (const auto& expected : { drawn, original })
    {
        edittest::tickEditor (e);
        ASSERT_TRUE (guitest::widgetById<juce::Button> (e, "undoA").isEnabled());
        guitest::clickAndSettle (guitest::widgetById<juce::Button> (e, "undoA"));
        EXPECT_EQ (bankIn (0)->frameCount, expected->frameCount);
        EXPECT_EQ (bankIn (0)->frames, expected->frames);
    }
    e.page().oscillators().upperView().redoWaveEdit();
    e.page().oscillators().upperView().redoWaveEdit();
    EXPECT_EQ (bankIn (0)->frames, imported->frames);

    // The oscillator page switched to C while the dialog for D was open: the import is an undo step
    // of D's history, taken back once the page shows D again.
    setPlain (*processor, vorn::param::cEnabled, 1.0f);
    setPlain (*processor, vorn::param::dEnabled, 1.0f);
    e.page().selectOscillatorPage (2);
    const auto beforeD = bankIn (3);
    finishWavetableImport (safe, 3, writeWav (folder->getFile().getChildFile ("four.wav"), 4096), 1024);
    ASSERT_EQ (bankIn (3)->frameCount, 4);
    EXPECT_EQ (e.page().getPageState().oscillatorPage(), 2);
    EXPECT_FALSE (e.page().oscillators().lowerView().canUndo());
    e.page().selectOscillatorPage (3);
    ASSERT_TRUE (e.page().oscillators().lowerView().canUndo());
    e.page().oscillators().lowerView().undoWaveEdit();
    EXPECT_EQ (bankIn (3)->frames, beforeD->frames);
}

} // namespace
