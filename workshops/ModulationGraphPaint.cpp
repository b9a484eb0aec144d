/*
 * Draws the modulation graph from the processor's current parameter values, tables and contours,
 * choosing one of four pictures by the session's source and, for an LFO, by whether its contour is
 * enabled. The frame and grid lines go down first, then the picture, then the playhead while a
 * voice is active. The helpers use the same plot, lane bounds, point centres and envelope
 * conversions as the mouse gestures, so painted nodes line up with what a press picks.
 */
#include "workshops/ModulationGraph.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/parameters/ParameterTable.h"
#include "workshops/ContourSampling.h"
#include "workshops/ModulationEditSession.h"
#include "workshops/ModulationGraphEdits.h"
#include "workshops/ModulationPages.h"
#include "workshops/ModulationSources.h"
#include "workshops/ModulationTools.h"

#include <algorithm>
#include <cmath>

using namespace vorn::param;

namespace
{
void paintSequencer (juce::Graphics& g, const VornProcessor& processor, juce::Rectangle<float> plot, int selectedStep)
{
    auto value = [&processor] (int p) { return processor.rawParameters[(size_t) p]->load(); };
    const int n = sequencerStepCount (value (seqSteps));
    const float cw = plot.getWidth() / (float) n;
    const auto steps = readModulationTable (processor, 3);
    const bool playing = processor.activeVoiceCount.load() > 0;
    const int playingStep = processor.sequencerDisplayStep.load();
    const char* const laneNames[] = { "VALUE", "GATE", "CHANCE", "TIE" };
    const juce::Colour* const barColours[] = { &paletteAccent4, &paletteAccent2, &paletteAccent3, &paletteAccent1 };
    const int laneFirst[] = { -1, seqGate1, seqChance1, seqTie1 };
    const auto font = makeUiFont (9.0f, juce::Font::bold);
    g.setFont (font);

    for (int k = 0; k < 4; ++k)
    {
        const float top = plot.getY() + sequencerLaneBounds[(size_t) k] * plot.getHeight();
        const float height = (sequencerLaneBounds[(size_t) k + 1] - sequencerLaneBounds[(size_t) k]) * plot.getHeight();
        g.setColour (paletteMutedText);
        // The name goes in the left margin, 58 wide from the component's edge; the sequencer's
        // plot starts at 68.
        g.drawText (laneNames[k], juce::Rectangle<int> (0, (int) top, 58, (int) height), juce::Justification::centredLeft, true);

        for (int i = 0; i < n; ++i)
        {
            const float x = plot.getX() + (float) i * cw;
            const juce::Rectangle<float> cell (x + 1.0f, top + 1.0f, std::max (cw - 2.0f, 0.0f), std::max (height - 2.0f, 0.0f));
            g.setColour (i == selectedStep ? paletteAccent3.withAlpha (0.18f) : palettePanel);
            g.fillRect (cell);

            // Table values from -1 to 1 are mapped to 0-1, so a step at 0 shows a half-height bar;
            // the other lanes' parameters serve as bar levels directly.
            const float v = k == 0 ? (steps[(size_t) i] + 1.0f) / 2.0f : value (laneFirst[k] + i);
            // Bars grow up from a fixed bottom 3 inside the lane. With top 100, height 46 and v
            // 0.25, barTop is 103 + 0.75 * 40 = 133 and the bar is 143 - 133 = 10 high.
            const float barTop = top + 3.0f + (1.0f - v) * (height - 6.0f);
            g.setColour (*barColours[k]);
            g.fillRect (juce::Rectangle<float> (x + 3.0f, barTop, std::max (cw - 6.0f, 0.0f),
                                                std::max (top + 3.0f + std::max (height - 6.0f, 0.0f) - barTop, 0.0f)));

            // Drawn after the bar so that the outline stays on top of it.
            if (playing && i == playingStep)
            {
                g.setColour (paletteAccent1);
                g.drawRect (cell, 2.0f);
            }

            if (k == 0)
            {
                g.setColour (paletteText);
                g.drawText (juce::String (i + 1), juce::Rectangle<float> (x, top, cw, 18.0f), juce::Justification::centred, true);
            }
        }
    }
}

void paintContour (juce::Graphics& g, const vorn::Breakpoints& contour, juce::Rectangle<float> plot, int selectedPoint)
{
    const float mid = plot.getCentreY();
    juce::Path path;
    // Samples the contour at 769 places, both ends included, since straight lines from point to
    // point would miss the curves between them.
    for (int k = 0; k <= 768; ++k)
    {
        const float u = std::clamp ((float) k / 768.0f, 0.0f, 1.0f);
        const juce::Point<float> vertex (plot.getX() + (float) k * plot.getWidth() / 768.0f,
                                         mid - plot.getHeight() * contourValueAt (contour, u) / 2.0f);
        if (k == 0)
            path.startNewSubPath (vertex);
        else
            path.lineTo (vertex);
    }
    g.setColour (paletteAccent4);
    g.strokePath (path, juce::PathStrokeType (2.0f));

    for (int i = 0; i < contour.count; ++i)
    {
        g.setColour (i == selectedPoint ? paletteAccent3 : paletteAccent4);
        const auto centre = getBreakpointCentre (contour, i, plot);
        g.fillEllipse (centre.x - 4.0f, centre.y - 4.0f, 8.0f, 8.0f);
    }
}

void paintDrawing (juce::Graphics& g, const VornProcessor& processor, int lfo, juce::Rectangle<float> plot)
{
    const auto values = readModulationTable (processor, lfo);
    // The mode is read as a float, so 2.5 separates 3 and above from 2 and below.
    const bool oneShot = processor.rawParameters[(size_t) (lfo1Mode + lfo)]->load() > 2.5f;
    const float mid = plot.getCentreY();
    juce::Path path;
    g.setColour (paletteAccent4);
    for (int k = 0; k <= 32; ++k)
    {
        // There are 33 vertices for 32 cells. The one at the right edge repeats cell 0, as the
        // table wraps round, except in the one-shot case, where it holds the last cell's value.
        const float v = (k == 32 && oneShot) ? values[31] : values[(size_t) (k % 32)];
        const juce::Point<float> vertex (plot.getX() + (float) k * plot.getWidth() / 32.0f, mid - plot.getHeight() * v / 2.0f);
        g.fillEllipse (vertex.x - 2.0f, vertex.y - 2.0f, 4.0f, 4.0f);
        if (k == 0)
            path.startNewSubPath (vertex);
        else
            path.lineTo (vertex);
    }
    g.strokePath (path, juce::PathStrokeType (2.0f));

    const float output = processor.lfoDisplayValues[(size_t) lfo].load();
    g.setColour (paletteAccent1);
    // The current output is a dot centred 3 inside the right edge, on the same vertical scale as
    // the table.
    g.fillEllipse (plot.getX() + plot.getWidth() - 7.0f, mid - plot.getHeight() * output / 2.0f - 4.0f, 8.0f, 8.0f);
}

// Bends 0-1 by the exponent 2^(2c), keeping 0 and 1 in place. At t 0.5, a c of 0.5 gives exponent
// 2 and 0.25, while -0.5 gives exponent 0.5 and about 0.71.
float shapeCurve (float t, float c)
{
    t = std::clamp (t, 0.0f, 1.0f);
    return c != 0.0f ? std::pow (t, std::exp2 (2.0f * c)) : t;
}

void paintEnvelope (juce::Graphics& g, const VornProcessor& processor, int source, juce::Rectangle<float> plot)
{
    auto value = [&processor] (int p) { return processor.rawParameters[(size_t) p]->load(); };
    const auto ep = getEnvelopeParameters (source);
    const EnvelopePreview e { value (ep.attack), value (ep.decay), value (ep.sustain), value (ep.release) };
    const float cA = value (ep.attackCurve), cD = value (ep.decayCurve), cR = value (ep.releaseCurve);
    const float A = e.attack, D = e.decay, S = e.sustain, R = e.release;
    auto X = [&] (double t) { return e.xAt (plot, t); };
    auto Y = [&] (float level) { return e.yAt (plot, level); };

    juce::Path path;
    path.startNewSubPath (X (0.0), Y (0.0f));
    // Each stage has 64 segments whatever its length, so a time of 0 puts them all at one x and
    // draws a vertical edge.
    for (int k = 1; k <= 64; ++k)
        path.lineTo (X ((double) k * A / 64.0), Y (shapeCurve ((float) k / 64.0f, cA)));
    // The shape is applied to the part still to fall, from 1 down to 0, and scaled between 1 and
    // S, so the decay ends at the sustain level.
    for (int k = 1; k <= 64; ++k)
        path.lineTo (X ((double) A + (double) k * D / 64.0), Y (S + (1.0f - S) * shapeCurve (1.0f - (float) k / 64.0f, cD)));
    // The sustain is drawn as one second, which getSpan, findNearestEnvelopeNode,
    // getEnvelopePlayhead and the release drag also count; another length would have to be set in
    // all of them.
    path.lineTo (X ((double) A + D + 1.0), Y (S));
    for (int k = 1; k <= 64; ++k)
        path.lineTo (X ((double) A + D + 1.0 + (double) k * R / 64.0), Y (S * shapeCurve (1.0f - (float) k / 64.0f, cR)));

    const auto colour = source == ampEnvelopeSource ? paletteAccent1 : paletteAccent3;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (2.5f));
    // These positions must match the nodes in findNearestEnvelopeNode, which decides what a press
    // picks.
    for (const auto& node : { juce::Point<float> (X (A), Y (1.0f)), juce::Point<float> (X ((double) A + D), Y (S)),
                              juce::Point<float> (X ((double) A + D + 1.0 + R), Y (0.0f)) })
        g.fillEllipse (node.x - 5.0f, node.y - 5.0f, 10.0f, 10.0f);

    // A negative index stands for a source without a loop parameter, and testing it first keeps it
    // from indexing rawParameters.
    if (ep.loop >= 0 && value (ep.loop) > 0.5f)
    {
        // The loop's ends are fractions of attack plus decay: with 0.2 and 0.6 seconds, 0.25 falls
        // at 0.2 seconds.
        const float xs = X (((double) A + D) * value (ep.loopStart));
        const float xe = X (((double) A + D) * value (ep.loopEnd));
        g.setColour (paletteAccent3.withAlpha (0.15f));
        // At least 1 wide, so the loop still shows when its ends coincide.
        g.fillRect (juce::Rectangle<float> (xs, plot.getY(), std::max (xe - xs, 1.0f), plot.getHeight()));
        g.setColour (paletteAccent3);
        g.drawVerticalLine ((int) xs, plot.getY(), plot.getBottom());
        g.drawVerticalLine ((int) xe, plot.getY(), plot.getBottom());
        g.setFont (makeUiFont (11.0f, juce::Font::plain));
        g.drawText ("LOOP", juce::Rectangle<int> ((int) xs, (int) (plot.getY() + 24.0f), (int) std::max (xe - xs, 45.0f), 20),
                    juce::Justification::centred, true);
    }

    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (11.0f, juce::Font::plain));
    g.drawText (juce::String (e.getSpan(), 2) + " s preview", plot.withHeight (std::min (plot.getHeight(), 20.0f)),
                juce::Justification::topRight, true);
}
} // namespace

void ModulationGraph::paint (juce::Graphics& g)
{
    const int source = session.getSource();
    const auto plot = getPlotArea();
    g.fillAll (paletteBackground);
    g.setColour (paletteOutline);
    g.drawRect (plot, 1.0f);
    for (int j = 1; j <= 3; ++j)
        g.drawHorizontalLine ((int) (plot.getY() + plot.getHeight() * (float) j / 4.0f), plot.getX(), plot.getRight());

    if (source == sequencerSource)
        paintSequencer (g, processor, plot, selection.step);
    else if (isLfoSource (source))
    {
        const auto contour = processor.readContour (source);
        if (contour.enabled)
            paintContour (g, contour, plot, selection.point);
        else
            paintDrawing (g, processor, source, plot);
    }
    else
        paintEnvelope (g, processor, source, plot);

    if (processor.activeVoiceCount.load() > 0)
    {
        double p = processor.sourceDisplayPhases[(size_t) source].load();
        // An envelope's display phase runs past 1, so it is first converted to a place on the time
        // axis; the other sources use their phase directly as a fraction of the width.
        if (isEnvelopeSource (source))
        {
            const auto ep = getEnvelopeParameters (source);
            auto value = [this] (int q) { return processor.rawParameters[(size_t) q]->load(); };
            p = getEnvelopePlayhead ({ value (ep.attack), value (ep.decay), value (ep.sustain), value (ep.release) }, p);
        }
        g.setColour (paletteAccent1);
        g.drawVerticalLine ((int) (plot.getX() + plot.getWidth() * (float) std::clamp (p, 0.0, 1.0)), plot.getY(), plot.getBottom());
    }
}
