// The semitone ratio memo gives semitoneRatio's bits whatever it held before: values met again, values
// that share a slot and push each other out, signed zeros and non-numbers; and so do its kept rows, as
// rows come again, change in one value, change length or sit stride apart, with or without a stamp that
// vouches for their values.
#include "engine/voice/SemitoneRatioMemo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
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

TEST (SemitoneRatioMemoTest, RowsGiveSemitoneRatioBitForBitAsTheyComeAgainAndChange)
{
    constexpr int maxValues = vorn::SemitoneRatioMemo::maxRowValues;
    // A and B's values side by side, gliding once every four sub-samples, with zeros and a non-number.
    std::vector<float> glide (2 * maxValues);
    for (int i = 0; i < maxValues; ++i)
    {
        glide[(size_t) (2 * i)] = -5.0f + 0.01f * (float) (i / 4);
        glide[(size_t) (2 * i + 1)] = i < 8 ? (i % 2 == 0 ? 0.0f : -0.0f) : 3.0f - 0.02f * (float) (i / 4);
    }
    glide[41] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> changed = glide;
    changed[2 * 77] = 0.5f;

    struct Case
    {
        int row;
        const std::vector<float>* values;
        std::ptrdiff_t stride;
        int n;
        std::uint64_t stamp = 0;
    };
    const Case cases[] {
        { 0, &glide, 1, maxValues }, { 0, &glide, 1, maxValues },  { 0, &changed, 1, maxValues }, { 0, &glide, 1, 64 },
        { 0, &glide, 1, maxValues }, { 3, &glide, 2, maxValues },  { 3, &changed, 2, maxValues }, { 3, &changed, 2, maxValues },
        { 4, &glide, 2, 1 },         { 4, &glide, 1, 1 },          { 4, &glide, 1, 7 },
        // A stamped row taken again by its stamp; rewritten unstamped, it no longer answers to the
        // stamp; nor to the stamp at another count.
        { 1, &glide, 1, maxValues, 5 }, { 1, &glide, 1, maxValues, 5 }, { 1, &changed, 1, maxValues },
        { 1, &glide, 1, maxValues, 5 }, { 1, &glide, 1, 64, 5 },        { 1, &changed, 1, maxValues, 6 },
        { 1, &changed, 1, maxValues, 6 }, { 1, &glide, 1, maxValues, 7 },
    };
    vorn::SemitoneRatioMemo memo;
    for (size_t c = 0; c < std::size (cases); ++c)
    {
        const Case& k = cases[c];
        const double* ratios = memo.ratioRow (k.row, k.values->data(), k.stride, k.n, k.stamp);
        for (int i = 0; i < k.n; ++i)
        {
            const float v = (*k.values)[(size_t) (i * k.stride)];
            ASSERT_TRUE (sameBits (ratios[i], vorn::semitoneRatio (v))) << "case " << c << " value " << i;
        }
    }
}
} // namespace
