#pragma once

#include "workshops/ModulationSnapshot.h"

#include <JuceHeader.h>

#include <cstddef>
#include <optional>

// The workshop's "Save..." and "Load..." without the dialog: the folder, the lock, the safe save, the
// guarded load and the handling of a chosen file against what the dialog saw when it opened.

inline constexpr size_t maxModulationPresetBytes = 65536;

namespace ModulationPresetMessages
{
inline const char* const soundChanged = "The sound changed while the dialog was open. Open Save or Load again.";
inline const char* const busy = "The preset folder is busy. Please try again.";
inline const char* const nameExists = "That name already exists. Choose another name; no file was overwritten.";
inline const char* const cannotEncode = "Could not encode the preset.";
inline const char* const cannotSave = "Could not save the preset.";
inline const char* const tooLarge = "Preset is too large.";
inline const char* const invalid = "Invalid or incompatible modulation preset. The sound was not changed.";
} // namespace ModulationPresetMessages

/** userDocumentsDirectory / "Tindrel/Modulation Presets" (not created here). */
juce::File getModulationPresetFolder();

/** "TindrelModulation-" + the signed decimal hashCode64 of the target's folder. */
juce::String makeModulationPresetLockName (const juce::File& target);

/** Saves a preset tree as a new file: under the folder's named lock (waiting up to 1000 ms, held
    around the existence test and the write only) refuses an existing name, encodes the tree as
    juce::XmlElement::toString() writes it by default and writes it through writeFileSafely.
    Returns the message, empty on success. */
juce::String saveModulationPresetFile (const juce::File& target, const juce::ValueTree& preset);

/** Loads a preset file for source: reads at most 65,537 bytes once from a regular file (a FIFO or
    device is refused unread), parses them with the guarded XML parser and validates the preset.
    Empty message and out filled on success; otherwise the message and out untouched. Takes no lock. */
juce::String loadModulationPresetFile (const juce::File& file, int source, ModulationSnapshot& out);

/** What the dialog bound when it opened. */
struct ModulationPresetDialogContext
{
    int source = 0;
    int revision = 0;
    bool save = false;
    juce::ValueTree preset;  // saving: the source's preset tree encoded at opening
    juce::String extension;  // the source's preset extension
};

struct ModulationPresetChoiceResult
{
    juce::String message;                      // empty: nothing to show
    std::optional<ModulationSnapshot> loaded;  // a validated preset for the bound source, to apply
};

/** Handles a file chosen in the dialog, given the workshop's current source and the processor's
    current revision. An empty file (cancelled) does nothing; a changed source or revision gives the
    "sound changed" message; saving forces the source's extension; loading validates the preset and
    hands it back for the workshop to apply as one edit. */
ModulationPresetChoiceResult handleModulationPresetChoice (const ModulationPresetDialogContext& context, int currentSource,
                                                           int currentRevision, const juce::File& chosen);
