/*
 * Turns mouse events into gesture phases for one handler and paints a ring around a dot. A right
 * button wins over a left one held with it. A release is passed on for either button, so the
 * handler must accept one that follows no press.
 */
#include "editor/CableJack.h"

#include "ui/Palette.h"

#include <algorithm>

void CableJack::mouseDown (const juce::MouseEvent& e)
{
    if (! onMouse)
        return;
    if (e.mods.isRightButtonDown())
        onMouse (e, GesturePhase::secondary);
    else if (e.mods.isLeftButtonDown())
        onMouse (e, GesturePhase::press);
}

void CableJack::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && onMouse)
        onMouse (e, GesturePhase::drag);
}

void CableJack::mouseUp (const juce::MouseEvent& e)
{
    if (onMouse)
        onMouse (e, GesturePhase::release);
}

void CableJack::paint (juce::Graphics& g)
{
    auto reduced = [this] (float by)
    {
        auto b = getLocalBounds().toFloat();
        // Sizes stop at zero, so a tiny jack yields no negative rectangle.
        return juce::Rectangle<float> (b.getX() + by, b.getY() + by,
                                       std::max (0.0f, b.getWidth() - 2.0f * by), std::max (0.0f, b.getHeight() - 2.0f * by));
    };
    g.setColour (paletteAccent4);
    g.drawEllipse (reduced (5.0f), 2.0f);
    g.fillEllipse (reduced (9.0f));
}
