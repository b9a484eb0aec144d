/*
 * Forwards mouse and paint calls to handlers set from outside, and does nothing for a handler that
 * is unset.
 */
#include "editor/CableLayer.h"

void CableLayer::mouseDown (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, GesturePhase::press);
}

void CableLayer::mouseDrag (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, GesturePhase::drag);
}

void CableLayer::mouseUp (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, GesturePhase::release);
}

void CableLayer::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() && onMouse)
        onMouse (e, GesturePhase::secondary);
}

bool CableLayer::hitTest (int x, int y)
{
    // Without a finder the layer takes no clicks at all. Route 0 is a real hit, hence the test
    // against zero.
    return routeAtPoint && routeAtPoint ({ (float) x, (float) y }) >= 0;
}

void CableLayer::paint (juce::Graphics& g)
{
    if (onPaint)
        onPaint (g);
}
