#pragma once

#include "engine/parameters/ParameterTable.h"

#include <array>
#include <atomic>

namespace vorn
{

/** The controller assignments of MIDI learn: channel x 128 + controller per parameter, -1 none. */
using MidiControllerMap = std::array<std::atomic<int>, parameterCount>;

/** What the first step of a learn took: the armed value it saw, and for a parameter the key written
    into its entry and the key the entry held before. */
struct MidiLearnTake
{
    int armed = -1;
    int key = -1;
    int previousKey = -1;
};

/** A controller takes an armed learn in two steps on the audio thread. The first writes the key into
    the armed parameter's entry; the second takes the learn with one compare-exchange of `armed` to
    -1, which succeeds only when the same value is still armed. When the message thread cancelled,
    re-armed or restored in between, the entry goes back to its previous key (unless the message
    thread wrote it meanwhile), so that a cancel, a removal or a clear made before the learn was taken
    never leaves a fresh assignment behind. */
MidiLearnTake beginMidiLearnTake (std::atomic<int>& armed, MidiControllerMap& map, int key) noexcept;

/** Returns the parameter that learned the key, or -1 (nothing armed, a value that is not a parameter,
    which is consumed, or a learn cancelled since the first step). */
int finishMidiLearnTake (std::atomic<int>& armed, MidiControllerMap& map, const MidiLearnTake& take) noexcept;

} // namespace vorn
