/*
 * Compares the generated 32-step tables with their formulas, each worked out in double and
 * narrowed to float so that exact equality can be asked for. Numbers outside shapes 1 to 6 fall
 * back to the sine table.
 */
#include "engine/sounddata/StepTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

TEST (StepTableTest, SineTableIsTheDefaultLfoTable)
{
    const auto table = vorn::makeSineStepTable();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (table[(size_t) i], (float) std::sin (2.0 * pi * i / 32.0)) << i;
    EXPECT_EQ (table[0], 0.0f);
    EXPECT_EQ (table[8], 1.0f);
}

TEST (StepTableTest, GeneratedShapes)
{
    // Step s stands for phase s / 32. Shape 1 at step 31 is 1 - 4 * |0.96875 - 0.5| = -0.875. The
    // shape 3 rows sit on both sides of level changes, such as steps 3 and 4 or 11 and 12.
    const struct { int shape; int step; double expected; } cases[] = {
        { 1, 0, -1.0 }, { 1, 16, 1.0 }, { 1, 8, 0.0 }, { 1, 31, 1.0 - 4.0 * std::abs (31.0 / 32.0 - 0.5) },
        { 2, 0, 1.0 }, { 2, 16, 0.0 }, { 2, 31, 1.0 - 2.0 * 31.0 / 32.0 },
        { 3, 0, -1.0 }, { 3, 3, -1.0 }, { 3, 4, 0.2 }, { 3, 11, 0.8 }, { 3, 12, -0.3 }, { 3, 16, 0.5 },
        { 3, 20, -0.8 }, { 3, 24, 1.0 }, { 3, 27, 1.0 }, { 3, 28, 0.0 }, { 3, 31, 0.0 },
        { 4, 0, -1.0 }, { 4, 16, 1.0 }, { 4, 8, 2.0 * std::pow (std::sin (pi * 0.25), 4.0) - 1.0 },
        { 5, 0, 1.0 }, { 5, 15, 1.0 }, { 5, 16, -1.0 }, { 5, 31, -1.0 },
        { 6, 0, 1.0 }, { 6, 16, 2.0 * std::exp (-3.0) - 1.0 }, { 6, 31, 2.0 * std::exp (-6.0 * 31.0 / 32.0) - 1.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vorn::makeTableShape (c.shape)[(size_t) c.step], (float) c.expected) << "shape " << c.shape << " step " << c.step;
}

TEST (StepTableTest, OtherShapeNumbersGiveTheSineTable)
{
    for (int shape : { 0, 7, -1, 100 })
        EXPECT_EQ (vorn::makeTableShape (shape), vorn::makeSineStepTable()) << shape;
}

} // namespace
