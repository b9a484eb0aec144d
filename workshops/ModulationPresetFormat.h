#pragma once

#include "workshops/ModulationSnapshot.h"

#include <JuceHeader.h>

#include <utility>
#include <vector>

/** Decodes a "VornModulation" tree for source 0-6. Every rule is tested before out is touched: root
    type, "version" exactly 1, "type" the source's kind, the child count (LFO 6, sequencer 104, mod
    envelopes 10, amp envelope 7), one "Setting" per preset-list entry with a number within the
    parameter's range (whole for stepped parameters), for sources 0-3 a "Drawing" of 32 "Sample"
    values within -1..1, for LFOs a valid "Breakpoints" contour, and for mod envelopes loop start
    below loop end. Numbers are read independently of the locale (leading white space allowed,
    nothing after the number, no hexadecimal, finite only). True: out holds the preset. False: out is
    untouched. */
bool parseModulationPreset (const juce::ValueTree& tree, int source, ModulationSnapshot& out);

/** What applying a validated preset writes, in this order: the parameters (each as one host gesture
    of the workshop edit, plain values already in range), the contour (LFOs), then the table
    (sources 0-3, installed directly so that the contour is not rebuilt from it). */
struct ModulationPresetWrites
{
    std::vector<std::pair<int, float>> parameters; // {parameter index, plain value}
    bool writesContour = false;
    vorn::Breakpoints contour;
    int tableSlot = -1; // -1: no table
    std::array<float, ModulationSnapshot::drawingSize> table {};
};

/** The writes of a snapshot that parseModulationPreset accepted for source. */
ModulationPresetWrites listModulationPresetWrites (const ModulationSnapshot& preset, int source);
