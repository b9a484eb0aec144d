#include <gtest/gtest.h>

#include "engine/dsp/CycleSine.h"
#include "engine/dsp/DriveTanh.h"
#include "engine/dsp/Exp2Polynomial.h"
#include "engine/dsp/Log2Polynomial.h"
#include "engine/dsp/PhasePower.h"
#include "engine/voice/BendExponentCache.h"
#include "tests/engine/dsp/FloatSweep.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Each approximation swept over its whole input domain against the standard library, with its
// largest error asserted, and its special values checked against the exact function's.
namespace
{
constexpr double nanValue = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double twoPiExact = 6.283185307179586476925286766559;

using floatSweep::relativeError;

TEST (PolynomialApproximationsTest, CycleSineOverTheOscillatorPhases)
{
    // Every phase the oscillators feed (0 to 1, and beyond for a safety margin), densely, plus the
    // quarter-cycle seams where the folding switches.
    double worst = 0.0;
    constexpr int steps = 4000000;
    for (int i = 0; i <= steps; ++i)
    {
        const double x = -2.0 + 4.0 * i / steps;
        worst = std::max (worst, std::abs (vorn::cycleSine (x) - std::sin (twoPiExact * x)));
    }
    for (double seam : { 0.0, 0.25, 0.5, 0.75, 1.0 })
        for (double x : { std::nextafter (seam, -1.0), seam, std::nextafter (seam, 2.0) })
            worst = std::max (worst, std::abs (vorn::cycleSine (x) - std::sin (twoPiExact * x)));
    EXPECT_LT (worst, 3.0e-11);

    // Near 0 the error is relative: tiny and denormal phases give 2 pi x.
    for (double x : { 1.0e-300, 4.9e-324, -3.0e-310, 1.0e-9 })
        EXPECT_LT (relativeError (vorn::cycleSine (x), std::sin (twoPiExact * x)), 2.0e-11) << x;
    EXPECT_TRUE (std::signbit (vorn::cycleSine (-0.0)));

    for (double x : { nanValue, infinity, -infinity })
        EXPECT_TRUE (std::isnan (vorn::cycleSine (x))) << x;
}

TEST (PolynomialApproximationsTest, Exp2AndLog2OverTheirRanges)
{
    double worstExp = 0.0;
    constexpr int steps = 2000000;
    for (int i = 0; i <= steps; ++i)
    {
        const double x = -1022.0 + 2045.0 * i / steps;
        worstExp = std::max (worstExp, relativeError (vorn::exp2Polynomial (x), std::exp2 (x)));
    }
    for (double x : { -1022.0, -0.5, std::nextafter (0.5, 0.0), 0.0, 0.5, 1023.0 })
        worstExp = std::max (worstExp, relativeError (vorn::exp2Polynomial (x), std::exp2 (x)));
    EXPECT_LT (worstExp, 2.0e-10);
    EXPECT_EQ (vorn::exp2Polynomial (0.0), 1.0);

    // Every binade of the positive normals, the mantissa swept across each, with the mantissa's
    // sqrt 2 seam and both ends.
    double worstLog = 0.0;
    for (int exponent = -1022; exponent <= 1023; exponent += 3)
        for (int i = 0; i <= 4000; ++i)
        {
            const double x = std::ldexp (1.0 + i / 4000.0 * (1.0 - 0x1p-52), exponent);
            const double exact = std::log2 (x);
            worstLog = std::max (worstLog, std::abs (vorn::log2Polynomial (x) - exact) / std::max (1.0, std::abs (exact)));
        }
    for (double x : { std::sqrt (2.0), std::nextafter (std::sqrt (2.0), 2.0), std::nextafter (1.0, 0.0), 0x1p-1022,
                      std::numeric_limits<double>::max() })
        worstLog = std::max (worstLog, std::abs (vorn::log2Polynomial (x) - std::log2 (x)) / std::max (1.0, std::abs (std::log2 (x))));
    EXPECT_LT (worstLog, 4.0e-10);
    EXPECT_EQ (vorn::log2Polynomial (1.0), 0.0);
}

TEST (PolynomialApproximationsTest, PhasePowerOverPhasesAndBendExponents)
{
    // The bend's exponents 2^(2 bend) for bend -1 to 1, and beyond, over phases 0 to 1, down to
    // tiny phases where the result nears the bottom of the normals.
    double worst = 0.0;
    for (int b = 0; b <= 64; ++b)
    {
        const double exponent = std::exp2 (-2.0 + 6.0 * b / 64.0); // 1/4 to 16
        for (int i = 1; i <= 40000; ++i)
        {
            const double p = (double) i / 40000.0;
            worst = std::max (worst, relativeError (vorn::phasePower (p, exponent), std::pow (p, exponent)));
            const double tiny = std::ldexp (p, -(i % 1000));
            worst = std::max (worst, relativeError (vorn::phasePower (tiny, exponent), std::pow (tiny, exponent)));
        }
    }
    EXPECT_LT (worst, 5.0e-9);
    EXPECT_EQ (vorn::phasePower (1.0, 4.0), 1.0);

    // Outside the polynomial's range, exactly what std::pow gives (NaN compared as NaN).
    struct Case { double p, exponent; };
    const Case cases[] { { 0.0, 0.25 }, { 0.0, 4.0 }, { 4.9e-324, 2.0 }, { 1.0e-310, 0.5 }, { 0x1p-1001, 1.5 },
                         { 1.0e-200, 16.0 }, { 1.5, 2.0 }, { -0.25, 2.0 }, { 0.5, 0.0 }, { 0.5, 100.0 },
                         { nanValue, 2.0 }, { 0.5, nanValue }, { infinity, 2.0 }, { 0.5, infinity } };
    for (const auto& c : cases)
    {
        const double exact = std::pow (c.p, c.exponent);
        const double approximation = vorn::phasePower (c.p, c.exponent);
        if (std::isnan (exact))
            EXPECT_TRUE (std::isnan (approximation)) << c.p << " ^ " << c.exponent;
        else
            EXPECT_EQ (approximation, exact) << c.p << " ^ " << c.exponent;
    }
}

TEST (PolynomialApproximationsTest, DriveTanhOverAllFloats)
{
    // Every 257th float bit pattern of either sign: all binades, denormals included.
    double worst = 0.0;
    floatSweep::forEveryNthFloat (257, true, [&worst] (float x)
    {
        worst = std::max (worst, relativeError ((double) vorn::driveTanh (x), std::tanh ((double) x)));
    });
    for (float x : { 0.25f, std::nextafter (0.25f, 0.0f), 22.0f, std::nextafter (22.0f, 0.0f), -0.25f, 9.0f })
        worst = std::max (worst, relativeError ((double) vorn::driveTanh (x), std::tanh ((double) x)));
    EXPECT_LT (worst, 1.0e-7); // the rounding to float

    EXPECT_TRUE (std::signbit (vorn::driveTanh (-0.0f)));
    EXPECT_EQ (vorn::driveTanh (1.0e-40f), 1.0e-40f);
    EXPECT_EQ (vorn::driveTanh (std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ (vorn::driveTanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_EQ (vorn::driveTanh (std::numeric_limits<float>::max()), 1.0f);
    EXPECT_TRUE (std::isnan (vorn::driveTanh (std::numeric_limits<float>::quiet_NaN())));
}

TEST (PolynomialApproximationsTest, BendExponentOverAllFloats)
{
    // Every 1031st float bit pattern of either sign, against exp2f: within a float's rounding where the
    // result is a normal float, exact at the ends (0, infinity) and for the special values.
    double worst = 0.0;
    floatSweep::forEveryNthFloat (1031, true, [&worst] (float bend)
    {
        if (testing::Test::HasFatalFailure())
            return; // the first failing value is reported, not every one after it
        const float exact = std::exp2 (2.0f * bend);
        const float approximation = vorn::bendExponentOf (bend);
        if (exact >= std::numeric_limits<float>::min() && exact <= std::numeric_limits<float>::max())
            worst = std::max (worst, relativeError ((double) approximation, (double) exact));
        else if (std::isinf (exact))
            ASSERT_EQ (approximation, exact) << bend;
        else
            ASSERT_NEAR (approximation, exact, std::numeric_limits<float>::denorm_min()) << bend;
    });
    ASSERT_FALSE (HasFatalFailure());
    for (float bend : { -1.0f, -0.5f, 0.0f, 0.125f, 0.5f, 1.0f, 40.0f, 63.0f, 64.0f, -63.0f })
        worst = std::max (worst, relativeError ((double) vorn::bendExponentOf (bend), (double) std::exp2 (2.0f * bend)));
    EXPECT_LT (worst, 1.2e-7); // a float's rounding

    EXPECT_EQ (vorn::bendExponentOf (1.0e-40f), 1.0f);
    EXPECT_EQ (vorn::bendExponentOf (-0.0f), 1.0f);
    EXPECT_EQ (vorn::bendExponentOf (std::numeric_limits<float>::infinity()), std::numeric_limits<float>::infinity());
    EXPECT_EQ (vorn::bendExponentOf (-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_TRUE (std::isnan (vorn::bendExponentOf (std::numeric_limits<float>::quiet_NaN())));
}

} // namespace
