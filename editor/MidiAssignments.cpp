/*
 * Edits the processor's atomic learn state and controller map, and turns stored keys into text. In
 * both, -1 means none: no parameter armed, or no controller assigned. A key packs channel and
 * controller into one int, which the text functions split again.
 */
#include "editor/MidiAssignments.h"

#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"

namespace vorn::midi
{
namespace
{
bool isParameterIndex (int index) noexcept
{
    return index >= 0 && index < vorn::parameterCount;
}
} // namespace

void armMidiLearn (VornProcessor& processor, int parameterIndex)
{
    // The range check also keeps a bad index from being used later to address the map.
    processor.midiLearnArmed.exchange (isParameterIndex (parameterIndex) ? parameterIndex : -1);
}

void cancelMidiLearn (VornProcessor& processor)
{
    processor.midiLearnArmed.exchange (-1);
}

void removeMidiAssignment (VornProcessor& processor, int parameterIndex)
{
    if (! isParameterIndex (parameterIndex))
        return;

    // Only this parameter's learn is cancelled; another armed parameter stays armed.
    int armed = parameterIndex;
    // When another parameter is armed the exchange fails and just overwrites the local copy, which
    // is not used again.
    processor.midiLearnArmed.compare_exchange_strong (armed, -1);
    processor.midiCcMap[(size_t) parameterIndex].exchange (-1);
}

void clearMidiMappings (VornProcessor& processor)
{
    processor.midiLearnArmed.exchange (-1);
    for (auto& key : processor.midiCcMap)
        key.exchange (-1);
}

bool hasAnyMidiAssignment (const VornProcessor& processor)
{
    // Zero is a valid key, so the test is for negative and not for nonzero.
    for (const auto& key : processor.midiCcMap)
        if (key.load() >= 0)
            return true;
    return false;
}

juce::StringArray makeMappingSnapshot (const VornProcessor& processor)
{
    juce::StringArray snapshot;
    for (int i = 0; i < vorn::parameterCount; ++i)
        if (const int key = processor.midiCcMap[(size_t) i].load(); key >= 0)
            snapshot.add (juce::String (i) + ":" + juce::String (key));
    return snapshot;
}

ControllerKey splitControllerKey (int key) noexcept
{
    // Key 257 gives controller 1, channel 2. Expects an assigned key: -1 would give controller -1.
    return { key % 128, key / 128 };
}

juce::String mappingItemText (int parameterIndex, int key)
{
    const auto k = splitControllerKey (key);
    return juce::String (vorn::parameterTable[(size_t) parameterIndex].name) + "  /  CC " + juce::String (k.controller)
           + "  /  ch " + juce::String (k.channel);
}

juce::String assignedLineText (int key)
{
    const auto k = splitControllerKey (key);
    return "Assigned: CC " + juce::String (k.controller) + " / channel " + juce::String (k.channel);
}

} // namespace vorn::midi
