/*
 * Checks how the numeric codes stored in a route become parameter indices. The flat routing table
 * is compared entry by entry, the per-route indices are compared with the numbered ids and mapped
 * back, and the last tests cover how four target codes reduce to one parameter and which labels
 * the codes carry. Expected parameters are written as ids and looked up, so the tests follow the
 * table if rows move.
 */
#include <gtest/gtest.h>

#include "engine/parameters/ParameterTable.h"
#include "engine/routes/RouteCodes.h"
#include "engine/parameters/RoutingTable.h"

#include <limits>
#include <set>
#include <string>

namespace
{
// An unknown id gives -1 and raises no error here, so ids in these tests must be spelled exactly
// as in the table.
int idx (const char* id) { return vorn::findParameterIndex (id); }

// The target entries follow one another in groups. Main code n sits at entry 18 + n, C-F code n at
// 41 + n, interaction code n at 73 + n and effects code n at 77 + n. Main code 15 is therefore
// entry 33, aTune, and effects code 20 is entry 97, verbMix.
TEST (RoutingTableTest, TargetCodesReachTheNamedParameters)
{
    // routing-table entry, parameter id
    const struct { int entry; const char* id; } cases[] = {
        { 2, "src1" }, { 5, "src4" }, { 6, "src5" }, { 13, "src12" },
        { 14, "lfoRate" }, { 15, "lfo2Rate" }, { 16, "lfo3Rate" },
        { 18, "aScan" }, { 23, "aPD" }, { 24, "bScan" }, { 29, "bPD" }, { 30, "pm" }, { 31, "fm" }, { 32, "ring" },
        { 33, "aTune" }, { 34, "bTune" }, { 35, "aLevel" }, { 36, "bLevel" }, { 37, "sub" }, { 38, "noise" },
        { 39, "lfoRate" }, { 40, "lfo2Rate" }, { 41, "lfo3Rate" },
        { 42, "cScan" }, { 49, "cLevel" }, { 50, "dScan" }, { 56, "dTune" }, { 58, "eScan" }, { 66, "fScan" },
        { 73, "fLevel" },
        { 74, "aExtraPM" }, { 75, "aExtraFM" }, { 76, "bExtraPM" }, { 77, "bExtraFM" },
        { 78, "filter1Cutoff" }, { 81, "filter1Mix" }, { 82, "filter2Cutoff" }, { 85, "filter2Mix" },
        { 86, "distDrive" }, { 88, "distMix" }, { 89, "modFxRate" }, { 90, "modFxDepth" }, { 91, "modFxMix" },
        { 92, "delayTime" }, { 93, "delayFeedback" }, { 94, "delayMix" }, { 95, "verbSize" }, { 96, "verbDecay" },
        { 97, "verbMix" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::routingTable[(size_t) c.entry], idx (c.id)) << "entry " << c.entry;

    // These entries hold 0, which is also the index of aScan, so the value alone does not tell
    // them from a real target.
    EXPECT_EQ (vorn::routingTable[0], 0);
    EXPECT_EQ (vorn::routingTable[1], 0);
    EXPECT_EQ (vorn::routingTable[17], 0);
}

TEST (RoutingTableTest, EightyDistinctTargetsNeverSwitchesOrEnables)
{
    // The set drops duplicates, so a size of 80 means 80 different parameters: 24 main, 32 C-F, 4
    // interaction and 20 effects targets.
    std::set<int> targets (vorn::routeTargetParameters.begin(), vorn::routeTargetParameters.end());
    EXPECT_EQ (targets.size(), 80u);
    for (const char* never : { "cEnabled", "dEnabled", "eEnabled", "fEnabled", "route", "filter1On", "src1", "depth1" })
        EXPECT_EQ (targets.count (idx (never)), 0u) << never;

    // Routes count from 0 in code and from 1 in ids, so route 2 must give src3.
    for (int r = 0; r < vorn::routeCount; ++r)
        EXPECT_EQ (vorn::routeSourceParameters[(size_t) r], idx (("src" + std::to_string (r + 1)).c_str()));
}

TEST (RoutingTableTest, RouteParametersByRoute)
{
    for (int r = 0; r < vorn::routeCount; ++r)
    {
        const auto n = std::to_string (r + 1);
        const auto p = vorn::routeParameters (r);
        EXPECT_EQ (p.source, idx (("src" + n).c_str()));
        EXPECT_EQ (p.mainTarget, idx (("dst" + n).c_str()));
        EXPECT_EQ (p.depth, idx (("depth" + n).c_str()));
        EXPECT_EQ (p.extraTarget, idx (("extDst" + n).c_str()));
        EXPECT_EQ (p.interactionTarget, idx (("depthDst" + n).c_str()));
        EXPECT_EQ (p.mute, idx (("mute" + n).c_str()));
        EXPECT_EQ (p.fxTarget, idx (("fxDst" + n).c_str()));
        // The reverse lookup must bring each of the seven indices back to the same route.
        for (int index : { p.source, p.mainTarget, p.depth, p.extraTarget, p.interactionTarget, p.mute, p.fxTarget })
            EXPECT_EQ (vorn::routeOfParameter (index), r);
    }
    // Twelve routes with seven parameters make 84. As the loop above already accounts for those, a
    // higher count would mean that an unrelated parameter is taken for part of a route.
    int routeParameterCount = 0;
    for (int i = 0; i < vorn::parameterCount; ++i)
        routeParameterCount += vorn::routeOfParameter (i) >= 0 ? 1 : 0;
    EXPECT_EQ (routeParameterCount, 84);
}

// Codes are tried in the order effects, interaction, C-F, main, and one that reads 0 passes the
// choice on. In the row with 2.9, the other three truncate to 0, so main code 2 decides and gives
// aAsym. An interaction code of 7 is held at 4, which gives bExtraFM.
TEST (RoutingTableTest, EffectiveTargetPrecedenceAndTruncation)
{
    // Converting NaN to an integer is undefined in C++, so the last row pins the result: it reads
    // as code 0 in all four places and ends at aScan.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // dst, extDst, depthDst, fxDst, expected parameter id
    const struct { float dst, ext, interaction, fx; const char* id; } cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f, "aScan" },
        { 15.0f, 0.0f, 0.0f, 0.0f, "aTune" },
        { 15.0f, 5.0f, 0.0f, 3.0f, "filter1Drive" },   // effects win over C-F
        { 15.0f, 5.0f, 2.0f, 0.0f, "aExtraFM" },       // interaction wins over C-F
        { 15.0f, 5.0f, 0.0f, 0.0f, "cFold" },          // C-F wins over main
        { 15.0f, 0.0f, 4.0f, 20.0f, "verbMix" },
        { 2.9f, -0.5f, 0.999f, -0.5f, "aAsym" },       // 2.9 reads 2, -0.5 reads 0
        { 23.99f, 32.5f, 0.0f, 0.0f, "fLevel" },       // codes above their range are clamped
        { 99.0f, 0.0f, 0.0f, 0.0f, "lfo3Rate" },
        { -3.0f, 0.0f, 7.0f, 0.0f, "bExtraFM" },
        { nan, nan, nan, nan, "aScan" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (vorn::routeTargetParameter (c.dst, c.ext, c.interaction, c.fx), idx (c.id))
            << c.dst << " " << c.ext << " " << c.interaction << " " << c.fx;
}

TEST (RoutingTableTest, CodeNames)
{
    // Labels are indexed by code, so moving one would mislabel stored routes. Main code 15 reads
    // "A / pitch" here and resolves to aTune above, and interaction code 0 is named for passing
    // the choice on.
    EXPECT_STREQ (vorn::modSourceNames[7], "Random / hold");
    EXPECT_STREQ (vorn::modSourceNames[14], "Mod envelope 2");
    EXPECT_STREQ (vorn::sourceShortNames[2], "Env 1");
    EXPECT_STREQ (vorn::sourceShortNames[13], "Sequence");
    EXPECT_STREQ (vorn::routeTargetNames[15], "A / pitch");
    EXPECT_STREQ (vorn::routeTargetNames[23], "LFO 3 rate");
    EXPECT_STREQ (vorn::interactionTargetNames[0], "Use previous target");
}

} // namespace
