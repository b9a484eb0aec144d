/*
 * Paints a wave source as a grid, two captions, a curve and a position marker. The bank or table
 * is loaded once at the start and held, so the curve cannot switch sources halfway. valueAt turns
 * a position from 0 to 1 into a value from the stroke buffer, the bank, the contour or the table,
 * and curve samples it once per pixel column. During a stroke the view's own buffers stand in for
 * the source, which shows the drawing before it is installed.
 */
#include "workshops/WaveView.h"

#include "ui/Palette.h"
#include "ui/UiFont.h"
#include "engine/VornProcessor.h"
#include "engine/banks/WavetableReader.h"
#include "engine/parameters/ParameterCode.h"
#include "engine/voice/OscillatorPreview.h"
#include "workshops/AnimatePlan.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
// The value of an enabled contour at x (0-1).
float contourValue (const vorn::Breakpoints& c, double x)
{
    // At least 2 points, so that the segment lookup below has a left and a right end; at most
    // maxPoints, so that it stays inside the array.
    const int n = std::clamp ((int) c.count, 2, vorn::Breakpoints::maxPoints);
    int k = 1;
    // Finds the first point strictly to the right of x. An x exactly on a point therefore belongs
    // to the segment that starts there, which is where a held value gives way to the next one.
    // Point 0 is not tested: an x before it falls into the first segment.
    while (k < n && ! ((double) c.points[(size_t) k].x > x))
        ++k;
    if (k >= n)
        return c.points[(size_t) (n - 1)].y;
    const auto& a = c.points[(size_t) (k - 1)];
    const auto& b = c.points[(size_t) k];
    if (a.curve == vorn::Breakpoints::holdCurve)
        return a.y;
    // The floor on the width avoids a division by zero, and the clamp gives an x left of the first
    // point that point's value.
    double t = std::clamp ((x - (double) a.x) / std::max ((double) b.x - (double) a.x, 1.0e-9), 0.0, 1.0);
    // The exponent is 4 to the power of curve: at t = 0.5 a curve of 0.5 gives exponent 2 and
    // 0.25, a curve of -0.5 gives exponent 0.5 and about 0.71. Zero would give exponent 1, a
    // straight line, so the powers are skipped.
    if (a.curve != 0.0f)
        t = std::pow (t, std::pow (2.0, 2.0 * (double) a.curve));
    return (float) ((double) a.y + ((double) b.y - (double) a.y) * t);
}

juce::String twoDigits (int n) { return juce::String (n).paddedLeft ('0', 2); }
} // namespace

void WaveView::paint (juce::Graphics& g)
{
    const auto area = getDrawingArea();
    const int width = getWidth(), height = getHeight();
    const bool motion = isMotionLayer();
    const juce::Colour c = motion ? paletteAccent4 : (layerIndex == 0 ? paletteAccent1 : paletteAccent2);

    g.setColour (paletteBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 6.0f);

    g.setColour (paletteOutline.withAlpha (0.5f));
    for (int i = 0; i <= 8; ++i)
    {
        const int x = (int) (area.getX() + (float) i * area.getWidth() / 8.0f);
        g.fillRect (x, (int) area.getY(), 1, (int) area.getHeight());
    }
    // The middle one of these five lines, j = 2, is the zero line of the curve.
    for (int j = 0; j <= 4; ++j)
    {
        const int y = (int) (area.getY() + (float) j * area.getHeight() / 4.0f);
        g.fillRect ((int) area.getX(), y, (int) area.getWidth(), 1);
    }

    // Snapshot of the source and the parameters.
    std::shared_ptr<const vorn::Bank> bank;
    std::shared_ptr<const vorn::StepTable> table;
    vorn::Breakpoints contour;
    if (motion)
        table = std::atomic_load (&processor.tables[(size_t) std::clamp (-layerIndex - 1, 0, 3)]);
    else
        bank = std::atomic_load (&processor.banks[(size_t) std::clamp (layerIndex, 0, 5)]);
    // Oscillators and the sequencer keep the default-constructed contour.
    if (isLfoLayer())
        contour = processor.readContour (-layerIndex - 1);
    std::array<float, vorn::parameterCount> values {};
    // The oscillator preview takes the parameters as one plain float array, hence the copy of all
    // of them.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = processor.rawParameters[i]->load();
    const int scanIndex = motion ? 0 : vorn::oscillatorScanParameter (layerIndex);
    const float scan = motion ? 0.0f : values[(size_t) scanIndex];
    const int frames = bank != nullptr ? bank->framesInUse() : 0;
    // The same rounding as getSelectedFrame, but on the bank and scan value already loaded, so the
    // caption matches the bank drawn here. The caption counts from 1.
    const int selected = frames > 0 ? std::clamp ((int) std::lround ((float) (frames - 1) * scan), 0, frames - 1) : 0;

    juce::String left;
    if (layerIndex == -4)
        left = "DRAW YOUR STEPS";
    else if (motion)
        left = contour.enabled ? "BREAKPOINTS / EXPAND TO EDIT" : "DRAW YOUR LFO";
    else
        left = "FRAME " + twoDigits (selected + 1) + " / " + twoDigits (frames);
    g.setColour (c);
    g.setFont (makeUiFont (9.0f, juce::Font::bold));
    g.drawText (left, 12, 3, width / 2, 18, juce::Justification::centredLeft, true);

    juce::String right;
    if (strokeActive)
        right = "DRAWING RAW SHAPE";
    else if (layerIndex == -4)
        right = "BIPOLAR STEPS";
    else if (motion)
    {
        static const char* const modes[] = { "NOTE", "FREE", "TRANSPORT", "ONE SHOT" };
        // The three LFOs read neighbouring parameters: layer -1 index 79, layer -3 index 81. The
        // sequencer is handled above and does not get here. The code is limited to 0-3, the range
        // of the array.
        right = modes[vorn::parameterCode (values[(size_t) (79 + (-layerIndex - 1))], 0, 3)];
    }
    else
        right = showWarped ? "WARPED / DRAG TO DRAW" : "RAW / DRAG TO DRAW";
    g.setColour (paletteMutedText);
    g.setFont (makeUiFont (9.0f, 0));
    g.drawText (right, width / 2, 3, width / 2 - 12, 18, juce::Justification::right, true);

    const int cells = layerIndex == -4 ? getSequenceCellCount() : 32;
    auto valueAt = [&] (double p, bool warped) -> float
    {
        if (! motion)
        {
            if (strokeActive)
                return drawBuffer[(size_t) std::min ((int) (1023.0 * p), 1023)];
            if (bank == nullptr)
                return 0.0f;
            if (warped)
                return vorn::renderOscillatorPreview (*bank, p, values.data(), scanIndex, 110.0, 192000.0, 0.0f, false, nullptr);
            // The reader gets the unrounded scan value, not the frame named in the caption.
            return vorn::readWavetable (*bank, p, scan, 0.0f, false);
        }
        if (contour.enabled)
            return contourValue (contour, std::clamp (p, 0.0, 1.0));
        // Wraps p into one period, so p = 1 becomes 0 and the right edge of the curve shows the
        // first step again.
        const double wrapped = (p > 0.0 && p < 1.0) ? p : p - std::floor (p);
        const double pos = (double) cells * wrapped;
        const int i = std::clamp ((int) pos, 0, 31);
        // Without a table the curve is a flat zero line. The conditional yields a temporary, which
        // the const reference keeps alive to the end of the call.
        const auto& source = strokeActive ? motionBuffer : (table != nullptr ? *table : vorn::StepTable {});
        const float w = source[(size_t) i];
        // Sequencer cells are flat. An LFO runs linearly to the next step, and from step 31 back
        // to step 0: p = 0.26 gives position 8.32, so step 8 plus 0.32 of the way to step 9.
        if (layerIndex == -4)
            return w;
        return w + (source[(size_t) ((i + 1) % 32)] - w) * (float) (pos - (double) i);
    };
    auto curve = [&] (bool warped)
    {
        juce::Path path;
        const int points = (int) area.getWidth();
        for (int j = 0; j <= points; ++j)
        {
            const double p = (double) j / (double) std::max (points, 1);
            const float x = area.getX() + (float) j;
            // A value of 1 lies 44 % of the height above the middle, which leaves a margin of 6 %:
            // in an area 100 pixels high, 1 is drawn 6 pixels below the top and -1 at 94.
            const float y = area.getY() + area.getHeight() * 0.5f - area.getHeight() * valueAt (p, warped) * 0.44f;
            if (j == 0)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }
        return path;
    };
    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
    const bool warpedDisplay = ! motion && showWarped;
    // The raw curve lies faintly behind the warped one. During a stroke both would read the same
    // draw buffer, so it is left out.
    if (warpedDisplay && ! strokeActive)
    {
        g.setColour (c.withAlpha (0.15f));
        g.strokePath (curve (false), juce::PathStrokeType (1.0f, joint, juce::PathStrokeType::rounded));
    }
    const auto display = curve (warpedDisplay);
    // One path is stroked twice, first wide and faint as a glow, then narrow in full colour.
    g.setColour (c.withAlpha (0.07f));
    g.strokePath (display, juce::PathStrokeType (6.0f, joint, juce::PathStrokeType::rounded));
    g.setColour (c);
    g.strokePath (display, juce::PathStrokeType (1.7f, joint, juce::PathStrokeType::rounded));

    if (! motion && bank != nullptr)
    {
        g.setColour (paletteOutline.withAlpha (0.2f));
        g.fillRect (juce::Rectangle<float> (area.getX(), (float) height - 8.0f, area.getWidth(), 2.0f));
        g.setColour (c);
        g.fillRoundedRectangle (area.getX() + area.getWidth() * scan - 3.0f, (float) height - 10.0f, 6.0f, 6.0f, 2.0f);
    }
    else if (motion)
    {
        // The display value runs from -1 at the left edge to 1 at the right: 0.5 puts the marker
        // at three quarters of the width.
        const float s = layerIndex == -4 ? processor.sequencerDisplayValue.load()
                                         : processor.lfoDisplayValues[(size_t) (-layerIndex - 1)].load();
        g.setColour (c);
        g.fillEllipse (area.getX() + (s + 1.0f) * 0.5f * area.getWidth() - 3.0f, (float) height - 8.0f, 6.0f, 4.0f);
    }
}
