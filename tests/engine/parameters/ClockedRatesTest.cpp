/*
 * Checks the rule deciding when a rate ignores its clock, and the table pairing each rate
 * parameter with a clock parameter.
 */
#include "engine/parameters/ClockedRates.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

TEST (ClockedRates, ARateRunsFreeOnlyWhileItsClockIsOff)
{
    // Off means below 0.5, negatives included. NaN counts as clocked, which a clock < 0.5f test
    // gives and its negated opposite would not.
    struct Row { float clock; bool free; };
    const Row rows[] = {
        { 0.0f, true }, { 0.49f, true }, { -1.0f, true }, { 0.5f, false }, { 1.0f, false }, { 9.0f, false },
        { std::numeric_limits<float>::quiet_NaN(), false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (vorn::rateRunsFree (row.clock), row.free) << row.clock;
}

TEST (ClockedRates, EachRateIsPairedWithItsOwnClock)
{
    for (const auto& r : vorn::clockedRates)
    {
        const juce::String clock (vorn::parameterTable[(size_t) r.clock].id);
        const juce::String rate (vorn::parameterTable[(size_t) r.rate].id);
        EXPECT_TRUE (clock.endsWith ("Clock")) << clock;
        EXPECT_EQ (clock.substring (0, 3), rate.substring (0, 3)) << clock << " / " << rate;
    }
}

} // namespace
