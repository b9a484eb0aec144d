/*
 * Lets the user draw or load a single wave and shows it as a curve. A left press starts a stroke,
 * each drag joins the new point to the last one, and the release normalises the wave and calls
 * onEdited. lastIndex ties these steps together: it is -1 whenever no stroke is under way.
 */
#include "workshops/MorphEndpoint.h"

#include "ui/Palette.h"
#include "engine/banks/BuiltInShapes.h"

#include <algorithm>
#include <cmath>

MorphEndpoint::MorphEndpoint() = default;
MorphEndpoint::~MorphEndpoint() = default;

void MorphEndpoint::setSamples (const vorn::Bank::Frame& frame)
{
    samples = frame;
    repaint();
}

void MorphEndpoint::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;
    lastIndex = -1;
    drawPoint (e.position);
}

void MorphEndpoint::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown() && lastIndex >= 0)
        drawPoint (e.position);
}

void MorphEndpoint::mouseUp (const juce::MouseEvent&)
{
    // Without a stroke, such as after a right click, the wave stays as it is and no callback runs.
    if (lastIndex < 0)
        return;
    lastIndex = -1;
    normalise();
    repaint();
    if (onEdited)
        onEdited();
}

// Maps a position inside a 10-pixel margin to a sample and a value. In a 410 by 185 component, x =
// 205 gives 195 / 390 x 1023 = 511.5, rounded to sample 512, and y = 52.9 gives 39.6 / 79.2 = 0.5.
void MorphEndpoint::drawPoint (juce::Point<float> position)
{
    const auto bounds = getLocalBounds().toFloat();
    const float w = std::max (bounds.getWidth() - 20.0f, 0.0f);
    const float h = std::max (bounds.getHeight() - 20.0f, 0.0f);
    const float u = (position.x - (bounds.getX() + 10.0f)) / std::max (w, 1.0f) * 1023.0f;
    const int index = std::clamp ((int) std::lround (std::clamp (u, -1.0f, 1024.0f)), 0, 1023);
    const float value = std::clamp ((bounds.getY() + 10.0f + h * 0.5f - position.y) / std::max (h * 0.48f, 1.0f), -1.0f, 1.0f);

    // Fills the samples a fast drag skips. The fraction runs from 0 to 1 in either direction: from
    // 100 (value 0) to 90 (value 1), sample 95 gets -5 / -10 = 0.5. Equal indices would divide by
    // zero.
    if (lastIndex >= 0 && lastIndex != index)
    {
        const int from = std::min (lastIndex, index), to = std::max (lastIndex, index);
        for (int i = from; i <= to; ++i)
            samples[(size_t) i] = lastValue + (value - lastValue) * (float) (i - lastIndex) / (float) (index - lastIndex);
    }
    samples[(size_t) index] = value;
    lastValue = value;
    lastIndex = index;
    repaint();
}

void MorphEndpoint::normalise()
{
    double mean = 0.0;
    for (float x : samples)
        mean += (double) x * (1.0 / 1024.0);
    float peak = 0.0f;
    for (float& x : samples)
    {
        x = (float) ((double) x - mean);
        // Measured after the mean is gone, because removing it can raise the peak: levels -1 and 1
        // with mean -0.5 become -0.5 and 1.5, then -0.33 and 1.
        peak = std::max (peak, std::abs (x));
    }
    const float divisor = std::max (1.0f, peak);
    for (float& x : samples)
        x /= divisor;
}

void MorphEndpoint::loadShape (int code)
{
    if (code < 0 || code >= vorn::numBuiltInShapes)
        return;
    for (int i = 0; i < vorn::Bank::frameSize; ++i)
        samples[(size_t) i] = vorn::shapeValue (code, (double) i / 1024.0, false);
    normalise();
    repaint();
    if (onEdited)
        onEdited();
}

void MorphEndpoint::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (paletteBackground);
    g.fillRoundedRectangle (bounds, 6.0f);

    const float w = std::max (bounds.getWidth() - 20.0f, 0.0f);
    const float h = std::max (bounds.getHeight() - 20.0f, 0.0f);
    const float left = bounds.getX() + 10.0f;
    const float centre = bounds.getY() + 10.0f + h * 0.5f;
    g.setColour (paletteOutline);
    g.fillRect (juce::Rectangle<float> (left, std::floor (centre), w, 1.0f));

    juce::Path path;
    for (int i = 0; i < vorn::Bank::frameSize; ++i)
    {
        const float x = left + (float) i * w / 1023.0f;
        // Uses the margins and the 0.48 factor of drawPoint, so the curve runs under the pointer.
        // Change both together.
        const float y = centre - h * samples[(size_t) i] * 0.48f;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    g.setColour (paletteAccent1);
    g.strokePath (path, juce::PathStrokeType (1.6f));
}
