#pragma once

#include <JuceHeader.h>

#include <cstddef>

namespace vorn
{

/** Reads a whole regular file (symbolic links followed) of at most maxBytes into out. A FIFO, device,
    socket or folder is refused without reading and without blocking (it is opened non-blocking and
    checked with fstat before any read), as is a file larger than maxBytes or one whose size changes
    while it is read. Returns false with out emptied on any refusal. */
bool readRegularFileBytes (const juce::File& file, size_t maxBytes, juce::MemoryBlock& out);

} // namespace vorn
