#pragma once

#include <JuceHeader.h>

namespace ui
{

/** The family name that the interface's fonts ask for. */
inline constexpr const char* uiFontFamily = "Segoe UI";

/** Installs, once per process, the resolution of the interface family (plain and bold) and of JUCE's
    default sans-serif name to the typefaces bundled in the binary, on the default look-and-feel,
    through which JUCE resolves every font. Later calls do nothing. Message thread. */
void installUiTypefaces();

/** The bundled regular (styleFlags without bold) or bold typeface. */
juce::Typeface::Ptr getBundledUiTypeface (bool bold);

} // namespace ui

/** The interface font at a height, plain (0) or bold (juce::Font::bold). */
juce::Font makeUiFont (float height, int styleFlags);
