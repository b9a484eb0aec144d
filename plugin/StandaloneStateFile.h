#pragma once

#include <JuceHeader.h>

class VornProcessor;

/** What "Load a saved state..." or "Save current state..." of the standalone program's Options menu
    did with the chosen file, in one sentence for the user. */
struct StateFileResult
{
    bool done = false;
    juce::String status;
};

/** Loads a state file (the processor's whole state, instance settings included) by the rules of patch
    files: a regular file of 1 byte to 2 MiB, read without blocking; a file that cannot be read or a state
    the processor refuses leaves the sound unchanged. */
StateFileResult loadStateFile (VornProcessor& processor, const juce::File& file);

/** Saves the processor's whole state into the file through the safe writer; the file stays as it was
    when that fails. */
StateFileResult saveStateFile (VornProcessor& processor, const juce::File& file);
