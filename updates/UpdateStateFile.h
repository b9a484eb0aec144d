#pragma once

#include <JuceHeader.h>

namespace vorn::updates
{

/** The contents of the update state file shared by every process with the same update target. */
struct StoredUpdateState
{
    juce::int64 lastAttempt = 0;    // ms since 1970 of the last check attempt
    juce::int64 lastSuccess = 0;    // ms since 1970 of the last valid manifest; 0 = none
    juce::String manifest;          // the exact text of that manifest; empty = none
};

constexpr juce::int64 maxStateFileBytes = 65536;

/** Reads the state file. A missing, unreadable, oversized (more than 65536 bytes), malformed or too
    deeply nested file, or one that is not UTF-8 text, reads as empty; a value of the wrong type
    reads as missing. */
StoredUpdateState readUpdateStateFile (const juce::File& file);

/** Replaces the state file with a JSON object {"lastAttempt", "lastSuccess", "manifest"} written as
    UTF-8 without byte-order mark and with CR LF line ends, through a temporary file that is checked
    before it replaces the target. When the text would be too large to be read back, the manifest is
    left out so that the attempt time still counts. Creates the folder when needed; false when the
    file could not be written (the old one is then left as it was). */
bool writeUpdateStateFile (const juce::File& file, const StoredUpdateState& state);

} // namespace vorn::updates
