#include <gtest/gtest.h>

#include "engine/dsp/DistortionShapers.h"

#include <cmath>

namespace
{
double curve (double x, int mode)
{
    switch (mode)
    {
        case 0: return std::tanh (x);
        case 1: return std::fmax (-1.0, std::fmin (1.0, x));
        default: return std::sin (x);
    }
}

// The antiderivative's slope is the curve (central difference), and it stays finite up to the drive
// limit of 128 where a naive ln cosh would overflow.
TEST (DistortionShapersTest, AntiderivativeSlopeIsTheCurve)
{
    for (int mode = 0; mode < 3; ++mode)
        for (double x : { -128.0, -7.3, -1.2, -0.4, 0.0, 0.3, 0.999, 1.5, 20.0, 128.0 })
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << " x " << x);
            const double h = 1.0e-5;
            const double slope = (vorn::distortionAntiderivative (x + h, mode) - vorn::distortionAntiderivative (x - h, mode)) / (2.0 * h);
            EXPECT_NEAR (slope, curve (x, mode), 1.0e-6);
            EXPECT_TRUE (std::isfinite (vorn::distortionAntiderivative (x, mode)));
        }
    EXPECT_NEAR (vorn::distortionAntiderivative (0.0, 0), 0.0, 1.0e-15);
    EXPECT_EQ (vorn::distortionAntiderivative (2.0, 7), -std::cos (2.0)); // any other mode is the fold
}

// Across the small-step threshold the two formulas agree, so the switch between them is inaudible.
TEST (DistortionShapersTest, SmallStepsUseTheMidpointAndMatchTheQuotient)
{
    for (int mode = 0; mode < 3; ++mode)
        for (double p : { -2.0, -0.5, 0.2, 0.99, 3.0 })
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << " p " << p);
            EXPECT_NEAR (vorn::distortionShaperValue (p + 0.5e-4, p, mode), curve (p + 0.25e-4, mode), 1.0e-12);
            EXPECT_NEAR (vorn::distortionShaperValue (p + 1.5e-4, p, mode), curve (p + 0.75e-4, mode), 1.0e-7);
            EXPECT_NEAR (vorn::distortionShaperValue (p - 1.5e-4, p, mode), curve (p - 0.75e-4, mode), 1.0e-7);
        }
    // A long step is the curve's mean over it: hard clip from 0 to 3 is (0.5 + 2) / 3.
    EXPECT_NEAR (vorn::distortionShaperValue (3.0, 0.0, 1), 2.5 / 3.0, 1.0e-12);
}
} // namespace
