// The semitone ratio memo gives semitoneRatio's bits whatever it held before: values met again, values
// that share a slot and push each other out, signed zeros and non-numbers.
#include "engine/voice/SemitoneRatioMemo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

TEST (SemitoneRatioMemoTest, GivesSemitoneRatioBitForBitAsValuesComeAndGo)
{
    std::vector<float> values { 0.0f, -0.0f, 12.0f, -24.0f, 7.0f, 0.01f, -0.01f, 1e-30f, 96.0f,
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };
    // A glide of a tune, value by value, as the voices of a layer meet it in turn.
    for (int i = 0; i < 600; ++i)
        values.push_back (-7.0f + 0.0237f * (float) i);

    vorn::SemitoneRatioMemo memo;
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < values.size(); ++i)
        {
            const float v = values[pass == 1 ? values.size() - 1 - i : i];
            ASSERT_TRUE (sameBits (memo.ratioOf (v), vorn::semitoneRatio (v))) << "pass " << pass << " value " << v;
        }
}
} // namespace
