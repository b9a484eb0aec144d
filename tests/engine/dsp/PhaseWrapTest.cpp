#include <gtest/gtest.h>

#include "engine/dsp/PhaseWrap.h"

#include <cmath>
#include <cstring>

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

// Outside (0, 1) the wrap is x - floor(x) bit for bit, on either side of the 2^51 edge where it stops
// rounding inline, just below and above whole numbers and for tiny negatives.
TEST (PhaseWrapTest, OutsideOneCycleItIsXMinusFloorX)
{
    const double values[] {
        1.0, 2.0, -1.0, std::nextafter (1.0, 2.0), std::nextafter (3.0, 0.0), std::nextafter (-3.0, 0.0), 1.0e-300 - 1.0,
        -1.0e-300, -4.9e-324, 7.123456789, -7.123456789, 0x1p51 - 0.5, 0x1p51, -0x1p51 + 0.5, 0x1p52 + 2.0, 1.0e300,
    };
    for (double x : values)
    {
        const double exact = x - std::floor (x);
        const double wrapped = vorn::wrapPhase (x);
        EXPECT_EQ (std::memcmp (&wrapped, &exact, sizeof (double)), 0) << std::hexfloat << x;
    }
}

} // namespace
