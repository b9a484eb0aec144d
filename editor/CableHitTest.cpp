/*
 * Finds the cable under the mouse and keeps built cables between calls. get() refreshes a route's
 * entry and outline() strokes the curve held there, so get() has to come first. The stroke is made
 * when first asked for, as a label hit needs none.
 */
#include "editor/CableHitTest.h"

namespace vorn::cable
{

const CableGeometry* CableGeometryCache::get (const CableInputs& inputs)
{
    auto& e = entries[(size_t) juce::jlimit (0, 11, inputs.route)];
    // A result of "not drawn" is kept as well, so hidden routes are not rebuilt either.
    if (! keep || ! e.valid || e.inputs != inputs)
    {
        e.valid = true;
        e.inputs = inputs;
        e.geometry = {};
        e.drawn = buildCableGeometry (inputs, e.geometry);
        e.hasOutline = false;
        e.outline.clear();
    }
    return e.drawn ? &e.geometry : nullptr;
}

const juce::Path& CableGeometryCache::outline (int route)
{
    auto& e = entries[(size_t) juce::jlimit (0, 11, route)];
    if (! e.hasOutline)
    {
        e.outline.clear();
        if (e.drawn)
            juce::PathStrokeType (10.0f).createStrokedPath (e.outline, e.geometry.curve, juce::AffineTransform(), 1.0f);
        // With keeping off this stays false, so the next call strokes again.
        e.hasOutline = keep;
    }
    return e.outline;
}

void CableGeometryCache::clear()
{
    for (auto& e : entries)
        e = {};
}

int findRouteAtPoint (CableGeometryCache& cache, const std::array<CableInputs, 12>& inputs, juce::Point<float> point,
                      const std::function<bool()>& pointOnControl)
{
    // The first pass stores the cables for the second, which saves building them twice.
    std::array<const CableGeometry*, 12> cables {};
    for (int r = 11; r >= 0; --r)
    {
        cables[(size_t) r] = cache.get (inputs[(size_t) r]);
        if (cables[(size_t) r] != nullptr && cables[(size_t) r]->labelBox.contains (point))
            return r;
    }

    if (pointOnControl && pointOnControl())
        return -1;

    for (int r = 11; r >= 0; --r)
        if (const auto* cable = cables[(size_t) r])
            if (cable->labelBox.contains (point) || cache.outline (r).contains (point, 1.0f))
                return r;
    return -1;
}

} // namespace vorn::cable
