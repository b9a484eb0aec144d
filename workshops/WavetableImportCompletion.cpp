/*
 * Finishes a wavetable import: reads the chosen file, installs the bank through the view and words
 * the outcome for the user. An empty optional means that there is nothing to tell; success and
 * refusal both come back as text. The slot and the kind of view are checked before the file is
 * read.
 */
#include "workshops/WavetableImportCompletion.h"

#include "engine/banks/WavetableImport.h"
#include "workshops/WaveView.h"

namespace vorn
{

juce::String importedFramesText (int frames, int frameSize)
{
    return "Imported " + juce::String (frames) + (frames == 1 ? " frame of " : " frames of ") + juce::String (frameSize)
           + " samples. Frames are embedded when you save.";
}

juce::String refusedFrameLayoutText (juce::int64 samplesInFile, int frameSize)
{
    // The box's label as the page shows it, so that the user finds it.
    return "The file holds " + juce::String (samplesInFile) + (samplesInFile == 1 ? " sample" : " samples")
           + ", not 1-16 complete frames of " + juce::String (frameSize)
           + ": choose the size under IMPORT FRAME SIZE. The oscillator was not changed.";
}

std::optional<juce::String> completeWavetableImport (WaveView& view, int slot, const juce::File& file, int frameSize)
{
    if (file.getFullPathName().isEmpty())
        return std::nullopt;
    // A slot that no oscillator view could install must not be reported as imported.
    if (slot < 0 || slot > 5 || view.isMotionLayer())
        return juce::String (importCannotReadText);

    std::shared_ptr<Bank> bank;
    juce::int64 samplesInFile = -1;
    // The sample count starts at -1, so a count of 0 or more shows that the reader set it. Only
    // then can the layout refusal name the file's length.
    const auto status = readWavetableFile (file, frameSize, bank, &samplesInFile);
    if (status == importFrameLayoutText && samplesInFile >= 0)
        return refusedFrameLayoutText (samplesInFile, frameSize);
    // An empty status is the reader's success, and the bank is used from here on without a null
    // check.
    if (status.isNotEmpty())
        return status;

    // The count and the text are taken before the bank is moved away, which leaves the local
    // pointer null.
    const int frames = bank->frameCount;
    const auto imported = importedFramesText (frames, frameSize);
    if (! view.commitImportedBank (slot, std::move (bank), imported))
        return juce::String (importCannotReadText);
    return imported;
}

} // namespace vorn
