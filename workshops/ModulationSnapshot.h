#pragma once

#include "engine/sounddata/Breakpoints.h"

#include <JuceHeader.h>

#include <array>
#include <vector>

/** The content of one modulation source at one moment: the values of a parameter list in list order,
    the source's 32-value table (all zero for envelopes) and the LFO's contour (the default contour for
    the other sources). A plain value. */
struct ModulationSnapshot
{
    static constexpr int drawingSize = 32;

    std::vector<float> settings;
    std::array<float, drawingSize> drawing {};
    vorn::Breakpoints contour;

    /** Same settings length and values, same 32 drawing values, same contour (all 65 point slots).
        Ordered float comparisons: a NaN never compares equal. */
    bool operator== (const ModulationSnapshot& other) const noexcept;
    bool operator!= (const ModulationSnapshot& other) const noexcept { return ! (*this == other); }

    /** The "VornModulation" preset tree of this snapshot for source 0-6: "version" 1, "type", one
        "Setting" per settings value, the "Drawing" with 32 "Sample" children for sources 0-3 and the
        contour's "Breakpoints" element for sources 0-2. */
    juce::ValueTree toXml (int source) const;
};
