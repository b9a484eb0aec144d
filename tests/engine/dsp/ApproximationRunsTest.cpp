// The run form of the sine against the scalar function, value by value, bit for bit, at every level.
#include <gtest/gtest.h>

#include "engine/dsp/ApproximationRuns.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/InstructionLevel.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace approximationRuns
{
bool sameFloat (float a, float b)
{
    if (std::isnan (a) || std::isnan (b))
        return std::isnan (a) && std::isnan (b);
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

TEST (ApproximationRunsTest, SineRunGivesTheScalarValues)
{
    std::vector<double> phases { 0.0, -0.0, 0.25, 0.5, 0.75, 1.0, -0.3, 1.0e-300, 4.9e-324, 3.7, -1.0e17,
                                 std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() };
    for (int i = 0; i < 2000; ++i)
        phases.push_back (-1.5 + i * 0.00171);
    for (const auto level : vorn::offeredInstructionLevels())
    {
        SCOPED_TRACE (vorn::instructionLevelName (level));
        const vorn::InstructionLevelSetting setting (level);
        for (const int n : { 0, 1, 2, 3, 5, 7, 9, 15, (int) phases.size() })
        {
            SCOPED_TRACE (n);
            std::vector<float> out ((size_t) n + 1, 7.0f);
            vorn::cycleSineRun (phases.data(), n, out.data());
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameFloat (out[(size_t) i], (float) vorn::cycleSine (phases[(size_t) i]))) << phases[(size_t) i];
            EXPECT_EQ (out[(size_t) n], 7.0f);
        }
    }
}

} // namespace approximationRuns
