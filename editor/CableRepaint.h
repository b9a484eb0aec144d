#pragma once

#include "editor/CableGeometry.h"

#include <array>

namespace vorn::cable
{

/** How one route's cable is drawn: everything the cable layer's painting reads for it besides the
    geometry built from the inputs. Two equal looks paint the same pixels. */
struct CableLook
{
    CableInputs inputs;
    bool drawn = false;
    bool selected = false;        // selected and current: the label shows the amount
    bool highlighted = false;     // wide stroke, target frame and start ring
    float alpha = 0.0f;
    juce::Colour colour;          // the cable and its label text
    juce::Colour halo, labelFill; // the page colours under the stroke and the label

    bool operator== (const CableLook& other) const noexcept;
    bool operator!= (const CableLook& other) const noexcept { return ! (*this == other); }
};

/** The canvas area a drawn cable paints: its curve at the widest stroke with the end dot, the label,
    and when highlighted the target's frame and the start ring, with a margin for antialiasing. */
juce::Rectangle<int> paintedArea (const CableGeometry& cable, const CableLook& look);

/** What the cable layer showed at the last tick, route by route: says which area a tick must paint
    again, so that an idle tick paints nothing and a change of one cable paints only where it was
    and where it is. */
class CableRepaintTracker
{
public:
    /** The union of the old and the new areas of every route whose look changed since the last call
        (empty: nothing changed). After forget() every drawn cable counts as changed. */
    juce::Rectangle<int> changedArea (const std::array<CableLook, 12>& looks, const std::array<juce::Rectangle<int>, 12>& areas);

    void forget() noexcept { primed = false; }

private:
    std::array<CableLook, 12> lastLooks {};
    std::array<juce::Rectangle<int>, 12> lastAreas {};
    bool primed = false;
};

} // namespace vorn::cable
