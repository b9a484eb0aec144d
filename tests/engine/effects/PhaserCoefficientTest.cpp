// The phaser's allpass coefficient against the standard library over every centre frequency the
// chain can ask for (0 to 0.4 of the sample rate).
#include "engine/dsp/MathConstants.h"
#include "engine/effects/PhaserCoefficient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

TEST (PhaserCoefficientTest, MatchesTheTangentFormOverTheWholeRange)
{
    constexpr int points = 1 << 20;
    double worst = 0.0;
    for (int i = 0; i <= points; ++i)
    {
        const double x = 0.4 * (double) i / points;
        const double t = std::tan (vorn::pi * x);
        worst = std::max (worst, std::abs (vorn::phaserAllpassCoefficient (x) - (1.0 - t) / (1.0 + t)));
    }
    EXPECT_LT (worst, 1.0e-11);
    EXPECT_EQ (vorn::phaserAllpassCoefficient (0.0), 1.0);
    EXPECT_TRUE (std::isnan (vorn::phaserAllpassCoefficient (std::numeric_limits<double>::quiet_NaN())));
}
