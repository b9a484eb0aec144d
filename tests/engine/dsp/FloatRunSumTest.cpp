#include <gtest/gtest.h>

#include "engine/dsp/FloatRunSum.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Runs of every length up to 64 (the lane loop and the one-by-one tail): values of one size, of sizes
// far apart, cancelling ones; the sum within n x 2^-53 of the sum of magnitudes of the exact sum.
TEST (FloatRunSumTest, SumsWithinTheirRounding)
{
    struct Case
    {
        const char* name;
        float (*value) (int i);
    };
    const Case cases[] {
        { "samples of a wave", [] (int i) { return (float) std::sin (0.37 * i) * 0.8f; } },
        { "sizes far apart", [] (int i) { return i % 3 == 0 ? 1.0e20f : 1.0e-3f * (float) i; } },
        { "cancelling", [] (int i) { return (i % 2 == 0 ? 1.0f : -1.0f) * (1.0f + 0x1p-23f * (float) i); } },
        { "zeros", [] (int) { return 0.0f; } },
    };
    for (const auto& c : cases)
        for (int n = 0; n <= 64; ++n)
        {
            std::vector<float> x ((size_t) n);
            long double exact = 0.0L, magnitude = 0.0L;
            for (int i = 0; i < n; ++i)
            {
                x[(size_t) i] = c.value (i);
                exact += x[(size_t) i];
                magnitude += std::abs (x[(size_t) i]);
            }
            const double sum = vorn::sumAsDoubles (x.data(), n);
            EXPECT_LE (std::abs ((long double) sum - exact), (long double) n * 0x1p-53L * magnitude) << c.name << " n " << n;
        }
}

// Whether every magnitude is below a limit, the offending value at each place of a run (in a lane or
// in the tail): at the limit, beyond it, infinite and not a number; the negative ones too.
TEST (FloatRunSumTest, FindsAValueAtOrBeyondTheLimit)
{
    const float limit = 1.0e30f;
    const float offending[] { limit, -limit, 3.0e30f, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() };
    for (const int n : { 1, 3, 4, 7, 64 })
    {
        std::vector<float> x ((size_t) n, -std::nextafter (limit, 0.0f));
        EXPECT_TRUE (vorn::allBelowMagnitude (x.data(), n, limit)) << n;
        for (int at = 0; at < n; ++at)
            for (const float v : offending)
            {
                auto y = x;
                y[(size_t) at] = v;
                EXPECT_FALSE (vorn::allBelowMagnitude (y.data(), n, limit)) << n << " at " << at << " value " << v;
            }
    }
    EXPECT_TRUE (vorn::allBelowMagnitude (nullptr, 0, limit));
}
} // namespace
