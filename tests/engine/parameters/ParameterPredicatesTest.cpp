/*
 * Checks the functions that classify a parameter by its index: stepped or continuous, route
 * source, oscillator field, extra oscillator switch. Many expected answers are written out here as
 * plain indices or as a column of digits, so moving a table row means updating them too. The last
 * test feeds indices outside the table to the same functions.
 */
#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <string_view>

namespace
{
using namespace vorn;

// The expected stepped answer of every parameter, one character per index ('1' stepped).
constexpr std::string_view steppedColumn =
    "00000000000000001000" // 0-19
    "00000000000110110110" // 20-39
    "11000011100110110110" // 40-59
    "11011011011011010111" // 60-79
    "11000000011011100000" // 80-99
    "00000100000000100000" // 100-119
    "00010000000011111111" // 120-139
    "11111110000111111111" // 140-159
    "11111111111111110000" // 160-179
    "00000000000000000000" // 180-199
    "00000000000000000000" // 200-219
    "00000000000000000000" // 220-239
    "01111111111111111111" // 240-259
    "11111111111110000000" // 260-279
    "00100100110000011000" // 280-299
    "00111000110100001100" // 300-319
    "10001000000111111111" // 320-339
    "111" // 340-342
    ;

// Adjacent literals join into one string, so a digit lost from one row shifts the later answers.
// The length check catches that at compile time and keeps the indexing below in bounds.
static_assert (steppedColumn.size() == static_cast<size_t> (parameterCount));

// parameterCount is the first index past the table. The two extremes would overflow if an offset
// were subtracted or added before the bounds check.
constexpr int outOfRange[] = { INT_MIN, -1000, -1, parameterCount, 1000, INT_MAX };

TEST (ParameterPredicates, SteppedMatchesTheColumnForEveryIndex)
{
    int stepped = 0;

    for (int i = 0; i < parameterCount; ++i)
    {
        const bool expected = steppedColumn[static_cast<size_t> (i)] == '1';
        EXPECT_EQ (isSteppedParameter (i), expected) << i << " " << parameterTable[static_cast<size_t> (i)].id;
        stepped += expected ? 1 : 0;
    }

    // A separate tally of the ones in the column, so a mistaken edit that keeps its length can
    // still be noticed.
    EXPECT_EQ (stepped, 142);
}

TEST (ParameterPredicates, SwitchLookalikesThatAreContinuous)
{
    // Relies on the enumerators from seqGate1 to seqChance32 being consecutive, with nothing
    // stepped between them.
    for (int i = param::seqGate1; i <= param::seqChance32; ++i)
        EXPECT_FALSE (isSteppedParameter (i)) << i;

    for (int i = param::seqTie1; i <= param::seqTie32; ++i)
        EXPECT_TRUE (isSteppedParameter (i)) << i;

    for (int i : { param::aSync, param::bSync, param::cSync, param::dSync, param::eSync, param::fSync,
                   param::aTune, param::bTune, param::cTune, param::dTune, param::eTune, param::fTune,
                   param::depth1, param::depth4, param::depth5, param::depth12 })
        EXPECT_FALSE (isSteppedParameter (i)) << parameterTable[static_cast<size_t> (i)].id;
}

TEST (ParameterPredicates, RouteSourcesAndTheirDestinations)
{
    // A route takes three consecutive indices, source, destination and depth: 31, 32 and 33 for
    // the first. As the total must be 12, these twelve hits leave no room for another source.
    constexpr int sources[] = { 31, 34, 37, 40, 51, 54, 57, 60, 63, 66, 69, 72 };
    int count = 0;

    for (int i = 0; i < parameterCount; ++i)
        count += isRouteSourceParameter (i) ? 1 : 0;

    EXPECT_EQ (count, 12);

    for (int s : sources)
    {
        EXPECT_TRUE (isRouteSourceParameter (s)) << s;
        EXPECT_FALSE (isRouteSourceParameter (s + 1)) << s + 1;   // the destination
        EXPECT_TRUE (isSteppedParameter (s + 1)) << s + 1;
        EXPECT_FALSE (isSteppedParameter (s + 2)) << s + 2;       // the depth
    }

    EXPECT_FALSE (isRouteSourceParameter (param::dst1));
    EXPECT_TRUE (isSteppedParameter (param::dst1));
}

TEST (ParameterPredicates, OscillatorFields)
{
    // The first two oscillators have eight fields each, starting at 0 and 8. The later ones start
    // at 97 with nine, so 132 gives (132 - 97) % 9 = 8.
    struct Case { int index; int field; };
    constexpr Case cases[] = {
        { 0, 0 }, { 7, 7 }, { 8, 0 }, { 15, 7 }, { 16, -1 }, { 96, -1 },
        { 97, 0 }, { 104, 7 }, { 105, 8 }, { 106, 0 }, { 124, 0 }, { 132, 8 }, { 133, -1 }, { 342, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (oscillatorFieldIndex (c.index), c.field) << c.index;

    // The field names the same kind of control in every oscillator: the id is the oscillator letter
    // followed by the field's suffix.
    for (int i = 0; i < parameterCount; ++i)
    {
        const int field = oscillatorFieldIndex (i);
        if (field < 0)
            continue;

        // Field 8, the enable switch, is absent from the first two oscillators, so its reference
        // is cEnabled; other fields compare with the first oscillator. Index 106 is field 0 and is
        // compared with aScan.
        const int reference = field == 8 ? param::cEnabled : param::aScan + field;
        EXPECT_EQ (std::string_view (parameterTable[static_cast<size_t> (i)].id).substr (1),
                   std::string_view (parameterTable[static_cast<size_t> (reference)].id).substr (1)) << i;
    }
}

TEST (ParameterPredicates, ExtraOscillatorEnableSwitches)
{
    for (int i = 0; i < parameterCount; ++i)
    {
        const bool expected = i == param::cEnabled || i == param::dEnabled || i == param::eEnabled || i == param::fEnabled;
        EXPECT_EQ (isExtraOscEnabledParameter (i), expected) << i;
    }
}

TEST (ParameterPredicates, AnyIntOutsideTheTableIsNothing)
{
    // The field lookup answers -1 here because 0 is a valid field.
    for (int i : outOfRange)
    {
        EXPECT_FALSE (isSteppedParameter (i)) << i;
        EXPECT_FALSE (isExtraOscEnabledParameter (i)) << i;
        EXPECT_FALSE (isRouteSourceParameter (i)) << i;
        EXPECT_EQ (oscillatorFieldIndex (i), -1) << i;
    }
}

} // namespace
