#pragma once

namespace vorn::browser
{

/** The row that "<" (forward false) or ">" (forward true) loads among `count` shown rows, with
    `currentRow` the loaded entry's row or -1 when it is not shown; -1 when no row is shown. Both wrap
    around: "<" from a hidden entry loads the last row, ">" the first. */
constexpr int neighbourPresetRow (int currentRow, int count, bool forward) noexcept
{
    if (count <= 0)
        return -1;
    if (currentRow >= count)
        currentRow = -1;
    if (forward)
        return (currentRow + 1) % count;
    return ((currentRow < 0 ? 0 : currentRow) + count - 1) % count;
}

} // namespace vorn::browser
