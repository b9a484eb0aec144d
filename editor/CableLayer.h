#pragma once

#include <JuceHeader.h>

#include "ui/GesturePhase.h"

#include <functional>

/** The transparent layer over the page that draws the route cables and takes clicks only on a cable
    (everything else falls through to the controls beneath). Its coordinates are canvas coordinates. */
class CableLayer : public juce::Component, public juce::SettableTooltipClient
{
public:
    CableLayer() = default;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;

    /** What paints the cables; the route at a point (negative: none, the point is then not the
        layer's); what the mouse does (a double-click is the secondary action). */
    void setOnPaint (std::function<void (juce::Graphics&)> painter) { onPaint = std::move (painter); }
    void setRouteAtPoint (std::function<int (juce::Point<float>)> finder) { routeAtPoint = std::move (finder); }
    void setOnMouse (std::function<void (const juce::MouseEvent&, GesturePhase)> handler) { onMouse = std::move (handler); }

private:
    std::function<void (juce::Graphics&)> onPaint;
    std::function<int (juce::Point<float>)> routeAtPoint;
    std::function<void (const juce::MouseEvent&, GesturePhase)> onMouse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableLayer)
};
