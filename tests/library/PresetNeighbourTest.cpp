/*
 * Checks stepping to the previous or next row of a list with a table of position, row count and
 * direction, including an empty list and a position outside the list.
 */
#include "library/PresetNeighbour.h"

#include <gtest/gtest.h>

namespace
{

TEST (PresetNeighbour, PreviousAndNextTable)
{
    struct Row { int current, count; bool forward; int row; };
    const Row rows[] = {
        { 2, 5, false, 1 }, { 2, 5, true, 3 },
        { 0, 5, false, 4 }, { 4, 5, true, 0 },    // both wrap around
        { -1, 5, false, 4 }, { -1, 5, true, 0 },  // loaded entry filtered out: "<" last, ">" first
        { 0, 1, false, 0 }, { 0, 1, true, 0 },
        { -1, 0, false, -1 }, { -1, 0, true, -1 }, // no rows: nothing
    };
    // The message shows the inputs, such as 4/5 >, since all rows share one expectation.
    for (const auto& row : rows)
        EXPECT_EQ (vorn::browser::neighbourPresetRow (row.current, row.count, row.forward), row.row)
            << row.current << "/" << row.count << (row.forward ? " >" : " <");
}

} // namespace
