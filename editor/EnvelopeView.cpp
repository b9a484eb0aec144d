/*
 * Draws one envelope from the processor's parameter values, read afresh at each paint.
 * firstParameter selects everything: readShape finds the times and sustain from it and the curves
 * through curveParameterFor, and readLevel finds the live level. paint turns the shape into points
 * with computeEnvelopeCurve, then draws fill, line, handles and bar.
 */
#include "editor/EnvelopeView.h"

#include "ui/Palette.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"

#include <algorithm>

EnvelopeView::EnvelopeView (VornProcessor& p, int first, juce::Colour c)
    : processor (p), firstParameter (first), colour (c)
{
}

EnvelopeView::~EnvelopeView() = default;

void EnvelopeView::themeChanged (int previousThemeKey)
{
    // The view holds its own copy of the colour, so a theme change has to translate it from the
    // previous theme.
    colour = remapThemeColour (colour, previousThemeKey);
    repaint();
}

int EnvelopeView::curveParameterFor (int first) noexcept
{
    switch (first)
    {
        case vorn::param::modAttack: return vorn::param::env1AttackCurve;
        case vorn::param::mod2Attack: return vorn::param::env2AttackCurve;
        default: return vorn::param::ampAttackCurve;
    }
}

vorn::EnvelopeShape EnvelopeView::readShape() const noexcept
{
    auto value = [this] (int index) { return processor.rawParameters[(size_t) index]->load(); };
    // Relies on the order of the parameters: attack, decay, sustain and release follow one another
    // from firstParameter, and the three curves likewise from this index.
    const int curves = curveParameterFor (firstParameter);
    vorn::EnvelopeShape s;
    s.attack = value (firstParameter);
    s.decay = value (firstParameter + 1);
    s.sustain = value (firstParameter + 2);
    s.release = value (firstParameter + 3);
    s.attackCurve = value (curves);
    s.decayCurve = value (curves + 1);
    s.releaseCurve = value (curves + 2);
    return s;
}

float EnvelopeView::readLevel() const noexcept
{
    if (firstParameter == vorn::param::modAttack)
        return processor.envelopeDisplayLevels[0].load();
    if (firstParameter == vorn::param::mod2Attack)
        return processor.envelopeDisplayLevels[1].load();
    return -1.0f;
}

void EnvelopeView::paint (juce::Graphics& g)
{
    const auto box = getLocalBounds().reduced (4);
    g.setColour (paletteBackground);
    g.fillRoundedRectangle (box.toFloat(), 5.0f);

    const auto plot = vorn::envelopePlotArea (getLocalBounds());
    const auto curve = vorn::computeEnvelopeCurve (plot, readShape());

    juce::Path path;
    path.startNewSubPath (curve.points[0]);
    for (size_t i = 1; i < curve.points.size(); ++i)
        path.lineTo (curve.points[i]);

    juce::Path fill (path);
    // Just the copy is closed: its straight edge back to the start bounds the fill, while the
    // stroked path stays open.
    fill.closeSubPath();
    g.setColour (colour.withAlpha (0.08f));
    g.fillPath (fill);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.6f));

    for (const auto& h : curve.handles)
        g.fillEllipse (h.x - 2.0f, h.y - 2.0f, 4.0f, 4.0f);

    const float level = readLevel();
    // A negative level means that there is no bar; one above 1 is cut to the plot's width.
    if (level >= 0.0f)
    {
        g.setColour (colour.withAlpha (0.5f));
        g.fillRect (plot.getX(), (float) getHeight() - 3.0f, plot.getWidth() * std::min (level, 1.0f), 2.0f);
    }
}
