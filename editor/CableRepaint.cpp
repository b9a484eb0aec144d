#include "editor/CableRepaint.h"

#include <cstring>

namespace vorn::cable
{

bool CableLook::operator== (const CableLook& o) const noexcept
{
    // The alpha bit for bit, like the route values, so that a NaN depth stays no change.
    return inputs == o.inputs && drawn == o.drawn && selected == o.selected && highlighted == o.highlighted
           && std::memcmp (&alpha, &o.alpha, sizeof (float)) == 0 && colour == o.colour && halo == o.halo
           && labelFill == o.labelFill;
}

juce::Rectangle<int> paintedArea (const CableGeometry& cable, const CableLook& look)
{
    // The path's bounds hold its control points too, so they hold the curve; the widest stroke is 6
    // with mitred joints, the end dot 6 across.
    auto area = cable.curve.getBounds().expanded (8.0f).getUnion (cable.labelBox);
    if (look.highlighted)
        area = area.getUnion (look.inputs.targetBounds.toFloat())
                   .getUnion (juce::Rectangle<float> (24.0f, 24.0f).withCentre (cable.start));
    return area.getSmallestIntegerContainer().expanded (2);
}

juce::Rectangle<int> CableRepaintTracker::changedArea (const std::array<CableLook, 12>& looks,
                                                      const std::array<juce::Rectangle<int>, 12>& areas)
{
    juce::Rectangle<int> changed;
    auto add = [&changed] (juce::Rectangle<int> area)
    {
        if (! area.isEmpty())
            changed = changed.isEmpty() ? area : changed.getUnion (area);
    };

    for (size_t r = 0; r < looks.size(); ++r)
    {
        if (primed && looks[r] == lastLooks[r])
            continue;
        if (primed && lastLooks[r].drawn)
            add (lastAreas[r]);
        if (looks[r].drawn)
            add (areas[r]);
    }

    lastLooks = looks;
    lastAreas = areas;
    primed = true;
    return changed;
}

} // namespace vorn::cable
