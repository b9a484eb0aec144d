// MIDI learn on the audio thread: a controller below 120 completes an armed learn and moves every
// parameter mapped to it, through the host and in the block's snapshot.
#include "engine/VornProcessor.h"

#include "engine/exchange/MidiLearnTake.h"

void VornProcessor::applyMidiLearn (const juce::MidiMessage& message)
{
    if (! message.isController())
        return;

    // Controllers 120-127 are channel mode messages: never learned, never applied.
    const int controller = message.getControllerNumber();
    if (controller >= 120)
        return;

    const int key = message.getChannel() * 128 + controller;

    // The first controller on any channel takes an armed learn; a value that is not a parameter is
    // consumed without an assignment.
    const auto take = vorn::beginMidiLearnTake (midiLearnArmed, midiCcMap, key);
    if (const int learned = vorn::finishMidiLearnTake (midiLearnArmed, midiCcMap, take); learned >= 0)
        lastLearnedParameter.exchange (learned);

    const float normalised = (float) message.getControllerValue() / 127.0f;
    for (int i = 0; i < numParameters; ++i)
    {
        if (midiCcMap[(size_t) i].load() != key)
            continue;

        // The parameter's own range with its skew and steps; the rest of the block uses the value.
        auto* parameter = parameterObjects[(size_t) i];
        const float value = parameter->convertFrom0to1 (normalised);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        paramSnapshot[(size_t) i] = value;
    }
}
