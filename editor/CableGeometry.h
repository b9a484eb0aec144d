#pragma once

#include <JuceHeader.h>

#include "ui/RouteRow.h"

#include <array>
#include <optional>

namespace vorn::cable
{

/** One drawn route: its curve from the source jack to the target control, the label box on the curve,
    the source (0-14) and the target parameter. Canvas coordinates. */
struct CableGeometry
{
    juce::Path curve;
    juce::Point<float> start, end;
    juce::Rectangle<float> labelBox;
    int source = 0;
    int target = -1;
};

/** Everything a route's cable depends on, gathered from the page by the editor. Two equal inputs give
    the same cable, so the editor keeps a built cable until its inputs change. */
struct CableInputs
{
    int route = 0;                        // 0-11
    routerow::RouteValues values;         // the route's raw parameter values
    int sourceFilter = 0;                 // the wiring view's source, 0 = all sources
    bool targetShown = false;             // the target's control exists, is visible and its page shows
    juce::Rectangle<int> targetBounds;    // the target control in the canvas
    juce::Rectangle<int> startBounds;     // the jack (or the route page box) the cable starts at
    bool selected = false;                // the route is the selected one (wide label)

    bool operator== (const CableInputs& other) const noexcept;
    bool operator!= (const CableInputs& other) const noexcept { return ! (*this == other); }
};

/** The centre of a rectangle in whole pixels: x + w / 2, y + h / 2 (integer division). */
juce::Point<float> wholePixelCentre (juce::Rectangle<int> bounds) noexcept;

/** A cable's curve: one cubic segment from start to end that sags by max(45, 0.4 |dy|) above the start
    and below the end, both control points shifted right by xOffset. */
juce::Path makeCableCurve (juce::Point<float> start, juce::Point<float> end, float xOffset);

/** The label box of the cable of row k = route mod 4: centred at the point 0.42 + 0.045 k of the way
    along the curve, 18 high and 168 wide (wide) or 98 wide. */
juce::Rectangle<float> labelBoxOn (const juce::Path& curve, int route, bool wide);

/** The fixed jack (0-3) that stands for a source, or -1 for the sources that have none (velocity, key
    tracking, random, mod wheel, pressure). */
int fixedJackForSource (int source) noexcept;

/** The jack a route's cable starts at: the source's fixed jack, else the route's own row jack (4 + route)
    when its row is on the page shown, else -1 (the route page box). */
int startJackForRoute (int source, int route, int routePage) noexcept;

/** Builds the cable of a route; false (not drawn) when the wiring view filters another source, the
    source is Off, or the target's control is not shown. */
bool buildCableGeometry (const CableInputs& inputs, CableGeometry& out);

/** What releasing a jack drag does: a click shows the source's wires, a drop away from any target
    cancels, any target (even after a short move) connects. */
enum class JackRelease { showSourceWires, cancel, connect };
JackRelease classifyJackRelease (float distanceMoved, int target) noexcept;

/** Left and top edges inside, right and bottom edges outside. */
bool containsHalfOpen (juce::Rectangle<int> bounds, juce::Point<float> point) noexcept;

/** The drop targets of the page: per entry of the 80 route targets the control's canvas bounds when it
    can take a cable (exists, visible, enabled, its page shown), and the two waveform views. */
struct DropTargets
{
    std::array<std::optional<juce::Rectangle<int>>, 80> controls;
    juce::Rectangle<int> upperWave, lowerWave;
    int lowerWaveLayer = 1; // the oscillator 1-5 (B-F) the lower view shows
};

/** The parameter a drop at point reaches: the first usable control in route target order, else the
    scan parameter of the waveform view under it, else -1. */
int findDropTargetIn (const DropTargets& targets, juce::Point<float> point) noexcept;

/** The scan parameter of oscillator 0-5 (A-F). */
int scanParameterOfOscillator (int oscillator) noexcept;

/** Drawing of a cable: alpha and palette slot. */
float cableAlpha (bool highlighted, bool nothingFocused, float depth) noexcept;
int cableColourSlot (bool muted, float depth) noexcept;

} // namespace vorn::cable
