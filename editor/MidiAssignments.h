#pragma once

#include <JuceHeader.h>

class VornProcessor;

/** The message thread's side of MIDI learn: arming, cancelling and removing controller assignments.
    Every change is one atomic exchange; the audio thread writes the armed parameter's assignment for
    the next controller below 120 and keeps it only when that parameter is still armed as it takes
    the learn (engine/exchange/MidiLearnTake.h). */
namespace vorn::midi
{

/** Arms learning for a parameter (any other armed one is replaced); an index outside the table
    disarms. */
void armMidiLearn (VornProcessor& processor, int parameterIndex);

/** Cancels learning, whichever parameter was armed. */
void cancelMidiLearn (VornProcessor& processor);

/** Removes one parameter's assignment and cancels learning when that parameter was the armed one.
    The learn is cancelled before the entry is cleared, so that a controller arriving in between
    cannot leave a fresh assignment behind. An index outside the table does nothing. */
void removeMidiAssignment (VornProcessor& processor, int parameterIndex);

/** Cancels learning, then removes every assignment (same order and reason as above). */
void clearMidiMappings (VornProcessor& processor);

/** True when any parameter has a controller assigned. */
bool hasAnyMidiAssignment (const VornProcessor& processor);

/** The assignments, one "index:key" text per assigned parameter in parameter order. */
juce::StringArray makeMappingSnapshot (const VornProcessor& processor);

/** A controller key (channel x 128 + controller) as its controller and channel numbers. */
struct ControllerKey
{
    int controller;
    int channel;
};

ControllerKey splitControllerKey (int key) noexcept;

/** The settings page's list text of an assignment: "<name>  /  CC <n>  /  ch <c>". */
juce::String mappingItemText (int parameterIndex, int key);

/** The parameter menu's assignment line: "Assigned: CC <n> / channel <c>". */
juce::String assignedLineText (int key);

} // namespace vorn::midi
