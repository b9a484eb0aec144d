#include "workshops/WavetableImportCompletion.h"

#include "engine/banks/WavetableImport.h"
#include "workshops/WaveView.h"

namespace vorn
{

std::optional<juce::String> completeWavetableImport (WaveView& view, int slot, const juce::File& file, int frameSize)
{
    if (file.getFullPathName().isEmpty())
        return std::nullopt;
    // A slot that no oscillator view could install must not be reported as imported.
    if (slot < 0 || slot > 5 || view.isMotionLayer())
        return juce::String (importCannotReadText);

    std::shared_ptr<Bank> bank;
    const auto status = readWavetableFile (file, frameSize, bank);
    if (status.isNotEmpty())
        return status;

    if (! view.commitImportedBank (slot, std::move (bank), wavetableImportedText))
        return juce::String (importCannotReadText);
    return juce::String (wavetableImportedText);
}

} // namespace vorn
