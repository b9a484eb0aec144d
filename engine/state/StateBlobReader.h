#pragma once

#include "engine/banks/Bank.h"
#include "engine/sounddata/Breakpoints.h"
#include "engine/parameters/ParameterTable.h"
#include "engine/sounddata/StepTable.h"

#include <JuceHeader.h>

#include <array>
#include <memory>

namespace vorn
{

/** Everything a state blob holds, checked completely and ready to apply. */
struct RestoredState
{
    /** The parameter tree's new state: one "PARAM" child per parameter (the missing ones of an older
        version added with their defaults, every value rewritten as the number that was checked), the
        blob's other root properties and foreign children; without the instance settings and without
        the "MidiMapping", "Breakpoints" and "Bank" children. */
    juce::ValueTree tree;

    int uiScale = 100;
    int maxPolyphony = 8;
    int pitchBendRange = 2;

    std::array<Breakpoints, 3> contours;
    std::array<std::shared_ptr<const Bank>, 6> banks;
    std::array<StepTable, 4> tables {};

    /** MIDI key (channel x 128 + controller) of each parameter, -1 for none. */
    std::array<int, parameterCount> midiMap {};
};

/** Reads and checks a state blob of version 1-11 (older versions migrated by their parameter count)
    without touching anything else. True: out holds the state. False: the blob is refused and out is
    unspecified. Untrusted XML is guarded before it is parsed, every base64 text is checked for its
    exact form before it is decoded, numbers are read whole and independently of the locale, and any
    exception counts as a refusal. Message thread (or any thread: it shares nothing). */
bool readStateBlob (const void* data, int sizeInBytes, RestoredState& out) noexcept;

} // namespace vorn
