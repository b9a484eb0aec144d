/*
 * Turns the file picked in a patch chooser into a loaded sound or a written patch, and returns an
 * outcome for the editor to act on. completePatchChoice picks the path: opening passes the bytes
 * from readPatchFile to the processor, while saving takes the processor's state, may stamp an
 * identity on that copy, and writes it. Both directions obey maxPatchFileBytes. A needed overwrite
 * answer does not block here; it arrives as a second call.
 */
#include "library/PatchFiles.h"

#include "engine/VornProcessor.h"
#include "engine/state/SafeXml.h"
#include "library/PresetIdentity.h"
#include "engine/state/RegularFileReader.h"
#include "userfiles/SafeFileWriter.h"

namespace
{
constexpr int maxImportedNameLength = 80;

PatchResult openPatch (VornProcessor& processor, const juce::File& chosen)
{
    juce::MemoryBlock bytes;

    if (! readPatchFile (chosen, bytes))
        return { PatchOutcome::openFailed, "Could not read patch file (missing, unreadable, or over 2 MiB).", chosen };

    // Success is judged by stateRevision: if the load leaves it unchanged, the bytes were not
    // accepted. The count therefore has to be read before the call.
    const int revisionBefore = processor.stateRevision.load();
    processor.loadPresetState (bytes.getData(), (int) bytes.getSize());

    if (processor.stateRevision.load() == revisionBefore)
        return { PatchOutcome::openFailed, "Invalid or incompatible patch.", chosen };

    // Checked after the load, because the loaded state's own name decides. With none stored, "Warm
    // Pad.vorn" becomes "Warm Pad".
    if (processor.parameters.state.getProperty ("userPresetName").toString().isEmpty())
    {
        UserPresetInfo identity;
        identity.name = chosen.getFileNameWithoutExtension().substring (0, maxImportedNameLength);
        identity.category = "Imported";
        setLivePresetIdentity (processor, identity);
    }

    return { PatchOutcome::opened, "Patch loaded.", chosen };
}

PatchResult savePatch (VornProcessor& processor, const PatchChooserRequest& request, const juce::File& chosen,
                       bool overwriteConfirmed)
{
    // An existing extension is replaced: "bass.txt" becomes "bass.vorn", while "bass.vorn" stays
    // equal to chosen and skips the extra question.
    const auto target = chosen.withFileExtension ("vorn");

    // The dialog asked about the chosen name only: replacing another file needs its own yes.
    if (target != chosen && target.exists() && ! overwriteConfirmed)
        return { PatchOutcome::needsOverwriteConfirmation, {}, target };

    juce::MemoryBlock block;
    processor.getPresetState (block);

    // Works on a decoded copy, so the playing sound keeps its own identity.
    if (request.exportIdentity.name.isNotEmpty())
    {
        if (const auto xml = vorn::parseUntrustedBinaryXml (block.getData(), block.getSize()))
        {
            auto tree = juce::ValueTree::fromXml (*xml);
            // A ValueTree is a handle, so the stamp reaches this tree although it is passed by
            // value.
            setPresetIdentity (tree, request.exportIdentity);

            if (const auto stamped = tree.createXml())
            {
                juce::MemoryBlock encoded;
                juce::AudioProcessor::copyXmlToBinary (*stamped, encoded);
                block.swapWith (encoded);
            }
        }
    }

    // A file that could never be opened again is no saved patch.
    if (block.getSize() > maxPatchFileBytes || ! writeFileSafely (target, block))
        return { PatchOutcome::saveFailed, "Could not save patch.", target };

    return { PatchOutcome::saved, "Patch saved with wavetables, LFOs and sequence.", target };
}
} // namespace

bool readPatchFile (const juce::File& file, juce::MemoryBlock& out)
{
    if (readRegularFile (file, maxPatchFileBytes, out) != FileReadResult::read || out.isEmpty())
    {
        out.reset();
        return false;
    }

    return true;
}

PatchResult completePatchChoice (VornProcessor& processor, const PatchChooserRequest& request,
                                 const juce::File& chosen, bool overwriteConfirmed)
{
    // Both cases return the default result, outcome nothing, before the processor is touched.
    if (request.editor == nullptr || chosen == juce::File())
        return {};

    return request.save ? savePatch (processor, request, chosen, overwriteConfirmed) : openPatch (processor, chosen);
}
