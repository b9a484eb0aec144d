/*
 * Checks the page's repaint bookkeeping: a gate that compares the shown values with the previous
 * ones, and a per-tick log that counts noted components past the number it records.
 */
#include "editor/RepaintGate.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using vorn::page::RepaintGate;
using vorn::page::TickRepaintLog;

TEST (RepaintGate, AnswersTrueOnlyWhenTheShownValuesChange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RepaintGate<2> gate;
    struct Step { RepaintGate<2>::Key key; bool repaint; };
    const Step steps[] = {
        { { 0.0, 1.0 }, true },   // the first look always draws
        { { 0.0, 1.0 }, false },
        { { 0.0, 1.5 }, true },
        { { nan, 1.5 }, true },
        { { nan, 1.5 }, false },  // a NaN that stays NaN is no change
        { { -0.0, 1.5 }, true },
        { { 0.0, 1.5 }, true },   // -0 and +0 are told apart
        { { 0.0, 1.5 }, false },
    };
    // The gate remembers the key from the previous call, so the order of the steps matters.
    for (size_t i = 0; i < std::size (steps); ++i)
        EXPECT_EQ (gate.changed (steps[i].key), steps[i].repaint) << i;
    gate.invalidate();
    // The key equals the last one in the table, so the true answer comes from invalidate alone.
    EXPECT_TRUE (gate.changed ({ 0.0, 1.5 }));
}

TEST (RepaintGate, TickLogCountsBeyondItsRecord)
{
    TickRepaintLog log;
    std::array<juce::Component, 10> components;
    // Ten notes against a record of eight, so indices 0 to 7 hold pointers.
    for (auto& c : components)
        log.note (c);
    EXPECT_EQ (log.size(), 10);
    EXPECT_EQ (log.at (0), &components[0]);
    EXPECT_EQ (log.at (7), &components[7]);
    EXPECT_EQ (log.at (8), nullptr); // counted, not recorded
    log.clear();
    EXPECT_EQ (log.size(), 0);
    EXPECT_EQ (log.at (0), nullptr);
}

} // namespace
