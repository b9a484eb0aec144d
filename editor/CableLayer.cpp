#include "editor/CableLayer.h"

void CableLayer::mouseDown (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, 0);
}

void CableLayer::mouseDrag (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, 1);
}

void CableLayer::mouseUp (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, 2);
}

void CableLayer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() && onMouse)
        onMouse (e, 3);
}

bool CableLayer::hitTest (int x, int y)
{
    return routeAtPoint && routeAtPoint ({ (float) x, (float) y }) >= 0;
}

void CableLayer::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
}
