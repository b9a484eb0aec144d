#include "plugin/StandaloneStateFile.h"

#include "engine/VornProcessor.h"
#include "library/PatchFiles.h"
#include "userfiles/SafeFileWriter.h"

StateFileResult loadStateFile (VornProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! readPatchFile (file, bytes))
        return { false, "Could not read the state file (missing, unreadable, or over 2 MiB). The sound was not changed." };

    // A restore that takes the state raises the load counter; a refused one changes nothing.
    const int loadsBefore = processor.loadRevision.load();
    processor.setStateInformation (bytes.getData(), (int) bytes.getSize());

    if (processor.loadRevision.load() == loadsBefore)
        return { false, "Invalid or incompatible state file. The sound was not changed." };

    return { true, "State loaded." };
}

StateFileResult saveStateFile (VornProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);

    // A state that could never be loaded again is not saved.
    if (block.getSize() > maxPatchFileBytes || ! writeFileSafely (file, block))
        return { false, "Could not save the state. The file was not changed." };

    return { true, "State saved." };
}
