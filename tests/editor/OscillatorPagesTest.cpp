/*
 * Checks the rules for the optional oscillators C to F. Four enable values become a bit mask, and
 * the mask decides the selector items, which oscillator is added next and which page may be shown.
 * B is listed for every mask and is the page to fall back on.
 */
#include "editor/OscillatorPages.h"

#include <gtest/gtest.h>

namespace
{

using namespace vorn::page;

constexpr int C = 1, D = 2, E = 4, F = 8;

TEST (OscillatorPages, EnableParametersAndMask)
{
    // The enable parameters lie 9 apart: page 2 is 105, page 5 is 105 + 3 * 9 = 132.
    EXPECT_EQ (oscillatorEnableParameter (2), 105);
    EXPECT_EQ (oscillatorEnableParameter (3), 114);
    EXPECT_EQ (oscillatorEnableParameter (4), 123);
    EXPECT_EQ (oscillatorEnableParameter (5), 132);
    // An enable counts as on from 0.5, so 0.49 leaves D out.
    EXPECT_EQ (oscillatorMaskFromEnables ({ 0.5f, 0.49f, 1.0f, 0.0f }), C | E);
    EXPECT_EQ (oscillatorMaskFromEnables ({ 1.0f, 1.0f, 1.0f, 1.0f }), allExtraOscillators);
}

TEST (OscillatorPages, MaskToSelectorItemsAndAdd)
{
    struct Row { int mask; std::vector<SelectorItem> items; int toAdd; };
    const Row rows[] = {
        { 0, { { "OSC B", 2 } }, 2 },
        { C | E, { { "OSC B", 2 }, { "OSC C", 3 }, { "OSC E", 5 } }, 3 }, // adds D, the first inactive
        { D | F, { { "OSC B", 2 }, { "OSC D", 4 }, { "OSC F", 6 } }, 2 },
        { C | D | E, { { "OSC B", 2 }, { "OSC C", 3 }, { "OSC D", 4 }, { "OSC E", 5 } }, 5 },
        { allExtraOscillators, { { "OSC B", 2 }, { "OSC C", 3 }, { "OSC D", 4 }, { "OSC E", 5 }, { "OSC F", 6 } }, -1 },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (oscillatorSelectorItems (row.mask), row.items) << row.mask;
        EXPECT_EQ (oscillatorToAdd (row.mask), row.toAdd) << row.mask;
    }
    EXPECT_EQ (oscillatorAddedText (3), "Oscillator D added. Choose Shape, tune or draw its wave.");
}

TEST (OscillatorPages, ShownPageFallsBackToB)
{
    // Pages count from 0 while selector items count from 1, so page 3 is D, item 4.
    struct Row { int requested, mask, shown; };
    const Row rows[] = {
        { 1, 0, 1 }, { 3, D, 3 }, { 3, C, 1 }, // removing the shown D returns to B
        { 5, allExtraOscillators, 5 }, { 0, allExtraOscillators, 1 }, { 6, allExtraOscillators, 1 }, { -1, 0, 1 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (shownOscillatorPage (row.requested, row.mask), row.shown) << row.requested << " " << row.mask;
}

} // namespace
