// The minor-scale quantiser finds the nearest note directly; it must give exactly what scanning
// every note gives, for every input the sequencer routes can feed it.
#include "engine/modulation/SequencerPitchQuantize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The definition: every note from -60 up to 70 in turn, a note replacing the best only when strictly
// nearer (ties to the lower), not a number giving 0.
float minorNoteByDefinition (float semitones)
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
            if (std::abs (semitones - candidate) < bestDistance)
            {
                best = candidate;
                bestDistance = std::abs (semitones - candidate);
            }
        }
    return best;
}

TEST (MinorScaleQuantizeTest, EqualsTheScanOverEveryNote)
{
    const auto same = [] (float x)
    {
        const float a = vorn::quantizeToMinorScale (x);
        const float b = minorNoteByDefinition (x);
        return std::memcmp (&a, &b, sizeof (a)) == 0;
    };

    // Every float from -200 to 200 in steps of 2^-10, each note's neighbours one ulp either side and
    // each midpoint between neighbouring notes, then the far and special values.
    int mismatches = 0;
    for (int i = -200 * 1024; i <= 200 * 1024; ++i)
        mismatches += same ((float) i / 1024.0f) ? 0 : 1;
    for (int n = -62; n <= 72; ++n)
        for (const float m : { (float) n, (float) n + 0.5f })
            for (const float x : { std::nextafter (m, -1000.0f), m, std::nextafter (m, 1000.0f) })
                mismatches += same (x) ? 0 : 1;
    const float inf = std::numeric_limits<float>::infinity();
    for (const float x : { -inf, inf, std::numeric_limits<float>::quiet_NaN(), 4095.9f, 4096.0f, 1.0e7f, 3.0e38f,
                           -3.0e38f, std::numeric_limits<float>::denorm_min(), -0.0f })
        EXPECT_TRUE (same (x)) << x;
    EXPECT_EQ (mismatches, 0);
}
} // namespace
