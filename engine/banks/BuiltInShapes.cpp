/*
 * Evaluates two families of ten single-cycle shapes at a given phase. The public function first
 * rejects bad shape numbers and brings the phase into 0 up to but not including 1, which the
 * private formulas rely on. The name lists follow the order of the switch cases, so a change to
 * one needs the same change in the other.
 */
#include "engine/banks/BuiltInShapes.h"

#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

namespace
{

double motionShape (int shape, double p) noexcept
{
    switch (shape)
    {
        case 0: return std::sin (twoPi * p);
        // Starts at -1, reaches 1 at mid-cycle and falls back.
        case 1: return 1.0 - 4.0 * std::abs (p - 0.5);
        case 2: return 2.0 * p - 1.0;
        case 3: return 1.0 - 2.0 * p;
        case 4: return p < 0.5 ? 1.0 : -1.0;
        // Four equal steps at -1, -1/3, 1/3 and 1; p = 0.3 gives floor (1.2) = 1, so -1/3. A p of
        // 1 would overshoot to 5/3.
        case 5: return 2.0 * std::floor (4.0 * p) / 3.0 - 1.0;
        case 6: return 2.0 * std::floor (8.0 * p) / 7.0 - 1.0;
        case 7: return p < 0.25 ? 1.0 : -1.0;
        case 8: return 2.0 * p * p - 1.0;
        case 9: return 2.0 * (1.0 - p) * (1.0 - p) - 1.0;
        default: return 0.0;
    }
}

double waveShape (int shape, double p) noexcept
{
    const double w = twoPi * p;
    switch (shape)
    {
        case 0: return std::sin (w);
        case 1: return 1.0 - 4.0 * std::abs (p - 0.5);
        case 2: return 2.0 * p - 1.0;
        case 3: return p < 0.5 ? 1.0 : -1.0;
        case 4: return p < 0.25 ? 1.0 : -1.0;
        case 5: return p < 0.125 ? 1.0 : -1.0;
        // The divisor is the sum of the sine weights, 0.5 + 1 + 0.3, which keeps the result within
        // -1 to 1. The next three cases do the same.
        case 6: return (0.5 * std::sin (2.0 * w) + std::sin (w) + 0.3 * std::sin (4.0 * w)) / 1.8;
        case 7: return (0.7 * std::sin (7.0 * w) + std::sin (w) + 0.5 * std::sin (13.0 * w)) / 2.2;
        case 8: return (0.6 * std::sin (3.0 * w) + std::sin (w) + 0.3 * std::sin (8.0 * w)) / 1.9;
        case 9: return (0.6 * std::sin (3.0 * w) + std::sin (w) + 0.35 * std::sin (5.0 * w)) / 1.95;
        default: return 0.0;
    }
}
} // namespace

float shapeValue (int shape, double phase, bool motion) noexcept
{
    if (shape < 0 || shape >= numBuiltInShapes)
        return 0.0f;

    // Infinity and NaN would survive the wrap below, so they are treated as phase 0.
    if (! std::isfinite (phase))
        phase = 0.0;

    if (! (phase > 0.0 && phase < 1.0))
    {
        // Also wraps negatives upwards: -0.25 becomes 0.75.
        phase -= std::floor (phase);
        // A tiny negative phase wraps to exactly 1.0 in double; that is phase 0 of the next cycle.
        if (! (phase < 1.0))
            phase = 0.0;
    }

    return (float) (motion ? motionShape (shape, phase) : waveShape (shape, phase));
}

juce::StringArray getShapeNames (bool motion)
{
    if (motion)
        return { "Sine", "Triangle", "Ramp up", "Ramp down", "Square",
                 "Steps 4", "Steps 8", "Pulse 25%", "Curve up", "Curve down" };

    return { "Sine", "Triangle", "Saw", "Square", "Pulse 25%",
             "Pulse 12.5%", "Organ", "Metallic", "Bell", "Hollow" };
}

} // namespace vorn
