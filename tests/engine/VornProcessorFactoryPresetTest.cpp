/*
 * Checks that loading a numbered factory sound replaces parameters, banks, step tables, contours
 * and identity properties together, with no remains of the previous sound. The tests load an entry
 * into a processor, by number or with a hand-made record, then read back what it publishes and
 * compare that with the library record or the defaults. Two counters carry much of the proof:
 * loadRevision rises by one per accepted load, stateRevision by one per piece of content
 * installed. Both must be read before the load, since the checks are on differences. Slots 0 and 1
 * hold banks A and B, slots 2 to 5 the extra banks; table slots 0 to 2 belong to the LFOs and slot
 * 3 to the sequence.
 */
#include "engine/VornProcessor.h"

#include "engine/banks/BuiltInBanks.h"
#include "engine/banks/DefaultBank.h"
#include "engine/sounddata/FactoryPreset.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace vorn::param;

// Sends a plain value to the normalised 0..1 range and back, so it picks up the same float
// rounding as a value that passed through the parameter's range.
float roundTripped (const VornProcessor& p, int index, float value)
{
    const auto* parameter = p.parameterObjects[(size_t) index];
    return parameter->convertFrom0to1 (parameter->convertTo0to1 (value));
}

// The value a parameter holds after a host change to `value`: skewed ranges do not round-trip
// bit-exactly, and the tree's copy passes the range once more, so one or two round trips.
::testing::AssertionResult holdsHostValue (const VornProcessor& p, int index, float value)
{
    const float held = p.rawParameters[(size_t) index]->load();
    const float once = roundTripped (p, index, value);
    // Exact comparison against the two possible results keeps the check strict: a tolerance would
    // also accept a wrong value that lies close by.
    if (held == once || held == roundTripped (p, index, once))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << vorn::parameterTable[(size_t) index].id << " holds " << held << ", set to " << value;
}

// Compares content, not pointers, because callers pass a freshly built bank. A slot with nothing
// published fails instead of being dereferenced, and the mip levels are not compared.
bool holdsBank (const VornProcessor& p, int slot, const vorn::Bank& expected)
{
    const auto* bank = p.getPublishedBank (slot);
    return bank != nullptr && bank->frameCount == expected.frameCount && bank->frames == expected.frames;
}

vorn::StepTable publishedTable (const VornProcessor& p, int slot)
{
    vorn::StepTable table {};
    p.copyPublishedTable (slot, table);
    return table;
}

juce::var identity (const VornProcessor& p, const char* name) { return p.parameters.state.getProperty (name); }

// Plants markers for a load to clear: the four user properties must disappear, and the index of -1
// must give way to the loaded entry's number.
void setUserIdentity (VornProcessor& p)
{
    for (const auto* name : { "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" })
        p.parameters.state.setProperty (name, "x", nullptr);
    p.parameters.state.setProperty ("factoryIndex", -1, nullptr);
}

// A library record with every fallback asked for: negative LFO 2/3 shapes, no tables, no sequence.
vorn::FactoryPreset fallbackRecord()
{
    vorn::FactoryPreset r;
    for (int i = 0; i < vorn::parameterCount; ++i)
        r.params[(size_t) i] = vorn::parameterTable[(size_t) i].defaultValue;
    // Shape 5 is a real shape, so LFO 1 shows that a given id is kept while the two negative ones
    // fall back.
    r.lfo1Shape = 5;
    r.lfo2Shape = -1;
    r.lfo3Shape = -1;
    return r;
}

// The eight-step pattern used when a record has no sequence. It repeats through the 32 steps, and
// the entry number decides which step comes first.
constexpr float fallbackPattern[8] { 0.0f, 0.25f, 0.0f, 0.5f, -0.25f, 0.75f, 0.25f, 1.0f };
} // namespace

TEST (VornProcessorFactoryPresetTest, EntriesOutsideTheLibraryChangeNothing)
{
    VornProcessor p;
    setUserIdentity (p);
    // Moves one parameter off its present value, so that a load which wrongly reset the sound
    // would show up in the tree comparison below.
    p.parameterObjects[aScan]->setValueNotifyingHost (0.4f);
    // A deep copy is needed here: a plain ValueTree assignment would share the same data and
    // compare equal whatever the load did.
    const auto before = p.parameters.state.createCopy();
    const int state = p.stateRevision.load(), load = p.loadRevision.load();

    for (const int entry : { -1, 448, 100000 })
    {
        p.loadFactoryPreset (entry);
        EXPECT_EQ (p.stateRevision.load(), state) << entry;
        EXPECT_EQ (p.loadRevision.load(), load) << entry;
        EXPECT_TRUE (p.parameters.state.isEquivalentTo (before)) << entry;
    }
}

TEST (VornProcessorFactoryPresetTest, InitEntryZeroRestoresEveryDefault)
{
    VornProcessor p;
    p.loadFactoryPreset (356); // a sound with its own banks, contours and tables
    setUserIdentity (p);
    const int state = p.stateRevision.load(), load = p.loadRevision.load();

    p.loadFactoryPreset (0);

    EXPECT_EQ (p.loadRevision.load(), load + 1);
    EXPECT_EQ (p.stateRevision.load(), state + 13); // 3 contours, 4 + 2 banks, 4 tables
    for (int i = 0; i < vorn::parameterCount; ++i)
        EXPECT_TRUE (holdsHostValue (p, i, vorn::parameterTable[(size_t) i].defaultValue));

    const auto defaultBank = vorn::makeDefaultBank();
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_TRUE (holdsBank (p, slot, *defaultBank)) << slot;
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (publishedTable (p, slot), vorn::makeSineStepTable()) << slot;
    EXPECT_EQ (publishedTable (p, 3), vorn::StepTable {});
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (p.readContour (slot), vorn::Breakpoints {}) << slot;

    EXPECT_EQ (identity (p, "factoryIndex"), juce::var (0));
    EXPECT_EQ (identity (p, "factoryRevision"), juce::var (1));
    for (const auto* name : { "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" })
        EXPECT_FALSE (p.parameters.state.hasProperty (name)) << name;
}

TEST (VornProcessorFactoryPresetTest, InitEntriesApplyTheirChanges)
{
    struct Case { int entry; int index; float value; };
    const Case cases[] {
        { 1, aBend, 0.65f }, { 1, aPD, 0.6f }, { 2, aSync, 3.35f }, { 2, aFold, 2.2f }, { 3, pm, 1.35f }, { 3, bBend, 0.45f },
        { 4, fm, 2.8f }, { 4, ring, 0.55f }, { 5, dst2, 12.0f }, { 5, depth2, 0.65f }, { 5, src3, 1.0f }, { 5, depth3, 0.25f },
        { 5, src1, 1.0f }, { 5, gain, -12.0f },
    };
    VornProcessor p;
    for (const auto& c : cases)
    {
        // One processor serves all the cases, so each load also has to replace what the previous
        // entry left behind.
        p.loadFactoryPreset (c.entry);
        EXPECT_TRUE (holdsHostValue (p, c.index, c.value)) << "entry " << c.entry;
    }
}

TEST (VornProcessorFactoryPresetTest, LibraryEntrySetsParametersBanksTablesAndIdentity)
{
    VornProcessor p;
    setUserIdentity (p);
    // Library records begin at entry 6, after the init entries 0 to 5, so entry 255 is record 249.
    const auto& record = vorn::getFactoryLibrary()[255 - 6];
    const int state = p.stateRevision.load(), load = p.loadRevision.load();

    p.loadFactoryPreset (255);

    EXPECT_EQ (p.loadRevision.load(), load + 1);
    EXPECT_EQ (p.stateRevision.load(), state + 16); // 3 + 3 contours, 4 + 2 banks, 4 tables
    for (int i = 0; i < vorn::parameterCount; ++i)
        EXPECT_TRUE (holdsHostValue (p, i, record.params[(size_t) i]));
    EXPECT_EQ (p.rawParameters[seqSteps]->load(), 5.0f); // stepped parameters are exact

    EXPECT_TRUE (holdsBank (p, 0, *vorn::makeBankById (15)));
    EXPECT_TRUE (holdsBank (p, 1, *vorn::makeBankById (7)));
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ (publishedTable (p, slot), record.lfoTables[(size_t) slot]);
    EXPECT_EQ (publishedTable (p, 3), record.seq);

    // User identity gone, factory identity last.
    const auto& state0 = p.parameters.state;
    for (const auto* name : { "userPresetId", "userPresetName", "userPresetCategory", "userPresetNotes" })
        EXPECT_FALSE (state0.hasProperty (name)) << name;
    EXPECT_EQ (identity (p, "factoryIndex"), juce::var (255));
    EXPECT_EQ (identity (p, "factoryRevision"), juce::var (1));
    const int count = state0.getNumProperties();
    // A ValueTree keeps its properties in the order they were added, so the last name shows that
    // the revision was added after the rest.
    EXPECT_EQ (state0.getPropertyName (count - 1).toString(), "factoryRevision");
}

TEST (VornProcessorFactoryPresetTest, StateRevisionCountsEveryInstall)
{
    // Entry 361 installs two extra banks (C 3, D 7) and two contours.
    VornProcessor p;
    const auto& record = vorn::getFactoryLibrary()[361 - 6];
    int extraBanks = 0;
    // An id of 0 means the record has no bank for that slot, so only the others add an install.
    for (const int id : record.banksCDEF)
        extraBanks += id != 0 ? 1 : 0;

    const int state = p.stateRevision.load();
    p.loadFactoryPreset (361);
    // In order: 3 contour resets, 4 default extra banks, the record's own extra banks, banks A and
    // B, 4 tables and 3 contour slots. With two extra banks that is 18. Slot 2 counts among the
    // last three although it ends up holding the default contour.
    EXPECT_EQ (p.stateRevision.load(), state + 3 + 4 + extraBanks + 2 + 4 + 3);
    EXPECT_EQ (extraBanks, 2);
    EXPECT_TRUE (holdsBank (p, 2, *vorn::makeBankById (record.banksCDEF[0])));
    EXPECT_EQ (p.readContour (0), *record.contours[0]);
    EXPECT_EQ (p.readContour (1), *record.contours[1]);
    EXPECT_EQ (p.readContour (2), vorn::Breakpoints {});

    // Loading the same entry again raises both counters again.
    const int state2 = p.stateRevision.load(), load2 = p.loadRevision.load();
    p.loadFactoryPreset (361);
    EXPECT_EQ (p.loadRevision.load(), load2 + 1);
    // The difference state2 - state is the first load's full count, so a repeated load must
    // install everything again and not skip content that is unchanged.
    EXPECT_EQ (p.stateRevision.load(), state2 + (state2 - state));

    // A sound without a C bank puts the default bank back into slot 2.
    p.loadFactoryPreset (6);
    EXPECT_TRUE (holdsBank (p, 2, *vorn::makeDefaultBank()));
    EXPECT_EQ (p.readContour (0), vorn::Breakpoints {});
}

TEST (VornProcessorFactoryPresetTest, FallbackShapesAndSequenceFollowTheEntry)
{
    struct Case { int entry; int lfo2; int lfo3; int sequenceStart; }; // sequenceStart -1: all zeros
    const Case cases[] {
        { 65, 0, 0, -1 }, { 66, 3, 3, -1 }, { 67, 4, 3, -1 }, { 68, 1, 3, -1 },
        { 77, 2, 3, -1 }, { 78, 3, 3, 0 }, { 79, 4, 3, 1 }, { 368, 1, 3, 2 },
    };

    VornProcessor p;
    const auto record = fallbackRecord();
    for (const auto& c : cases)
    {
        // The record stays the same throughout, so the differences between cases come from the
        // entry number alone. From entry 66 on, LFO 2 takes shape (entry & 3) + 1 and LFO 3 takes
        // shape 3; from 78 on, the sequence starts at step (entry - 78) % 8. Entry 79 gives shape
        // 4 and start 1.
        p.loadFactoryRecord (c.entry, record);
        EXPECT_EQ (publishedTable (p, 0), vorn::makeTableShape (5)) << c.entry;
        EXPECT_EQ (publishedTable (p, 1), vorn::makeTableShape (c.lfo2)) << c.entry;
        EXPECT_EQ (publishedTable (p, 2), vorn::makeTableShape (c.lfo3)) << c.entry;

        vorn::StepTable expected {};
        if (c.sequenceStart >= 0)
            for (int s = 0; s < 32; ++s)
                expected[(size_t) s] = fallbackPattern[(c.sequenceStart + s) % 8];
        EXPECT_EQ (publishedTable (p, 3), expected) << c.entry;
        EXPECT_EQ (identity (p, "factoryIndex"), juce::var (c.entry));
    }

    // Own tables replace the shapes whatever the shape ids say; an own sequence beats the pattern.
    auto own = record;
    own.hasLfoTables = true;
    own.lfoTables[1][3] = 0.5f;
    own.hasSeqTable = true;
    own.seq[0] = -0.75f;
    // Without its own data, entry 90 would get shape 3 for LFO 2 and a pattern starting at step 4,
    // so these checks can tell the two sources apart.
    p.loadFactoryRecord (90, own);
    EXPECT_EQ (publishedTable (p, 0), own.lfoTables[0]);
    EXPECT_EQ (publishedTable (p, 1), own.lfoTables[1]);
    EXPECT_EQ (publishedTable (p, 3), own.seq);

    // Entries below 6 have no record.
    const int load = p.loadRevision.load();
    p.loadFactoryRecord (5, record);
    EXPECT_EQ (p.loadRevision.load(), load);
}

TEST (VornProcessorFactoryPresetTest, RealFallbackEntries)
{
    VornProcessor p;
    p.loadFactoryPreset (350); // unison record: no tables, no sequence, shapes -1
    // 350 & 3 is 2, which gives shape 3; 350 - 78 is 272, a multiple of 8, so the sequence starts
    // at the pattern's first step.
    EXPECT_EQ (publishedTable (p, 1), vorn::makeTableShape ((350 & 3) + 1));
    EXPECT_EQ (publishedTable (p, 2), vorn::makeTableShape (3));
    EXPECT_EQ (publishedTable (p, 3)[0], fallbackPattern[(350 - 78) % 8]);
    EXPECT_EQ (publishedTable (p, 3)[1], fallbackPattern[(350 - 78 + 1) % 8]);

    p.loadFactoryPreset (368);
    EXPECT_EQ (publishedTable (p, 1), vorn::makeTableShape (1));
    EXPECT_EQ (publishedTable (p, 2), vorn::makeTableShape (3));
    EXPECT_EQ (publishedTable (p, 3)[0], fallbackPattern[2]);
    EXPECT_TRUE (holdsBank (p, 0, *vorn::makeDefaultBank()));
}

TEST (VornProcessorFactoryPresetTest, InvalidContourIsSkipped)
{
    VornProcessor p;
    auto record = fallbackRecord();
    vorn::Breakpoints broken;
    broken.enabled = true;
    broken.points[1].x = 0.5f; // does not end at x = 1
    vorn::Breakpoints good;
    good.enabled = true;
    good.points[0].y = 0.5f;
    record.contours[0] = std::make_shared<const vorn::Breakpoints> (good);
    record.contours[1] = std::make_shared<const vorn::Breakpoints> (broken);

    const int state = p.stateRevision.load();
    p.loadFactoryRecord (100, record);
    // The same sum as for a library entry, except that the last term is 2: the rejected contour
    // adds no install. The total is 15.
    EXPECT_EQ (p.stateRevision.load(), state + 3 + 4 + 2 + 4 + 2);
    EXPECT_EQ (p.readContour (0), good);
    // The slot reads as the default contour, so a rejected contour leaves neither its own points
    // nor an older sound's.
    EXPECT_EQ (p.readContour (1), vorn::Breakpoints {});
}

TEST (VornProcessorFactoryPresetTest, StateSavedAfterALoadRestoresTheEntry)
{
    VornProcessor source;
    source.loadFactoryPreset (377);
    juce::MemoryBlock blob;
    source.getStateInformation (blob);

    VornProcessor restored;
    restored.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (identity (restored, "factoryIndex"), juce::var (377));
    EXPECT_EQ (identity (restored, "factoryRevision"), juce::var (1));
    // Compared directly, without the round-trip allowance used after a load: saving and restoring
    // must not shift a value by even one rounding step.
    for (int i = 0; i < vorn::parameterCount; ++i)
        EXPECT_EQ (restored.rawParameters[(size_t) i]->load(), source.rawParameters[(size_t) i]->load())
            << vorn::parameterTable[(size_t) i].id;
    EXPECT_EQ (restored.readContour (0), source.readContour (0));
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ (publishedTable (restored, slot), publishedTable (source, slot)) << slot;
}
