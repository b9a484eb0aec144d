/*
 * Checks how shared objects are kept alive while an audio block may still read them through a raw
 * pointer. An install publishes the new object and moves the previous owner into a retire list,
 * stamped with the current block counter. A sweep then drops entries whose stamp lies below the
 * counter, or all of them when no block is running. The block scope supplies both numbers: it
 * raises active on entry, and on exit has stepped the counter and lowered active.
 */
#include "engine/exchange/AudioBlockScope.h"
#include "engine/sounddata/RetireList.h"
#include "engine/sounddata/SharedDataInstall.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace
{
using Table = std::array<float, 32>;

// The owner is type-erased, yet the shared_ptr still destroys the int correctly, so one list can
// hold objects of different types.
std::shared_ptr<const void> object (int value) { return std::make_shared<const int> (value); }

std::vector<std::uint64_t> stamps (const vorn::RetireList& list)
{
    std::vector<std::uint64_t> out;
    for (const auto& entry : list)
        out.push_back (entry.stamp);
    return out;
}

TEST (RetireListTest, SweepKeepsOnlyWhatARunningBlockMayStillUse)
{
    // The stamps retired below are unsorted and hold a duplicate, so a sweep may not stop at the
    // first survivor, and the survivors must keep their order. With counter 5 and a block running,
    // 3 and 4 go while 5, 7, 5 stay.
    const struct { const char* name; int active; std::uint64_t counter; std::vector<std::uint64_t> kept; } cases[] = {
        { "no block running releases everything", 0, 3, {} },
        { "no block running, counter behind every stamp", 0, 0, {} },
        { "block running: stamps at or above the counter stay", 1, 5, { 5, 7, 5 } },
        { "block running, counter past every stamp", 1, 8, {} },
        { "block running, counter at the lowest stamp", 1, 3, { 3, 5, 7, 4, 5 } },
    };

    for (const auto& c : cases)
    {
        vorn::RetireList list;
        for (std::uint64_t stamp : { 3u, 5u, 7u, 4u, 5u })
        {
            vorn::reserveRetireEntry (list);
            vorn::retireObject (list, object ((int) stamp), stamp);
        }

        vorn::sweepRetired (list, c.counter, c.active);
        EXPECT_EQ (stamps (list), c.kept) << c.name;
    }
}

TEST (RetireListTest, SweepReleasesTheOwners)
{
    vorn::RetireList list;
    auto held = std::make_shared<const int> (1);
    std::weak_ptr<const int> watch = held;

    vorn::reserveRetireEntry (list);
    // Moving hands over the only strong reference, so the weak pointer expires exactly when the
    // list lets go. Stamp 0 survives counter 0 and goes at counter 1, although active is still 1:
    // the block that could have seen it has ended.
    vorn::retireObject (list, std::move (held), 0);
    vorn::sweepRetired (list, 0, 1);
    EXPECT_FALSE (watch.expired());
    vorn::sweepRetired (list, 1, 1);
    EXPECT_TRUE (watch.expired());
}

TEST (RetireListTest, ReservedRoomIsNeverExhaustedByRetiring)
{
    vorn::RetireList list;
    for (int i = 0; i < 100; ++i)
    {
        vorn::reserveRetireEntry (list);
        // Spare capacity means one more entry can be appended without reallocating, which is why
        // the reserve comes before each retire.
        ASSERT_GT (list.capacity(), list.size());
        vorn::retireObject (list, object (i), (std::uint64_t) i);
    }
    EXPECT_EQ (list.size(), 100u);
}

// Bundles the state that one published table needs: the owner keeps it alive, the raw pointer is
// what a block loads, and the rest decides when an old owner may go.
struct Published
{
    std::shared_ptr<const Table> owner;
    std::atomic<const Table*> pointer { nullptr };
    vorn::RetireList retired;
    std::atomic<int> active { 0 };
    std::atomic<std::uint64_t> counter { 0 };

    void install (std::shared_ptr<const Table> table)
    {
        // The counter comes first in this pair, whereas AudioBlockScope takes active first.
        vorn::installShared (owner, pointer, std::move (table), retired, { counter, active });
    }
};

std::shared_ptr<const Table> tableOf (float v)
{
    Table t {};
    t.fill (v);
    return std::make_shared<const Table> (t);
}

TEST (RetireListTest, InstallWithoutAudioReleasesThePreviousObjectAtOnce)
{
    Published p;
    p.install (tableOf (1));
    std::weak_ptr<const Table> first = p.owner;
    p.install (tableOf (2));

    EXPECT_TRUE (first.expired());
    EXPECT_TRUE (p.retired.empty());
    EXPECT_EQ (p.pointer.load(), p.owner.get());
    EXPECT_EQ ((*p.pointer.load())[0], 2.0f);
}

TEST (RetireListTest, InstallsDuringABlockWaitForItsEnd)
{
    Published p;
    p.install (tableOf (1));
    p.counter = 41;
    std::weak_ptr<const Table> first = p.owner, second;

    {
        // The braces end the block: on leaving them the counter goes from 41 to 42 and active
        // returns to 0.
        vorn::AudioBlockScope block (p.active, p.counter);
        const Table* audioView = p.pointer.load();

        p.install (tableOf (2));
        second = p.owner;
        // The old table carries the running block's number, and 41 is not below counter 41, so the
        // install's own sweep keeps it.
        ASSERT_EQ (stamps (p.retired), std::vector<std::uint64_t> { 41 });

        p.install (tableOf (3)); // a second install in the same block keeps both
        EXPECT_EQ (stamps (p.retired), (std::vector<std::uint64_t> { 41, 41 }));
        EXPECT_FALSE (first.expired());
        EXPECT_FALSE (second.expired());
        EXPECT_EQ ((*audioView)[31], 1.0f) << "the block's view is still alive";
    }

    EXPECT_EQ (p.counter.load(), 42u);
    EXPECT_EQ (p.active.load(), 0);

    // The block scope knows only the two numbers and cannot free anything; this next install does,
    // dropping both waiting tables and the third one it has just retired.
    p.install (tableOf (4));
    EXPECT_TRUE (first.expired());
    EXPECT_TRUE (second.expired());
    EXPECT_TRUE (p.retired.empty());
}

TEST (RetireListTest, AnObjectHeldElsewhereSurvivesItsRelease)
{
    Published p;
    auto editorCopy = tableOf (7);
    p.install (editorCopy);
    p.install (tableOf (8));
    EXPECT_TRUE (p.retired.empty());
    EXPECT_EQ ((*editorCopy)[0], 7.0f);
    // The slot's reference is gone after the second install, leaving the editor as sole owner.
    EXPECT_EQ (editorCopy.use_count(), 1);
}

TEST (RetireListTest, BlockScopeRaisesTheCounterBeforeLoweringActiveEvenOnException)
{
    std::atomic<int> active { 0 };
    std::atomic<std::uint64_t> counter { 0 };

    EXPECT_THROW ({
        vorn::AudioBlockScope block (active, counter);
        EXPECT_EQ (active.load(), 1);
        throw std::runtime_error ("render failed");
    }, std::runtime_error);

    // Unwinding has run the scope's destructor by now. Were active left at 1, later sweeps would
    // go on treating a block as running.
    EXPECT_EQ (active.load(), 0);
    EXPECT_EQ (counter.load(), 1u);
}

} // namespace
