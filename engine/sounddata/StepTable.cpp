/*
 * Computes the 32 steps of a generated table from a shape number, one step at a time, in double
 * precision before narrowing to float. Shape 0 has no case of its own and reaches the sine through
 * the default.
 */
#include "engine/sounddata/StepTable.h"

#include "engine/dsp/MathConstants.h"

#include <cmath>

namespace vorn
{

namespace
{
constexpr double stepPattern[8] = { -1.0, 0.2, 0.8, -0.3, 0.5, -0.8, 1.0, 0.0 };

double tableValue (int shape, int i) noexcept
{
    const double a = (double) i / 32.0;
    switch (shape)
    {
        case 1: return 1.0 - 4.0 * std::abs (a - 0.5);
        case 2: return 1.0 - 2.0 * a;
        // Each pattern value holds for four steps: steps 4-7 give 0.2.
        case 3: return stepPattern[i / 4];
        case 4: return 2.0 * std::pow (std::sin (pi * a), 4.0) - 1.0;
        case 5: return i < 16 ? 1.0 : -1.0;
        case 6: return 2.0 * std::exp (-6.0 * a) - 1.0;
        default: return std::sin (2.0 * pi * a);
    }
}
} // namespace

StepTable makeTableShape (int shape) noexcept
{
    StepTable table {};
    for (int i = 0; i < (int) table.size(); ++i)
        table[(size_t) i] = (float) tableValue (shape, i);
    return table;
}

StepTable makeSineStepTable() noexcept
{
    return makeTableShape (0);
}

} // namespace vorn
