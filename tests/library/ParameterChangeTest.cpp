/*
 * Pins down when a parameter value counts as changed from its baseline: plain float inequality
 * with no tolerance, where a NaN on either side differs even from another NaN. The rule for a
 * single pair is checked as a table, then the scan over a whole array is checked against the same
 * rule.
 */
#include "library/ParameterChange.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace
{

using vorn::browser::parameterValueDiffers;

TEST (ParameterChange, ExactAndNaNAwareTable)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row { float current, baseline; bool differs; };
    const Row rows[] = {
        { 0.5f, 0.5f, false }, { 0.0f, -0.0f, false }, { inf, inf, false },
        { 0.5f, std::nextafter (0.5f, 1.0f), true }, // no tolerance
        { 1.0f, 2.0f, true }, { inf, -inf, true },
        { nan, 0.5f, true }, { 0.5f, nan, true }, { nan, nan, true },
    };
    for (const auto& row : rows)
        EXPECT_EQ (parameterValueDiffers (row.current, row.baseline), row.differs) << row.current << " vs " << row.baseline;
}

TEST (ParameterChange, AnyOfAllValues)
{
    std::array<float, 343> baseline {};
    auto current = baseline;
    EXPECT_FALSE (vorn::browser::anyParameterDiffers (current.data(), baseline.data(), current.size()));
    // Only the last of the 343 values changes, so a scan that stopped one short would still report
    // no difference.
    current[342] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE (vorn::browser::anyParameterDiffers (current.data(), baseline.data(), current.size()));
    baseline = current; // a NaN baseline still differs from a NaN value
    EXPECT_TRUE (vorn::browser::anyParameterDiffers (current.data(), baseline.data(), current.size()));
}

} // namespace
