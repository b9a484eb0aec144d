// The A/B store at processor level: reset, store, switch, a refused restore, and the byte-stable
// sound state the edited flags rely on.
#include "engine/VornProcessor.h"
#include "tests/engine/SetPlainParameter.h"
#include "engine/parameters/ParameterTable.h"
#include "library/CompareStore.h"

#include <gtest/gtest.h>

namespace
{
namespace compare = vorn::compare;
using compare::SwitchResult;

using vorn::testing::setPlain;

float plain (VornProcessor& p, int index)
{
    return p.rawParameters[(size_t) index]->load();
}

juce::MemoryBlock currentSound (VornProcessor& p)
{
    juce::MemoryBlock state;
    p.getPresetState (state);
    return state;
}

constexpr int knob = vorn::param::filter1Cutoff;

TEST (CompareStoreTest, TwoStatesOfAnUnchangedSoundAreTheSameBytes)
{
    VornProcessor p;
    p.loadFactoryPreset (120);
    EXPECT_EQ (currentSound (p), currentSound (p));
}

TEST (CompareStoreTest, ResetThenSwitchesKeepEachSlotsEdits)
{
    VornProcessor p;
    p.loadFactoryPreset (40);
    EXPECT_TRUE (compare::isStale (p)) << "a new processor's store belongs to no load";

    compare::resetStore (p);
    EXPECT_FALSE (compare::isStale (p));
    EXPECT_EQ (p.compareSlot, 1);
    EXPECT_EQ (p.compareStates[0], currentSound (p));
    EXPECT_EQ (p.compareStates[1], p.compareStates[0]);
    EXPECT_FALSE (p.compareEdited[0] || p.compareEdited[1]);

    // B right after a reset: nothing happens.
    const int loads = p.loadRevision.load();
    EXPECT_EQ (compare::switchToSlot (p, 1, false), SwitchResult::alreadyActive);
    EXPECT_EQ (p.loadRevision.load(), loads);

    // Edit in B, go to A: B is stored as edited, A plays the loaded sound and the store owns the restore.
    const float loaded = plain (p, knob);
    const float editedValue = loaded > 1000.0f ? 500.0f : 2000.0f;
    setPlain (p, knob, editedValue);
    EXPECT_EQ (compare::switchToSlot (p, 0, false), SwitchResult::switched);
    EXPECT_EQ (p.compareSlot, 0);
    EXPECT_TRUE (p.compareEdited[1]) << "the stored B differs from the loaded sound";
    EXPECT_FALSE (compare::isStale (p));
    EXPECT_NEAR (plain (p, knob), loaded, std::abs (loaded) * 1e-4f + 1e-4f);

    // Nothing changed in A, but the editor says it was marked edited: the flag follows the mark.
    EXPECT_EQ (compare::switchToSlot (p, 1, true), SwitchResult::switched);
    EXPECT_TRUE (p.compareEdited[0]);
    EXPECT_NEAR (plain (p, knob), editedValue, editedValue * 1e-4f) << "B's edit came back";

    // An unchanged, unmarked slot is stored clean.
    compare::resetStore (p);
    EXPECT_EQ (compare::switchToSlot (p, 0, false), SwitchResult::switched);
    EXPECT_FALSE (p.compareEdited[1]);
}

TEST (CompareStoreTest, ARefusedRestoreKeepsTheActiveSlotStored)
{
    VornProcessor p;
    p.loadFactoryPreset (40);
    compare::resetStore (p);
    setPlain (p, knob, 700.0f);

    p.compareStates[0] = juce::MemoryBlock ("not a sound", 11);
    const int loads = p.loadRevision.load();
    EXPECT_EQ (compare::switchToSlot (p, 0, false), SwitchResult::refused);
    EXPECT_EQ (p.compareSlot, 1);
    EXPECT_EQ (p.loadRevision.load(), loads);
    EXPECT_EQ (p.compareStates[1], currentSound (p)) << "B holds what is heard";
    EXPECT_TRUE (p.compareEdited[1]);
    EXPECT_NEAR (plain (p, knob), 700.0f, 0.1f);
}

TEST (CompareStoreTest, ALoadMakesTheStoreStale)
{
    VornProcessor p;
    p.loadFactoryPreset (10);
    compare::resetStore (p);
    p.loadFactoryPreset (11);
    EXPECT_TRUE (compare::isStale (p));
}

} // namespace
