#include <gtest/gtest.h>

#include "engine/dsp/SumWithoutRounding.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
double oneByOne (double start, const std::vector<float>& x)
{
    double sum = start;
    for (const float v : x)
        sum += (double) v;
    return sum;
}

bool sameBits (double a, double b) { return std::memcmp (&a, &b, sizeof (double)) == 0; }

// Where the lanes' sum says it is exact it is the one-by-one sum bit for bit; runs of samples as an
// oscillator gives them are exact, runs whose additions round or hold values that are not numbers
// are not.
TEST (SumWithoutRoundingTest, ExactSumsAreTheOneByOneSums)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> wave;
    for (int i = 0; i < 61; ++i)
        wave.push_back ((float) std::sin (0.05 * i + 0.3));
    std::vector<float> withTiny = wave;
    withTiny[17] = 1.0e-30f;
    std::vector<float> withNan = wave, withInf = wave;
    withNan[40] = nan;
    withInf[3] = -inf;
    struct Case
    {
        const char* name;
        double start;
        std::vector<float> x;
        bool exact;
    };
    const Case cases[] {
        { "samples from zero", 0.0, wave, true },
        { "samples onto an exact sum", (double) oneByOne (0.0, wave), wave, true },
        { "zeros of both signs", 0.0, { 0.0f, -0.0f, -0.0f, 0.0f, -0.0f }, true },
        { "nothing", 3.25, {}, true },
        { "a start with low bits", 1.0 + 0x1p-52, wave, false },
        { "a tiny sample among large ones", 0.0, withTiny, false },
        { "not a number", 0.0, withNan, false },
        { "an infinity", 0.0, withInf, false },
    };
    for (const auto& c : cases)
    {
        const auto r = vorn::sumWithoutRounding (c.start, c.x.data(), (int) c.x.size());
        EXPECT_EQ (r.exact, c.exact) << c.name;
        if (r.exact)
            EXPECT_TRUE (sameBits (r.sum, oneByOne (c.start, c.x))) << c.name;
    }

    // Random runs of every length up to 64 at many scales: an exact claim is never wrong, and a good
    // share of the runs are exact.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    std::uniform_int_distribution<int> scale (-40, 20);
    int exactCount = 0, runs = 0;
    double start = 0.0;
    for (int trial = 0; trial < 4000; ++trial)
    {
        const int n = trial % 65;
        std::vector<float> x ((size_t) n);
        const float factor = std::ldexp (1.0f, scale (random));
        for (auto& v : x)
            v = unit (random) * (trial % 7 == 0 ? std::ldexp (1.0f, scale (random)) : factor);
        const auto r = vorn::sumWithoutRounding (start, x.data(), n);
        const double expected = oneByOne (start, x);
        if (r.exact)
        {
            ASSERT_TRUE (sameBits (r.sum, expected)) << "trial " << trial;
            ++exactCount;
        }
        ++runs;
        start = trial % 11 == 0 ? 0.0 : expected;
    }
    EXPECT_GT (exactCount, runs / 8);
}
} // namespace
