/*
 * Checks the largest magnitude found in a block and the clip decision made from it, over a table
 * of short signals that includes empty and non-finite ones.
 */
#include <gtest/gtest.h>

#include "engine/exchange/BlockPeak.h"

#include <limits>
#include <vector>

namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST (BlockPeakTest, KnownSignals)
{
    const struct { const char* name; std::vector<float> samples; float peak; bool clips; } cases[] = {
        { "empty", {}, 0.0f, false },
        { "silence", { 0.0f, -0.0f, 0.0f }, 0.0f, false },
        { "negative peak", { 0.25f, -0.9f, 0.5f }, 0.9f, false },
        { "just below full scale", { 0.999f, -0.5f }, 0.999f, false },
        { "full scale", { 0.1f, -1.0f }, 1.0f, true },
        { "over", { 0.3f, 1.75f, -1.5f }, 1.75f, true },
        { "NaN counts as full scale", { 0.2f, nan, 0.1f }, 1.0f, true },
        { "infinity counts as full scale", { -inf, 0.3f }, 1.0f, true },
        { "a louder sample beats a NaN", { nan, 3.0f }, 3.0f, true },
    };
    for (const auto& c : cases)
    {
        // The empty case passes a count of 0 with a data pointer that may be null.
        const float peak = vorn::blockPeak (c.samples.data(), (int) c.samples.size());
        EXPECT_EQ (peak, c.peak) << c.name;
        // Judges the computed peak, not the table's: 0.999 must not clip, exactly 1.0 must.
        EXPECT_EQ (vorn::peakClips (peak), c.clips) << c.name;
    }
}

} // namespace
