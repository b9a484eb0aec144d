#pragma once

namespace vorn::page
{

/** The timer's size check: true when the window should be resized to the stored interface size.
    Both sides are taken as the scale rule stores them, clamped to 70-125 percent, so a window that a
    host holds outside those limits is asked for a new size at most once, not on every tick. An empty
    window (0 wide or high) always asks. */
bool interfaceSizeNeedsResize (int uiScale, int width, int height) noexcept;

} // namespace vorn::page
