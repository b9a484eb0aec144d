#include "engine/modulation/SequencerPitchQuantize.h"

#include <cmath>

namespace vorn
{

float quantizeToSemitone (float semitones) noexcept
{
    return std::round (semitones);
}

float quantizeToMinorScale (float semitones) noexcept
{
    if (std::isnan (semitones))
        return 0.0f;

    constexpr int degrees[7] { 0, 2, 3, 5, 7, 8, 10 };
    float best = -60.0f;
    float bestDistance = std::abs (semitones - best);
    for (int octave = -5; octave <= 5; ++octave)
        for (int degree : degrees)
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

} // namespace vorn
