/*
 * Checks how the processor holds the sound data its audio side reads: six banks, four step tables
 * and three contours. A bank or table is published as an owning pointer plus a raw pointer to the
 * same object, and an install swaps both and retires the replaced object. Retired objects wait
 * while an audio block runs and are freed by a later install of the same kind. Contours are copied
 * in and out of slots under a sequence count instead. An accepted change raises the state revision
 * by one, so the tests use that number to tell accepted calls from refused ones.
 */
#include "engine/exchange/AudioBlockScope.h"
#include "engine/banks/DefaultBank.h"
#include "engine/VornProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
using vorn::Bank;
using vorn::Breakpoints;

// One tagged sample is enough to tell banks apart by value. The caller gets the sole reference, so
// expired weak pointers and use counts show exactly when the processor lets go.
std::shared_ptr<const Bank> taggedBank (float tag)
{
    auto bank = std::make_shared<Bank>();
    bank->frames[0][0] = tag;
    return bank;
}

// A contour the processor accepts: x starts at 0, rises and ends at 1. It is enabled, so it can't
// be mistaken for a default contour.
Breakpoints rising()
{
    Breakpoints b;
    b.enabled = true;
    b.count = 3;
    b.points[0] = { 0.0f, -1.0f, 0.0f };
    b.points[1] = { 0.25f, 0.5f, 2.0f };
    b.points[2] = { 1.0f, 1.0f, -0.3f };
    return b;
}

TEST (ProcessorSoundDataTest, FreshProcessorHoldsTheDefaults)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;

    // Matches one rise for each default put in place: 6 banks + 4 tables + 3 contours = 13.
    EXPECT_EQ (processor.stateRevision.load(), 13);

    const auto reference = vorn::makeDefaultBank();
    // The six banks have equal contents, so only their addresses can show whether two slots share
    // an object.
    std::set<const Bank*> distinct;
    for (int slot = 0; slot < 6; ++slot)
    {
        const auto owner = std::atomic_load (&processor.banks[(size_t) slot]);
        ASSERT_NE (owner, nullptr) << slot;
        // The raw pointer must name the object its owner keeps alive; otherwise a reader could
        // follow it to a freed bank.
        EXPECT_EQ (processor.bankPointers[(size_t) slot].load(), owner.get()) << slot;
        EXPECT_EQ (owner->frameCount, 4);
        EXPECT_TRUE (owner->frames == reference->frames) << slot;
        EXPECT_TRUE (owner->mipLevels == reference->mipLevels) << slot;
        distinct.insert (owner.get());
    }
    EXPECT_EQ (distinct.size(), 6u) << "each slot owns a bank object of its own";

    for (int slot = 0; slot < 4; ++slot)
    {
        const auto owner = std::atomic_load (&processor.tables[(size_t) slot]);
        ASSERT_NE (owner, nullptr);
        EXPECT_EQ (processor.tablePointers[(size_t) slot].load(), owner.get());
        EXPECT_EQ (*owner, slot < 3 ? vorn::makeSineStepTable() : vorn::StepTable {}) << slot;
    }

    for (int slot = 0; slot < 3; ++slot)
    {
        EXPECT_EQ (processor.readContour (slot), Breakpoints()) << slot;
        EXPECT_FALSE (processor.readContour (slot).enabled);
    }

    EXPECT_TRUE (processor.retiredBanks.empty());
    EXPECT_TRUE (processor.retiredTables.empty());
}

TEST (ProcessorSoundDataTest, InstallsPublishRetireAndRaiseTheRevision)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;
    const int revision = processor.stateRevision.load();

    // A weak pointer watches the default bank without holding it. A shared one would keep it alive
    // and the expiry check below could not pass.
    std::weak_ptr<const Bank> defaultBank = std::atomic_load (&processor.banks[1]);
    processor.installBank (1, taggedBank (1.0f));
    EXPECT_TRUE (defaultBank.expired()) << "no audio running: the replaced bank goes during the install";
    EXPECT_TRUE (processor.retiredBanks.empty());
    EXPECT_EQ (processor.getPublishedBank (1)->frames[0][0], 1.0f);
    EXPECT_EQ (processor.stateRevision.load(), revision + 1);

    vorn::StepTable values {};
    values[5] = 0.5f;
    processor.installTable (values, 3);
    values[5] = 0.0f; // the processor took a copy
    vorn::StepTable audioCopy {};
    ASSERT_TRUE (processor.copyPublishedTable (3, audioCopy));
    EXPECT_EQ (audioCopy[5], 0.5f);
    EXPECT_EQ (processor.stateRevision.load(), revision + 2);

    // Out of range or empty: nothing changes.
    processor.installBank (6, taggedBank (2.0f));
    processor.installBank (-1, taggedBank (2.0f));
    processor.installBank (0, nullptr);
    processor.installTable (values, 4);
    // Still the two accepted installs: the four calls above (slots 6 and -1, a null bank, table
    // slot 4) add nothing.
    EXPECT_EQ (processor.stateRevision.load(), revision + 2);
    EXPECT_NE (processor.getPublishedBank (0), nullptr);
    EXPECT_EQ (processor.getPublishedBank (6), nullptr);
    EXPECT_FALSE (processor.copyPublishedTable (4, audioCopy));
}

TEST (ProcessorSoundDataTest, ReplacedBanksWaitForTheRunningBlock)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;
    // A known, non-zero count, so the stamp checked below can't pass by being left at zero.
    processor.audioBlockCounter = 10;
    std::weak_ptr<const Bank> original = std::atomic_load (&processor.banks[0]), second;

    {
        // Stands in for a running audio callback until the closing brace. Installs inside it must
        // retire banks without freeing them.
        vorn::AudioBlockScope block (processor.audioCallbacksActive, processor.audioBlockCounter);
        const Bank* inUse = processor.getPublishedBank (0);

        processor.installBank (0, taggedBank (2.0f));
        second = std::atomic_load (&processor.banks[0]);
        ASSERT_EQ (processor.retiredBanks.size(), 1u);
        EXPECT_EQ (processor.retiredBanks[0].stamp, 10u);

        // The bank tagged 2 was published during this block too, so the block may have picked it
        // up and it has to wait like the first.
        processor.installBank (0, taggedBank (3.0f));
        EXPECT_EQ (processor.retiredBanks.size(), 2u) << "both older banks wait";
        EXPECT_FALSE (original.expired());
        EXPECT_EQ (inUse->frameCount, 4) << "still readable by the block";

        // Tables have their own list: a table install does not sweep banks.
        processor.installTable (vorn::StepTable {}, 0);
        EXPECT_EQ (processor.retiredTables.size(), 1u);
    }

    EXPECT_EQ (processor.retiredBanks.size(), 2u) << "nothing is freed until a later install of the same kind";
    // The list serves every bank slot: an install into slot 5 frees what slot 0 retired. With no
    // block running, slot 5's own replaced bank goes at once as well, which leaves the list empty.
    processor.installBank (5, taggedBank (4.0f));
    EXPECT_TRUE (original.expired());
    EXPECT_TRUE (second.expired());
    EXPECT_TRUE (processor.retiredBanks.empty());
    EXPECT_EQ (processor.retiredTables.size(), 1u);

    processor.installTable (vorn::StepTable {}, 1);
    EXPECT_TRUE (processor.retiredTables.empty());
}

// Releasing a bank drops only the processor's reference. The count of 1 at the end shows that the
// test's copy is the last owner, and its sample is still readable.
TEST (ProcessorSoundDataTest, BankHeldByAnEditorSurvivesItsRelease)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;
    const auto undoHistoryCopy = taggedBank (5.0f);
    processor.installBank (2, undoHistoryCopy);
    processor.installBank (2, taggedBank (6.0f));
    EXPECT_TRUE (processor.retiredBanks.empty());
    EXPECT_EQ (undoHistoryCopy->frames[0][0], 5.0f);
    EXPECT_EQ (undoHistoryCopy.use_count(), 1);
}

TEST (ProcessorSoundDataTest, SetContourWritesOnlyValidContoursIntoRealSlots)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;
    const int revision = processor.stateRevision.load();

    processor.setContour (1, rising());
    EXPECT_EQ (processor.readContour (1), rising()) << "count restored from its float word";
    EXPECT_EQ (processor.readContour (0), Breakpoints());
    EXPECT_EQ (processor.stateRevision.load(), revision + 1);

    auto shifted = rising();
    // The first point must sit at x = 0, so moving it to 0.1 makes an otherwise valid contour
    // refused, with slot 0 and the revision unchanged.
    shifted.points[0].x = 0.1f;
    processor.setContour (0, shifted);
    processor.setContour (3, rising());
    processor.setContour (-1, rising());
    EXPECT_EQ (processor.stateRevision.load(), revision + 1);
    EXPECT_EQ (processor.readContour (0), Breakpoints());
    EXPECT_EQ (processor.readContour (3), Breakpoints()) << "a slot outside 0-2 reads as the default";
}

TEST (ProcessorSoundDataTest, AudioSideKeepsThePreviousContourForABlockThatMeetsAWrite)
{
    const auto processorOwner = std::make_unique<VornProcessor>(); // large: keep it off the stack
    auto& processor = *processorOwner;
    Breakpoints layerContour;
    // True reports a complete read, not a change: the contour equals the default before and after.
    ASSERT_TRUE (processor.pickUpContour (2, layerContour));
    EXPECT_EQ (layerContour, Breakpoints());

    processor.setContour (2, rising());
    auto& slot = processor.contourSlots[2];
    // The finished write left the count even, and one more makes it odd, the mark of a write in
    // progress. The points are already complete, so the refusal below comes from the count alone.
    slot.sequence.fetch_add (1); // a writer caught halfway

    EXPECT_FALSE (processor.pickUpContour (2, layerContour));
    EXPECT_EQ (layerContour, Breakpoints()) << "this block plays the previous contour";

    // Even again, as when the writer finishes, so the same read now succeeds.
    slot.sequence.fetch_add (1);
    EXPECT_TRUE (processor.pickUpContour (2, layerContour));
    EXPECT_EQ (layerContour, rising()) << "the next block takes the new one";

    // A slot outside 0-2 reports false, as a read that meets a write does.
    EXPECT_FALSE (processor.pickUpContour (3, layerContour));
}

} // namespace
