/*
 * Runs the last stage of a wavetable import on real files and checks both the returned text and
 * what happened to the processor. Each test writes its files into a temporary folder, then passes
 * a view, slot, file and frame size to completeWavetableImport(). A successful import replaces the
 * slot's bank and raises the state revision once, while a cancelled or refused one leaves both
 * alone. The first test takes its expected texts from the library's own functions, and the second
 * spells them out.
 */
#include "workshops/WavetableImportCompletion.h"

#include "engine/VornProcessor.h"
#include "engine/banks/WavetableImport.h"
#include "tests/SineWavFile.h"
#include "workshops/WaveView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class WavetableImportCompletionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random part of the name keeps tests that run at the same time out of each other's
        // files.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("tindrel-import-completion-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }
    // Runs even after a failed assertion in the test body, so the files do not pile up.
    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeWav (const char* name, int numSamples)
    {
        return tindrel::test::writeSineWav (folder.getChildFile (name), numSamples, 0.4f, 1024.0);
    }

    // Box ids select powers of two: 1 gives 256, 3 gives 1024 and 4 gives 2048.
    static int frameSizeOfBox (int id) { return 128 << id; }

    juce::File folder;
};

TEST_F (WavetableImportCompletionTest, ReturnsTheTextToShowAndImportsOnlyWhenAFileWasChosen)
{
    // Declared before the view that refers to it, so it is destroyed after the view.
    const auto processorOwner = std::make_unique<VornProcessor>();
    auto& processor = *processorOwner;
    WaveView view (processor, 1);
    const auto text = folder.getChildFile ("notes.wav");
    // The name ends in .wav but the content is plain text, so this case gets as far as reading the
    // file and fails there.
    ASSERT_TRUE (text.replaceWithText ("not audio"));

    // An expected nullopt means there is nothing to show. Zero frames means the bank must stay
    // untouched.
    struct Case { const char* name; int slot; juce::File file; int boxId; std::optional<juce::String> expected; int frames; };
    const Case cases[] = {
        { "cancelled", 0, juce::File(), 3, std::nullopt, 0 },
        { "box 3, 4096 samples: 4 frames of 1024", 0, writeWav ("a.wav", 4096), 3, vorn::importedFramesText (4, 1024), 4 },
        { "box 1, 1000 samples", 2, writeWav ("b.wav", 1000), 1, vorn::refusedFrameLayoutText (1000, 256), 0 },
        { "box 4, 4096 samples: 2 frames of 2048", 5, writeWav ("c.wav", 4096), 4, vorn::importedFramesText (2, 2048), 2 },
        { "not audio", 1, text, 3, juce::String (vorn::importCannotReadText), 0 },
        { "missing", 1, folder.getChildFile ("gone.wav"), 3, juce::String (vorn::importCannotReadText), 0 },
        { "no such slot", 6, writeWav ("d.wav", 4096), 3, juce::String (vorn::importCannotReadText), 0 },
    };

    for (const auto& c : cases)
    {
        // Slot 6 does not exist. The import still receives it, while the clamped value 5 keeps the
        // lookups here in range and shows that the last slot was not written instead.
        const int slot = juce::jlimit (0, 5, c.slot);
        // Read again for each case, since earlier imports have already changed some slots. The old
        // pointer is only compared, as its bank may no longer exist after the import.
        const auto* before = processor.bankPointers[(size_t) slot].load();
        const int revisionBefore = processor.stateRevision.load();

        EXPECT_EQ (vorn::completeWavetableImport (view, c.slot, c.file, frameSizeOfBox (c.boxId)), c.expected) << c.name;

        const auto* after = processor.bankPointers[(size_t) slot].load();
        if (c.frames > 0)
        {
            ASSERT_NE (after, before) << c.name;
            EXPECT_EQ (after->frameCount, c.frames) << c.name;
            // Exactly one step, so a whole import counts as a single change of state.
            EXPECT_EQ (processor.stateRevision.load(), revisionBefore + 1) << c.name;
        }
        else
        {
            EXPECT_EQ (after, before) << c.name;
            EXPECT_EQ (processor.stateRevision.load(), revisionBefore) << c.name;
        }
    }
}

// An import says what it took; a refused length says what the file holds and where the frame size
// is chosen.
TEST_F (WavetableImportCompletionTest, TheTextsSayWhatWasTakenOrWhatTheFileHolds)
{
    const auto processorOwner = std::make_unique<VornProcessor>();
    WaveView view (*processorOwner, 1);

    // The texts are literals so that a change of wording is noticed. The chosen size alone decides
    // the split: 8192 samples at 1024 make 8 frames, even if they were meant as 4 of 2048. 8704 at
    // 512 make 17, one over the limit, and 4410 is no multiple of 1024.
    const struct { const char* name; int samples; int frameSize; const char* text; } cases[] = {
        { "4 frames of 2048 taken at 1024", 4 * 2048, 1024, "Imported 8 frames of 1024 samples. Frames are embedded when you save." },
        { "one frame", 256, 256, "Imported 1 frame of 256 samples. Frames are embedded when you save." },
        { "a 0.1 s sample", 4410, 1024, "The file holds 4410 samples, not 1-16 complete frames of 1024: "
                                        "choose the size under IMPORT FRAME SIZE. The oscillator was not changed." },
        { "17 frames", 17 * 512, 512, "The file holds 8704 samples, not 1-16 complete frames of 512: "
                                      "choose the size under IMPORT FRAME SIZE. The oscillator was not changed." },
        { "shorter than a frame", 100, 2048, "The file holds 100 samples, not 1-16 complete frames of 2048: "
                                             "choose the size under IMPORT FRAME SIZE. The oscillator was not changed." },
    };

    for (const auto& c : cases)
    {
        // The case name doubles as the file name, so it has to stay usable in a path.
        const auto file = tindrel::test::writeSineWav (folder.getChildFile (juce::String (c.name) + ".wav"), c.samples, 0.4f, 256.0);
        EXPECT_EQ (vorn::completeWavetableImport (view, 0, file, c.frameSize), juce::String (c.text)) << c.name;
    }
}

} // namespace
