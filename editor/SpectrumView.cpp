/*
 * Shows the processor's output spectrum, either compact or as an overlay with grid and peak
 * read-out. A 30 Hz timer calls analyseQueue, which moves queued samples into the analysis and
 * repaints on a change. Once the analysis is at rest the timer stops, and from then on wakeOnSound
 * has to be called regularly to drain the silence and restart it. paint draws from the analysis
 * alone, so it never touches the queue.
 */
#include "editor/SpectrumView.h"

#include "ui/PanelBox.h"

#include "editor/SpectrumPlot.h"
#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
const juce::Rectangle<float> expandedPanel (250.0f, 140.0f, 1080.0f, 680.0f);
const juce::Rectangle<float> expandedPlot (310.0f, 235.0f, 985.0f, 490.0f);

vorn::AnalyzerQueue queueOf (VornProcessor& p)
{
    return { p.analyzerFifo, p.getAnalyzerBuffer (0).data(), p.getAnalyzerBuffer (1).data() };
}
} // namespace

SpectrumView::SpectrumView (VornProcessor& p) : processor (p)
{
    setComponentID ("spectrumView");
    setWantsKeyboardFocus (true);
    setTooltip ("Live output spectrum. Click to expand; Escape or Close returns to the keyboard.");
    closeExpandedButton.setComponentID ("closeSpectrum");
    addChildComponent (closeExpandedButton);
    closeExpandedButton.onClick = [this] { setExpanded (false); };
    shownLevels.fill (vorn::SpectrumAnalysis::floorDb);
    // Samples left in the queue from earlier are dropped before the flag goes on, so the curve
    // starts from fresh sound.
    vorn::SpectrumAnalysis::discardFifo (processor.analyzerFifo);
    processor.analysisEnabled.exchange (true);
    startTimerHz (30);
}

SpectrumView::~SpectrumView()
{
    // Reading ends before the processor is told that the view no longer needs the data.
    stopTimer();
    processor.analysisEnabled.exchange (false);
}

void SpectrumView::timerCallback()
{
    analyseQueue();
}

void SpectrumView::analyseQueue()
{
    analysis.update (queueOf (processor), processor.currentSampleRate.load());
    const auto& levels = analysis.getLevels();
    // shownSampleRate starts at -1, which no analysis reports, so the first step always repaints.
    if (levels != shownLevels || analysis.getLastSampleRate() != shownSampleRate)
    {
        shownLevels = levels;
        shownSampleRate = analysis.getLastSampleRate();
        repaint();
    }
    if (analysis.isAtRest())
        stopTimer();
}

void SpectrumView::wakeOnSound()
{
    // The order matters: takeSilence consumes samples, so it is asked only when the timer is
    // stopped and the analysis is at rest. While the timer runs, its own steps empty the queue.
    if (isTimerRunning() || (analysis.isAtRest() && analysis.takeSilence (queueOf (processor), processor.currentSampleRate.load())))
        return;
    startTimerHz (30);
    // Analysing here shows the sound without waiting for the first timer callback, about 33 ms
    // later.
    analyseQueue();
}

void SpectrumView::setExpanded (bool shouldExpand)
{
    expanded = shouldExpand;
    closeExpandedButton.setVisible (expanded);
    // The owner hears of the change after the flag is set, so isExpanded already gives the new
    // state during its layout.
    if (onExpandChanged)
        onExpandChanged();
    if (expanded)
    {
        toFront (true);
        // JUCE expects a component to be showing when it grabs the keyboard focus.
        if (isShowing())
            grabKeyboardFocus();
    }
    repaint();
}

void SpectrumView::mouseDown (const juce::MouseEvent& e)
{
    // A click on the compact view only expands it; the panel test below applies to later clicks.
    if (! expanded)
    {
        setExpanded (true);
        return;
    }
    const auto p = e.getPosition();
    // These are the edges of expandedPanel: 250 + 1080 = 1330 and 140 + 680 = 820. The two must be
    // changed together, or clicks near the border would act on the wrong side.
    const bool insidePanel = p.x >= 250 && p.x < 1330 && p.y >= 140 && p.y < 820;
    if (! insidePanel)
        setExpanded (false);
}

bool SpectrumView::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        // An unused Escape is passed on, so a parent component can still act on it.
        if (! expanded)
            return false;
        setExpanded (false);
        return true;
    }
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
    {
        setExpanded (! expanded);
        return true;
    }
    return false;
}

void SpectrumView::resized()
{
    // Fixed page coordinates inside the expanded panel; the button is hidden while the view is
    // compact.
    closeExpandedButton.setBounds (1220, 158, 88, 30);
}

juce::Rectangle<float> SpectrumView::plotArea() const noexcept
{
    if (expanded)
        return expandedPlot;
    const auto b = getLocalBounds();
    // The clamps keep a very small view from giving a negative size. A view of 200 by 100 gets a
    // plot of 194 by 80 at (3, 18).
    const int w = std::max (0, b.getWidth() - 6);
    const int h = std::max (0, std::max (0, b.getHeight() - 16) - 4);
    return juce::Rectangle<int> (b.getX() + 3, b.getY() + 18, w, h).toFloat();
}

void SpectrumView::paint (juce::Graphics& g)
{
    namespace plot = vorn::spectrumplot;
    // The rate comes from the analysis, not the processor, so the axis fits the levels drawn even
    // if the processor's rate has just changed.
    const double rate = analysis.getLastSampleRate();

    if (expanded)
    {
        g.fillAll (juce::Colours::black.withAlpha (0.72f));
        g.setColour (palettePanel);
        g.fillRoundedRectangle (expandedPanel, 10.0f);
        g.setColour (paletteOutline);
        g.drawRoundedRectangle (expandedPanel, 10.0f, 1.0f);
        g.setColour (paletteText);
        g.setFont (makeUiFont (20.0f, juce::Font::bold));
        g.drawText ("OUTPUT SPECTRUM", 275, 160, 600, 28, juce::Justification::centredLeft, true);
    }
    else
    {
        drawPanelBox (g, 0, 0, getWidth(), getHeight(), 4.0f);
        g.setColour (paletteMutedText);
        g.setFont (makeUiFont (9.0f, juce::Font::bold));
        g.drawText ("SPECTRUM  +", 5, 1, getWidth() - 10, 13, juce::Justification::centredLeft, true);
    }

    const auto area = plotArea();
    const float top = plot::topFrequency (rate);
    g.setColour (paletteBackground);
    g.fillRect (area);

    if (expanded)
    {
        g.setFont (makeUiFont (11.0f, 0));
        for (const float level : { 0.0f, -24.0f, -48.0f, -72.0f, -96.0f })
        {
            // Rounding down to a whole pixel keeps the line sharp: -24 dB falls at 357.5 and is
            // drawn at 357.
            const int y = (int) plot::levelToY (level, area);
            g.setColour (paletteOutline.withAlpha (0.65f));
            g.fillRect (area.getX(), (float) y, area.getWidth(), 1.0f);
            g.setColour (paletteMutedText);
            g.drawText (juce::String ((int) level), 265, y - 8, 38, 16, juce::Justification::centredRight, true);
        }
        for (const auto& line : plot::frequencyGridLines (top))
        {
            const int x = (int) plot::frequencyToX (line.frequency, area, top);
            g.setColour (paletteOutline.withAlpha (0.65f));
            g.fillRect ((float) x, area.getY(), 1.0f, area.getHeight());
            g.setColour (paletteMutedText);
            g.drawText (line.label, x - 20, (int) area.getBottom() + 9, 40, 18, juce::Justification::centred, true);
        }
        g.setFont (makeUiFont (12.0f, 0));
        g.setColour (paletteMutedText);
        g.drawText (plot::peakReadout (analysis.getLevels(), rate), 275, 199, 990, 22, juce::Justification::centredLeft, true);
        g.drawText ("Frequency (Hz)   /   Level (dBFS)   /   Stereo output", 310, 773, 980, 20,
                    juce::Justification::centredLeft, true);
    }

    const auto points = plot::curvePoints (analysis.getLevels(), rate, area);
    // Until a rate is known there is no curve, and front() below needs at least one point.
    if (points.empty())
        return;
    juce::Path curve;
    curve.startNewSubPath (points.front());
    for (size_t i = 1; i < points.size(); ++i)
        curve.lineTo (points[i]);
    // The fill is a closed copy along the plot's bottom. The curve itself stays open, so its
    // stroke does not outline the sides and bottom.
    juce::Path fill (curve);
    fill.lineTo (area.getRight(), area.getBottom());
    fill.lineTo (area.getX(), area.getBottom());
    fill.closeSubPath();
    g.setColour (paletteAccent2.withAlpha (0.14f));
    g.fillPath (fill);
    g.setColour (paletteAccent2);
    g.strokePath (curve, juce::PathStrokeType (expanded ? 1.8f : 1.2f));
}
