#include "editor/HoverTooltips.h"

HoverTooltips::HoverTooltips (juce::Component& o, int delay) : owner (o), delayMs (delay)
{
    owner.addMouseListener (this, true);
}

HoverTooltips::~HoverTooltips()
{
    owner.removeMouseListener (this);
}

void HoverTooltips::mouseEnter (const juce::MouseEvent&)
{
    if (window == nullptr)
        window = std::make_unique<juce::TooltipWindow> (&owner, delayMs);
}

void HoverTooltips::mouseExit (const juce::MouseEvent& e)
{
    // Moving from one widget to another leaves one and enters the next: by the time the one left
    // hears of it, the mouse is already over the next, so only leaving the window ends the tips.
    const auto* under = e.source.getComponentUnderMouse();
    if (under == nullptr || (under != &owner && ! owner.isParentOf (under)))
        window.reset();
}
