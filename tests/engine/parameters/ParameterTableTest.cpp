/*
 * Checks the static parameter table that the rest of the engine indexes by position. One test
 * walks the rows for range, id and name rules, others pin fixed positions and defaults, and the
 * rest cover lookup by id and the parameter count of each state version. Row order matters
 * throughout, because constants, route formulas and version counts all refer to rows by number.
 */
#include "engine/parameters/ParameterPredicates.h"
#include "engine/parameters/ParameterTable.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <set>
#include <string>

namespace
{
using namespace vorn;

// Does no bounds check of its own, so callers must stay within 0 to parameterCount - 1.
const ParameterInfo& row (int i) { return parameterTable[static_cast<size_t> (i)]; }

// A fractional value differs from its floor, so 2.5 gives 2 and fails, while -12 passes.
bool isWhole (float v) { return std::floor (v) == v; }

TEST (ParameterTable, EveryRowKeepsTheInvariants)
{
    // Both sets live across the whole loop, so a repeat is reported at the later of the two rows
    // that share the text.
    std::set<std::string> ids, names;

    for (int i = 0; i < parameterCount; ++i)
    {
        const auto& r = row (i);
        const std::string id = r.id, name = r.name;
        SCOPED_TRACE (std::to_string (i) + " " + id);

        // The range must have some width, but a default may sit on either end of it.
        EXPECT_LT (r.min, r.max);
        EXPECT_LE (r.min, r.defaultValue);
        EXPECT_LE (r.defaultValue, r.max);

        EXPECT_TRUE (ids.insert (id).second) << "duplicate id";
        EXPECT_TRUE (names.insert (name).second) << "duplicate name";

        // ASSERT leaves the test at an empty id, so the first character is read only when there is
        // one.
        ASSERT_FALSE (id.empty());
        EXPECT_LE (id.size(), 16u);
        // The cast matters because the cctype functions are undefined for negative char values.
        EXPECT_TRUE (std::islower (static_cast<unsigned char> (id[0])));
        for (char c : id)
            EXPECT_TRUE (std::isalnum (static_cast<unsigned char> (c))) << c;

        EXPECT_FALSE (name.empty());
        EXPECT_LE (name.size(), 30u);
        for (char c : name)
            EXPECT_TRUE (c >= 0x20 && c < 0x7f) << "non-ASCII or control character";

        // Stepped parameters jump between codes instead of gliding, so a fractional end or default
        // would fall between two codes.
        if (isSteppedParameter (i))
        {
            EXPECT_TRUE (isWhole (r.min));
            EXPECT_TRUE (isWhole (r.max));
            EXPECT_TRUE (isWhole (r.defaultValue));
        }
    }
}

TEST (ParameterTable, EndsAndNotableDefaults)
{
    // The size and the two end rows together catch a row that is added, dropped or moved past
    // either end.
    EXPECT_EQ (parameterTable.size(), 343u);
    EXPECT_STREQ (row (0).id, "aScan");
    EXPECT_STREQ (row (342).id, "fxDst12");

    // The comparison is exact, so the table has to hold the float nearest to this quotient and not
    // a shortened decimal.
    EXPECT_EQ (row (param::cScan).defaultValue, 2.0f / 3.0f);
    EXPECT_EQ (row (param::eScan).defaultValue, 1.0f / 3.0f);
    EXPECT_EQ (row (param::dScan).defaultValue, 1.0f);
    EXPECT_EQ (row (param::fScan).defaultValue, 0.0f);
    EXPECT_EQ (row (param::gain).defaultValue, -12.0f);
    EXPECT_STREQ (row (param::route).name, "Route: 0 B>A / 1 A>B");
}

// Route r owns source, destination and depth in two blocks, then one parameter in each of four later groups.
TEST (ParameterTable, RouteParametersSitWhereTheRouteFormulaSays)
{
    for (int r = 1; r <= 12; ++r)
    {
        // Routes 1 to 4 lie in one block and 5 to 12 in another, three rows apiece. Route 6, for
        // example, starts at src5 + 3 * (6 - 5), three rows after src5.
        const int source = r <= 4 ? param::src1 + 3 * (r - 1) : param::src5 + 3 * (r - 5);
        const std::string n = std::to_string (r);
        SCOPED_TRACE ("route " + n);

        EXPECT_EQ (row (source).id, "src" + n);
        EXPECT_EQ (row (source + 1).id, "dst" + n);
        EXPECT_EQ (row (source + 2).id, "depth" + n);
        // These four groups have one row per route: extDst from 133, depthDst from 151, mute from
        // 163 and fxDst from 331, which puts fxDst12 on the last row, 342.
        EXPECT_EQ (row (132 + r).id, "extDst" + n);
        EXPECT_EQ (row (150 + r).id, "depthDst" + n);
        EXPECT_EQ (row (162 + r).id, "mute" + n);
        EXPECT_EQ (row (330 + r).id, "fxDst" + n);
    }
}

TEST (ParameterTable, FindByIdIsExactAndCaseSensitive)
{
    for (int i = 0; i < parameterCount; ++i)
    {
        EXPECT_EQ (findParameterIndex (std::string_view (row (i).id)), i);
        EXPECT_EQ (findParameterIndex (juce::String (row (i).id)), i);
    }

    // Covers the empty text, wrong case, stray spaces, a cut-off id, a route number past 12 and a
    // display name in place of an id.
    for (const char* unknown : { "", "ascan", "AScan", "aScan ", " aScan", "aSca", "fxDst13", "Filter 1 cutoff Hz" })
    {
        EXPECT_EQ (findParameterIndex (unknown), -1) << unknown;
        EXPECT_EQ (findParameterIndex (std::string (unknown)), -1) << unknown;
        EXPECT_EQ (findParameterIndex (juce::String (unknown)), -1) << unknown;
    }

    EXPECT_EQ (findParameterIndex (static_cast<const char*> (nullptr)), -1);
    EXPECT_EQ (findParameterIndex ("delayOn"), param::delayOn);

    // An id followed by an embedded NUL is a different text, not a prefix match.
    EXPECT_EQ (findParameterIndex (std::string_view ("aScan\0x", 7)), -1);
}

TEST (ParameterTable, StateVersionCounts)
{
    // Entry version - 1 belongs to that version. The counts only grow, and the last one equals the
    // full table size, so rows added later need a new entry.
    const int expected[] = { 44, 75, 94, 97, 133, 151, 163, 175, 282, 288, 343 };

    for (int version = 1; version <= 11; ++version)
        EXPECT_EQ (versionParameterCount (version), expected[version - 1]) << version;

    // Versions outside 1 to 11 count as zero parameters. The extreme integers make sure the range
    // is tested before any arithmetic that could overflow.
    for (int version : { INT_MIN, -1, 0, 12, INT_MAX })
        EXPECT_EQ (versionParameterCount (version), 0) << version;
}

} // namespace
