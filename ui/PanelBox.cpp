/*
 * Fills the panel first and strokes its outline on top.
 */
#include "ui/PanelBox.h"

#include "ui/Palette.h"

#include <algorithm>

void drawPanelBox (juce::Graphics& g, int x, int y, int width, int height, float corner)
{
    g.setColour (palettePanel);
    g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, corner);

    g.setColour (paletteOutline);
    // The limit at zero keeps an empty box from getting a negative outline size.
    g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f,
                            (float) std::max (width - 1, 0), (float) std::max (height - 1, 0), corner, 1.0f);
}
