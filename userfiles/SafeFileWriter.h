#pragma once

#include <JuceHeader.h>

/** Whether an empty block is a valid content (the favorites file) or a caller's mistake (sounds). */
enum class EmptyContent
{
    refuse,
    allow
};

/** Writes data to target without ever opening target for writing: through a new hidden temporary file
    claimed exclusively in the folder of the file target stands for ("." + name + "_temp" + random
    hex), written through that claim, synced, read back and compared with data, then renamed over that
    file, and the folder synced. A target that is a symbolic link is written through to the file it
    leads to (the link stays a link); an existing file keeps its mode (and, for the administrator, its
    owner). True when target now holds exactly data; false when target is untouched (an existing
    target that is read-only, not a regular file or without write access is refused, an empty block
    too unless allowed), which every caller reports with its own status text. The temporary file never
    survives the call. Message thread; takes no lock: callers sharing a folder with other processes
    hold their own cross-process lock around it. */
bool writeFileSafely (const juce::File& target, const juce::MemoryBlock& data,
                      EmptyContent empty = EmptyContent::refuse);

/** writeFileSafely of text as UTF-8 without byte-order mark. */
bool writeTextFileSafely (const juce::File& target, const juce::String& text,
                          EmptyContent empty = EmptyContent::refuse);
