// The run forms of the approximations against the scalar functions, value by value, bit for bit.
#include <gtest/gtest.h>

#include "engine/dsp/ApproximationRuns.h"
#include "engine/dsp/CycleSine.h"
#include "engine/dsp/DriveTanh.h"

#include <cmath>
#include <cstdint>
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
    for (const int n : { 0, 1, 2, 5, (int) phases.size() })
    {
        std::vector<float> out ((size_t) n + 1, 7.0f);
        vorn::cycleSineRun (phases.data(), n, out.data());
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE (sameFloat (out[(size_t) i], (float) vorn::cycleSine (phases[(size_t) i]))) << phases[(size_t) i];
        EXPECT_EQ (out[(size_t) n], 7.0f);
    }
}

TEST (ApproximationRunsTest, DriveTanhRunGivesTheScalarValuesOverAllFloats)
{
    // Every 4099th float bit pattern of either sign (all binades, denormals, infinities, NaN), the
    // branch edges at 1/4 and 22, and a run length that leaves a remainder.
    std::vector<float> x;
    for (std::uint64_t bits = 0; bits <= 0x7fffffffu; bits += 4099)
        for (std::uint32_t sign : { 0u, 0x80000000u })
        {
            const auto pattern = (std::uint32_t) bits | sign;
            float v = 0.0f;
            std::memcpy (&v, &pattern, sizeof (v));
            x.push_back (v);
        }
    for (float edge : { 0.25f, 22.0f })
        for (float v : { std::nextafter (edge, 0.0f), edge, std::nextafter (edge, 100.0f) })
        {
            x.push_back (v);
            x.push_back (-v);
        }
    for (float v : { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f, 1.0e-40f, -1.0e-40f })
        x.push_back (v);
    while (x.size() % 4 != 3)
        x.push_back (0.5f); // a count that leaves a remainder for the scalar code

    std::vector<float> out (x.size());
    vorn::driveTanhRun (x.data(), (int) x.size(), out.data());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE (sameFloat (out[i], vorn::driveTanh (x[i]))) << x[i];

    // In place.
    auto inPlace = x;
    vorn::driveTanhRun (inPlace.data(), (int) inPlace.size(), inPlace.data());
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE (sameFloat (inPlace[i], out[i])) << x[i];
}

} // namespace approximationRuns
