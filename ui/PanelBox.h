#pragma once

#include <JuceHeader.h>

/** The panel box: a rounded rectangle (corner 9, or the one given) in the panel colour, outlined 1 px
    in the outline colour on the rectangle inset by half a pixel. */
void drawPanelBox (juce::Graphics& g, int x, int y, int width, int height, float corner = 9.0f);
