// The values that the factory sounds fix, checked against the finished library (or against a
// stage run on its own where a later stage overwrites the value).
#include "library/FactoryLibrary.h"
#include "tests/library/FactoryEntryRecord.h"

#include "engine/banks/BuiltInShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace vorn;
using namespace vorn::param;

using vorn::testing::entryRecord;

using Values = std::vector<std::pair<int, float>>;

// Every parameter equals the default (gain -20) except the listed ones.
void expectOnlyListedDiffer (const FactoryPreset& r, const Values& listed, bool checkGain)
{
    // Collecting the pairs in a map means a later pair for the same parameter replaces an earlier
    // one. The motion rows rely on this: entry 380 lists dst2 as 4 and then as 12, so 12 is
    // expected, and entry 383 lists decay as 0.42 and then 0.6, so 0.6 is expected.
    std::map<int, float> expected;
    for (const auto& [index, value] : listed)
        expected[index] = value;

    // Walking the whole parameter range, not just the listed pairs, is what catches a stage that
    // writes a parameter it should have left alone. An unlisted parameter has to equal its table
    // default exactly.
    for (int i = 0; i < parameterCount; ++i)
    {
        // Gain is skipped only when the caller passes false and also leaves gain out of the list.
        // A listed gain is compared whatever the flag says, so false suits records whose level is
        // checked by another test.
        if (i == gain && ! checkGain && expected.count (i) == 0)
            continue;
        // The count test comes first because operator[] on a missing key would insert 0 and turn
        // it into the expected value. Gain is the one parameter whose unlisted value does not come
        // from the table: the starting level of these records is -20.
        const float want = expected.count (i) != 0 ? expected[i] : (i == gain ? -20.0f : parameterTable[(size_t) i].defaultValue);
        // The comparison is exact, with no tolerance, so expected values must go through the same
        // float rounding as the library's. That is why several tests write a gain as a sum such as
        // -20.0f + 5.0347f and not as its decimal result.
        EXPECT_EQ (r.params[(size_t) i], want) << r.name << " " << parameterTable[(size_t) i].id;
    }
}

// One sine cycle over 32 steps, used to compare whole LFO tables for exact equality. The angle and
// the sine are worked out in double and narrowed to float last. At j = 16 this gives a tiny
// non-zero value, because the double nearest to pi is not pi itself; computing in float, or
// forcing a zero there, would break the equality.
StepTable sineTable()
{
    StepTable t {};
    for (int j = 0; j < 32; ++j)
        t[(size_t) j] = (float) std::sin (2.0 * 3.14159265358979323846 * j / 32.0);
    return t;
}
} // namespace

// Spot-checks five of the sixty base records in the finished library, entries 6, 11, 21, 54 and
// 64. They cover three starting gains (-20, -25 and -23) and both kinds of bank choice, zero and
// non-zero.
TEST (FactoryValuesTest, BaseRows)
{
    // Gain is kept apart from the other parameters because it is a starting level plus a trim,
    // while params holds only plain values that differ from the defaults. The test joins the two
    // before comparing.
    struct Row { int entry; int bankA, bankB, lfo1; Values params; float gain; };
    const Row rows[] {
        { 6, 0, 0, 0, { { aScan, 0.08f }, { sub, 0.18f }, { decay, 0.18f }, { sustain, 0.72f } }, -20.0f + 5.0347f },
        { 11, 0, 0, 0, { { bTune, 12 }, { pm, 0.65f }, { sub, 0.16f }, { modDecay, 0.22f }, { dst2, 12 }, { depth2, 0.25f } }, -20.0f + 1.3197f },
        { 21, 0, 1, 0, { { aTune, 12 }, { aLevel, 0 }, { bScan, 0.2f }, { bLevel, 0.8f }, { route, 1 }, { pm, 0.8f }, { lfoRate, 1.1f },
                         { dst1, 11 }, { depth1, 0.25f } }, -20.0f + 1.3101f },
        { 54, 1, 0, 0, { { aScan, 0.15f }, { attack, 1.2f }, { sustain, 0.7f }, { release, 2.5f }, { lfoRate, 0.12f }, { depth1, 0.2f } },
          -25.0f + 1.8883f },
        { 64, 2, 3, 1, { { aTune, -12 }, { aLevel, 0 }, { bScan, 0.3f }, { bLevel, 0.7f }, { route, 1 }, { pm, 1.3f }, { lfoRate, 0.4f },
                         { dst1, 12 }, { depth1, 0.2f } }, -23.0f + 7.4493f },
    };
    for (const auto& row : rows)
    {
        // The reference points into the finished library, so these checks also prove that no later
        // stage altered the five records.
        const auto& r = entryRecord (row.entry);
        EXPECT_EQ (r.bankA, row.bankA) << row.entry;
        EXPECT_EQ (r.bankB, row.bankB) << row.entry;
        EXPECT_EQ (r.lfo1Shape, row.lfo1) << row.entry;
        EXPECT_EQ (r.lfo2Shape, -1);
        EXPECT_EQ (r.lfo3Shape, -1);
        EXPECT_FALSE (r.hasSeqTable);
        EXPECT_FALSE (r.hasLfoTables);
        auto listed = row.params;
        // Adding gain to the list replaces the helper's -20 expectation with this row's level.
        // Without it, entry 6 would be compared with -20 and not with about -14.9653, and would
        // fail.
        listed.push_back ({ gain, row.gain });
        expectOnlyListedDiffer (r, listed, true);
    }
    // The exact sums above would hide a mistyped trim if the same typing error were made in both
    // places. These decimals state the result on its own: -20 + 5.0347 = -14.9653, -25 + 1.8883 =
    // -23.1117 and -23 + 7.4493 = -15.5507. The small tolerance absorbs float rounding.
    EXPECT_NEAR (entryRecord (6).params[gain], -14.9653f, 1e-5f);
    EXPECT_NEAR (entryRecord (54).params[gain], -23.1117f, 1e-5f);
    EXPECT_NEAR (entryRecord (64).params[gain], -15.5507f, 1e-5f);
}

// The stages run on a local library here because the finished one no longer shows every value.
// Entry 24, for example, leaves the base stage at -20 + 1.3921 = -18.6079, but the finished
// library holds -15.669027 for it.
TEST (FactoryValuesTest, StageTrimsAddToTheStartingGain)
{
    // Position k belongs to entry k + 6, so the sixty values cover entries 6 to 65 in order.
    // Inserting or removing one value would shift each trim after it onto the wrong sound.
    const float baseTrims[60] {
        5.0347f, 8.0731f, 7.6135f, 2.3133f, 1.5385f, 1.3197f, 9.5096f, 3.7001f, 2.2695f, 12.727f,
        10.7759f, 3.8328f, 4.52f, 6.5114f, 8.4434f, 1.3101f, 4.0412f, 8.3096f, 1.3921f, 3.9427f,
        3.0728f, 5.4153f, 1.5994f, 3.0861f, 6.2081f, 8.3234f, 9.9136f, 3.4233f, 5.2746f, 1.6691f,
        10.3098f, 5.012f, 7.7152f, 11.7292f, 10.7438f, 10.9762f, 11.5352f, 11.7269f, 6.7515f, 11.7066f,
        7.1938f, 3.2077f, 4.9837f, 8.6507f, 16.1261f, 10.8476f, 13.6381f, 9.6004f, 1.8883f, 6.1859f,
        4.0104f, 1.9681f, 3.6128f, 7.1914f, 7.5776f, 6.9683f, 9.977f, 11.4585f, 7.4493f, 11.3441f
    };
    // Position k belongs to entry 66 + k, which covers entries 66 to 85. Index 16, 14.15419, is
    // therefore the trim of entry 82, and index 17, 9.458284, that of entry 83.
    const float characterTrims[20] {
        6.480617f, 12.983747f, 6.529155f, 14.368622f, 9.987766f, 4.262595f, 15.800374f, 10.851054f, 8.122535f, 3.050944f,
        19.416325f, 7.318974f, 3.929647f, 9.171392f, 7.087389f, 10.385983f, 14.15419f, 9.458284f, 7.698734f, 10.752088f
    };
    // Only the base entries that do not start at -20 are held here: five at -23, eight at -24,
    // four at -25 and three at -26. The remaining forty fall back to -20 in the loop below.
    std::map<int, float> ownGains;
    for (const int e : { 32, 62, 63, 64, 65 }) ownGains[e] = -23.0f;
    for (int e = 46; e <= 53; ++e) ownGains[e] = -24.0f;
    for (const int e : { 54, 55, 56, 60 }) ownGains[e] = -25.0f;
    for (const int e : { 57, 59, 61 }) ownGains[e] = -26.0f;

    // The order of the calls matters. The base stage has to fill positions 0 to 59 first so that
    // the character records land at 60 to 79, and their gains must be read before the trim call
    // changes them.
    FactoryLibrary library;
    appendBaseFactoryPresets (library);
    addCharacterPresets (library);
    for (int k = 60; k < 80; ++k)
        EXPECT_EQ (library[(size_t) k].params[gain], -20.0f) << "character lists never name gain";
    applyCharacterGainTrims (library);

    for (int k = 0; k < 60; ++k)
    {
        // The library built here starts with entry 6, so position and entry number differ by six.
        // Position 40 is entry 46, which starts at -24 and gets 7.1938, giving about -16.8062.
        const int entry = k + 6;
        // Looking the key up with count avoids operator[] on an entry that is absent, which would
        // add it with a value of 0 and expect a level 20 dB too high.
        const float start = ownGains.count (entry) != 0 ? ownGains[entry] : -20.0f;
        EXPECT_EQ (library[(size_t) k].params[gain], start + baseTrims[k]) << entry;
    }
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ (library[(size_t) (60 + k)].params[gain], -20.0f + characterTrims[k]) << k + 66;

    // "SHOT - Laser Kick" keeps its trimmed gain in the finished library.
    EXPECT_EQ (entryRecord (82).params[gain], -20.0f + 14.15419f);
    EXPECT_NEAR (entryRecord (82).params[gain], -5.8458f, 5e-5f); // the printed value is rounded
}

// Checks one table-built record in full, including its shapes, flags, sequence, gain and text, as
// a sample for entries 86 to 301. The next test covers the parts that those entries share.
TEST (FactoryValuesTest, TableRowGlassReed)
{
    const auto& r = entryRecord (255);
    EXPECT_STREQ (r.name, "ODD - Glass Reed");
    EXPECT_EQ (r.bankA, 15);
    EXPECT_EQ (r.bankB, 7);
    EXPECT_TRUE (r.hasSeqTable);
    EXPECT_TRUE (r.hasLfoTables);
    EXPECT_EQ (r.lfo1Shape, 0);
    EXPECT_EQ (r.lfo2Shape, 0);
    EXPECT_EQ (r.lfo3Shape, 0);
    // Some values here have to agree with the description checked below. The pair src11 = 11 and
    // dst11 = 4 is what the text calls \"Macro 1: fold\", and src12 = 12 with dst12 = 14 is
    // \"Macro 2: ring\".
    const Values listed {
        { aScan, 0.29426f }, { aSync, 1.230255f }, { aFold, 0.22985f }, { aLevel, 0.500924f }, { bTune, 7 }, { pm, 0.246947f },
        { attack, 0.005177f }, { decay, 0.656628f }, { sustain, 0.806348f }, { release, 0.215397f }, { modDecay, 0.591045f },
        { lfoRate, 4.7f }, { lfo1Clock, 4 }, { src1, 13 }, { dst1, 12 }, { depth1, 0.410875f }, { src3, 1 }, { dst3, 17 },
        { depth3, 0.266828f }, { lfo2Rate, 0.332118f }, { lfo3Rate, 3.507616f }, { src7, 9 }, { dst7, 12 }, { depth7, 0.254334f },
        { src8, 10 }, { dst8, 13 }, { depth8, 0.123372f }, { src11, 11 }, { dst11, 4 }, { depth11, 0.188805f }, { src12, 12 },
        { dst12, 14 }, { depth12, 0.241008f }, { voiceMode, 2 }, { glide, 0.038533f }, { mod2Decay, 0.135102f }, { seqSteps, 5 },
        { seqClock, 4 }, { seqSmooth, 0.003f }, { gain, -9.45553f },
    };
    expectOnlyListedDiffer (r, listed, true);
    // Five values are enough for the comparison because seqSteps is 5 in this record. The steps
    // after them are not looked at by this test.
    const float start[5] { 0.5f, -1.0f, 0.75f, -0.5f, 1.0f };
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ (r.seq[(size_t) s], start[s]);
    EXPECT_STREQ (r.description, "An odd-length sequence runs against a separate LFO clock. Macro 1: fold; Macro 2: ring. Wheel and pressure are assigned.");
}

// The descriptions promise the player what each macro does, so this test ties the wording to the
// routing. Changing dst11 or dst12 of a record without changing its text, or the reverse, fails
// here.
TEST (FactoryValuesTest, TableDescriptionsNameTheirMacroTargets)
{
    // The array is indexed directly by the value of dst11, so the order of the words matters: 0 is
    // position, 1 bend, 2 asymmetry, 3 sync, 4 fold and 5 phase.
    const char* m1[6] { "position", "bend", "asymmetry", "sync", "fold", "phase" };
    // Macro 2 targets are not consecutive numbers, hence a map and not an array. Entry 255 has
    // dst12 = 14, which selects \"ring\".
    std::map<int, std::string> m2 { { 6, "B position" }, { 11, "B phase" }, { 12, "PM" }, { 13, "FM" }, { 14, "ring" } };
    // These eleven records are replaced by rows of the RevisionRows test, with their own routes
    // and their own texts, so the shared sentence does not apply to them. A newly revised entry
    // between 86 and 301 has to be added here as well.
    const std::set<int> revised { 112, 119, 128, 145, 161, 167, 205, 215, 218, 225, 252 };
    for (int entry = 86; entry <= 301; ++entry)
    {
        if (revised.count (entry) != 0)
            continue;
        const auto& r = entryRecord (entry);
        const std::string text = r.description;
        const int t1 = (int) r.params[dst11], t2 = (int) r.params[dst12];
        // This has to come before the lookups below: it keeps t1 inside the six-element array and
        // makes sure that t2 is already a key, since m2[t2] would otherwise add an empty word.
        // Being fatal, it ends the whole test at the first bad entry, so later entries are not
        // reported.
        ASSERT_TRUE (t1 >= 0 && t1 <= 5 && m2.count (t2) == 1) << entry;
        // Only the closing sentences are built from the routes, so the text is searched for them
        // and not compared as a whole; the words before them differ from sound to sound.
        EXPECT_NE (text.find (std::string ("Macro 1: ") + m1[t1] + "; Macro 2: " + m2[t2] + ". Wheel and pressure are assigned."),
                   std::string::npos) << entry << " " << text;
        // Four source slots are fixed for these records: 7 and 8 carry sources 9 and 10, the wheel
        // and pressure named in the text, and 11 and 12 carry sources 11 and 12, the two macros.
        // Only their destinations and depths may vary.
        EXPECT_EQ (r.params[src7], 9.0f);
        EXPECT_EQ (r.params[src8], 10.0f);
        EXPECT_EQ (r.params[src11], 11.0f);
        EXPECT_EQ (r.params[src12], 12.0f);
    }
}

TEST (FactoryValuesTest, UnisonRecords)
{
    // The members are the only values in which the six records differ. Everything else, including
    // the description, is shared and is written once inside the loop.
    struct Row { int entry; float voices, detune, spread, gain; };
    const Row rows[] {
        { 350, 1, 12, 0, -12.4108f }, { 351, 2, 21, 0, -7.0144f }, { 352, 1, 6, 0, -12.3431f },
        { 353, 2, 32, 0, -6.2545f }, { 354, 1, 12, 0.7f, -14.2973f }, { 355, 2, 21, 0.7f, -7.7845f },
    };
    // The stage runs alone so that its own gains can be compared, before later steps can change
    // them. Position k in this library matches entry 350 + k of the finished one.
    FactoryLibrary stage;
    appendUnisonPresets (stage);
    // A fatal check, because the loop below indexes positions 0 to 5 directly and would read past
    // the end of a shorter library.
    ASSERT_EQ (stage.size(), 6u);
    for (int k = 0; k < 6; ++k)
    {
        const auto& row = rows[k];
        const auto& r = stage[(size_t) k];
        // Comparing the stage's name with the finished entry proves that the position really
        // matches the entry number in the row, before the other values are trusted to describe the
        // same sound.
        EXPECT_STREQ (r.name, entryRecord (row.entry).name);
        EXPECT_STREQ (r.description, "Detuned saws. Open Reese for 1/2/7 voices, Detune and optional Spread. Centre by default on the first four sounds.");
        EXPECT_EQ (r.lfo2Shape, -1);
        EXPECT_FALSE (r.hasSeqTable);
        Values listed { { aScan, 0.6666667f }, { aLevel, 0.8f }, { bLevel, 0 }, { attack, 0.02f }, { decay, 0.1f }, { sustain, 1 },
                        { release, 0.15f }, { gain, row.gain }, { unisonVoices, row.voices }, { unisonDetune, row.detune },
                        { unisonSpread, row.spread } };
        // All twelve modulation sources are expected to be 0 explicitly. Listing them makes the
        // test demand a 0 even for a slot whose table default is something else, so a route cannot
        // stay active through its default.
        for (const int source : { src1, src2, src3, src4, src5, src6, src7, src8, src9, src10, src11, src12 })
            listed.push_back ({ source, 0.0f });
        expectOnlyListedDiffer (r, listed, true);
    }
    EXPECT_STREQ (entryRecord (354).name, "UNISON - Wide Twin");
    EXPECT_EQ (entryRecord (354).params[gain], -14.2973f); // the one final unison gain
}

// Interaction records get many values from a formula over their position in a group, rather than
// from a list. The test checks one metal record, one single record and three Reese records, and
// writes the formulas out so that the rounding matches.
TEST (FactoryValuesTest, InteractionRules)
{
    const auto& foundry = entryRecord (363);
    EXPECT_STREQ (foundry.name, "VORN - Alien Foundry");
    // Entry 363 is the fourth metal record, so its index is 3 and the formula gives 1.2 + 0.7 * 3
    // = 3.3. The exact check uses the float expression; the next line confirms the decimal result
    // with a tolerance.
    EXPECT_EQ (foundry.params[cSync], 1.2f + 0.7f * 3.0f);
    EXPECT_NEAR (foundry.params[cSync], 3.3f, 1e-6f);
    // Single-precision arithmetic ends one float step below 1.45f here. The next line demands the
    // difference on purpose: tidying the calculation into a literal, or doing it in double, would
    // change the stored value and fail.
    EXPECT_EQ (foundry.params[aExtraFM], 1.44999993f);
    EXPECT_NE (foundry.params[aExtraFM], 1.45f);
    EXPECT_EQ (foundry.params[bExtraFM], 0.8f);
    // The metal records take the full ramp, 0.12 + 0.08 * 3 = 0.36, while the Reese records
    // further down take half of the same ramp.
    EXPECT_EQ (foundry.params[aExtraPM], 0.12f + 0.08f * 3.0f);
    EXPECT_EQ (foundry.bankA, 5);
    EXPECT_EQ (foundry.banksCDEF, (std::array<std::int32_t, 4> { 5, 7, 0, 0 }));
    EXPECT_EQ (foundry.lfo1Shape, 3);
    EXPECT_EQ (foundry.lfo2Shape, 3);
    EXPECT_EQ (foundry.params[pm], 0.12f);
    EXPECT_EQ (foundry.params[src5], 14.0f);
    EXPECT_EQ (foundry.params[dst5], 13.0f);

    const auto& glass = entryRecord (364);
    EXPECT_STREQ (glass.name, "VORN - Glass To Saw");
    EXPECT_EQ (glass.bankA, 2);
    EXPECT_EQ (glass.bankB, 11);
    // All four of the extra bank positions are non-zero here, which checks that each of C, D, E
    // and F reaches its own place in the array. Swapping two of them would fail.
    EXPECT_EQ (glass.banksCDEF, (std::array<std::int32_t, 4> { 6, 7, 11, 13 }));
    EXPECT_EQ (glass.params[aExtraPM], 0.35f);
    EXPECT_EQ (glass.params[bExtraFM], 0.0f);
    EXPECT_EQ (glass.lfo2Shape, 4);
    EXPECT_EQ (glass.params[eTune], -12.0f);
    EXPECT_EQ (glass.params[extDst8], 32.0f);
    EXPECT_EQ (glass.params[aModSource], 3.0f);

    // Reese voices (i = 0-2 survive): unison by parity, detune 9 + 5i, halved extra PM, single-precision rates.
    for (int i = 0; i < 3; ++i)
    {
        // The index i counts from entry 356, so the loop covers entries 356 to 358. Entry 359 is
        // left out because a revised record takes its place.
        const auto& r = entryRecord (356 + i);
        EXPECT_EQ (r.params[unisonVoices], i % 2 == 0 ? 2.0f : 1.0f) << i;
        // The detune grows by 5 per record: 9, 14 and 19 for i = 0, 1 and 2.
        EXPECT_EQ (r.params[unisonDetune], 9.0f + 5.0f * (float) i) << i;
        // The order of operations is part of the expectation: the ramp is computed first and then
        // halved. For i = 1 that is (0.12 + 0.08) * 0.5 = 0.1.
        EXPECT_EQ (r.params[aExtraPM], (0.12f + 0.08f * (float) i) * 0.5f) << i;
        EXPECT_EQ (r.params[depth2], 0.12f + 0.025f * (float) i) << i;
        EXPECT_EQ (r.params[cTune], 0.0f);
        EXPECT_EQ (r.banksCDEF[1], 7);
    }
    // The rate comes from float arithmetic and ends one step below 0.2f. As with the 1.45 case
    // above, the pair of checks pins down that exact bit pattern, so evaluating the formula in
    // another precision is caught.
    EXPECT_EQ (entryRecord (357).params[lfoRate], 0.19999999f);
    EXPECT_NE (entryRecord (357).params[lfoRate], 0.2f);
}

// Three character records are compared in full, then the rules common to all twenty are checked.
// The first two leave gain out because StageTrimsAddToTheStartingGain covers the character levels.
TEST (FactoryValuesTest, CharacterRecords)
{
    const auto& floor = entryRecord (66);
    EXPECT_STREQ (floor.description, "Clean low end. Hold notes; Macro 1 bends the sine, Macro 2 adds fold.");
    EXPECT_EQ (floor.bankA, 0);
    EXPECT_EQ (floor.lfo1Shape, 0);
    EXPECT_EQ (floor.lfo2Shape, 0);
    // The routes repeat what the description says: src11 = 11 with dst11 = 1 is Macro 1 bending
    // the sine, and src12 = 12 with dst12 = 4 is Macro 2 adding fold.
    expectOnlyListedDiffer (floor, { { aLevel, 0.7f }, { sub, 0.15f }, { attack, 0.012f }, { decay, 0.4f }, { sustain, 0.9f },
                                     { release, 0.22f }, { src11, 11 }, { dst11, 1 }, { depth11, 0.25f }, { src12, 12 }, { dst12, 4 },
                                     { depth12, 0.2f } }, false);

    const auto& throat = entryRecord (70);
    EXPECT_EQ (throat.bankA, 2);
    EXPECT_EQ (throat.lfo1Shape, 4);
    EXPECT_EQ (throat.lfo2Shape, 1);
    expectOnlyListedDiffer (throat, { { aScan, 0.35f }, { aPD, -0.16f }, { pm, 0.08f }, { lfoRate, 2.1f }, { lfo2Rate, 0.27f },
                                      { sustain, 0.85f }, { src1, 1 }, { dst1, 0 }, { depth1, 0.3f }, { src3, 5 }, { dst3, 5 },
                                      { depth3, 0.13f }, { src11, 11 }, { dst11, 0 }, { depth11, 0.25f }, { src12, 12 },
                                      { dst12, 12 }, { depth12, 0.2f } }, false);

    const auto& machine = entryRecord (83);
    EXPECT_EQ (machine.bankA, 3);
    EXPECT_STREQ (machine.description, "An articulated minor pitch pattern with a metallic body. Hold one root note to play the phrase.");
    // Gain is listed for this record, with the trim of entry 83, so its level is confirmed in the
    // finished library too and not just at the end of the trim stage.
    expectOnlyListedDiffer (machine, { { voiceMode, 2 }, { glide, 0.06f }, { aScan, 0.3f }, { pm, 0.55f }, { bTune, 12 },
                                       { sustain, 0.55f }, { seqSteps, 16 }, { seqClock, 5 }, { seqQuant, 2 }, { src1, 13 },
                                       { dst1, 15 }, { depth1, 0.25f }, { src2, 14 }, { dst2, 14 }, { depth2, 0.45f },
                                       { mod2Decay, 0.08f }, { src11, 11 }, { dst11, 12 }, { depth11, 0.25f }, { src12, 12 },
                                       { dst12, 13 }, { depth12, 0.2f }, { gain, -20.0f + 9.458284f } }, true);
    // The steps are twelfths: 0.25 is 3/12, 0.5833333 is 7/12, 0.8333333 is 10/12 and -0.1666667
    // is -2/12, which fits the minor pattern in the description. Sixteen values match seqSteps =
    // 16. The braces leave the rest of the table at zero, and the whole table is compared, so
    // stray values after step 16 fail as well.
    const StepTable seq { 0, 0, 0.25f, 0.5833333f, 0, 0.8333333f, 0.5833333f, 0.25f, 0, -0.1666667f, 0, 0.25f, 0.5833333f, 0.25f, 0, -0.4166667f };
    EXPECT_EQ (machine.seq, seq);

    // Every character record: sequence flag, macro routes, LFO 3 sine, shapes never -1.
    for (int entry = 66; entry <= 85; ++entry)
    {
        const auto& r = entryRecord (entry);
        EXPECT_TRUE (r.hasSeqTable) << entry;
        EXPECT_EQ (r.lfo3Shape, 0) << entry;
        EXPECT_TRUE (r.lfo2Shape == 0 || r.lfo2Shape == 1) << entry;
        EXPECT_EQ (r.params[src11], 11.0f) << entry;
        EXPECT_EQ (r.params[depth11], 0.25f) << entry;
        EXPECT_EQ (r.params[src12], 12.0f) << entry;
        EXPECT_EQ (r.params[depth12], 0.2f) << entry;
    }
}

// Workshop records take their LFO tables and sequence from one generator function, so the test
// recomputes them with shapeValue and does not store tables of numbers. Three records with
// different base shapes or step counts are enough to exercise the wrap of the shape number and of
// the sequence.
TEST (FactoryValuesTest, WorkshopRecordsAndGenerator)
{
    // Running the stage alone keeps records that are replaced in the finished library out of the
    // way, such as entries 302, 329, 330 and 333. Position k here is entry 302 + k there, so
    // position 43 is entry 345.
    FactoryLibrary stage;
    addWorkshopPresets (stage);
    ASSERT_EQ (stage.size(), 48u);

    // The base shape is the one number from which the three LFO tables and the sequence follow.
    // The own list holds only some of the record's values, so these rows do not prove that the
    // other parameters are at their defaults.
    struct Row { int k; int bankA; int baseShape; float gain; Values own; };
    const Row rows[] {
        { 6, 112, 6, -20.0f + 6.375907f, { { aFold, 1.6f }, { aSync, 1.15f } } },
        { 38, 176, 6, -20.0f + 8.222388f, { { aPD, 0.45f }, { seqSteps, 7 }, { seqClock, 5 }, { seqSmooth, 0.012f } } },
        { 43, 186, 8, -20.0f + 9.98206f, { { aLevel, 0 }, { pm, 1.7f }, { bTune, -7 }, { route, 1 }, { bLevel, 0.7f } } },
    };
    for (const auto& row : rows)
    {
        const auto& r = stage[(size_t) row.k];
        EXPECT_EQ (r.bankA, row.bankA);
        // Each workshop sound owns two neighbouring banks, an even number for A and the next one
        // for B. In the three rows bank A is 100 + 2k: 112 for position 6, 176 for 38 and 186 for
        // 43.
        EXPECT_EQ (r.bankB, row.bankA + 1);
        EXPECT_EQ (r.params[gain], row.gain) << row.k;
        for (const auto& [index, value] : row.own)
            EXPECT_EQ (r.params[(size_t) index], value) << row.k << " " << parameterTable[(size_t) index].id;
        // Table t uses the shape three further on for each t, wrapped at ten. A base shape of 6
        // gives 6, 9 and 2; a base shape of 8 gives 8, 1 and 4.
        for (int t = 0; t < 3; ++t)
            for (int j = 0; j < 32; ++j)
                EXPECT_EQ (r.lfoTables[(size_t) t][(size_t) j], shapeValue ((row.baseShape + 3 * t) % 10, j / 32.0, true));
        // The step count is read from the record because the sequence is one cycle of the shape
        // stretched over that many steps. It has to be at least 1, as it is used for the remainder
        // and the division below.
        const int n = (int) r.params[seqSteps];
        // All 32 steps are filled even when fewer are played, by starting the cycle again after n
        // steps. With n = 7, step 8 has phase 1/7, the same as step 1. The cast to double is
        // needed because an integer division would make each phase 0.
        for (int j = 0; j < 32; ++j)
            EXPECT_EQ (r.seq[(size_t) j], shapeValue (row.baseShape, (double) (j % n) / n, true));
    }
    // An independent decimal check of the sums in the rows: -20 + 6.375907 = -13.624093 and -20 +
    // 8.222388 = -11.777612.
    EXPECT_NEAR (stage[6].params[gain], -13.624093f, 1e-5f);
    EXPECT_NEAR (stage[38].params[gain], -11.777612f, 1e-5f);

    // "FOLD - Paper Anvil": shapes 6, 9 and 2 (the code wraps at 10), the FOLD template.
    const auto& anvil = stage[6];
    // The third table is the one that shows the wrap, since 6 + 3 * 2 = 12 becomes shape 2. Step 5
    // is used as a single sample, because the loop above has already compared the full table.
    EXPECT_EQ (anvil.lfoTables[2][5], shapeValue (2, 5 / 32.0, true));
    EXPECT_EQ (anvil.params[seqSteps], 16.0f);
    EXPECT_EQ (anvil.params[lfoRate], 0.45f);
    EXPECT_EQ (anvil.params[dst5], 4.0f);
    EXPECT_EQ (anvil.params[attack], 0.004f);
    EXPECT_EQ (anvil.params[sub], 0.07f);
    EXPECT_STREQ (anvil.description, "Hold to hear frame travel. Macro 1: table position; Macro 2: fold. Wheel: phase distortion; pressure: FM.");

    // "SEQ - Hollow Footsteps": steps 0, 7, 14, 21, 28 equal.
    for (const int j : { 7, 14, 21, 28 })
        EXPECT_EQ (stage[38].seq[(size_t) j], stage[38].seq[0]);
    EXPECT_EQ (stage[38].params[lfoRate], 1.3f);
    EXPECT_EQ (stage[38].params[lfo2Rate], 0.41f);
    EXPECT_EQ (stage[38].params[lfo3Rate], 3.2f);

    // "SEQ - Organ Dominoes" (12 steps) repeats steps 0-11.
    for (int j = 12; j < 32; ++j)
        EXPECT_EQ (stage[40].seq[(size_t) j], stage[40].seq[(size_t) (j - 12)]);

    // "TEXTURE - Wire Pollen" keeps its gain to the end; "SEQ - Tin Switchyard" is the lowest.
    EXPECT_EQ (entryRecord (345).params[gain], -20.0f + 9.98206f);
    EXPECT_NEAR (entryRecord (345).params[gain], -10.01794f, 1e-5f);
    EXPECT_STREQ (entryRecord (345).description, "Hold to hear frame travel. Macro 1: table position; Macro 2: phase modulation. Wheel: phase distortion; pressure: FM.");
    EXPECT_NEAR (entryRecord (341).params[gain], -15.602966f, 1e-5f);
}

// Revised records replace earlier ones in full, so this test checks them only in the finished
// library. It covers name, banks, level, tables and contours for each row, and the full parameter
// list for four of them.
TEST (FactoryValuesTest, RevisionRows)
{
    // The gain in a row is the final level. It is compared with both the record and the output
    // level table, so those two cannot drift apart.
    struct Row { int entry; const char* name; int bankA, bankB; float gain; };
    const Row rows[] {
        { 24, "Deep Breather", 1, 0, -15.669027f }, { 25, "Copper Knock", 3, 0, -7.4442f }, { 28, "Pocket Brass", 5, 0, -17.07446f },
        { 34, "Split Octave", 5, 0, -13.18848f }, { 41, "Felt Bead", 0, 3, -11.517333f }, { 47, "Fifth Register", 0, 0, -12.98445f },
        { 58, "Far Harmonics", 0, 3, -11.51435f }, { 112, "PULSE - Offbeat", 7, 0, -10.1165f }, { 119, "FOLD - Wire Bow", 0, 0, -13.805021f },
        { 128, "VOWEL - Question", 10, 0, -10.530184f }, { 145, "TZFM - Tuning Fork", 0, 0, -13.196434f },
        { 161, "ROBOT - Relay", 0, 0, -4.465057f }, { 167, "ROBOT - Dial Tone", 0, 0, -13.687558f },
        { 205, "GRAIN - Brush Stroke", 0, 0, -10.8301f }, { 215, "DRONE - Tide Pool", 0, 0, -9.998447f },
        { 218, "DRONE - Fault Line", 1, 0, -14.832696f }, { 225, "STEP - Five Stones", 0, 0, -10.658f },
        { 252, "ODD - Six Against Five", 3, 0, -11.200223f }, { 302, "MORPH - Thumbscrew", 100, 101, -6.4723f },
        { 329, "LEAD - Cross Reed", 154, 155, -8.686705f }, { 330, "LEAD - Drawbars", 156, 157, -14.4227f },
        { 333, "PAD - Weather Front", 162, 163, -8.663904f }, { 359, "VORN - Low Bearing", 0, 0, -10.046843f },
        { 360, "VORN - Rivet Press", 11, 0, -6.4923f }, { 365, "VORN - Glass Pendulum", 0, 0, -12.2479f },
        { 366, "VORN - Open Circuit", 0, 0, -6.324721f }, { 367, "VORN - Loose Gears", 3, 0, -10.175126f },
        { 371, "MOTION - Staggered Teeth", 7, 0, -4.6961f }, { 373, "MOTION - Understep", 0, 0, -12.630823f },
        { 375, "MOTION - Cello Grip", 1, 0, -15.103377f }, { 376, "MOTION - Air Column", 0, 0, -13.207551f },
        { 377, "MOTION - Switchback", 11, 0, -6.877393f }, { 385, "MOTION - High Windows", 0, 0, -9.692764f },
    };
    // Only these four records carry a drawn contour, and only in the first of the three places.
    // The loop expects a null pointer in that place for each of the other rows.
    const std::set<int> withContour { 112, 128, 371, 377 };

    // Each table is 32 steps long and, unlike the sine, holds only multiples of 1/8 or 1/16, which
    // float stores exactly. The comparisons can therefore be exact without regard to the order of
    // the arithmetic.
    StepTable triangle {}, ramp {}, pulse {};
    for (int j = 0; j < 32; ++j)
    {
        // The triangle rises from -1 at step 0 through 0 at step 8 to 1 at step 16, where both
        // halves of the expression agree, and then falls. Step 31 gives 3 - 31/8 = -0.875, so the
        // cycle stops one step short of -1 and joins its own start smoothly.
        triangle[(size_t) j] = j <= 16 ? -1.0f + j / 8.0f : 3.0f - j / 8.0f;
        // The ramp starts at 1 and loses 1/16 per step, so step 16 is 0 and step 31 is -0.9375.
        ramp[(size_t) j] = 1.0f - j / 16.0f;
        // The pulse is high for steps 0 to 7, a quarter of the cycle, and low for the other 24.
        pulse[(size_t) j] = j < 8 ? 1.0f : -1.0f;
    }
    EXPECT_EQ (triangle[31], -0.875f);
    EXPECT_NE (entryRecord (24).lfoTables[0][16], 0.0f); // sine in double precision, then float

    for (const auto& row : rows)
    {
        const auto& r = entryRecord (row.entry);
        EXPECT_STREQ (r.name, row.name);
        EXPECT_EQ (r.bankA, row.bankA) << row.entry;
        EXPECT_EQ (r.bankB, row.bankB) << row.entry;
        EXPECT_EQ (r.params[gain], row.gain) << row.entry;
        // The second argument is the value handed back for an entry without a level. No row has a
        // gain of 0, so passing 0 makes a revised entry that is absent from the level table fail
        // here.
        EXPECT_EQ (factoryOutputGain (row.entry, 0.0f), row.gain) << row.entry;
        EXPECT_EQ (r.lfo1Shape, 0);
        EXPECT_EQ (r.lfo2Shape, -1);
        EXPECT_EQ (r.lfo3Shape, -1);
        EXPECT_TRUE (r.hasSeqTable);
        EXPECT_TRUE (r.hasLfoTables);
        EXPECT_EQ (r.banksCDEF, (std::array<std::int32_t, 4> {}));
        // Both sides are reduced to a yes or no, so the check works in both directions: a contour
        // that is absent from one of the four entries fails, and so does an unexpected one
        // anywhere else.
        EXPECT_EQ (r.contours[0] != nullptr, withContour.count (row.entry) == 1) << row.entry;
        EXPECT_EQ (r.contours[1], nullptr);
        EXPECT_EQ (r.contours[2], nullptr);
        // Entries 112 and 252 use a different set of tables and are compared separately below. The
        // other rows share the order sine, triangle, ramp.
        if (row.entry != 112 && row.entry != 252)
        {
            EXPECT_EQ (r.lfoTables[0], sineTable()) << row.entry;
            EXPECT_EQ (r.lfoTables[1], triangle) << row.entry;
            EXPECT_EQ (r.lfoTables[2], ramp) << row.entry;
        }
        // Three records play a step pattern, which is checked below. For the others the flag is
        // still set, but the sequence has to be all zeros, so no steps from the record that was
        // replaced can remain.
        if (row.entry != 225 && row.entry != 252 && row.entry != 373)
            EXPECT_EQ (r.seq, StepTable {}) << row.entry;
    }

    EXPECT_EQ (entryRecord (112).lfoTables, (std::array<StepTable, 3> { pulse, triangle, sineTable() }));
    EXPECT_EQ (entryRecord (252).lfoTables, (std::array<StepTable, 3> { pulse, ramp, triangle }));

    // A short phrase is expected to repeat until the 32-step table is full, whatever its length.
    // With five values, step 31 equals value 1; with seven values, step 31 equals value 3.
    const auto pattern = [] (int entry, std::vector<float> values)
    {
        for (int j = 0; j < 32; ++j)
            EXPECT_EQ (entryRecord (entry).seq[(size_t) j], values[(size_t) j % values.size()]) << entry << " " << j;
    };
    pattern (225, { 0.0f, 0.5833333f, 1.0f, 0.25f, 0.8333333f });
    pattern (252, { 0.0f, 0.5f, 0.15f, 0.8f, 0.3f });
    pattern (373, { 0.0f, 0.8f, -0.5f, 0.2f, 1.0f, -0.8f, 0.4f });

    // The null check and the count check are fatal because the lines after them follow the pointer
    // and index the points. Inside a lambda a fatal check leaves only the lambda, so the contours
    // of the other entries are still examined.
    const auto contour = [] (int entry, std::vector<BreakpointPoint> points)
    {
        const auto& c = entryRecord (entry).contours[0];
        ASSERT_NE (c, nullptr);
        EXPECT_TRUE (c->enabled);
        EXPECT_TRUE (c->isValid());
        ASSERT_EQ (c->count, (int) points.size());
        for (size_t k = 0; k < points.size(); ++k)
        {
            EXPECT_EQ (c->points[k].x, points[k].x) << entry << " " << k;
            EXPECT_EQ (c->points[k].y, points[k].y) << entry << " " << k;
            EXPECT_EQ (c->points[k].curve, points[k].curve) << entry << " " << k;
        }
    };
    // Each point is position, level and curve, with positions rising from 0 to 1. This contour
    // starts and ends at -1, and the next two also end at the level where they began, so repeating
    // them adds no jump.
    contour (112, { { 0, -1, 2 }, { 0.18f, 1, 2 }, { 0.36f, -1, 2 }, { 0.62f, 0.5f, 2 }, { 0.8f, -1, 2 }, { 1, -1, 0 } });
    contour (128, { { 0, -0.1f, 0.4f }, { 0.16f, 0.9f, -0.6f }, { 0.3f, 0.1f, 2 }, { 0.55f, 0.1f, -0.3f }, { 0.7f, 0.5f, 0.8f }, { 1, -0.1f, 0 } });
    contour (371, { { 0, -0.6f, 2 }, { 0.12f, 0.8f, 2 }, { 0.3f, -0.3f, 2 }, { 0.5f, 0.2f, 2 }, { 0.78f, -0.8f, 2 }, { 1, -0.6f, 0 } });
    // The one-shot pitch hook is the contour that does not return to its start: it begins at 0.55,
    // dips to -0.12 and stays at 0 from position 0.35 to the end, which leaves the pitch settled.
    contour (377, { { 0, 0.55f, -0.6f }, { 0.12f, -0.12f, 0.6f }, { 0.35f, 0, 2 }, { 1, 0, 0 } });

    // The four lists given in full (gain left to the level table).
    expectOnlyListedDiffer (entryRecord (24), { { aScan, 0.12f }, { aLevel, 0.55f }, { bTune, -12 }, { bLevel, 0.17f }, { sub, 0.06f },
        { attack, 0.12f }, { decay, 0.6f }, { sustain, 0.7f }, { release, 0.22f }, { lfoRate, 0.19f }, { dst1, 5 }, { depth1, 0.19f },
        { dst2, 0 }, { depth2, 0.2f }, { src5, 11 }, { dst5, 4 }, { depth5, 0.12f }, { src6, 12 }, { dst6, 18 }, { depth6, 0.25f } }, false);
    // Parameters that are left out are still checked, against their defaults. Sustain, for
    // example, is not in this list, so the replaced record's sustain must not survive here unless
    // it was the default.
    expectOnlyListedDiffer (entryRecord (112), { { aScan, 0.15f }, { aLevel, 0.4f }, { sub, 0.14f }, { attack, 0.004f }, { decay, 0.3f },
        { release, 0.09f }, { dst1, 17 }, { depth1, 0.35f }, { src2, 5 }, { dst2, 0 }, { depth2, 0.18f }, { src3, 11 }, { dst3, 5 },
        { depth3, 0.22f }, { src4, 12 }, { dst4, 4 }, { depth4, 0.16f }, { lfo1Clock, 4 } }, false);
    expectOnlyListedDiffer (entryRecord (225), { { aScan, 0.25f }, { aLevel, 0.45f }, { attack, 0.01f }, { decay, 0.2f }, { sustain, 0.85f },
        { release, 0.12f }, { src1, 13 }, { dst1, 15 }, { depth1, 0.25f }, { src2, 13 }, { dst2, 0 }, { depth2, 0.18f }, { src3, 11 },
        { dst3, 5 }, { depth3, 0.25f }, { src4, 12 }, { dst4, 18 }, { depth4, 0.2f }, { seqSteps, 5 }, { seqClock, 5 },
        { seqSmooth, 0.018f }, { seqQuant, 1 }, { seqDirection, 2 }, { seqSwing, 0.18f } }, false);
    expectOnlyListedDiffer (entryRecord (377), { { aScan, 0.4f }, { aPD, 0.15f }, { aLevel, 0.46f }, { attack, 0.004f }, { decay, 0.4f },
        { sustain, 0.65f }, { lfoRate, 1.2f }, { dst1, 15 }, { depth1, 0.025f }, { src2, 14 }, { dst2, 0 }, { depth2, 0.14f },
        { src3, 3 }, { dst3, 5 }, { depth3, 0.08f }, { src4, 11 }, { dst4, 1 }, { depth4, 0.22f }, { src5, 12 }, { depth5, 0.1041667f },
        { voiceMode, 1 }, { glide, 0.045f }, { lfo1Mode, 3 }, { cScan, 0.2f }, { cTune, 19 }, { cLevel, 0.12f }, { cEnabled, 1 },
        { extDst2, 8 }, { extDst5, 7 } }, false);

    EXPECT_STREQ (entryRecord (24).description, "Slow hollow bass breathing against a stable sine octave. Macro 1 adds edge; Macro 2 brings up the lower voice.");
    EXPECT_STREQ (entryRecord (112).description, "Offbeat pulse bass with held steps and a stable sub. Macro 1 changes vowel colour; Macro 2 adds grit.");
    EXPECT_STREQ (entryRecord (225).description, "Five-note pendulum phrase with swing and a quiet root below. Macro 1 changes tone; Macro 2 adds the root.");
    EXPECT_STREQ (entryRecord (377).description, "One-shot pitch hook above a plucked upper partial. Macro 1 bends the reed; Macro 2 changes the upper interval.");
    // These four are the revised workshop sounds, and they share a closing sentence about wheel
    // and pressure. Only the end of the text is compared, because the beginning belongs to the
    // individual sound.
    for (const int entry : { 302, 329, 330, 333 })
    {
        const std::string text = entryRecord (entry).description;
        const std::string tail = "Wheel opens an upper layer; pressure adds presence.";
        // The start position is the difference of two unsigned sizes. A description shorter than
        // the sentence would wrap to a huge position, for which substr throws, so that case fails
        // the test as well.
        EXPECT_EQ (text.substr (text.size() - tail.size()), tail) << entry;
    }
}

// Tests which entries the final level table covers, what it answers for the others, and that its
// values reach the finished records.
TEST (FactoryValuesTest, OutputLevelDomain)
{
    // The count and the two ends fix the extent of the table: 196 entries, from 7 to 385. An entry
    // that is added or dropped has to be reflected here.
    const auto& entries = factoryOutputGainEntries();
    EXPECT_EQ (entries.size(), 196u);
    EXPECT_EQ (entries.front(), 7);
    EXPECT_EQ (entries.back(), 385);

    // Entries outside the table, or inside without a value, keep what the stages gave them.
    for (const int entry : { 6, 9, 10, 11, 12, 13, 14, 386, 391, 392, 447, -1, 448 })
        EXPECT_EQ (factoryOutputGain (entry, -3.25f), -3.25f) << entry;

    struct Quoted { int entry; float gain; };
    for (const auto& q : { Quoted { 7, -13.143069f }, Quoted { 8, -14.251809f }, Quoted { 15, -9.594199f },
                           Quoted { 91, -18.715578f }, Quoted { 160, -1.95111f } })
    {
        // Both checks are needed. The first proves that the table holds the value, since the
        // fallback of 0 differs from each quoted gain; the second proves that the value was
        // actually written into the finished library.
        EXPECT_EQ (factoryOutputGain (q.entry, 0.0f), q.gain) << q.entry;
        EXPECT_EQ (entryRecord (q.entry).params[gain], q.gain) << q.entry;
    }

    // Stage gains that no later step touches.
    EXPECT_EQ (entryRecord (6).params[gain], -20.0f + 5.0347f);
    // Entry 9 lies between the first and last table entries but has no level of its own, so its
    // base value, -20 + 2.3133, survives. Entries 386 and 391 lie after the table's last entry and
    // keep their motion levels.
    EXPECT_EQ (entryRecord (9).params[gain], -20.0f + 2.3133f);
    EXPECT_EQ (entryRecord (386).params[gain], -16.1145f);
    EXPECT_EQ (entryRecord (391).params[gain], -17.2346f);
    EXPECT_EQ (entryRecord (392).params[gain], -14.57002f);
}

// Entries 356 to 391 hold two groups that received the same late rewiring: interaction records up
// to 367 and motion records from 368. Shared routes are checked first, then the rules that differ
// between the groups.
TEST (FactoryValuesTest, MotionSet)
{
    // Rewiring of the seven surviving interaction records and the eighteen surviving motion records.
    const std::set<int> replaced { 359, 360, 365, 366, 367, 371, 373, 375, 376, 377, 385 };
    // The range has 36 entries and the set removes 11, which are checked as revised records
    // elsewhere. That leaves 25: seven interaction and eighteen motion records.
    for (int entry = 356; entry <= 391; ++entry)
    {
        if (replaced.count (entry) != 0)
            continue;
        const auto& r = entryRecord (entry);
        // Slots 9 to 12 are the same in both groups and match their descriptions: Macro 1 moves
        // the table position (0), Macro 2 adds fold (4), the wheel adds phase modulation (12) and
        // pressure bends (1). Changing one of these routes makes two shared texts wrong.
        EXPECT_EQ (r.params[src9], 11.0f) << entry;
        EXPECT_EQ (r.params[dst9], 0.0f) << entry;
        EXPECT_EQ (r.params[depth9], 0.2f) << entry;
        EXPECT_EQ (r.params[src10], 12.0f) << entry;
        EXPECT_EQ (r.params[dst10], 4.0f) << entry;
        EXPECT_EQ (r.params[depth10], 0.13f) << entry;
        EXPECT_EQ (r.params[src11], 9.0f) << entry;
        EXPECT_EQ (r.params[dst11], 12.0f) << entry;
        EXPECT_EQ (r.params[depth11], 0.08f) << entry;
        EXPECT_EQ (r.params[src12], 10.0f) << entry;
        EXPECT_EQ (r.params[dst12], 1.0f) << entry;
        EXPECT_EQ (r.params[depth12], 0.12f) << entry;
        // Entry 368 is the border between the groups. Interaction records carry contours for LFO 1
        // and LFO 2; motion records carry one for LFO 1 only.
        if (entry < 368)
        {
            ASSERT_NE (r.contours[0], nullptr);
            ASSERT_NE (r.contours[1], nullptr);
            EXPECT_EQ (r.contours[2], nullptr);
            // Envelope 2 loops only in the metal records. Entry 360 belongs to the range but is
            // skipped above, so entries 361 to 363 are the ones tested, while the other
            // interaction records must have the loop switched off.
            const bool metal = entry >= 360 && entry <= 363;
            EXPECT_EQ (r.params[env2Loop], metal ? 1.0f : 0.0f) << entry;
            if (metal)
            {
                EXPECT_EQ (r.params[env2LoopStart], 0.12f);
                EXPECT_EQ (r.params[env2LoopEnd], 0.88f);
                EXPECT_EQ (r.params[mod2Attack], 0.17f);
                EXPECT_EQ (r.params[mod2Decay], 0.43f);
                EXPECT_EQ (r.params[mod2Sustain], 0.25f);
            }
        }
        else
        {
            ASSERT_NE (r.contours[0], nullptr);
            EXPECT_EQ (r.contours[1], nullptr);
            EXPECT_EQ (r.lfo2Shape, -1);
            EXPECT_FALSE (r.hasSeqTable);
            // The loop bounds are written to each motion record, even where the loop itself is
            // off. MotionDefinitions lists env1Loop only for entries 370, 389 and 391, yet expects
            // these bounds in each row.
            EXPECT_EQ (r.params[env1LoopStart], 0.1f);
            EXPECT_EQ (r.params[env1LoopEnd], 0.9f);
        }
    }

    // Contours by shape: interaction k gets shapes k mod 6 and (k + 3) mod 6.
    EXPECT_EQ (*entryRecord (356).contours[0], *entryRecord (368).contours[0]); // both shape 0
    // Entry 356 has k = 0, so its second contour uses shape (0 + 3) mod 6 = 3, which has three
    // points. Entry 357 has k = 1, and its first contour uses shape 1 with seven points. The
    // counts match shapePoints in MotionDefinitions.
    EXPECT_EQ (entryRecord (356).contours[1]->count, 3);                        // shape 3
    EXPECT_EQ (entryRecord (357).contours[0]->count, 7);                        // shape 1

    const auto& rubber = entryRecord (368);
    EXPECT_STREQ (rubber.name, "MOTION - Rubber Current");
    EXPECT_EQ (rubber.bankA, 0);
    EXPECT_EQ (rubber.params[gain], -17.4095f);
    EXPECT_EQ (entryRecord (380).params[dst2], 12.0f);  // "Porcelain Drop": the later pair wins
    EXPECT_EQ (entryRecord (383).params[decay], 0.6f);  // "Velvet Mallet"
    EXPECT_EQ (entryRecord (384).params[unisonVoices], 1.0f);
    EXPECT_EQ (entryRecord (384).bankB, 3);

    // Levels written by the stage that no later step supersedes.
    struct Level { int entry; float gain; };
    for (const auto& l : { Level { 361, -16.1877f }, Level { 362, -15.5566f }, Level { 363, -16.2496f }, Level { 364, -15.6841f },
                           Level { 368, -17.4095f }, Level { 369, -13.1762f }, Level { 370, -16.4193f }, Level { 372, -15.931f },
                           Level { 374, -15.3981f }, Level { 378, -16.8638f }, Level { 379, -18.2167f }, Level { 384, -16.4055f },
                           Level { 386, -16.1145f }, Level { 387, -15.1034f }, Level { 388, -14.7909f }, Level { 389, -16.7254f },
                           Level { 390, -14.1161f }, Level { 391, -17.2346f } })
        EXPECT_EQ (entryRecord (l.entry).params[gain], l.gain) << l.entry;

    EXPECT_STREQ (entryRecord (361).description, "Refreshed interaction: editable LFO 1/2 contours. Macro 1 scans A; Macro 2 adds fold; wheel adds phase modulation; pressure bends A. Metal voices also loop Env 2. Hold a low note.");
}

// Covers the last two sets, entries 392 to 417 and 418 to 447. A few records are compared in full,
// followed by rules that hold across both sets and by single values that are easy to disturb.
TEST (FactoryValuesTest, BassSets)
{
    // Full records.
    const auto& load = entryRecord (392);
    EXPECT_EQ (load.bankA, 200);
    expectOnlyListedDiffer (load, { { aBend, 0.28f }, { aFold, 1.65f }, { aLevel, 0.72f }, { bTune, 12 }, { pm, 0.16f }, { sub, 0.2f },
        { attack, 0.004f }, { decay, 0.24f }, { sustain, 0.88f }, { release, 0.09f }, { src1, 2 }, { dst1, 4 }, { depth1, 0.16f },
        { src2, 11 }, { dst2, 12 }, { depth2, 0.16f }, { src3, 12 }, { dst3, 0 }, { depth3, 0.46f }, { gain, -14.57002f },
        { voiceMode, 1 } }, true);
    // The expected tables come from makeTableShape, so this checks which shape goes into which LFO
    // and not the shape's own curve. Here the order is 0, 1, 2; entry 418 below uses shape 0
    // twice.
    EXPECT_EQ (load.lfoTables, (std::array<StepTable, 3> { makeTableShape (0), makeTableShape (1), makeTableShape (2) }));
    EXPECT_EQ (load.seq, StepTable {});

    const auto& grid = entryRecord (408);
    EXPECT_EQ (grid.bankA, 203);
    EXPECT_EQ (grid.params[gain], -14.10548f);
    EXPECT_EQ (grid.params[seqSwing], 0.19f);
    // Eight values fill the 32-step table four times over, so step 8 has to equal step 0 again.
    const float gridPattern[8] { -0.7f, 0.7f, -0.2f, -0.7f, 0.2f, -0.5f, 1.0f, -0.15f };
    for (int j = 0; j < 32; ++j)
        EXPECT_EQ (grid.seq[(size_t) j], gridPattern[j % 8]);

    const auto& vessel = entryRecord (418);
    EXPECT_EQ (vessel.bankB, 3);
    // Routes in this record use the fxDst parameters for most slots. Slots 1, 3, 4, 5 and 6 list
    // no dst value, so their ordinary destination must stay at its default, and a route that was
    // entered in the wrong one of the two fields fails.
    expectOnlyListedDiffer (vessel, { { aScan, 0.31f }, { aFold, 0.65f }, { bTune, 19 }, { fm, 0.48f }, { sub, 0.18f }, { attack, 0.004f },
        { decay, 0.3f }, { release, 0.12f }, { modDecay, 0.24f }, { src1, 2 }, { fxDst1, 5 }, { depth1, 0.065f }, { src2, 1 },
        { dst2, 13 }, { depth2, 0.035f }, { src3, 11 }, { fxDst3, 9 }, { depth3, 0.45f }, { src4, 11 }, { fxDst4, 7 },
        { depth4, 0.32f }, { src5, 11 }, { fxDst5, 11 }, { depth5, 0.3f }, { src6, 12 }, { fxDst6, 5 }, { depth6, 0.075f },
        { gain, -6.27943f }, { voiceMode, 1 }, { filter1On, 1 }, { filter1Type, 1 }, { filter1Cutoff, 530 }, { filter1Res, 0.24f },
        { filter1Drive, 4 }, { filter1Key, 0.2f }, { filter2On, 1 }, { filter2Type, 4 }, { filter2Cutoff, 1100 },
        { filter2Res, 0.4f }, { filter2Drive, 7 }, { filter2Key, 0.2f }, { filterRouting, 1 }, { distOn, 1 }, { distDrive, 11 },
        { distTone, 5500 }, { distMix, 0.42f } }, true);
    EXPECT_EQ (vessel.lfoTables, (std::array<StepTable, 3> { makeTableShape (0), makeTableShape (0), makeTableShape (2) }));

    // The eleven 0 dB sounds, and the banks C-F that four heavy basses carry.
    for (const int entry : { 419, 421, 422, 426, 427, 431, 439, 442, 445, 446, 447 })
        EXPECT_EQ (entryRecord (entry).params[gain], 0.0f) << entry;
    // Each array holds banks C, D, E and F in that order. Entry 415 is the one here that fills two
    // places, which also confirms the order of C and D.
    EXPECT_EQ (entryRecord (395).banksCDEF, (std::array<std::int32_t, 4> { 3, 0, 0, 0 }));
    EXPECT_EQ (entryRecord (402).banksCDEF, (std::array<std::int32_t, 4> { 200, 0, 0, 0 }));
    EXPECT_EQ (entryRecord (415).banksCDEF, (std::array<std::int32_t, 4> { 1, 3, 0, 0 }));
    EXPECT_EQ (entryRecord (417).banksCDEF, (std::array<std::int32_t, 4> { 200, 0, 0, 0 }));

    // Every record of the two sets: shapes, flags, no contours, description rules.
    int mono = 0;
    // The loop runs over both sets, 26 and then 30 records. The checks on shapes, flags and
    // contours apply to all of them; the description rules split at entry 418.
    for (int entry = 392; entry <= 447; ++entry)
    {
        const auto& r = entryRecord (entry);
        EXPECT_EQ (r.lfo1Shape, 0);
        EXPECT_EQ (r.lfo2Shape, -1);
        EXPECT_TRUE (r.hasLfoTables);
        EXPECT_TRUE (r.hasSeqTable);
        EXPECT_EQ (r.contours[0], nullptr);
        const std::string text = r.description;
        if (entry < 418)
        {
            // Calling rfind with position 0 tests for a prefix: it can match only at the very
            // start and returns 0 when it does.
            EXPECT_EQ (text.rfind ("Heavy bass: ", 0), 0u) << entry;
            // Three heavy basses are meant to be played with a separate sub, and their text has to
            // say so. The other 23 have to describe themselves as self-contained.
            const bool layer = entry == 401 || entry == 403 || entry == 405;
            const std::string tail = layer ? "Mid-bass layer; add a separate sub." : "Self-contained bass; audition MIDI 28-52.";
            EXPECT_EQ (text.substr (text.size() - tail.size()), tail) << entry;
        }
        else
        {
            EXPECT_NE (text.find (" Macro 1: "), std::string::npos) << entry;
            // Counts the records from 418 on whose voice mode is exactly 1. The total after the
            // loop pins it to 16 of 30, so switching one sound's mode fails even though no single
            // entry is named. Voice modes of the heavy set are not counted.
            mono += r.params[voiceMode] == 1.0f ? 1 : 0;
        }
    }
    EXPECT_EQ (mono, 16);
    EXPECT_EQ (entryRecord (412).params[voiceMode], 2.0f);
    EXPECT_EQ (entryRecord (412).params[glide], 0.11f);
    EXPECT_EQ (entryRecord (403).params[unisonVoices], 1.0f);
    EXPECT_EQ (entryRecord (405).params[unisonVoices], 2.0f);
    EXPECT_STREQ (entryRecord (447).description, "One-shot falling noise burst through serial high/band filtering and a decaying room. Macro 1: Vent. Macro 2: Chamber.");
    EXPECT_STREQ (entryRecord (400).description, "Heavy bass: machine / rhythmic. Macro 1: Cut; Macro 2: metallic position. Self-contained bass; audition MIDI 28-52.");
}

// Checks the eighteen surviving motion records in full. Each row states what is particular to one
// sound, and the loop adds the settings that the whole group shares.
TEST (FactoryValuesTest, MotionDefinitions)
{
    // The shape is not a stored field of the record; it serves as an index into shapePoints, so
    // only the number of contour points is checked against it. Overrides leave out the shared
    // routes and the gain.
    struct Row { int entry; int bankA, bankB, shape; Values overrides; };
    // Two rows name a parameter twice on purpose, entry 380 with dst2 and entry 383 with decay.
    // The order inside a row therefore matters, since the last pair is the one that is expected.
    const Row rows[] {
        { 368, 0, 0, 0, { { aScan, 0.28f }, { aBend, 0.3f }, { aPD, 0.22f }, { sub, 0.18f }, { sustain, 0.8f }, { lfo1Clock, 4.0f }, { depth1, 0.28f }, { dst2, 1.0f }, { depth2, 0.14f }, { modDecay, 0.21f } } },
        { 369, 7, 0, 1, { { aScan, 0.35f }, { aFold, 0.4f }, { sub, 0.2f }, { lfo1Clock, 3.0f }, { depth1, 0.2f }, { aLevel, 0.58f }, { sustain, 0.85f } } },
        { 370, 10, 0, 3, { { aScan, 0.4f }, { aBend, -0.25f }, { sub, 0.14f }, { lfo1Clock, 2.0f }, { depth1, 0.22f }, { env1Loop, 1.0f }, { modAttack, 0.3f }, { modDecay, 0.6f }, { depth2, 0.14f }, { dst2, 4.0f } } },
        { 372, 11, 0, 2, { { aScan, 0.28f }, { pm, 0.32f }, { bTune, 12.0f }, { aFold, 0.6f }, { lfo1Clock, 4.0f }, { depth1, 0.23f }, { dst2, 12.0f }, { depth2, 0.12f }, { modDecay, 0.12f }, { sub, 0.12f } } },
        { 374, 6, 0, 4, { { aScan, 0.42f }, { fm, 0.45f }, { bTune, 12.0f }, { lfo1Clock, 3.0f }, { depth1, 0.36f }, { aPD, 0.2f }, { sub, 0.1f }, { dst2, 13.0f }, { depth2, 0.08f } } },
        { 378, 3, 0, 4, { { aScan, 0.4f }, { pm, 0.22f }, { bTune, 19.0f }, { lfoRate, 0.37f }, { depth1, 0.27f }, { attack, 0.01f }, { release, 0.35f }, { sustain, 0.75f } } },
        { 379, 8, 0, 5, { { aScan, 0.3f }, { lfo1Clock, 2.0f }, { depth1, 0.3f }, { aFold, 0.2f }, { dst2, 4.0f }, { depth2, 0.09f }, { modDecay, 0.26f }, { release, 0.18f } } },
        { 380, 3, 0, 4, { { aScan, 0.18f }, { pm, 0.12f }, { bTune, 12.0f }, { decay, 0.32f }, { dst2, 4.0f }, { release, 0.2f }, { lfoRate, 0.31f }, { depth1, 0.12f }, { dst2, 12.0f }, { depth2, 0.14f }, { modDecay, 0.09f } } },
        { 381, 9, 0, 2, { { aScan, 0.24f }, { aFold, 0.5f }, { aBend, 0.2f }, { decay, 0.23f }, { sustain, 0.08f }, { release, 0.12f }, { depth1, 0.1f }, { lfo1Clock, 4.0f }, { dst2, 4.0f }, { depth2, 0.14f }, { modDecay, 0.08f } } },
        { 382, 11, 2, 0, { { aScan, 0.22f }, { fm, 0.65f }, { bTune, 7.0f }, { decay, 0.6f }, { sustain, 0.08f }, { release, 0.3f }, { depth1, 0.12f }, { lfoRate, 0.27f }, { dst2, 13.0f }, { depth2, 0.12f }, { modDecay, 0.16f } } },
        { 383, 4, 0, 3, { { aScan, 0.1f }, { attack, 0.009f }, { decay, 0.42f }, { decay, 0.6f }, { release, 0.18f }, { sub, 0.08f }, { depth1, 0.08f }, { lfoRate, 0.15f }, { dst2, 13.0f }, { depth2, 0.2f }, { modDecay, 0.11f } } },
        { 384, 12, 3, 0, { { aScan, 0.3f }, { bScan, 0.2f }, { bLevel, 0.18f }, { attack, 0.8f }, { decay, 1.2f }, { sustain, 0.85f }, { release, 1.6f }, { depth1, 0.22f }, { lfoRate, 0.09f }, { unisonVoices, 1.0f }, { unisonDetune, 7.0f }, { unisonSpread, 0.7f } } },
        { 386, 6, 10, 4, { { aScan, 0.25f }, { bScan, 0.35f }, { bLevel, 0.14f }, { bTune, 12.0f }, { attack, 0.65f }, { sustain, 0.8f }, { release, 1.4f }, { depth1, 0.2f }, { lfoRate, 0.11f }, { pm, 0.08f } } },
        { 387, 15, 0, 4, { { aScan, 0.42f }, { attack, 0.45f }, { sustain, 0.9f }, { release, 1.8f }, { depth1, 0.25f }, { lfoRate, 0.13f }, { unisonVoices, 1.0f }, { unisonDetune, 11.0f }, { unisonSpread, 0.6f }, { aPD, -0.15f } } },
        { 388, 8, 0, 5, { { aScan, 0.38f }, { lfo1Clock, 2.0f }, { depth1, 0.35f }, { aFold, 0.3f }, { sustain, 0.85f }, { src2, 1.0f }, { dst2, 17.0f }, { depth2, 0.28f }, { aLevel, 0.48f } } },
        { 389, 7, 0, 1, { { aScan, 0.28f }, { lfo1Clock, 3.0f }, { depth1, 0.26f }, { src2, 1.0f }, { dst2, 4.0f }, { depth2, 0.17f }, { aFold, 1.1f }, { env1Loop, 1.0f }, { modAttack, 0.08f }, { modDecay, 0.28f }, { src3, 2.0f }, { dst3, 1.0f }, { depth3, 0.12f }, { sub, 0.12f } } },
        { 390, 12, 0, 2, { { aScan, 0.4f }, { lfo1Clock, 2.0f }, { depth1, 0.3f }, { src2, 1.0f }, { dst2, 17.0f }, { depth2, 0.22f }, { aLevel, 0.5f }, { attack, 0.08f }, { release, 0.5f }, { pm, 0.15f }, { bTune, 12.0f } } },
        { 391, 13, 0, 1, { { aScan, 0.3f }, { lfo1Clock, 4.0f }, { depth1, 0.2f }, { env1Loop, 1.0f }, { modAttack, 0.16f }, { modDecay, 0.34f }, { dst2, 4.0f }, { depth2, 0.18f }, { aFold, 0.35f }, { sub, 0.1f } } },
    };
    // Position is the shape number and value its point count. Shapes 2, 4 and 5 all have five
    // points, so the count alone does not tell those three apart.
    const int shapePoints[6] { 4, 7, 5, 3, 5, 5 };
    const std::set<int> levelSetLater { 380, 381, 382, 383 };

    for (const auto& row : rows)
    {
        const auto& r = entryRecord (row.entry);
        EXPECT_EQ (r.bankA, row.bankA) << row.entry;
        EXPECT_EQ (r.bankB, row.bankB) << row.entry;
        // This has to be fatal because the next two checks follow the pointer. A record without a
        // contour would otherwise crash the test program and hide the remaining results.
        ASSERT_NE (r.contours[0], nullptr);
        EXPECT_TRUE (r.contours[0]->enabled);
        EXPECT_EQ (r.contours[0]->count, shapePoints[row.shape]) << row.entry;
        EXPECT_STREQ (r.description, "Editable LFO 1 motion. Macro 1: table scan. Macro 2: fold. Wheel: phase modulation. Pressure: bend. Pads bloom on held chords; plucks suit short notes; rhythmic sounds follow host tempo.");

        // The row is constant, so its pairs are copied before the shared ones are added. The
        // fourteen additions are the four routes in slots 9 to 12 and the two loop bounds.
        auto listed = row.overrides;
        listed.insert (listed.end(), { { src9, 11 }, { dst9, 0 }, { depth9, 0.2f }, { src10, 12 }, { dst10, 4 }, { depth10, 0.13f },
                                       { src11, 9 }, { dst11, 12 }, { depth11, 0.08f }, { src12, 10 }, { dst12, 1 }, { depth12, 0.12f },
                                       { env1LoopStart, 0.1f }, { env1LoopEnd, 0.9f } });
        // Gain is not listed and the flag is false, so the level is left out here. MotionSet
        // compares the exact levels of the records concerned.
        expectOnlyListedDiffer (r, listed, false);
        // A level of -20 would mean that the stage's own level never reached the record. The four
        // entries in the set are exempt from this check.
        if (levelSetLater.count (row.entry) == 0)
            EXPECT_NE (r.params[gain], -20.0f) << row.entry;
    }
}

// A reference list for both bass sets, one row per entry from 392 to 447, with banks and the
// complete description. BassSets checks the rules behind the texts; this test catches any change
// of wording.
TEST (FactoryValuesTest, BassSetRows)
{
    struct Row { int entry; int bankA, bankB; const char* description; };
    const Row rows[] {
        { 392, 200, 0, "Heavy bass: sustained wall / chesty. Macro 1: Stress; Macro 2: Edge. Self-contained bass; audition MIDI 28-52." },
        { 393, 4, 3, "Heavy bass: bright ripping wall. Macro 1: Rip; Macro 2: Alloy. Self-contained bass; audition MIDI 28-52." },
        { 394, 1, 200, "Heavy bass: dark sustained pressure. Macro 1: Grind; Macro 2: Open. Self-contained bass; audition MIDI 28-52." },
        { 395, 203, 0, "Heavy bass: slow evolving wall. Macro 1: Heat; Macro 2: Tension. Self-contained bass; audition MIDI 28-52." },
        { 396, 201, 0, "Heavy bass: growl / vowel. Macro 1: Vowel; Macro 2: Snarl. Self-contained bass; audition MIDI 28-52." },
        { 397, 201, 10, "Heavy bass: chesty double vowel. Macro 1: Speak; Macro 2: Growl. Self-contained bass; audition MIDI 28-52." },
        { 398, 0, 201, "Heavy bass: envelope talking. Macro 1: Mouth; Macro 2: Grain. Self-contained bass; audition MIDI 28-52." },
        { 399, 3, 0, "Heavy bass: metallic / rotating. Macro 1: Tool; Macro 2: Hollow. Self-contained bass; audition MIDI 28-52." },
        { 400, 11, 7, "Heavy bass: machine / rhythmic. Macro 1: Cut; Macro 2: metallic position. Self-contained bass; audition MIDI 28-52." },
        { 401, 203, 3, "Heavy bass: metallic scrape. Macro 1: Abrasion; Macro 2: Body. Mid-bass layer; add a separate sub." },
        { 402, 0, 11, "Heavy bass: machine / harmonic clang. Macro 1: Steel; Macro 2: Impact. Self-contained bass; audition MIDI 28-52." },
        { 403, 202, 201, "Heavy bass: distorted vowel reese. Macro 1: saw position; Macro 2: tear. Mid-bass layer; add a separate sub." },
        { 404, 7, 202, "Heavy bass: neuro / phase counter-motion. Macro 1: Twist; Macro 2: Stress. Self-contained bass; audition MIDI 28-52." },
        { 405, 4, 203, "Heavy bass: wide tearing reese. Macro 1: Splinter; Macro 2: Metal. Mid-bass layer; add a separate sub." },
        { 406, 0, 203, "Heavy bass: quarter-note wobble. Macro 1: Jaw; Macro 2: Edge. Self-contained bass; audition MIDI 28-52." },
        { 407, 4, 1, "Heavy bass: triplet ripping wobble. Macro 1: Open; Macro 2: Rough. Self-contained bass; audition MIDI 28-52." },
        { 408, 203, 0, "Heavy bass: syncopated machine bass. Macro 1: Clench; Macro 2: Curl. Self-contained bass; audition MIDI 28-52." },
        { 409, 200, 0, "Heavy bass: short / low-mid impact. Macro 1: Knock; Macro 2: Snap. Self-contained bass; audition MIDI 28-52." },
        { 410, 3, 0, "Heavy bass: short / metallic stab. Macro 1: Clang; Macro 2: Burr. Self-contained bass; audition MIDI 28-52." },
        { 411, 7, 1, "Heavy bass: short / hollow punch. Macro 1: Bark; Macro 2: Cavity. Self-contained bass; audition MIDI 28-52." },
        { 412, 200, 0, "Heavy bass: sub hybrid / legato. Macro 1: Upper; Macro 2: Weight. Self-contained bass; audition MIDI 28-52." },
        { 413, 0, 0, "Heavy bass: sub hybrid / FM. Macro 1: Charge; Macro 2: Weight. Self-contained bass; audition MIDI 28-52." },
        { 414, 1, 201, "Heavy bass: sub hybrid / rhythmic. Macro 1: Gravel; Macro 2: Vowel. Self-contained bass; audition MIDI 28-52." },
        { 415, 201, 203, "Heavy bass: experimental / dual interaction. Macro 1: Bind; Macro 2: Rupture. Self-contained bass; audition MIDI 28-52." },
        { 416, 11, 202, "Heavy bass: experimental / ring tearing. Macro 1: Split; Macro 2: Texture. Self-contained bass; audition MIDI 28-52." },
        { 417, 203, 201, "Heavy bass: experimental / one-shot evolution. Macro 1: Rip; Macro 2: Voice. Self-contained bass; audition MIDI 28-52." },
        { 418, 203, 3, "Parallel low body and driven metallic band; restrained mono distortion. Macro 1: Pressure. Macro 2: Throat." },
        { 419, 4, 1, "Screaming band-pass mid layer with hard-clipped transient and short slap. Macro 1: Bite. Macro 2: Reach." },
        { 420, 0, 200, "Serial high-pass and driven low-pass carve a rough reverse-PM bass. Macro 1: Cut. Macro 2: Grain." },
        { 421, 11, 3, "Dual resonant band-pass tear with detuned upper ring partials. Macro 1: Tension. Macro 2: Tear." },
        { 422, 202, 203, "Wide upper wall with notch erosion; deliberately a mid-bass layer. Macro 1: Erode. Macro 2: Width." },
        { 423, 200, 0, "Mono impact: short folded body opens a resonant low-pass then closes. Macro 1: Strike. Macro 2: Body." },
        { 424, 0, 4, "Counter-moving notch Reese above a stable low-pass parallel body. Macro 1: Notch. Macro 2: Sweep." },
        { 425, 202, 1, "Dark low-pass Reese, chorus confined by conservative width and a dry center. Macro 1: Open. Macro 2: Haze." },
        { 426, 201, 10, "Serial high-pass/low-pass mouth driven by opposite envelope contours. Macro 1: Vowel. Macro 2: Growl." },
        { 427, 10, 7, "Parallel resonant bands articulate a hollow key-tracked vowel. Macro 1: Speak. Macro 2: Rasp." },
        { 428, 203, 0, "Eight-step cutoff accents against sustained sub, with restrained flanger teeth. Macro 1: Throw. Macro 2: Teeth." },
        { 429, 7, 200, "Free-running phaser and slow cutoff/resonance breathing on a legato reed bass. Macro 1: Motion. Macro 2: Heat." },
        { 430, 1, 11, "Triplet filter wobble: low body parallel to a moving high-pass edge. Macro 1: Cam. Macro 2: Grip." },
        { 431, 1, 0, "Resonant Filter 2 strike and a single dark echo on a low wooden pluck. Macro 1: Mallet. Macro 2: Room." },
        { 432, 4, 0, "Brassy sync lead with an opening LP envelope and pitched short echoes. Macro 1: Flare. Macro 2: Space." },
        { 433, 3, 0, "Narrow resonant band-pass lead with stereo flanger and restrained clipped edge. Macro 1: Wire. Macro 2: Spread." },
        { 434, 11, 0, "Split high/low parallel lead, with a crystalline octave and stereo dotted echoes. Macro 1: Edge. Macro 2: Echo." },
        { 435, 0, 3, "Fast filter-envelope pluck with tuned band-pass resonance and a small room. Macro 1: Pin. Macro 2: Space." },
        { 436, 1, 7, "Folded string through Filter 2 with sine distortion and tempo-locked echoes. Macro 1: Tension. Macro 2: Return." },
        { 437, 0, 0, "Soft FM tine with velocity opening, warm saturation and low-depth chorus. Macro 1: Hammer. Macro 2: Felt." },
        { 438, 5, 0, "Parallel low and high sync drawbars with phaser rotation and a gated attack. Macro 1: Drawbar. Macro 2: Rotate." },
        { 439, 8, 14, "Parallel low-pass foundation and high-pass shimmer in a slow chorus space. Macro 1: Light. Macro 2: Tide." },
        { 440, 1, 5, "Warm moving notch pad with a slow phaser and dark stereo repeats. Macro 1: Weave. Macro 2: Distance." },
        { 441, 0, 9, "Slow FM harmonics into resonant Filter 2; evolving reverb above a dry center. Macro 1: Halo. Macro 2: Drift." },
        { 442, 10, 8, "Wide noise-edged harmonic choir through split resonant bands and filtered delay. Macro 1: Front. Macro 2: Air." },
        { 443, 4, 0, "Eight-step resonant cutoff accents with a triplet-eighth echo answer. Macro 1: Switch. Macro 2: Answer." },
        { 444, 0, 7, "Five-step pitch phrase with envelope-opened Filter 2 and dotted ping-pong delay. Macro 1: Stone. Macro 2: Skip." },
        { 445, 11, 1, "Offset gate/cutoff rhythms with synced flanger and short feedback echoes. Macro 1: Divide. Macro 2: Return." },
        { 446, 13, 16, "Slow resonant noise/harmonic bed with parallel filtering, phaser and long diffusion. Macro 1: Tension. Macro 2: Distance." },
        { 447, 17, 0, "One-shot falling noise burst through serial high/band filtering and a decaying room. Macro 1: Vent. Macro 2: Chamber." },
    };
    // Entries 392 to 447 make 56 rows. The check guards the list itself: deleting a row would
    // otherwise leave that sound untested without any failure.
    ASSERT_EQ (std::size (rows), 56u);
    for (const auto& row : rows)
    {
        const auto& r = entryRecord (row.entry);
        EXPECT_EQ (r.bankA, row.bankA) << row.entry;
        EXPECT_EQ (r.bankB, row.bankB) << row.entry;
        EXPECT_STREQ (r.description, row.description) << row.entry;
    }
}
