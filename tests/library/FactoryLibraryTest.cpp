/*
 * Tests how the factory library is put together: the starting values of a record, the helper that
 * adds one, the stages that append or revise records, and the accessor that hands out the one
 * shared library. Stage order matters, because records are addressed by position and some stages
 * change what earlier ones added. The tests use library indices in places and entry numbers in
 * others; entryRecord converts by subtracting the 6 initial entries.
 */
#include "library/FactoryLibrary.h"
#include "tests/library/FactoryEntryRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace
{
using namespace vorn;
using namespace vorn::param;

using vorn::testing::entryRecord;

// Takes an entry number, not a library index.
bool isPlaceholder (int entry)
{
    const auto& list = factoryPlaceholderEntries();
    return std::find (list.begin(), list.end(), entry) != list.end();
}

// Library indices that the revision pass replaces.
const std::set<int> revisedIndices { 18, 19, 22, 28, 35, 41, 52, 106, 113, 122, 139, 155, 161, 199, 209, 212, 219,
                                     246, 296, 323, 324, 327, 353, 354, 359, 360, 361, 365, 367, 369, 370, 371, 379 };

// Compares the texts through std::string, by content rather than by address, and everything else
// by value.
bool sameRecord (const FactoryPreset& a, const FactoryPreset& b)
{
    if (std::string (a.category) != b.category || std::string (a.name) != b.name || std::string (a.description) != b.description
        || a.bankA != b.bankA || a.bankB != b.bankB || a.lfo1Shape != b.lfo1Shape || a.lfo2Shape != b.lfo2Shape
        || a.lfo3Shape != b.lfo3Shape || a.params != b.params || a.hasSeqTable != b.hasSeqTable || a.seq != b.seq
        || a.hasLfoTables != b.hasLfoTables || a.lfoTables != b.lfoTables || a.banksCDEF != b.banksCDEF)
        return false;

    for (int slot = 0; slot < 3; ++slot)
    {
        const auto& ca = a.contours[(size_t) slot];
        const auto& cb = b.contours[(size_t) slot];
        // Two builds hold their contours in different objects, so the pointers would not match.
        // Both must be null, or both set with equal contents.
        if ((ca == nullptr) != (cb == nullptr) || (ca != nullptr && *ca != *cb))
            return false;
    }
    return true;
}
} // namespace

TEST (FactoryLibraryTest, MakeParamValuesStartsFromTheDefaultsWithGainAtMinus20)
{
    // An empty list leaves just the starting values, which are the table's defaults apart from the
    // gain.
    const auto empty = makeParamValues ({});
    for (int i = 0; i < parameterCount; ++i)
        EXPECT_EQ (empty[(size_t) i], i == gain ? -20.0f : parameterTable[(size_t) i].defaultValue) << i;

    // A listed value replaces the starting one, and the last of two for the same parameter wins:
    // aScan is 0.6, not 0.2.
    const auto listed = makeParamValues ({ { gain, -7.5f }, { aScan, 0.2f }, { aScan, 0.6f } });
    EXPECT_EQ (listed[gain], -7.5f);
    EXPECT_EQ (listed[aScan], 0.6f);
}

TEST (FactoryLibraryTest, AddFactoryPresetWritesTheMacroRoutesOverTheList)
{
    FactoryLibrary library;
    // The list tries to set routes 11 and 12 itself, but the helper writes them afterwards. The
    // arguments 4 and 13 become the two destinations, with sources 11 and 12 and depths 0.25 and
    // 0.2, so depth11 ends at 0.25 and not at -1.
    addFactoryPreset (library, "c", "n", "d", 1, 2, 3, 1,
                      { { src11, 5.0f }, { dst11, 9.0f }, { depth11, -1.0f }, { src12, 1.0f }, { depth12, 0.9f } }, 4, 13, {});
    ASSERT_EQ (library.size(), 1u);
    const auto& r = library[0];
    EXPECT_EQ (r.params[src11], 11.0f);
    EXPECT_EQ (r.params[dst11], 4.0f);
    EXPECT_EQ (r.params[depth11], 0.25f);
    EXPECT_EQ (r.params[src12], 12.0f);
    EXPECT_EQ (r.params[dst12], 13.0f);
    EXPECT_EQ (r.params[depth12], 0.2f);
    EXPECT_EQ (r.lfo3Shape, 0);
    // The empty last argument still gives a sequence table, with all steps at zero.
    EXPECT_TRUE (r.hasSeqTable);
    EXPECT_EQ (r.seq, StepTable {});
    EXPECT_FALSE (r.hasLfoTables);
    EXPECT_EQ (r.contours[0], nullptr);
}

TEST (FactoryLibraryTest, StagesAppendTheirFixedCounts)
{
    // One library goes through all stages in build order. The running sizes fix where each set
    // lies: the table set takes indices 80-295, which are entries 86-301.
    FactoryLibrary library;
    appendBaseFactoryPresets (library);
    EXPECT_EQ (library.size(), 60u);
    addCharacterPresets (library);
    EXPECT_EQ (library.size(), 80u);
    appendFactoryTablePresets (library);
    EXPECT_EQ (library.size(), 296u);
    addWorkshopPresets (library);
    EXPECT_EQ (library.size(), 344u);
    appendUnisonPresets (library);
    EXPECT_EQ (library.size(), 350u);
    appendInteractionPresets (library);
    EXPECT_EQ (library.size(), 362u);
    addMotionPresets (library);
    EXPECT_EQ (library.size(), 386u);
    // Replaces records in place, so the size stays at 386. It needs the earlier stages first,
    // because the highest index it replaces is 379.
    reviseFactoryPresets (library);
    EXPECT_EQ (library.size(), 386u);
    addHeavyBassPresets (library);
    EXPECT_EQ (library.size(), 412u);
    addExtendedPresets (library);
    EXPECT_EQ (library.size(), 442u);
    EXPECT_EQ (getFactoryLibrary().size(), 442u);
}

TEST (FactoryLibraryTest, RecordsBeforeTheResetHoldDefaultsAboveParameter93)
{
    const auto& library = getFactoryLibrary();
    // The first 344 records come from the four stages before the reset. Revised ones are skipped
    // since they are written later and may set these parameters.
    for (int k = 0; k < 344; ++k)
        for (int i = 94; i < parameterCount; ++i)
            if (revisedIndices.count (k) == 0)
                ASSERT_EQ (library[(size_t) k].params[(size_t) i], parameterTable[(size_t) i].defaultValue) << k << " " << i;

    // The table stores 0 above parameter 93; the reset gives the defaults.
    for (int k = 80; k < 296; ++k)
    {
        if (revisedIndices.count (k) != 0)
            continue;
        const auto& p = library[(size_t) k].params;
        EXPECT_EQ (p[cSync], 1.0f);
        EXPECT_EQ (p[dSync], 1.0f);
        EXPECT_EQ (p[eSync], 1.0f);
        EXPECT_EQ (p[fSync], 1.0f);
        for (int s = 0; s < 32; ++s)
        {
            // Relies on the 32 gate parameters having consecutive indices, and likewise the 32
            // chance parameters.
            EXPECT_EQ (p[(size_t) (seqGate1 + s)], 1.0f);
            EXPECT_EQ (p[(size_t) (seqChance1 + s)], 1.0f);
        }
    }

    // Records made after the reset keep what they set above 93.
    EXPECT_EQ (entryRecord (354).params[unisonSpread], 0.7f);
    // Entry 363 is record 357, past the 344 that the reset covers.
    EXPECT_EQ (entryRecord (363).params[cSync], 3.3f);
    EXPECT_EQ (entryRecord (418).params[filter1Cutoff], 530.0f);
}

TEST (FactoryLibraryTest, TwoBuildsAreEqualFieldByField)
{
    // Both builds run from scratch, so anything that varies from run to run would show as a
    // difference.
    const auto first = buildFactoryLibrary();
    const auto second = buildFactoryLibrary();
    ASSERT_EQ (first.size(), second.size());
    for (size_t k = 0; k < first.size(); ++k)
        EXPECT_TRUE (sameRecord (first[k], second[k])) << "record " << k;

    // The returned vector is a new build, not the accessor's object.
    EXPECT_NE (first.data(), getFactoryLibrary().data());
}

TEST (FactoryLibraryTest, CopySharesContoursAndMoveHandsThemOver)
{
    FactoryPreset original = entryRecord (368);
    ASSERT_NE (original.contours[0], nullptr);
    const auto shared = original.contours[0];
    // This count already includes the reference held by shared itself; the checks below look just
    // at the change from it.
    const long before = shared.use_count();

    FactoryPreset copy = original;
    EXPECT_EQ (copy.contours[0].get(), shared.get());
    EXPECT_EQ (shared.use_count(), before + 1);

    FactoryPreset target = entryRecord (363); // holds two contours of its own
    // A weak pointer does not add to the count, so it can watch the contour without keeping it
    // alive.
    const std::weak_ptr<const Breakpoints> targetContour = target.contours[1];
    const long targetBefore = targetContour.use_count();
    // The move passes on the reference held by copy, so the count for shared stays at before + 1.
    // The contours target held until now are released, which lowers targetBefore by one.
    target = std::move (copy);
    EXPECT_EQ (target.contours[0].get(), shared.get());
    EXPECT_EQ (copy.contours[0], nullptr);
    EXPECT_EQ (target.contours[1], nullptr);
    EXPECT_EQ (targetContour.use_count(), targetBefore - 1);
    EXPECT_EQ (shared.use_count(), before + 1);
}

TEST (FactoryLibraryTest, ThreadsAskingTogetherGetTheOneLibrary)
{
    const FactoryLibrary* seen[4] {};
    std::vector<std::thread> threads;
    // Each thread writes its own array element, so the writes need no lock. The reference stays
    // valid after the loop step because it names the element itself.
    for (auto& slot : seen)
        threads.emplace_back ([&slot] { slot = &getFactoryLibrary(); });
    // Joining first makes the threads' writes visible to the checks below.
    for (auto& t : threads)
        t.join();
    for (const auto* library : seen)
        EXPECT_EQ (library, &getFactoryLibrary());
}

TEST (FactoryLibraryTest, PlaceholderListNamesOnlyLibraryEntries)
{
    const auto& list = factoryPlaceholderEntries();
    EXPECT_TRUE (std::is_sorted (list.begin(), list.end()));
    for (const int entry : list)
    {
        EXPECT_GE (entry, 6);
        EXPECT_LT (entry, factoryEntryCount);
    }
    // Every record stays inside the parameter ranges and uses valid contours, stand-in or not.
    for (const auto& record : getFactoryLibrary())
    {
        // Both limits are allowed values. This covers revised records too, as it walks the
        // finished library.
        for (int i = 0; i < parameterCount; ++i)
        {
            EXPECT_GE (record.params[(size_t) i], parameterTable[(size_t) i].min) << record.name << " " << parameterTable[(size_t) i].id;
            EXPECT_LE (record.params[(size_t) i], parameterTable[(size_t) i].max) << record.name << " " << parameterTable[(size_t) i].id;
        }
        for (const auto& table : record.lfoTables)
            for (const float v : table)
                EXPECT_LE (std::abs (v), 1.0f) << record.name;
        for (const auto& contour : record.contours)
            if (contour != nullptr)
                EXPECT_TRUE (contour->isValid()) << record.name;
    }
    EXPECT_FALSE (isPlaceholder (6));
    EXPECT_TRUE (list.empty()) << "every sound is designed";
}
