/*
 * Maps analysis levels to plot coordinates and texts. topFrequency sets the right end of the
 * logarithmic axis; the grid lines and the curve must use the same value to agree. curvePoints
 * divides that axis into slices of equal width and passes each slice's loudest level through
 * levelToY.
 */
#include "editor/SpectrumPlot.h"

#include <algorithm>
#include <cmath>

namespace vorn::spectrumplot
{

namespace
{
constexpr float lowest = 20.0f;
constexpr int fftSize = 4096;
constexpr int lastBin = 2048;
} // namespace

float topFrequency (double sampleRate) noexcept
{
    const float top = sampleRate > 0.0 ? (float) (sampleRate / 2.0) : 20000.0f;
    // The lower limit of 21 keeps the top above 20 Hz, so the logarithm that frequencyToX divides
    // by is never 0.
    return std::clamp (top, 21.0f, 20000.0f);
}

float frequencyToX (float frequency, juce::Rectangle<float> plot, float top) noexcept
{
    // With a top of 20000 Hz, 200 Hz lies a third of the way across: one decade of three.
    return plot.getX() + plot.getWidth() * std::log (frequency / lowest) / std::log (top / lowest);
}

float levelToY (float levelDb, juce::Rectangle<float> plot) noexcept
{
    // -24 dB lies at 72/96, three quarters of the height above the bottom.
    return plot.getBottom() - (std::clamp (levelDb, -96.0f, 0.0f) + 96.0f) / 96.0f * plot.getHeight();
}

std::vector<GridLine> frequencyGridLines (float top)
{
    static constexpr GridLine all[] = { { 20.0f, "20" },    { 50.0f, "50" },     { 100.0f, "100" }, { 200.0f, "200" },
                                        { 500.0f, "500" },  { 1000.0f, "1k" },   { 2000.0f, "2k" }, { 5000.0f, "5k" },
                                        { 10000.0f, "10k" }, { 20000.0f, "20k" } };
    std::vector<GridLine> lines;
    for (const auto& line : all)
        if (line.frequency <= top)
            lines.push_back (line);
    return lines;
}

std::vector<juce::Point<float>> curvePoints (const Levels& levels, double sampleRate, juce::Rectangle<float> plot)
{
    std::vector<juce::Point<float>> points;
    if (! (sampleRate > 0.0))
        return points;
    const float top = topFrequency (sampleRate);
    const int n = std::max (2, (int) plot.getWidth());
    points.reserve ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        const double f0 = lowest * std::pow (top / lowest, (double) i / n);
        const double f1 = lowest * std::pow (top / lowest, (double) (i + 1) / n);
        // Bin 0, the constant offset, is left out. At 48000 Hz the first slice starts at 20 * 4096
        // / 48000 = 1.7, so at bin 1.
        const int b0 = std::clamp ((int) (f0 * fftSize / sampleRate), 1, lastBin);
        // At least one bin is read even where slices are narrower than a bin, and none past 2048.
        const int b1 = std::min (std::max ((int) std::ceil (f1 * fftSize / sampleRate), b0), lastBin);
        float v = -96.0f;
        for (int b = b0; b <= b1; ++b)
            v = std::max (v, levels[(size_t) b]);
        // Dividing by n - 1 puts the last point exactly on the right edge.
        points.push_back ({ plot.getX() + (float) i * plot.getWidth() / (float) (n - 1), levelToY (v, plot) });
    }
    return points;
}

juce::String peakReadout (const Levels& levels, double sampleRate)
{
    const auto loudest = std::max_element (levels.begin() + 1, levels.end()); // first on a tie
    if (*loudest > -85.0f)
    {
        const auto bin = (double) (loudest - levels.begin());
        // Bin 85 at 48000 Hz is about 996 Hz.
        return "Peak " + juce::String (bin * sampleRate / fftSize) + " Hz / " + juce::String (*loudest, 1) + " dBFS";
    }
    return "Play a note to see its spectrum";
}

} // namespace vorn::spectrumplot
