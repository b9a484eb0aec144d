/*
 * Turns the peaks and clip bits held by the processor into two level bars, hold markers, a text
 * readout and a clip light. All motion happens in `tickAt`, which steps the ballistics, repaints
 * on a change and stops the timer once they rest. A stopped meter can't restart itself, so
 * `wakeOnSound` has to be called from outside. Painting reads the ballistics alone and never the
 * processor.
 */
#include "editor/OutputMeter.h"

#include "ui/PanelBox.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"

#include <algorithm>
#include <array>

namespace
{
const juce::Colour clipRed (0xffe64d59);
const juce::Colour warningAmber (0xffd79524);
} // namespace

// The ballistics start on the same millisecond clock that the timer passes to `tickAt`, so their
// times can be compared from the first step.
OutputMeter::OutputMeter (VornProcessor& p)
    : processor (p), ballistics (juce::Time::getMillisecondCounterHiRes())
{
    setComponentID ("outputMeter");
    setWantsKeyboardFocus (true);
    setTitle ("Stereo output level");
    setTooltip ("Stereo sample peaks, -60 to 0 dBFS. Peak markers hold for one second. CLIP lights at 0 dBFS; click to reset.");
    // Whatever was published before the meter existed is stale.
    processor.peakLevels[0].exchange (0.0f);
    processor.peakLevels[1].exchange (0.0f);
    processor.clipFlags.exchange (0);
    startTimerHz (30);
}

OutputMeter::~OutputMeter()
{
    stopTimer();
}

void OutputMeter::timerCallback()
{
    tickAt (juce::Time::getMillisecondCounterHiRes());
}

void OutputMeter::tickAt (double nowMs)
{
    // Gathers what a repaint would show, with the clip bits cast to float so that one array
    // comparison covers levels, markers and light.
    auto shown = [this]
    {
        return std::array<float, 5> { ballistics.getLevel (0), ballistics.getLevel (1), ballistics.getHold (0),
                                      ballistics.getHold (1), (float) ballistics.getClipLatched() };
    };
    const auto before = shown();
    ballistics.tickFromPublished (nowMs, processor.peakLevels, processor.clipFlags);
    if (shown() != before) // a silent meter at rest is not drawn again
        repaint();
    if (ballistics.isAtRest())
        stopTimer();
}

void OutputMeter::wakeOnSound()
{
    // The published values are only loaded here, not exchanged, so the tick below still finds
    // them.
    if (isTimerRunning()
        || ! ballistics.wouldMove ({ processor.peakLevels[0].load(), processor.peakLevels[1].load() }, processor.clipFlags.load()))
        return;
    // Starting the timer before the tick lets `tickAt` stop it again if that step leaves the meter
    // at rest.
    startTimerHz (30);
    tickAt (juce::Time::getMillisecondCounterHiRes());
}

void OutputMeter::resetMeter()
{
    ballistics.reset (processor.clipFlags);
    // The repaint is asked for here because a resting meter has no timer running to do it.
    repaint();
}

void OutputMeter::mouseDown (const juce::MouseEvent&)
{
    resetMeter();
}

bool OutputMeter::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey || key == juce::KeyPress::spaceKey)
    {
        resetMeter();
        return true;
    }
    return false;
}

void OutputMeter::paint (juce::Graphics& g)
{
    drawPanelBox (g, 0, 0, getWidth(), getHeight(), 4.0f);

    auto text = [&g] (const juce::String& s, int x, int y, int w, int h, juce::Justification j)
    { g.drawText (s, x, y, w, h, j, true); };
    const auto left = juce::Justification::centredLeft;

    g.setFont (makeUiFont (9.0f, juce::Font::bold));
    g.setColour (paletteMutedText);
    text ("OUT", 5, 1, 26, 13, left);
    g.setColour (ballistics.getClipLatched() != 0 ? clipRed : paletteMutedText.withAlpha (0.6f));
    text ("CLIP", 77, 1, 28, 13, juce::Justification::centredRight);

    g.setFont (makeUiFont (9.0f, 0));
    g.setColour (paletteText);
    text (ballistics.readoutText(), 32, 1, 42, 13, juce::Justification::centred);

    constexpr float barX = 17.0f, barWidth = 87.0f;
    // Maps dB to a pixel column: -60 gives 17, -30 gives 60.5 and 0 gives 104, the right end of
    // the bar.
    auto xOf = [] (float db) { return barX + (db + 60.0f) / 60.0f * barWidth; };
    for (int c = 0; c < 2; ++c)
    {
        const int y = c == 0 ? 18 : 32;
        g.setFont (makeUiFont (9.0f, 0));
        g.setColour (paletteMutedText);
        text (c == 0 ? "L" : "R", 5, y - 1, 9, 10, left);
        g.setColour (paletteBackground);
        g.fillRect (barX, (float) y, barWidth, 8.0f);

        const float level = xOf (ballistics.getLevel (c));
        struct Segment { float from, to; juce::Colour colour; };
        // Colours change at -12 dB (0.8) and -3 dB (0.95). At -6 dB the level ends at 95.3, so the
        // first colour fills 17 to 86.6, amber goes on to 95.3, and red gets a negative width and
        // is skipped.
        for (const auto& s : { Segment { 0.0f, 0.8f, paletteAccent4 }, Segment { 0.8f, 0.95f, warningAmber },
                               Segment { 0.95f, 1.0f, clipRed } })
        {
            const float x0 = barX + barWidth * s.from;
            const float x1 = std::min (barX + barWidth * s.to, level);
            if (x1 - x0 > 0.0f)
            {
                g.setColour (s.colour);
                g.fillRect (x0, (float) y, x1 - x0, 8.0f);
            }
        }
        const float hold = ballistics.getHold (c);
        if (hold > vorn::MeterBallistics::floorDb)
        {
            g.setColour (paletteText);
            // At 0 dB the marker would start at 104, just past the bar; the cap at 103 keeps its
            // one pixel inside.
            g.fillRect (std::min (103.0f, xOf (hold)), (float) y, 1.0f, 8.0f);
        }
    }

    g.setFont (makeUiFont (7.0f, 0));
    g.setColour (paletteMutedText);
    text ("-60", 17, 41, 22, 9, left);
    text ("0 dBFS", 66, 41, 38, 9, juce::Justification::centredRight);
}
