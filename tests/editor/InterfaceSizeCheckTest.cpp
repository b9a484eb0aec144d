#include "editor/InterfaceSizeCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using vorn::page::interfaceSizeNeedsResize;

// What the window's scale rule stores for a window size.
int storedScaleFor (int width, int height)
{
    const float s = std::min ((float) height / 940.0f, (float) width / 1380.0f);
    return std::clamp ((int) std::lround (s * 100.0f), 70, 125);
}

TEST (InterfaceSizeCheck, EveryStoredSizeMatchesItsOwnWindow)
{
    for (int scale = 70; scale <= 125; ++scale)
        EXPECT_FALSE (interfaceSizeNeedsResize (scale, scale * 1380 / 100, scale * 940 / 100)) << scale;
}

TEST (InterfaceSizeCheck, Table)
{
    struct Row { int uiScale, width, height; bool resize; };
    const Row rows[] = {
        { 100, 1380, 940, false }, { 125, 1380, 940, true }, { 100, 1725, 1175, true },
        { 70, 600, 400, false },   // window held below the limits: stored 70, shown 43 -> 70
        { 125, 4000, 3000, false }, // held above: shown 290 -> 125
        { 50, 600, 400, false },    // a stored value outside the limits counts clamped too
        { 100, 600, 400, true },    // a real change still asks once
        { 100, 0, 0, true },
    };
    for (const auto& row : rows)
        EXPECT_EQ (interfaceSizeNeedsResize (row.uiScale, row.width, row.height), row.resize)
            << row.uiScale << " " << row.width << "x" << row.height;
}

TEST (InterfaceSizeCheck, ForcedSmallWindowAsksNoSecondResize)
{
    // A size of 100 % is restored; the host refuses the resize and keeps 600 x 400.
    int uiScale = 100, requests = 0;
    const int width = 600, height = 400;
    for (int tick = 0; tick < 24; ++tick)
    {
        if (interfaceSizeNeedsResize (uiScale, width, height))
        {
            ++requests;
            uiScale = storedScaleFor (width, height); // the host's size comes back through resized()
        }
    }
    EXPECT_EQ (requests, 1);
    EXPECT_EQ (uiScale, 70);
}

} // namespace
