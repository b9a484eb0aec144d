#pragma once

#include <JuceHeader.h>

#include "editor/CableGeometry.h"

#include <array>
#include <functional>

namespace vorn::cable
{

/** The cables of the 12 routes, each kept with the inputs it was built from and rebuilt only when they
    change. JUCE asks the cable layer's hit test on every mouse move, so the curves, label boxes and
    stroked outlines are not rebuilt for each ask. */
class CableGeometryCache
{
public:
    /** The route's cable for these inputs, or nullptr when it is not drawn. */
    const CableGeometry* get (const CableInputs& inputs);

    /** The outline of the route's curve stroked 10 wide (the cable's clickable area beside its label);
        the route must have been given to get() with a drawn cable. */
    const juce::Path& outline (int route);

    void clear();

    /** Off: every call builds afresh (for comparing and measuring). */
    void setKeeping (bool shouldKeep) noexcept { keep = shouldKeep; }

private:
    bool keep = true;
    struct Entry
    {
        bool valid = false;
        CableInputs inputs;
        bool drawn = false;
        CableGeometry geometry;
        bool hasOutline = false;
        juce::Path outline;
    };
    std::array<Entry, 12> entries;
};

/** The route whose cable is at point, or -1: labels first, the topmost route (11) down to 0; then
    nothing when pointOnControl says a control of the page is there; then labels or curves stroked
    10 wide, again from route 11 down. */
int findRouteAtPoint (CableGeometryCache& cache, const std::array<CableInputs, 12>& inputs, juce::Point<float> point,
                      const std::function<bool()>& pointOnControl);

} // namespace vorn::cable
