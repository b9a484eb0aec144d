#pragma once

#include <JuceHeader.h>

/** Re-themes a component tree after a palette change: theme clients remap their own colour, text
    editors take the new placeholder colour, and every explicitly set component colour that came from
    the palette of previousThemeKey takes the same slot of the current palette (alpha kept); other
    colours stay. Recurses into the children, then repaints. */
void applyThemeToComponent (juce::Component& component, int previousThemeKey);
