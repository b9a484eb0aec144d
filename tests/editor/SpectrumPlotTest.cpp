/*
 * Checks the functions that turn analyzer levels into a picture: the frequency axis and its grid
 * lines, the mapping of hertz and decibels to pixels, the curve's points and the peak text. They
 * are called with plain values and a fixed plot rectangle, so no component is needed.
 */
#include "editor/SpectrumPlot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace vorn::spectrumplot;

const juce::Rectangle<float> expandedPlot { 310.0f, 235.0f, 985.0f, 490.0f };

Levels floorLevels()
{
    Levels l;
    l.fill (-96.0f);
    return l;
}

TEST (SpectrumPlot, TopFrequencyAndGridLines)
{
    struct Row { double rate; float top; const char* lastLabel; };
    // The top is half the rate, capped at 20000, which also serves for a rate of 0. At 30 Hz half
    // would be 15, left of the axis start at 20, so 21 comes back. Grid lines stop at or below the
    // top: 16000 ends with 10k.
    const Row rows[] = {
        { 44100.0, 20000.0f, "20k" }, { 48000.0, 20000.0f, "20k" }, { 32000.0, 16000.0f, "10k" },
        { 0.0, 20000.0f, "20k" }, { 8000.0, 4000.0f, "2k" }, { 30.0, 21.0f, "20" },
    };
    for (const auto& row : rows)
    {
        const float top = topFrequency (row.rate);
        EXPECT_EQ (top, row.top) << row.rate;
        const auto lines = frequencyGridLines (top);
        ASSERT_FALSE (lines.empty());
        EXPECT_STREQ (lines.back().label, row.lastLabel) << row.rate;
    }
}

TEST (SpectrumPlot, AxesSpanThePlot)
{
    EXPECT_FLOAT_EQ (frequencyToX (20.0f, expandedPlot, 20000.0f), 310.0f);
    EXPECT_FLOAT_EQ (frequencyToX (20000.0f, expandedPlot, 20000.0f), 1295.0f);
    EXPECT_FLOAT_EQ (levelToY (0.0f, expandedPlot), 235.0f);
    EXPECT_FLOAT_EQ (levelToY (-96.0f, expandedPlot), 725.0f);
    EXPECT_FLOAT_EQ (levelToY (-200.0f, expandedPlot), 725.0f);
    EXPECT_FLOAT_EQ (levelToY (6.0f, expandedPlot), 235.0f);
}

TEST (SpectrumPlot, CurveShowsTheLoudBinAtItsFrequency)
{
    auto levels = floorLevels();
    levels[100] = 0.0f; // 1171.875 Hz at 48 kHz
    const auto points = curvePoints (levels, 48000.0, expandedPlot);
    ASSERT_EQ (points.size(), 985u);
    EXPECT_EQ (points.front().x, 310.0f);
    EXPECT_FLOAT_EQ (points.back().x, 1295.0f);

    // Screen y grows downward, so the loudest point has the smallest y.
    const auto top = std::min_element (points.begin(), points.end(), [] (auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ (top->y, 235.0f);
    EXPECT_NEAR (top->x, frequencyToX (1171.875f, expandedPlot, 20000.0f), 3.0f);
    // Equal counts mean that each point lies either on the top edge or on the floor, with no slope
    // between them.
    EXPECT_EQ (std::count_if (points.begin(), points.end(), [] (auto p) { return p.y == 725.0f; }),
               std::count_if (points.begin(), points.end(), [] (auto p) { return p.y != 235.0f; }));

    EXPECT_TRUE (curvePoints (levels, 0.0, expandedPlot).empty());
    // Even a plot one pixel wide gets two points, enough for a line.
    EXPECT_EQ (curvePoints (levels, 48000.0, { 0.0f, 0.0f, 1.0f, 10.0f }).size(), 2u);
}

TEST (SpectrumPlot, PeakReadout)
{
    auto levels = floorLevels();
    EXPECT_EQ (peakReadout (levels, 48000.0), "Play a note to see its spectrum");
    levels[0] = 0.0f; // the DC bin is not a peak
    levels[50] = -84.9f; // juce::String (double) keeps six significant digits
    // Bin 50 lies at 50 * 48000 / 4096 = 585.9375 Hz.
    EXPECT_EQ (peakReadout (levels, 48000.0), "Peak 585.938 Hz / -84.9 dBFS");
    levels[100] = -3.04f;
    levels[200] = -3.04f; // a tie takes the first
    EXPECT_EQ (peakReadout (levels, 48000.0), "Peak 1171.88 Hz / -3.0 dBFS");
    // A level of exactly -85 is not yet a peak, while -84.9 above was.
    levels.fill (-85.0f);
    EXPECT_EQ (peakReadout (levels, 48000.0), "Play a note to see its spectrum");
}

} // namespace
