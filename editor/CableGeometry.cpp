/*
 * Works out where a route's cable runs, where its label sits, which jack it starts at and what a
 * dropped cable reaches. These are free functions without shared state: the caller gathers bounds
 * and route values, and buildCableGeometry() turns them into centres, then a curve, then a label
 * box. Drop handling is separate: findDropTargetIn() names the parameter under the pointer and
 * classifyJackRelease() decides what the release means.
 */
#include "editor/CableGeometry.h"

#include "engine/parameters/RoutingTable.h"
#include "engine/routes/RouteCodes.h"
#include "workshops/AnimatePlan.h"

#include <cmath>

namespace vorn::cable
{

// The cable cache relies on this comparison. A new input that affects the cable must be compared
// here too, or an outdated cable stays in use.
bool CableInputs::operator== (const CableInputs& o) const noexcept
{
    return route == o.route && values == o.values && sourceFilter == o.sourceFilter && targetShown == o.targetShown
           && targetBounds == o.targetBounds && startBounds == o.startBounds && selected == o.selected;
}

juce::Point<float> wholePixelCentre (juce::Rectangle<int> b) noexcept
{
    // A box at x = 10 with width 5 has its centre at 12, not 12.5.
    return { (float) (b.getX() + b.getWidth() / 2), (float) (b.getY() + b.getHeight() / 2) };
}

juce::Path makeCableCurve (juce::Point<float> start, juce::Point<float> end, float xOffset)
{
    // The minimum holds up to a height difference of 112.5 px: 50 px gives 45, while 200 px gives
    // 80.
    const float sag = std::max (45.0f, 0.4f * std::abs (end.y - start.y));
    juce::Path curve;
    curve.startNewSubPath (start);
    curve.cubicTo (start.x + xOffset, start.y - sag, end.x + xOffset, end.y + sag, end.x, end.y);
    return curve;
}

juce::Rectangle<float> labelBoxOn (const juce::Path& curve, int route, bool wide)
{
    // Neighbouring routes get their labels at 0.42, 0.465, 0.51 and 0.555 of the length, which
    // spreads them out when their cables run close together.
    const int k = route % 4;
    // JUCE 7 takes the measuring tolerance after the transform.
    const float length = curve.getLength (juce::AffineTransform(), 0.6f);
    const auto p = curve.getPointAlongPath (length * (0.42f + 0.045f * (float) k), juce::AffineTransform(), 0.6f);
    const float width = wide ? 168.0f : 98.0f;
    return { p.x - width / 2.0f, p.y - 9.0f, width, 18.0f };
}

int fixedJackForSource (int source) noexcept
{
    constexpr auto code = [] (ModSource s) { return (int) s; };
    switch (source)
    {
        case code (ModSource::lfo1): case code (ModSource::lfo2): case code (ModSource::lfo3):
        case code (ModSource::sequencer):
            return 0; // the motion jack
        case code (ModSource::modEnvelope): case code (ModSource::modEnvelope2): return 1;
        case code (ModSource::macro1): return 2;
        case code (ModSource::macro2): return 3;
        default: return -1;
    }
}

int startJackForRoute (int source, int route, int routePage) noexcept
{
    if (const int jack = fixedJackForSource (source); jack >= 0)
        return jack;
    // Four rows make a page: route 5 is on page 1 and starts at jack 9 there, and gives -1 on
    // other pages.
    return route / 4 == routePage ? 4 + route : -1;
}

bool buildCableGeometry (const CableInputs& in, CableGeometry& out)
{
    const int source = routerow::sourceOf (in.values);
    // Both refusals come before the first write, so out keeps its old contents when false is
    // returned.
    if (in.sourceFilter > 0 && in.sourceFilter != source)
        return false;
    if (source == 0 || ! in.targetShown)
        return false;

    out.source = source;
    out.target = routerow::targetOf (in.values);
    out.start = wholePixelCentre (in.startBounds);
    out.end = wholePixelCentre (in.targetBounds);
    // The shift of 0, 9, 18 or 27 px separates the curves of routes on one page that share both
    // ends.
    out.curve = makeCableCurve (out.start, out.end, 9.0f * (float) (in.route % 4));
    out.labelBox = labelBoxOn (out.curve, in.route, in.selected || routerow::isMuted (in.values));
    return true;
}

JackRelease classifyJackRelease (float distanceMoved, int target) noexcept
{
    // The target is tested before the distance, so a short move that ends on a target still
    // connects.
    if (target >= 0)
        return JackRelease::connect;
    return distanceMoved < 5.0f ? JackRelease::showSourceWires : JackRelease::cancel;
}

bool containsHalfOpen (juce::Rectangle<int> b, juce::Point<float> p) noexcept
{
    // With these edges, a point on the border of two touching controls belongs to one of them.
    return p.x >= (float) b.getX() && p.y >= (float) b.getY() && p.x < (float) b.getRight() && p.y < (float) b.getBottom();
}

int scanParameterOfOscillator (int oscillator) noexcept
{
    return vorn::oscillatorScanParameter (juce::jlimit (0, 5, oscillator));
}

int findDropTargetIn (const DropTargets& targets, juce::Point<float> point) noexcept
{
    // Controls are tried before the waveform views, so a control lying on a view wins; an empty
    // entry cannot take a cable.
    for (int k = 0; k < vorn::routeTargetListSize; ++k)
        if (const auto& bounds = targets.controls[(size_t) k]; bounds.has_value() && containsHalfOpen (*bounds, point))
            return vorn::routeTargetParameters[(size_t) k];
    if (containsHalfOpen (targets.upperWave, point))
        return scanParameterOfOscillator (0);
    if (containsHalfOpen (targets.lowerWave, point))
        return scanParameterOfOscillator (targets.lowerWaveLayer);
    return -1;
}

float cableAlpha (bool highlighted, bool nothingFocused, float depth) noexcept
{
    if (highlighted)
        return 1.0f;
    // A depth of practically zero is drawn faintly; with something else in focus, depth no longer
    // matters.
    if (nothingFocused)
        return std::abs (depth) < 0.000001f ? 0.22f : 0.72f;
    return 0.25f;
}

int cableColourSlot (bool muted, float depth) noexcept
{
    // Muting outranks the sign, and a depth of 0 takes the same slot as a positive one.
    if (muted)
        return 5;
    return depth < 0.0f ? 8 : 9;
}

} // namespace vorn::cable
