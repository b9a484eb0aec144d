#pragma once

#include "engine/sounddata/Breakpoints.h"

#include <JuceHeader.h>

namespace vorn
{

/** A new "Breakpoints" element: "enabled" 1 or 0 and one "Point" child (x, y, curve as doubles)
    per point in use. */
juce::ValueTree writeBreakpointsXml (const Breakpoints& contour);

/** Parses and validates one "Breakpoints" element: "enabled" must read as exactly 0 or 1, there must
    be 2-65 children, all "Point" with whole finite numbers "x", "y" and "curve", and the result must
    be a valid contour. True: out holds the contour. False: out is left untouched.
    Unknown properties (such as the state's "index") are ignored. */
bool readBreakpointsXml (const juce::ValueTree& tree, Breakpoints& out);

} // namespace vorn
