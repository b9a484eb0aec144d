/*
 * Converts contours to and from value trees. Writing stores only the points in use and does not
 * validate; reading builds a separate contour, checks structure and number format as it goes, and
 * leaves the rules on range and order to isValid at the end.
 */
#include "engine/state/BreakpointsXml.h"

#include "engine/state/StateNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorn
{

namespace
{
const juce::Identifier breakpointsType ("Breakpoints");
const juce::Identifier pointType ("Point");
const juce::Identifier enabledProperty ("enabled");
const juce::Identifier xProperty ("x");
const juce::Identifier yProperty ("y");
const juce::Identifier curveProperty ("curve");

// A finite double beyond the float range cannot be narrowed safely; no valid point needs one.
bool readPointNumber (const juce::ValueTree& point, const juce::Identifier& property, float& out)
{
    double value = 0.0;
    // The limit is tested on the double, before the cast, so 1e300 is refused here instead of
    // being narrowed.
    if (! parseStateNumber (point, property, value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return false;
    out = (float) value;
    return true;
}
} // namespace

juce::ValueTree writeBreakpointsXml (const Breakpoints& contour)
{
    juce::ValueTree tree (breakpointsType);
    tree.setProperty (enabledProperty, contour.enabled ? 1 : 0, nullptr);

    // An unvalidated contour may carry any count; the clamp keeps the loop inside the array, and a
    // negative count writes no points.
    const int count = std::clamp ((int) contour.count, 0, Breakpoints::maxPoints);
    for (int i = 0; i < count; ++i)
    {
        const auto& p = contour.points[(size_t) i];
        juce::ValueTree point (pointType);
        point.setProperty (xProperty, (double) p.x, nullptr);
        point.setProperty (yProperty, (double) p.y, nullptr);
        point.setProperty (curveProperty, (double) p.curve, nullptr);
        tree.appendChild (point, nullptr);
    }

    return tree;
}

bool readBreakpointsXml (const juce::ValueTree& tree, Breakpoints& out)
{
    Breakpoints result;

    if (! tree.hasType (breakpointsType))
        return false;

    double enabled = 0.0;
    // Written as a negated match, so that NaN is refused along with values such as 0.5.
    if (! parseStateNumber (tree, enabledProperty, enabled) || ! (enabled == 0.0 || enabled == 1.0))
        return false;
    result.enabled = enabled == 1.0;

    const int count = tree.getNumChildren();
    // This must come before the loop, which uses the child index directly as an index into the
    // fixed array.
    if (count < Breakpoints::minPoints || count > Breakpoints::maxPoints)
        return false;
    result.count = count;

    for (int i = 0; i < count; ++i)
    {
        const auto child = tree.getChild (i);
        if (! child.hasType (pointType))
            return false;

        auto& point = result.points[(size_t) i];
        if (! readPointNumber (child, xProperty, point.x) || ! readPointNumber (child, yProperty, point.y)
            || ! readPointNumber (child, curveProperty, point.curve))
            return false;
    }

    // Points with x of 0, 0.7, 0.4, 1 parse one by one but fail here, because x decreases.
    if (! result.isValid())
        return false;

    out = result;
    return true;
}

} // namespace vorn
