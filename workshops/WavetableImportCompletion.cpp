#include "workshops/WavetableImportCompletion.h"

#include "engine/VornProcessor.h"

namespace vorn
{

std::optional<juce::String> completeWavetableImport (VornProcessor& processor, int slot, const juce::File& file,
                                                     int frameSize)
{
    if (file.getFullPathName().isEmpty())
        return std::nullopt;

    const auto status = processor.importWavetableFile (slot, file, frameSize);
    return status.isNotEmpty() ? status : juce::String (wavetableImportedText);
}

} // namespace vorn
