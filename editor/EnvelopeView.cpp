#include "editor/EnvelopeView.h"

#include "editor/ui/Palette.h"
#include "engine/VornProcessor.h"

#include <algorithm>

EnvelopeView::EnvelopeView (VornProcessor& p, int first, juce::Colour c)
    : processor (p), firstParameter (first), colour (c)
{
}

EnvelopeView::~EnvelopeView() = default;

void EnvelopeView::themeChanged (int previousThemeKey)
{
    colour = remapThemeColour (colour, previousThemeKey);
    repaint();
}

void EnvelopeView::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    g.setColour (paletteBackground);
    g.fillRoundedRectangle (b, 6.0f);

    // Attack, decay and release take widths by their times; sustain holds a fixed share.
    auto value = [this] (int k) { return processor.rawParameters[(size_t) (firstParameter + k)]->load(); };
    const float a = std::max (0.0f, value (0)), d = std::max (0.0f, value (1));
    const float s = juce::jlimit (0.0f, 1.0f, value (2)), r = std::max (0.0f, value (3));
    const auto area = b.reduced (8.0f, 6.0f);
    const float hold = 0.25f;
    const float total = std::max (a + d + r, 1.0e-3f);
    const float unit = area.getWidth() * (1.0f - hold) / total;
    const float x0 = area.getX(), y0 = area.getBottom(), top = area.getY();
    const float x1 = x0 + a * unit, x2 = x1 + d * unit, x3 = x2 + area.getWidth() * hold, x4 = x3 + r * unit;
    const float ys = y0 - s * area.getHeight();

    juce::Path path;
    path.startNewSubPath (x0, y0);
    path.lineTo (x1, top);
    path.lineTo (x2, ys);
    path.lineTo (x3, ys);
    path.lineTo (x4, y0);
    g.setColour (colour.withAlpha (0.12f));
    juce::Path fill (path);
    fill.closeSubPath();
    g.fillPath (fill);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.7f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
