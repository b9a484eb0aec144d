#pragma once

#include "engine/sounddata/Breakpoints.h"
#include "engine/sounddata/StepTable.h"

#include <JuceHeader.h>

#include <array>

// The geometry and edits of the modulation graph as plain functions: the plot area, contour point
// edits, snapping, drawing strokes, sequencer lanes and envelope nodes.

/** The plot rectangle inside the graph's bounds: a left margin of 60 for the sequencer (source 3),
    18 otherwise; 8 more on the left, 8 on the right, 20 above and below. */
juce::Rectangle<float> getModulationPlotArea (juce::Rectangle<float> bounds, int source) noexcept;

/** Moves point index (ignored outside 0..count-1): the first point stays at x 0, the last at x 1,
    others between their neighbours; y limited to -1..1; the curve is kept. */
void moveBreakpoint (vorn::Breakpoints& contour, int index, float x, float y) noexcept;

/** Removes an interior point (0 < index < count - 1): later points move down, the freed last slot
    is zeroed. False (nothing changed) for an end point or an index out of range. */
bool removeInteriorBreakpoint (vorn::Breakpoints& contour, int index) noexcept;

/** Inserts (t, v, curve 0) before the last point and after every point whose x is not above t.
    Returns its index, or -1 when the contour is full or t is 0 or 1 or beyond. */
int insertBreakpoint (vorn::Breakpoints& contour, float t, float v) noexcept;

/** The painted centre of a point in the plot. */
juce::Point<float> getBreakpointCentre (const vorn::Breakpoints& contour, int index, juce::Rectangle<float> plot) noexcept;

/** The point whose painted centre lies nearest to position and closer than 12 pixels (the lower
    index on a tie), or -1. */
int hitTestBreakpoint (const vorn::Breakpoints& contour, juce::Rectangle<float> plot, juce::Point<float> position) noexcept;

/** t on the grid of snap box item snapId (2-5: 4, 8, 16 or 32 divisions; halfway away from zero);
    other items leave t unchanged. */
float snapBreakpointTime (float t, int snapId) noexcept;

/** A drawing stroke from (lastCell, lastValue) to (cell, value): the straight line over the cells
    between them; just the cell when lastCell is negative or equal. */
void strokeDrawing (vorn::StepTable& table, int lastCell, float lastValue, int cell, float value) noexcept;

/** Sequencer lanes from the top: 0 VALUE, 1 GATE, 2 CHANCE, 3 TIE, as fractions of the plot height. */
inline constexpr std::array<float, 5> sequencerLaneBounds { 0.0f, 0.48f, 0.68f, 0.88f, 1.0f };

/** The lane at an unclamped fraction ty of the plot height. */
int getSequencerLane (float ty) noexcept;

/** The level 0-1 of the clamped fraction ty within a lane (1 at its top). */
float getSequencerLaneLevel (int lane, float clampedTy) noexcept;

/** The envelope as the graph draws it: attack, decay, sustain, release, and the preview span
    (A + D + 1 + R) x 1.12 seconds. */
struct EnvelopePreview
{
    float attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;

    double getSpan() const noexcept { return ((double) attack + decay + 1.0 + release) * 1.12; }
    float xAt (juce::Rectangle<float> plot, double seconds) const noexcept;
    float yAt (juce::Rectangle<float> plot, float level) const noexcept;
};

/** The node nearest to position (0 attack peak, 1 decay/sustain, 2 release end), no distance limit;
    the earlier node on a tie. */
int findNearestEnvelopeNode (const EnvelopePreview& envelope, juce::Rectangle<float> plot, juce::Point<float> position) noexcept;

/** The playhead position 0-1 of an envelope source from its display phase (0-1 attack and decay,
    1-3 sustain, 3 + the fraction of the release). */
double getEnvelopePlayhead (const EnvelopePreview& envelope, double displayPhase) noexcept;
