#pragma once

#include "SoundMeasures.h"

#include <string>
#include <vector>

namespace vorn::audition
{

/** What one factory entry's audition measured on the engine the table was recorded from. */
struct ReferenceMeasures
{
    int entry = 0;
    double loudness = -200.0; // LUFS
    double peak = -200.0;     // dBFS
    double centroid = 0.0;    // Hz
};

/** How far a rendering may move from its reference: loudness and peak in dB, centroid as a share. */
inline constexpr double referenceLoudnessTolerance = 0.05;
inline constexpr double referencePeakTolerance = 0.1;
inline constexpr double referenceCentroidShare = 0.01;

/** The measures that left their bounds, with the recorded and the measured value ("loudness -23.10 ->
    -23.20"); empty when every measure is within them. */
std::string referenceDrift (const SoundMeasures& measured, const ReferenceMeasures& reference);

/** A C++ header holding the table of measures (entry i at index i), as the factory sweep includes it. */
std::string referenceTableHeader (const std::vector<SoundMeasures>& measures);

} // namespace vorn::audition
