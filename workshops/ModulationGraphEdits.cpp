/*
 * Computes the graph's geometry and edits the contours and step tables passed in by reference,
 * keeping no state of its own. The painting code and the mouse gestures share its plot, point and
 * envelope conversions, so what is drawn and what the mouse hits agree. Contour edits keep the
 * first and last points as the ends and, given a contour whose x values ascend, leave them
 * ascending.
 */
#include "workshops/ModulationGraphEdits.h"

#include "workshops/ModulationSources.h"

#include <algorithm>
#include <cmath>

juce::Rectangle<float> getModulationPlotArea (juce::Rectangle<float> b, int source) noexcept
{
    const float m = source == sequencerSource ? 60.0f : 18.0f;
    // A width of 400 gives the sequencer an offset of 68 and a width of 400 - 60 - 16 = 324. The
    // limits at 0 keep small bounds from giving a negative size.
    return { b.getX() + m + 8.0f, b.getY() + 20.0f, std::max (std::max (b.getWidth() - m, 0.0f) - 16.0f, 0.0f),
             std::max (b.getHeight() - 40.0f, 0.0f) };
}

void moveBreakpoint (vorn::Breakpoints& contour, int index, float x, float y) noexcept
{
    const int count = contour.count;
    if (index < 0 || index >= count || count > vorn::Breakpoints::maxPoints)
        return;

    auto& p = contour.points[(size_t) index];
    // The ends ignore x. For the others the upper limit is raised to at least the left neighbour's
    // x, because std::clamp needs a low bound that is not above the high one.
    if (index == 0)
        p.x = 0.0f;
    else if (index == count - 1)
        p.x = 1.0f;
    else
        p.x = std::clamp (x, contour.points[(size_t) index - 1].x, std::max (contour.points[(size_t) index - 1].x,
                                                                               contour.points[(size_t) index + 1].x));
    p.y = std::clamp (y, -1.0f, 1.0f);
}

bool removeInteriorBreakpoint (vorn::Breakpoints& contour, int index) noexcept
{
    const int count = contour.count;
    if (index <= 0 || index >= count - 1 || count > vorn::Breakpoints::maxPoints)
        return false;

    for (int i = index; i < count - 1; ++i)
        contour.points[(size_t) i] = contour.points[(size_t) i + 1];
    contour.points[(size_t) count - 1] = {};
    contour.count = count - 1;
    return true;
}

int insertBreakpoint (vorn::Breakpoints& contour, float t, float v) noexcept
{
    const int count = contour.count;
    // The negated comparisons also reject a time that is NaN.
    if (count >= vorn::Breakpoints::maxPoints || count < vorn::Breakpoints::minPoints || ! (t > 0.0f) || ! (t < 1.0f))
        return -1;

    // Starts from the last point's index, so the end point stays last when no interior x exceeds
    // t. With x values 0, 0.5, 1 and t 0.5, the equal point is passed over and the new one goes in
    // at index 2.
    int b = count - 1;
    for (int i = 1; i <= count - 2; ++i)
    {
        if (contour.points[(size_t) i].x > t)
        {
            b = i;
            break;
        }
    }

    // Shifts from the end downwards so that no point is overwritten before it has been copied.
    for (int i = count; i > b; --i)
        contour.points[(size_t) i] = contour.points[(size_t) i - 1];
    contour.points[(size_t) b] = { t, std::clamp (v, -1.0f, 1.0f), 0.0f };
    contour.count = count + 1;
    return b;
}

juce::Point<float> getBreakpointCentre (const vorn::Breakpoints& contour, int index, juce::Rectangle<float> plot) noexcept
{
    const auto& p = contour.points[(size_t) std::clamp (index, 0, vorn::Breakpoints::maxPoints - 1)];
    return { plot.getX() + plot.getWidth() * p.x, plot.getCentreY() - plot.getHeight() * p.y / 2.0f };
}

int hitTestBreakpoint (const vorn::Breakpoints& contour, juce::Rectangle<float> plot, juce::Point<float> position) noexcept
{
    int best = -1;
    float bestDistance = 12.0f;
    const int count = std::clamp<int> (contour.count, 0, vorn::Breakpoints::maxPoints);
    for (int i = 0; i < count; ++i)
    {
        const float d = getBreakpointCentre (contour, i, plot).getDistanceFrom (position);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

float snapBreakpointTime (float t, int snapId) noexcept
{
    if (snapId < 2 || snapId > 5)
        return t;
    // Item 3 gives 1 << 3 = 8 divisions, so t 0.3 becomes round (2.4) / 8 = 0.25.
    const float divisions = (float) (1 << snapId);
    return std::round (t * divisions) / divisions;
}

void strokeDrawing (vorn::StepTable& table, int lastCell, float lastValue, int cell, float value) noexcept
{
    cell = std::clamp (cell, 0, 31);
    if (lastCell < 0 || lastCell > 31 || lastCell == cell)
    {
        table[(size_t) cell] = value;
        return;
    }

    // Works in both directions because numerator and denominator change sign together. From cell 6
    // at 0 to cell 2 at 1, cell 4 gets 1 * (-2) / (-4) = 0.5.
    for (int j = std::min (lastCell, cell); j <= std::max (lastCell, cell); ++j)
        table[(size_t) j] = lastValue + (value - lastValue) * (float) (j - lastCell) / (float) (cell - lastCell);
}

int getSequencerLane (float ty) noexcept
{
    if (ty < 0.48f)
        return 0;
    if (ty < 0.68f)
        return 1;
    if (ty < 0.88f)
        return 2;
    return 3;
}

float getSequencerLaneLevel (int lane, float clampedTy) noexcept
{
    lane = std::clamp (lane, 0, 3);
    const float top = sequencerLaneBounds[(size_t) lane];
    const float bottom = sequencerLaneBounds[(size_t) lane + 1];
    // A drag outside the lane is held at 0 or 1. In lane 1, from 0.48 to 0.68, a ty of 0.53 gives
    // 1 - 0.05 / 0.2 = 0.75.
    return std::clamp (1.0f - (clampedTy - top) / (bottom - top), 0.0f, 1.0f);
}

float EnvelopePreview::xAt (juce::Rectangle<float> plot, double seconds) const noexcept
{
    return plot.getX() + plot.getWidth() * (float) (seconds / getSpan());
}

float EnvelopePreview::yAt (juce::Rectangle<float> plot, float level) const noexcept
{
    return plot.getY() + plot.getHeight() - plot.getHeight() * level;
}

int findNearestEnvelopeNode (const EnvelopePreview& e, juce::Rectangle<float> plot, juce::Point<float> position) noexcept
{
    const juce::Point<float> nodes[] = {
        { e.xAt (plot, e.attack), plot.getY() },
        { e.xAt (plot, (double) e.attack + e.decay), e.yAt (plot, e.sustain) },
        { e.xAt (plot, (double) e.attack + e.decay + 1.0 + e.release), plot.getBottom() },
    };

    int best = 0;
    float bestDistance = nodes[0].getDistanceFrom (position);
    for (int i = 1; i < 3; ++i)
    {
        const float d = nodes[i].getDistanceFrom (position);
        if (d < bestDistance)
        {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Maps the phase piecewise onto the preview's seconds; the sustain phases between 1 and 3 all land
// in the middle of its one second. With attack 0.2, decay 0.6 and release 1 the span is 3.136, so
// phase 3.5 gives 0.5 + 0.8 + 1 = 2.3 seconds, about 0.73 of the width.
double getEnvelopePlayhead (const EnvelopePreview& e, double p) noexcept
{
    const double ad = (double) e.attack + e.decay;
    double seconds;
    if (p <= 1.0)
        seconds = p * ad;
    else if (p < 3.0)
        seconds = ad + 0.5;
    else
        seconds = (p - 3.0) * e.release + ad + 1.0;
    return seconds / e.getSpan();
}
