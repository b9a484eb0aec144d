// The rules every finished factory record keeps, set by set: values in range, the constraints and
// counts of each set, true feature tags, and no two sounds alike. A digest of the whole library pins it.
#include "library/FactoryCalibratedGains.h"
#include "tests/library/FactoryEntryRecord.h"
#include "library/FactoryEntryTags.h"
#include "library/FactoryLibrary.h"
#include "library/FactoryTableRecord.h"

#include "engine/banks/BuiltInShapes.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

namespace
{
using namespace vorn;
using namespace vorn::param;

using vorn::testing::entryRecord;

// Entry numbers, so each is 6 more than the record's index in the library. These records are
// replaced after the earlier sets are built, so they need not keep the rules of the set whose
// place they hold.
const std::set<int> revisedEntries { 24, 25, 28, 34, 41, 47, 58, 112, 119, 128, 145, 161, 167, 205, 215, 218, 225, 252,
                                     302, 329, 330, 333, 359, 360, 365, 366, 367, 371, 373, 375, 376, 377, 385 };

// A new record starts with its gain at -20, not at the parameter table's default, so an untouched
// gain must not count as an override.
float defaultOf (int index) { return index == gain ? -20.0f : parameterTable[(size_t) index].defaultValue; }

// Counts the parameters from first to last, both included, that are not at their starting value.
// The comparison is exact, which works because an untouched parameter holds the very same float.
int differingParameters (const FactoryPreset& r, int first, int last)
{
    int n = 0;
    for (int i = first; i <= last; ++i)
        n += r.params[(size_t) i] != defaultOf (i) ? 1 : 0;
    return n;
}

// True when the table equals, value for value, one of the shapes 0-6 of makeTableShape or one of
// the shapes 0-9 of shapeValue. A table that differs in a single step counts as a shape of its
// own.
bool isStandardShape (const StepTable& t)
{
    for (int code = 0; code <= 6; ++code)
        if (t == makeTableShape (code))
            return true;
    for (int shape = 0; shape <= 9; ++shape)
    {
        StepTable s {};
        // Samples at j / 32, so step 16 is at 0.5 and the last step at 0.96875; position 1.0 is
        // not read.
        for (int j = 0; j < 32; ++j)
            s[(size_t) j] = shapeValue (shape, j / 32.0, true);
        if (t == s)
            return true;
    }
    return false;
}

// The routes (1-12) from a source, as (route, depth).
std::vector<std::pair<int, float>> routesFrom (const FactoryPreset& r, int source)
{
    // The two lists run in parallel: the same k must name the source and the depth of one route.
    // With src3 at 11, a search for source 11 gives route 3 and the value of depth3.
    constexpr int sources[12] { src1, src2, src3, src4, src5, src6, src7, src8, src9, src10, src11, src12 };
    constexpr int depths[12] { depth1, depth2, depth3, depth4, depth5, depth6, depth7, depth8, depth9, depth10, depth11, depth12 };
    std::vector<std::pair<int, float>> found;
    for (int k = 0; k < 12; ++k)
        if ((int) r.params[(size_t) sources[k]] == source)
            found.push_back ({ k + 1, r.params[(size_t) depths[k]] });
    return found;
}
} // namespace

TEST (FactoryInvariantsTest, FeatureTagsAreTrue)
{
    // Starts at 6 because the initial entries have no record for entryRecord to return.
    for (int entry = 6; entry < factoryEntryCount; ++entry)
    {
        const auto& p = entryRecord (entry).params;
        // The checks go one way: a tag demands its setting, but a record may have the delay on
        // without carrying the tag.
        const auto has = [entry] (const char* tag) { return factoryEntryHasTag (entry, tag); };
        const std::string name = factoryEntryName (entry);
        if (has ("Delay")) EXPECT_EQ (p[delayOn], 1.0f) << name;
        if (has ("Reverb")) EXPECT_EQ (p[verbOn], 1.0f) << name;
        if (has ("Distorted")) EXPECT_EQ (p[distOn], 1.0f) << name;
        if (has ("Filtered")) EXPECT_TRUE (p[filter1On] == 1.0f || p[filter2On] == 1.0f) << name;
        // The three effect tags share one switch and differ by mode: 0 for chorus, 1 for flanger,
        // 2 for phaser. A record can therefore be true to just one of them.
        if (has ("Chorus")) EXPECT_TRUE (p[modFxOn] == 1.0f && p[modFxMode] == 0.0f) << name;
        if (has ("Flanger")) EXPECT_TRUE (p[modFxOn] == 1.0f && p[modFxMode] == 1.0f) << name;
        if (has ("Phaser")) EXPECT_TRUE (p[modFxOn] == 1.0f && p[modFxMode] == 2.0f) << name;
        if (has ("Unison")) EXPECT_GE (p[unisonVoices], 1.0f) << name;
        if (has ("Mono")) EXPECT_GE (p[voiceMode], 1.0f) << name;
        if (has ("Glide")) EXPECT_GT (p[glide], 0.0f) << name;
        if (has ("Noise")) EXPECT_GT (p[noise], 0.0f) << name;
    }
}

TEST (FactoryInvariantsTest, NoTwoSoundsAreAlike)
{
    using Sound = std::tuple<std::array<float, parameterCount>, int, int, std::array<std::int32_t, 4>, bool, std::array<StepTable, 3>, bool, StepTable>;
    // The tuple leaves out names, descriptions, LFO shape codes and contours. Two records that
    // differ in nothing else count as alike, so a renamed copy fails.
    std::set<Sound> seen;
    for (int entry = 6; entry < factoryEntryCount; ++entry)
    {
        const auto& r = entryRecord (entry);
        EXPECT_TRUE (seen.insert ({ r.params, r.bankA, r.bankB, r.banksCDEF, r.hasLfoTables, r.lfoTables, r.hasSeqTable, r.seq }).second)
            << factoryEntryName (entry);
    }
}

TEST (FactoryInvariantsTest, BaseSet)
{
    // A separate build of the first stage, so this count covers the 60 base records as they were
    // before the revision. The loop below reads the finished library instead.
    FactoryLibrary base;
    appendBaseFactoryPresets (base);
    int bankAZero = 0;
    for (const auto& r : base)
        bankAZero += r.bankA == 0 ? 1 : 0;
    EXPECT_EQ (bankAZero, 17);

    int bankBZero = 0, sineLfo = 0, surviving = 0;
    for (int entry = 6; entry < 66; ++entry)
    {
        const auto& r = entryRecord (entry);
        EXPECT_GE (r.bankA, 0); EXPECT_LE (r.bankA, 5);
        EXPECT_GE (r.bankB, 0); EXPECT_LE (r.bankB, 5);
        // Revised records still had to pass the bank ranges above but are left out of the counts.
        // Seven of the entries 6-65 are revised, which gives the 53 expected below.
        if (revisedEntries.count (entry) != 0)
            continue;
        ++surviving;
        bankBZero += r.bankB == 0 ? 1 : 0;
        sineLfo += r.lfo1Shape == 0 ? 1 : 0;
        EXPECT_GE (r.lfo1Shape, 0); EXPECT_LE (r.lfo1Shape, 4);
        // 4 to 9 overrides among parameters 0-42 (the gain apart), nothing above.
        const int own = differingParameters (r, 0, 42);
        EXPECT_GE (own, 4) << r.name;
        EXPECT_LE (own, 9) << r.name;
        // The two ranges stop at 42 and start again at 44, so parameter 43 is in neither count.
        EXPECT_EQ (differingParameters (r, 44, parameterCount - 1), 0) << r.name;
        EXPECT_EQ ((int) r.params[src1], 1) << r.name;
        EXPECT_EQ ((int) r.params[src2], 2) << r.name;
    }
    EXPECT_EQ (surviving, 53);
    EXPECT_EQ (bankBZero, 37);
    EXPECT_EQ (sineLfo, 38);
}

TEST (FactoryInvariantsTest, CharacterSet)
{
    // Entries 66-85 are the 20 records of the second stage.
    for (int entry = 66; entry < 86; ++entry)
    {
        const auto& r = entryRecord (entry);
        // Shape 2 is the one code in 0-6 that LFO 1 may not use in this set.
        EXPECT_TRUE (r.lfo1Shape == 0 || r.lfo1Shape == 1 || (r.lfo1Shape >= 3 && r.lfo1Shape <= 6)) << r.name;
        EXPECT_TRUE (r.lfo2Shape == 0 || r.lfo2Shape == 1) << r.name;
        EXPECT_GE (r.bankA, 0); EXPECT_LE (r.bankA, 5);
        EXPECT_GE (r.bankB, 0); EXPECT_LE (r.bankB, 5);
        EXPECT_EQ (differingParameters (r, 93, parameterCount - 1), 0) << r.name;
        EXPECT_NE (std::string (r.description), "") << r.name;
        EXPECT_EQ ((int) r.params[src11], 11);
        EXPECT_EQ ((int) r.params[src12], 12);
        int steps = 0;
        // Ends as the position of the last non-zero step, counted from 1. Values at j = 0 and j =
        // 7 give 8, with the zeros between them included; an all-zero table gives 0.
        for (int j = 0; j < 32; ++j)
            steps = r.seq[(size_t) j] != 0.0f ? j + 1 : steps;
        // No value may lie beyond the sequence length: with seqSteps at 8, steps j = 8 to 31 must
        // be zero.
        EXPECT_LE (steps, (int) r.params[seqSteps]) << r.name;
    }
}

TEST (FactoryInvariantsTest, TableSet)
{
    // Reads the constant table, not the finished library, so neither the revision nor the reset of
    // the upper parameters has touched these rows.
    const auto& table = getFactoryPresetTable();
    std::set<std::string> descriptions;
    int nonZeroSequences = 0;
    for (int k = 0; k < factoryTableCount; ++k)
    {
        const auto& row = table[(size_t) k];
        const int entry = firstFactoryTableEntry + k;
        descriptions.insert (row.description);
        // The rows hold plain zeros above parameter 93. The real defaults are filled in later,
        // when the library is built, so a value put here would be lost.
        for (int i = 94; i < parameterCount; ++i)
            EXPECT_EQ (row.params[(size_t) i], 0.0f);
        EXPECT_GE (row.params[gain], -18.74f) << row.name;
        EXPECT_LE (row.params[gain], 0.0f) << row.name;

        // The four performance routes.
        const auto& p = row.params;
        EXPECT_EQ (p[src7], 9.0f); EXPECT_EQ (p[src8], 10.0f); EXPECT_EQ (p[src11], 11.0f); EXPECT_EQ (p[src12], 12.0f);
        // Destinations are whole codes stored as floats, so exact comparison is right here and in
        // the checks below.
        EXPECT_TRUE (p[dst7] == 4.0f || p[dst7] == 5.0f || p[dst7] == 12.0f) << row.name;
        EXPECT_TRUE (p[dst8] == 0.0f || p[dst8] == 3.0f || p[dst8] == 13.0f) << row.name;
        EXPECT_TRUE (p[dst11] >= 0.0f && p[dst11] <= 5.0f) << row.name;
        EXPECT_TRUE (p[dst12] == 6.0f || (p[dst12] >= 11.0f && p[dst12] <= 14.0f)) << row.name;
        EXPECT_TRUE (p[depth7] >= 0.1f && p[depth7] <= 0.3f) << row.name;
        EXPECT_TRUE (p[depth8] >= 0.08f && p[depth8] <= 0.25f) << row.name;
        EXPECT_TRUE (p[depth11] >= 0.12f && p[depth11] <= 0.32f) << row.name;
        EXPECT_TRUE (p[depth12] >= 0.08f && p[depth12] <= 0.3f) << row.name;

        // Every LFO table in a row has to be drawn for it; a copy of a built-in shape fails.
        for (const auto& t : row.lfoTables)
            EXPECT_FALSE (isStandardShape (t)) << row.name;

        // Both ends count, so the family has 259 - 223 + 1 = 37 entries, the number expected after
        // the loop.
        const bool sequenceFamily = entry >= 223 && entry <= 259;
        const bool nonZero = std::any_of (row.seq.begin(), row.seq.end(), [] (float v) { return v != 0.0f; });
        // Works both ways: a row in the family needs at least one non-zero step, and a row outside
        // it must have none.
        EXPECT_EQ (nonZero, sequenceFamily) << row.name;
        nonZeroSequences += nonZero ? 1 : 0;
    }
    // Read over the 216 records of the constant table (the 11 replaced later included).
    EXPECT_EQ (descriptions.size(), 185u);
    // Together with the 185 above: 216 rows share 185 description texts, so some texts are used
    // more than once, while exactly 37 rows carry a sequence.
    EXPECT_EQ (nonZeroSequences, 37);
}

TEST (FactoryInvariantsTest, WorkshopSet)
{
    // Built into an empty library, so k runs over this set alone and the records are seen before
    // any of them is revised.
    FactoryLibrary stage;
    addWorkshopPresets (stage);
    int otherLevels = 0;
    for (int k = 0; k < 48; ++k)
    {
        const auto& r = stage[(size_t) k];
        // The level relative to the starting gain of -20: a gain of -15.6 is a trim of 4.4. Adding
        // 20 rounds the float, hence the 1e-5 margins.
        const float trim = r.params[gain] + 20.0f;
        EXPECT_GE (trim, 4.397034f - 1e-5f) << r.name;
        EXPECT_LE (trim, 12.928967f + 1e-5f) << r.name;
        otherLevels += r.params[aLevel] != 0.7f ? 1 : 0;
        // Eight families of six records each: family 2 is k 12-17, family 3 is k 18-23 and family
        // 5 is k 30-35.
        const int family = k / 6;
        if (family == 2) { EXPECT_GE (r.params[decay], 0.12f); EXPECT_LE (r.params[decay], 1.1f); }
        if (family == 3) { EXPECT_GE (r.params[decay], 0.9f); EXPECT_LE (r.params[decay], 2.7f); }
        if (family == 5) { EXPECT_GE (r.params[attack], 0.7f); EXPECT_LE (r.params[attack], 1.8f); }
    }
    EXPECT_EQ (otherLevels, 4);
    // A multiset keeps equal values, so repeated glide times can be counted. The expected 4 + 1 +
    // 1 account for all six records of family 4, whatever their order.
    std::multiset<float> glides;
    for (int k = 24; k < 30; ++k)
        glides.insert (stage[(size_t) k].params[glide]);
    EXPECT_EQ (glides.count (0.065f), 4u);
    EXPECT_EQ (glides.count (0.14f), 1u);
    EXPECT_EQ (glides.count (0.025f), 1u);
}

TEST (FactoryInvariantsTest, RevisedSet)
{
    for (const int entry : revisedEntries)
    {
        const auto& r = entryRecord (entry);
        // The gain is expected to differ from -20 and so to be among the counted parameters;
        // taking 1 away leaves the sound's own overrides.
        const int own = differingParameters (r, 0, parameterCount - 1) - 1; // the gain is the level table's
        EXPECT_GE (own, 15) << r.name;
        EXPECT_LE (own, 43) << r.name;
        EXPECT_TRUE (r.hasLfoTables && r.hasSeqTable) << r.name;
        const std::string text = r.description;
        // The text must name the first macro and hold a semicolon; find gives npos when it does
        // not.
        EXPECT_NE (text.find ("Macro 1"), std::string::npos) << r.name;
        EXPECT_NE (text.find (';'), std::string::npos) << r.name;
    }
}

TEST (FactoryInvariantsTest, HeavyAndExtendedSets)
{
    int level72 = 0, standardHeavyTables = 0;
    // Entries 392-417, the 26 heavy records, are added after the revision, so none of them is
    // replaced.
    for (int entry = 392; entry < 418; ++entry)
    {
        const auto& r = entryRecord (entry);
        const auto& p = r.params;
        level72 += p[aLevel] == 0.72f ? 1 : 0;
        EXPECT_EQ (p[attack], 0.004f) << r.name;
        EXPECT_GE (p[gain], -18.98f) << r.name;
        EXPECT_LE (p[gain], -5.18f) << r.name;
        // All three tables must match in order, shapes 0, 1 and 2. The count lets 7 of the 26
        // records differ without saying which.
        standardHeavyTables += r.lfoTables == std::array<StepTable, 3> { makeTableShape (0), makeTableShape (1), makeTableShape (2) } ? 1 : 0;
        // An equality of two conditions: entries 403 and 405 must have unison voices and the
        // others must have none.
        EXPECT_EQ (p[unisonVoices] > 0.0f, entry == 403 || entry == 405) << r.name;

        // Macro 1 and Macro 2 on two consecutive routes starting at 2, 3 or 4.
        const auto m1 = routesFrom (r, 11), m2 = routesFrom (r, 12);
        // Each macro must drive exactly one route. The assertions also keep m1[0] and m2[0] below
        // from reading an empty vector.
        ASSERT_EQ (m1.size(), 1u) << r.name;
        ASSERT_EQ (m2.size(), 1u) << r.name;
        // With Macro 1 on route 3, Macro 2 has to be on route 4.
        EXPECT_EQ (m2[0].first, m1[0].first + 1) << r.name;
        EXPECT_TRUE (m1[0].first >= 2 && m1[0].first <= 4) << r.name;
        for (const auto& m : { m1[0], m2[0] })
        {
            EXPECT_GE (m.second, -0.4f) << r.name;
            EXPECT_LE (m.second, 0.65f) << r.name;
        }
    }
    EXPECT_EQ (level72, 21);
    EXPECT_EQ (standardHeavyTables, 19);

    int sharedEnvelope = 0, sharedRelease = 0, distortion = 0, tone5500 = 0, zeroDb = 0, sineSineRamp = 0;
    // Entries 418-447, the 30 records of the last stage. Their shared settings are counted, so
    // changing one record on purpose may mean changing a count below.
    for (int entry = 418; entry < 448; ++entry)
    {
        const auto& r = entryRecord (entry);
        const auto& p = r.params;
        sharedEnvelope += p[attack] == 0.004f && p[decay] == 0.3f ? 1 : 0;
        sharedRelease += p[release] == 0.12f ? 1 : 0;
        // The tone is counted just where distortion is on, so 16 of the 17 distorted records use
        // 5500.
        if (p[distOn] == 1.0f)
        {
            ++distortion;
            tone5500 += p[distTone] == 5500.0f ? 1 : 0;
        }
        // The fixed effect settings matter only while the effect is on; a record with it off may
        // hold other values.
        if (p[modFxOn] == 1.0f) EXPECT_EQ (p[modFxFeedback], 0.12f) << r.name;
        if (p[delayOn] == 1.0f) { EXPECT_EQ (p[delayLow], 250.0f) << r.name; EXPECT_EQ (p[delayHigh], 6500.0f) << r.name; }
        if (p[verbOn] == 1.0f) { EXPECT_EQ (p[verbPre], 24.0f) << r.name; EXPECT_EQ (p[verbDamp], 0.55f) << r.name; }
        EXPECT_GE (p[gain], -12.67f) << r.name;
        EXPECT_LE (p[gain], 0.0f) << r.name;
        zeroDb += p[gain] == 0.0f ? 1 : 0;
        sineSineRamp += r.lfoTables == std::array<StepTable, 3> { makeTableShape (0), makeTableShape (0), makeTableShape (2) } ? 1 : 0;
        // Here a macro may drive one to four routes, unlike the heavy set with its single route
        // per macro.
        for (const int macro : { 11, 12 })
        {
            const auto routes = routesFrom (r, macro);
            EXPECT_GE (routes.size(), 1u) << r.name;
            EXPECT_LE (routes.size(), 4u) << r.name;
            for (const auto& m : routes)
            {
                EXPECT_GE (m.second, -0.045f) << r.name;
                EXPECT_LE (m.second, 0.5f) << r.name;
            }
        }
    }
    EXPECT_EQ (sharedEnvelope, 23);
    EXPECT_EQ (sharedRelease, 14);
    EXPECT_EQ (distortion, 17);
    EXPECT_EQ (tone5500, 16);
    EXPECT_EQ (zeroDb, 11);
    EXPECT_EQ (sineSineRamp, 28);

    // Sections on exactly as listed: filters, routing, distortion, modulation effect, delay, reverb.
    struct Sections { int entry; bool f1, f2, parallel, dist, mod, dly, verb; };
    // One row for each entry 418-447. Entry 418 reads as both filters on in parallel, with
    // distortion and no other effect. The dist column holds 17 ones, which agrees with the count
    // above, so an edit to it has to change both.
    const Sections rows[] {
        { 418, 1, 1, 1, 1, 0, 0, 0 }, { 419, 1, 0, 0, 1, 0, 1, 0 }, { 420, 1, 1, 0, 1, 0, 0, 0 }, { 421, 1, 1, 1, 1, 1, 0, 0 },
        { 422, 1, 1, 0, 1, 1, 0, 0 }, { 423, 1, 0, 0, 1, 0, 0, 0 }, { 424, 1, 1, 1, 0, 1, 0, 0 }, { 425, 0, 1, 0, 1, 1, 0, 0 },
        { 426, 1, 1, 0, 1, 0, 0, 0 }, { 427, 1, 1, 1, 1, 0, 0, 0 }, { 428, 1, 1, 0, 1, 1, 0, 0 }, { 429, 0, 1, 0, 0, 1, 0, 0 },
        { 430, 1, 1, 1, 1, 0, 0, 0 }, { 431, 0, 1, 0, 1, 0, 1, 0 }, { 432, 1, 0, 0, 1, 0, 1, 1 }, { 433, 1, 0, 0, 1, 1, 0, 0 },
        { 434, 1, 1, 1, 0, 0, 1, 0 }, { 435, 1, 1, 0, 0, 0, 0, 1 }, { 436, 0, 1, 0, 1, 0, 1, 0 }, { 437, 1, 0, 0, 1, 1, 0, 1 },
        { 438, 1, 1, 1, 0, 1, 0, 0 }, { 439, 1, 1, 1, 0, 1, 0, 1 }, { 440, 1, 1, 0, 0, 1, 1, 1 }, { 441, 0, 1, 0, 0, 0, 0, 1 },
        { 442, 1, 1, 1, 0, 0, 1, 1 }, { 443, 1, 0, 0, 0, 0, 1, 0 }, { 444, 0, 1, 0, 0, 0, 1, 0 }, { 445, 1, 1, 0, 0, 1, 1, 0 },
        { 446, 1, 1, 1, 0, 1, 1, 1 }, { 447, 1, 1, 0, 1, 0, 0, 1 },
    };
    for (const auto& s : rows)
    {
        const auto& p = entryRecord (s.entry).params;
        // Compares both states, so a section that is on where the row says 0 fails just like one
        // that is missing.
        EXPECT_EQ (p[filter1On] == 1.0f, s.f1) << s.entry;
        EXPECT_EQ (p[filter2On] == 1.0f, s.f2) << s.entry;
        EXPECT_EQ (p[filterRouting] == 1.0f, s.parallel) << s.entry;
        EXPECT_EQ (p[distOn] == 1.0f, s.dist) << s.entry;
        EXPECT_EQ (p[modFxOn] == 1.0f, s.mod) << s.entry;
        EXPECT_EQ (p[delayOn] == 1.0f, s.dly) << s.entry;
        EXPECT_EQ (p[verbOn] == 1.0f, s.verb) << s.entry;
    }
}

TEST (FactoryInvariantsTest, CalibratedLevelsStayInTheirRanges)
{
    // The size check keeps the loop from passing over a shortened list.
    EXPECT_EQ (calibratedGainEntries().size(), 320u);
    for (const int entry : calibratedGainEntries())
    {
        const auto range = calibratedGainRange (entry);
        // Stops the test before an entry without a range is dereferenced below.
        ASSERT_TRUE (range.has_value());
        const float level = entryRecord (entry).params[gain];
        // The margin of 1e-5 absorbs float rounding at either end of the range.
        EXPECT_GE (level, range->low - 1e-5f) << entry;
        EXPECT_LE (level, range->high + 1e-5f) << entry;
    }
}

// A canonical dump of the finished library (every field, floats by their bits), hashed: any change to
// any sound shows here. A deliberate change of the sounds records the new digest.
TEST (FactoryInvariantsTest, LibraryDigestIsPinned)
{
    juce::MemoryOutputStream dump;
    // Writes the bits and not a decimal text, so the smallest change counts and even 0.0 and -0.0
    // differ.
    const auto writeFloat = [&dump] (float v) { std::uint32_t bits; std::memcpy (&bits, &v, 4); dump.writeInt ((int) bits); };
    for (const auto& r : getFactoryLibrary())
    {
        // The order of the writes is part of the digest: moving a field changes it though no sound
        // has changed. writeString ends each text with a zero byte, so characters cannot slip from
        // one text to the next unnoticed.
        dump.writeString (r.category); dump.writeString (r.name); dump.writeString (r.description);
        for (const int v : { r.bankA, r.bankB, r.lfo1Shape, r.lfo2Shape, r.lfo3Shape, (int) r.hasSeqTable, (int) r.hasLfoTables })
            dump.writeInt (v);
        for (const auto id : r.banksCDEF) dump.writeInt (id);
        for (const float v : r.params) writeFloat (v);
        for (const float v : r.seq) writeFloat (v);
        for (const auto& t : r.lfoTables) for (const float v : t) writeFloat (v);
        for (const auto& c : r.contours)
        {
            // A missing contour is written as -1, which keeps it apart from a contour with 0
            // points. The count comes before the points, so the dump shows where each contour
            // ends.
            dump.writeInt (c == nullptr ? -1 : c->count);
            if (c != nullptr)
            {
                dump.writeInt (c->enabled ? 1 : 0);
                // Just the points in use are dumped; anything stored past count does not affect
                // the digest.
                for (int k = 0; k < c->count; ++k)
                {
                    const auto& point = c->points[(size_t) k];
                    writeFloat (point.x); writeFloat (point.y); writeFloat (point.curve);
                }
            }
        }
    }
    const juce::SHA256 digest (dump.getData(), dump.getDataSize());
    EXPECT_EQ (digest.toHexString().toStdString(), "b22de999cf48a2e048cbaca4b742f885adb33c64cd5ab67da70895b2ee62abf1");
}
