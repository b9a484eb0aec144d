#include <gtest/gtest.h>

#include "engine/modulation/SequenceStepIndex.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace
{
TEST (SequenceStepIndexTest, DirectionsStepsAndCounters)
{
    // direction, steps, first counter, expected indices for consecutive counters
    const struct { int direction; int steps; std::int64_t first; std::vector<int> expected; } cases[] = {
        { 0, 4, 0, { 0, 1, 2, 3, 0, 1, 2, 3 } },
        { 1, 4, 0, { 3, 2, 1, 0, 3, 2, 1, 0 } },
        { 2, 4, 0, { 0, 1, 2, 3, 2, 1, 0, 1 } },
        // negative counters (host pre-roll) continue the same pattern backwards
        { 0, 4, -5, { 3, 0, 1, 2, 3, 0, 1 } },
        { 1, 4, -5, { 0, 3, 2, 1, 0, 3, 2 } },
        { 2, 4, -7, { 1, 0, 1, 2, 3, 2, 1, 0 } },
        { 0, 3, -1000000000007LL, { 1, 2, 0 } },
        // one and two steps
        { 0, 1, -3, { 0, 0, 0, 0, 0, 0 } },
        { 1, 1, -3, { 0, 0, 0, 0, 0, 0 } },
        { 2, 1, -3, { 0, 0, 0, 0, 0, 0 } },
        { 2, 2, -3, { 1, 0, 1, 0, 1, 0 } },
        { 3, 1, -3, { 0, 0, 0, 0, 0, 0 } },
        // 32 steps, ping-pong period 62
        { 2, 32, 30, { 30, 31, 30, 29 } },
        { 2, 32, 60, { 2, 1, 0, 1 } },
        // unknown directions play forward
        { 7, 4, -1, { 3, 0, 1 } },
        { -1, 4, 0, { 0, 1, 2 } },
    };
    for (const auto& c : cases)
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const auto counter = c.first + (std::int64_t) i;
            EXPECT_EQ (vorn::sequenceStepIndex (counter, c.steps, c.direction), c.expected[i])
                << "direction " << c.direction << ", steps " << c.steps << ", counter " << counter;
        }
}

TEST (SequenceStepIndexTest, RandomDirectionIsAFixedHashOfTheCounter)
{
    // Upper 32 bits of the SplitMix64 output for the counter, modulo the step count.
    EXPECT_EQ (vorn::splitMix64 (0), 0xE220A8397B1DCDAFull);
    EXPECT_EQ (vorn::sequenceStepIndex (0, 32, 3), 25);
    EXPECT_EQ (vorn::sequenceStepIndex (0, 5, 3), 3);
    const int sevens[] { 5, 6, 1, 4, 0, 5, 2 }; // counters -3..3 with 7 steps
    for (int c = -3; c <= 3; ++c)
        EXPECT_EQ (vorn::sequenceStepIndex (c, 7, 3), sevens[c + 3]) << "counter " << c;

    // Over many counters (pre-roll included) every one of 13 steps comes about equally often (13,000
    // draws: 1,000 each, a standard deviation of about 30), and the next step is no walk from the
    // last: the forward successor follows about one time in 13.
    std::vector<int> counts (13, 0);
    int successors = 0;
    int previous = vorn::sequenceStepIndex (-6501, 13, 3);
    for (std::int64_t c = -6500; c < 6500; ++c)
    {
        const int idx = vorn::sequenceStepIndex (c, 13, 3);
        ASSERT_GE (idx, 0) << c;
        ASSERT_LT (idx, 13) << c;
        ++counts[(size_t) idx];
        successors += idx == (previous + 1) % 13 ? 1 : 0;
        previous = idx;
    }
    for (int step = 0; step < 13; ++step)
        EXPECT_NEAR (counts[(size_t) step], 1000, 150) << "step " << step;
    EXPECT_NEAR (successors, 1000, 150);

    // One hash taken modulo the step count: with power-of-two step counts the smaller index is the
    // larger one's low bits.
    for (std::int64_t c = -300; c < 300; ++c)
    {
        const int of32 = vorn::sequenceStepIndex (c, 32, 3);
        EXPECT_EQ (vorn::sequenceStepIndex (c, 16, 3), of32 % 16) << c;
        EXPECT_EQ (vorn::sequenceStepIndex (c, 4, 3), of32 % 4) << c;
        EXPECT_EQ (vorn::sequenceStepIndex (c, 1, 3), 0) << c;
    }
}

TEST (SequenceStepIndexTest, FloorDivisionAndPositiveModulo)
{
    const struct { std::int64_t a, b, quotient, remainder; } cases[] = {
        { 7, 4, 1, 3 }, { 8, 4, 2, 0 }, { -1, 4, -1, 3 }, { -4, 4, -1, 0 }, { -5, 4, -2, 3 }, { 0, 6, 0, 0 },
        { std::numeric_limits<std::int64_t>::min(), 6, std::numeric_limits<std::int64_t>::min() / 6 - 1, 4 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (vorn::floorDivide (c.a, c.b), c.quotient) << c.a << " / " << c.b;
        EXPECT_EQ (vorn::positiveModulo (c.a, c.b), c.remainder) << c.a << " mod " << c.b;
    }
}

} // namespace
