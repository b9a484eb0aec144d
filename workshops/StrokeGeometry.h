#pragma once

#include <JuceHeader.h>

namespace vorn
{

/** The entry a stroke point at x hits among `points` entries of the drawing area. Oscillators and
    LFOs map the area's width onto points - 1 steps (both ends are entries); the sequencer maps it
    onto `points` cells of equal width. Kept within 0 to points - 1. */
int strokePointIndex (float x, juce::Rectangle<float> area, int points, bool equalCells) noexcept;

/** The value of a stroke point at y: full scale is 0.44 of the area height above or below its
    centre line; kept within -1 to 1. */
float strokePointValue (float y, juce::Rectangle<float> area) noexcept;

/** Draws one stroke point into buffer. The first point (lastIndex < 0) sets its entry; later points
    draw a straight line from the value stored at lastIndex to value at index, so no entry between
    two mouse events is skipped. A point in the same entry as the last one changes nothing. */
void fillStrokeSegment (float* buffer, int lastIndex, int index, float value) noexcept;

} // namespace vorn
