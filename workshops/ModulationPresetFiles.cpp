/*
 * Saves and loads modulation presets as XML files and decides what a file chosen in a dialog leads
 * to. handleModulationPresetChoice first compares the current source and revision with those bound
 * at opening, then passes the file to the save or the load function. Problems travel back as
 * message text, with an empty string meaning success. A loaded preset is only returned, so
 * applying it is left to the caller.
 */
#include "workshops/ModulationPresetFiles.h"

#include "engine/state/SafeXml.h"
#include "engine/state/RegularFileReader.h"
#include "userfiles/CrossProcessLock.h"
#include "userfiles/SafeFileWriter.h"
#include "workshops/ModulationPresetFormat.h"

juce::File getModulationPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Tindrel/Modulation Presets");
}

juce::String makeModulationPresetLockName (const juce::File& target)
{
    // The name depends on the folder and not on the file, so saves of two different names in one
    // folder still wait for each other.
    return "TindrelModulation-" + juce::String (target.getParentDirectory().hashCode64());
}

juce::String saveModulationPresetFile (const juce::File& target, const juce::ValueTree& preset)
{
    // Released by its destructor on every path below.
    CrossProcessLock lock (makeModulationPresetLockName (target));
    if (! lock.enter (sharedFolderLockWaitMs))
        return lock.getProblem().isNotEmpty() ? lock.getProblem() : juce::String (ModulationPresetMessages::busy);

    // Tested while the lock is held, so that another process using the same lock cannot create the
    // name between this test and the write.
    if (target.exists())
        return ModulationPresetMessages::nameExists;

    // A default-constructed, invalid tree has no XML form and gives null here.
    const auto xml = preset.createXml();
    if (xml == nullptr)
        return ModulationPresetMessages::cannotEncode;

    if (! writeTextFileSafely (target, xml->toString()))
        return ModulationPresetMessages::cannotSave;

    return {};
}

juce::String loadModulationPresetFile (const juce::File& file, int source, ModulationSnapshot& out)
{
    juce::MemoryBlock bytes;
    const auto read = readRegularFile (file, maxModulationPresetBytes, bytes);

    if (read == FileReadResult::tooLarge)
        return ModulationPresetMessages::tooLarge;

    if (read != FileReadResult::read)
        return ModulationPresetMessages::invalid;

    const auto xml = vorn::parseUntrustedXml (bytes.getData(), bytes.getSize());
    if (xml == nullptr || ! parseModulationPreset (juce::ValueTree::fromXml (*xml), source, out))
        return ModulationPresetMessages::invalid;

    return {};
}

ModulationPresetChoiceResult handleModulationPresetChoice (const ModulationPresetDialogContext& context, int currentSource,
                                                           int currentRevision, const juce::File& chosen)
{
    ModulationPresetChoiceResult result;

    if (chosen == juce::File())
        return result;

    // Applies to saving too, because context.preset was encoded at opening. If the dialog opened
    // at revision 12 and the sound is now at 13, no file is read or written.
    if (currentSource != context.source || currentRevision != context.revision)
    {
        result.message = ModulationPresetMessages::soundChanged;
        return result;
    }

    if (context.save)
    {
        // The extension is replaced before the existence test, so "bass.txt" for an LFO is checked
        // and written as "bass.vornlfo".
        result.message = saveModulationPresetFile (chosen.withFileExtension (context.extension), context.preset);
        return result;
    }

    ModulationSnapshot preset;
    result.message = loadModulationPresetFile (chosen, context.source, preset);
    if (result.message.isEmpty())
        result.loaded = std::move (preset);
    return result;
}
