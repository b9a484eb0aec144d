#include "engine/modulation/SequencerPitchQuantize.h"

#include <cmath>

namespace vorn
{

float quantizeToSemitone (float semitones) noexcept
{
    return std::round (semitones);
}

namespace
{
constexpr int minorDegrees[7] { 0, 2, 3, 5, 7, 8, 10 };

// Every note from -60 (octave -5, degree 0) up to 70 (octave 5, degree 10) in turn; a note replaces
// the best so far only when strictly nearer.
float nearestMinorNoteByScan (float semitones) noexcept
{
    float best = -60.0f;
    float bestDistance = std::abs (semitones - best);
    for (int octave = -5; octave <= 5; ++octave)
        for (int degree : minorDegrees)
        {
            const float candidate = (float) (12 * octave + degree);
            const float distance = std::abs (semitones - candidate);
            if (distance < bestDistance)
            {
                best = candidate;
                bestDistance = distance;
            }
        }
    return best;
}
} // namespace

float quantizeToMinorScale (float semitones) noexcept
{
    if (std::isnan (semitones))
        return 0.0f;

    // What the scan gives, found directly: at or below the lowest note (and at the infinities, where
    // every distance is infinite) the lowest stays; up to 4096 above the highest note the distances
    // are exact enough that the highest wins. Beyond that the rounded distances tie: the scan decides.
    constexpr float lowest = -60.0f;
    constexpr float highest = 70.0f;
    if (! (semitones > lowest) || std::isinf (semitones))
        return lowest;
    if (semitones >= highest)
        return semitones < 4096.0f ? highest : nearestMinorNoteByScan (semitones);

    // Between the notes below and above: every other note is at least a semitone farther (far beyond
    // the rounding of the distances), and a tie goes to the lower, met first in the scan.
    constexpr int degreeAtOrBelow[12] { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 };
    constexpr int nextDegree[12] { 2, 0, 3, 5, 0, 7, 0, 8, 10, 0, 12, 0 };
    const int whole = (int) std::floor (semitones); // -60 .. 69
    const int octave = (whole + 60) / 12 - 5;
    const int lowerDegree = degreeAtOrBelow[whole - 12 * octave];
    const float lower = (float) (12 * octave + lowerDegree);
    const float upper = (float) (12 * octave + nextDegree[lowerDegree]);
    return std::abs (semitones - upper) < std::abs (semitones - lower) ? upper : lower;
}

} // namespace vorn
