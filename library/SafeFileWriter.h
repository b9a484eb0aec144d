#pragma once

#include <JuceHeader.h>

/** Whether an empty block is a valid content (the favorites file) or a caller's mistake (sounds). */
enum class EmptyContent
{
    refuse,
    allow
};

/** Writes data to target without ever opening target for writing: through a new hidden temporary file
    in target's own folder ("." + name + "_temp" + random hex), which is read back and compared with
    data before a rename puts it in target's place. True when target now holds exactly data; false
    when target is untouched (an existing target without write access is refused, an empty block
    too unless allowed). The temporary file never survives the call. Message thread; takes no lock:
    callers sharing a folder with other processes hold their own named lock around it. */
bool writeFileSafely (const juce::File& target, const juce::MemoryBlock& data,
                      EmptyContent empty = EmptyContent::refuse);
