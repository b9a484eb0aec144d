#pragma once

#include "engine/banks/Bank.h"
#include "engine/sounddata/StepTable.h"

#include <JuceHeader.h>

namespace vorn
{

/** The "samples" text of a bank: all 16 frames of 1024 little-endian floats in juce::MemoryBlock's
    base64 form. A value that the reader would refuse (not finite, or beyond 1.01 in magnitude, also
    in frames beyond the frame count) is written as the nearest value it accepts (0 for one that is
    not finite), so that a saved state can always be restored. */
juce::String bankSamplesText (const Bank& bank);

/** The text of a 32-step table, values kept within -1..1 (0 for one that is not finite). */
juce::String stepTableText (const StepTable& table);

/** What a state blob left out to stay within the 2 MiB that every reader accepts. */
enum class StateContent
{
    whole,              // nothing was left out
    withoutForeignData, // the root properties and children that the state format does not know
    withoutIdentity     // those and the sound identity (name, category, notes, ids)
};

/** Writes the state tree into dest as JUCE binary XML, replacing dest's content, within the 2 MiB
    that every reader accepts. When the whole tree would be larger, content that the instrument
    does not need is left out until it fits: first the root properties and children that the state
    format does not know (and foreign attributes of the "PARAM" children), then the sound identity
    properties. Returns what was left out. */
StateContent writeBoundedStateBlob (const juce::ValueTree& state, juce::MemoryBlock& dest);

} // namespace vorn
