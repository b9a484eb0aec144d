// The A/B store of the processor: reset, store, switch, copy, a refused restore, and the byte-stable
// sound state the edited flags rely on.
#include "engine/VornProcessor.h"
#include "tests/engine/CompareStoreTestAccess.h"
#include "tests/engine/SetPlainParameter.h"
#include "engine/parameters/ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
using SwitchResult = vorn::CompareStore::SwitchResult;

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
    auto& store = p.compareStore;
    p.loadFactoryPreset (40);
    EXPECT_TRUE (store.isStale()) << "a new processor's store belongs to no load";

    store.reset();
    EXPECT_FALSE (store.isStale());
    EXPECT_EQ (store.activeSlot(), 1);
    EXPECT_EQ (store.slotState (0), currentSound (p));
    EXPECT_EQ (store.slotState (1), store.slotState (0));
    EXPECT_FALSE (store.isEdited (0) || store.isEdited (1));

    // B right after a reset: nothing happens.
    const int loads = p.loadRevision.load();
    EXPECT_EQ (store.switchToSlot (1, false), SwitchResult::alreadyActive);
    EXPECT_EQ (p.loadRevision.load(), loads);

    // Edit in B, go to A: B is stored as edited, A plays the loaded sound and the store owns the restore.
    const float loaded = plain (p, knob);
    const float editedValue = loaded > 1000.0f ? 500.0f : 2000.0f;
    setPlain (p, knob, editedValue);
    EXPECT_EQ (store.switchToSlot (0, false), SwitchResult::switched);
    EXPECT_EQ (store.activeSlot(), 0);
    EXPECT_TRUE (store.isEdited (1)) << "the stored B differs from the loaded sound";
    EXPECT_FALSE (store.isStale());
    EXPECT_NEAR (plain (p, knob), loaded, std::abs (loaded) * 1e-4f + 1e-4f);

    // Nothing changed in A, but the editor says it was marked edited: the flag follows the mark.
    EXPECT_EQ (store.switchToSlot (1, true), SwitchResult::switched);
    EXPECT_TRUE (store.isEdited (0));
    EXPECT_NEAR (plain (p, knob), editedValue, editedValue * 1e-4f) << "B's edit came back";

    // A>B: B takes A's stored sound and flag.
    store.copyAToB();
    EXPECT_EQ (store.slotState (1), store.slotState (0));
    EXPECT_TRUE (store.isEdited (1));

    // An unchanged, unmarked slot is stored clean.
    store.reset();
    EXPECT_EQ (store.switchToSlot (0, false), SwitchResult::switched);
    EXPECT_FALSE (store.isEdited (1));
}

TEST (CompareStoreTest, ARefusedRestoreKeepsTheActiveSlotStored)
{
    VornProcessor p;
    auto& store = p.compareStore;
    p.loadFactoryPreset (40);
    store.reset();
    setPlain (p, knob, 700.0f);

    vorn::CompareStoreTestAccess::putState (store, 0, juce::MemoryBlock ("not a sound", 11));
    const int loads = p.loadRevision.load();
    EXPECT_EQ (store.switchToSlot (0, false), SwitchResult::refused);
    EXPECT_EQ (store.activeSlot(), 1);
    EXPECT_EQ (p.loadRevision.load(), loads);
    EXPECT_EQ (store.slotState (1), currentSound (p)) << "B holds what is heard";
    EXPECT_TRUE (store.isEdited (1));
    EXPECT_NEAR (plain (p, knob), 700.0f, 0.1f);
}

TEST (CompareStoreTest, ALoadMakesTheStoreStale)
{
    VornProcessor p;
    p.loadFactoryPreset (10);
    p.compareStore.reset();
    p.loadFactoryPreset (11);
    EXPECT_TRUE (p.compareStore.isStale());
}

} // namespace
