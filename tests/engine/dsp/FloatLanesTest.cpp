#include <JuceHeader.h>
#include <gtest/gtest.h>

#include "engine/dsp/FloatLanes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using vorn::FloatLanes;
using Limits = std::numeric_limits<float>;

std::uint32_t bitsOf (float x)
{
    std::uint32_t b = 0;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

// The same value: the same bits, or both not numbers (the payload of a NaN is not the arithmetic's).
bool sameResult (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || bitsOf (a) == bitsOf (b);
}

// Range edges, signed zeros, denormals, non-numbers and ordinary values.
const std::vector<float>& inputs()
{
    static const std::vector<float> values {
        0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3.0f, -7.25f, 1.0e-3f, 123456.789f, 0.1f, 1.0f / 3.0f,
        Limits::min(), -Limits::min(), Limits::denorm_min(), -Limits::denorm_min(), 1.0e-40f, -3.0e-39f,
        Limits::max(), -Limits::max(), Limits::lowest(), Limits::epsilon(), 1.0f + Limits::epsilon(),
        Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(), -Limits::quiet_NaN(),
    };
    return values;
}

// Volatile operands keep the compiler from folding the scalar reference at compile time.
float scalar (char op, float a, float b)
{
    volatile float x = a;
    volatile float y = b;
    switch (op)
    {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default:  return x / y;
    }
}

FloatLanes lanes (char op, FloatLanes a, FloatLanes b)
{
    switch (op)
    {
        case '+': return a + b;
        case '-': return a - b;
        case '*': return a * b;
        default:  return a / b;
    }
}

// Every pair of inputs, four pairs at a time in different lanes, gives the scalar result in its lane.
void expectEveryLaneScalar()
{
    const auto& in = inputs();
    std::vector<std::pair<float, float>> pairs;
    for (const float a : in)
        for (const float b : in)
            pairs.emplace_back (a, b);

    for (const char op : { '+', '-', '*', '/' })
        for (size_t first = 0; first < pairs.size(); ++first)
        {
            // Lane i takes pair first + 7i, so that each pair meets the others in every lane position.
            float a[4], b[4];
            for (int i = 0; i < 4; ++i)
            {
                const auto& p = pairs[(first + 7 * (size_t) i) % pairs.size()];
                a[i] = p.first;
                b[i] = p.second;
            }
            const auto result = lanes (op, FloatLanes::load (a), FloatLanes::load (b));
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE (sameResult (result.lane (i), scalar (op, a[i], b[i])))
                    << a[i] << ' ' << op << ' ' << b[i] << " in lane " << i << ": " << result.lane (i)
                    << " against " << scalar (op, a[i], b[i]);
        }
}

TEST (FloatLanesTest, EachLaneGivesTheScalarResult)
{
    expectEveryLaneScalar();
}

TEST (FloatLanesTest, EachLaneGivesTheScalarResultWithDenormalsFlushed)
{
    // The audio thread renders with denormals flushed to zero: lanes and scalar code flush alike.
    const juce::ScopedNoDenormals noDenormals;
    expectEveryLaneScalar();
}

TEST (FloatLanesTest, LoadsStoresAndBroadcastKeepEveryBit)
{
    const float values[] { -0.0f, Limits::denorm_min(), Limits::quiet_NaN(), -Limits::infinity(), 2.5f, -1.0e-41f };
    const auto forward = FloatLanes::load (values);
    const auto backward = FloatLanes::loadReversed (values + 5);
    float stored[4];
    forward.store (stored);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (bitsOf (forward.lane (i)), bitsOf (values[i])) << i;
        EXPECT_EQ (bitsOf (stored[i]), bitsOf (values[i])) << i;
        EXPECT_EQ (bitsOf (backward.lane (i)), bitsOf (values[5 - i])) << i;
        EXPECT_EQ (bitsOf (FloatLanes::broadcast (-0.0f).lane (i)), bitsOf (-0.0f)) << i;
        EXPECT_EQ (bitsOf (FloatLanes::zero().lane (i)), bitsOf (0.0f)) << i;
    }
}

TEST (FloatLanesTest, RunningSumsInLanesMatchFourScalarSums)
{
    // The decimation filter's pattern: four running sums of products, lane k taking terms k, k+4, ...
    std::vector<float> taps, history;
    for (int i = 0; i < 64; ++i)
    {
        taps.push_back (std::sin ((float) i * 0.37f) * 0.1f);
        history.push_back (i % 5 == 0 ? Limits::denorm_min() * (float) i : std::cos ((float) i * 1.3f));
    }
    float scalarSums[4] {};
    auto sums = FloatLanes::zero();
    const float* newest = history.data() + 63;
    for (int j = 0; j + 4 <= 64; j += 4)
    {
        for (int k = 0; k < 4; ++k)
            scalarSums[k] = scalar ('+', scalarSums[k], scalar ('*', taps[(size_t) (j + k)], newest[-j - k]));
        sums += FloatLanes::load (taps.data() + j) * FloatLanes::loadReversed (newest - j);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (bitsOf (sums.lane (k)), bitsOf (scalarSums[k])) << k;
}

} // namespace
