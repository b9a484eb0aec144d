#include <gtest/gtest.h>

#include "engine/dsp/PhaseWrap.h"

#include <cmath>

namespace
{
TEST (PhaseWrapTest, PositionsWrapIntoOneCycle)
{
    struct Case { double x, wrapped; };
    const Case cases[] {
        { 0.25, 0.25 }, { 0.0, 0.0 }, { 1.0, 0.0 }, { 1.75, 0.75 }, { 3.5, 0.5 }, { -0.25, 0.75 }, { -2.0, 0.0 },
        { -1.0e-20, 1.0 }, // rounds to exactly 1.0: readers of the phase allow for it
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::wrapPhase (c.x), c.wrapped) << c.x;

    // Inside (0, 1) a value passes bit for bit.
    const double inside = std::nextafter (1.0, 0.0);
    EXPECT_EQ (vorn::wrapPhase (inside), inside);
}

} // namespace
