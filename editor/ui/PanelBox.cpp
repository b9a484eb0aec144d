/*
 * Draws a rounded panel background with an outline on top.
 */
#include "editor/ui/PanelBox.h"

#include "editor/ui/Palette.h"

#include <algorithm>

void drawPanelBox (juce::Graphics& g, int x, int y, int width, int height)
{
    g.setColour (palettePanel);
    g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, 9.0f);

    g.setColour (paletteOutline);
    // The half-pixel inset keeps the one-pixel line inside the filled box.
    g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f,
                            (float) std::max (width - 1, 0), (float) std::max (height - 1, 0), 9.0f, 1.0f);
}
