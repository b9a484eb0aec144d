#pragma once

#include "workshops/ModulationSnapshot.h"

#include <JuceHeader.h>

/** The three starter names of a source's kind, for the items 1-3 of the starter box. */
juce::StringArray getStarterNames (int source);

/** The content of starter type 1-3 for source 0-6 over the preset list's defaults: LFOs clocked to
    1/4 with an enabled contour and its 32 samples as the drawing; the sequencer at 8 steps of 1/8
    with the type's step values; envelopes with the type's times and levels (the mod envelopes'
    "Looping swell" loops from 0.1 to 0.9). Point slots beyond the contour's count are zero. A type
    out of range gives the kind's last starter (LFOs: the first). */
ModulationSnapshot makeStarterSnapshot (int source, int type);
