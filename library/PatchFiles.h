#pragma once

#include <JuceHeader.h>

#include "library/UserPresetInfo.h"

class VornProcessor;

/** What a patch chooser was launched for, fixed at launch. */
struct PatchChooserRequest
{
    juce::Component::SafePointer<juce::Component> editor; // null once the editor is gone
    bool save = false;
    UserPresetInfo exportIdentity; // name, category and notes; empty unless exported from the save panel
};

enum class PatchOutcome
{
    nothing,                    // cancelled or the editor is gone: no status, no change
    opened,                     // the editor refreshes title, baseline, header and list
    openFailed,                 // status only; sound, title and marks stay
    saved,                      // the editor clears the edited mark and takes a new baseline
    saveFailed,                 // status only; the target and the edited mark stay
    needsOverwriteConfirmation  // ask first; call again with overwriteConfirmed on "yes"
};

struct PatchResult
{
    PatchOutcome outcome = PatchOutcome::nothing;
    juce::String status; // for the status line; empty for nothing and needsOverwriteConfirmation
    juce::File target;   // the file read or written (with ".vorn" when saving)
};

inline constexpr size_t maxPatchFileBytes = 2097152;

/** True with the whole file (1 to 2 MiB, a regular file) in out; false with out empty. */
bool readPatchFile (const juce::File& file, juce::MemoryBlock& out);

/** The completion of the patch chooser for the file the user chose (an empty file: cancelled). Opening
    loads the patch into the processor and, when it carries no user name, stamps the imported identity
    (the file's name cut to 80, category "Imported"). Saving writes the current sound to the chosen
    file with the extension ".vorn"; when that changes the chosen name and the ".vorn" file exists, it
    writes nothing until called again with overwriteConfirmed. The editor's own steps (title, marks,
    baseline, header, list) follow the outcome. */
PatchResult completePatchChoice (VornProcessor& processor, const PatchChooserRequest& request,
                                 const juce::File& chosen, bool overwriteConfirmed = false);
