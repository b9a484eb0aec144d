#pragma once

#include <JuceHeader.h>

#include <array>
#include <vector>

namespace vorn
{

/** The geometry of the spectrum plot: a logarithmic frequency axis from 20 Hz to the top frequency,
    a level axis from -96 to 0 dB, and the curve drawn from the analysis levels of bins 0-2048. */
namespace spectrumplot
{

using Levels = std::array<float, 2049>;

/** Half the sample rate, or 20 kHz before any rate is known; kept within 21 Hz..20 kHz. */
float topFrequency (double sampleRate) noexcept;

float frequencyToX (float frequency, juce::Rectangle<float> plot, float top) noexcept;
float levelToY (float levelDb, juce::Rectangle<float> plot) noexcept;

struct GridLine
{
    float frequency;
    const char* label;
};

/** The frequency lines (20 Hz .. 20 kHz) that are not above the top frequency. */
std::vector<GridLine> frequencyGridLines (float top);

/** The curve: max(2, whole plot width) points, each the loudest bin of its slice of the axis.
    Empty while no sample rate is known. */
std::vector<juce::Point<float>> curvePoints (const Levels& levels, double sampleRate, juce::Rectangle<float> plot);

/** "Peak <Hz> Hz / <level> dBFS" for the loudest bin 1-2048 when it is above -85 dB, else the hint. */
juce::String peakReadout (const Levels& levels, double sampleRate);

} // namespace spectrumplot
} // namespace vorn
