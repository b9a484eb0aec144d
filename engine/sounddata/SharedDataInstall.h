#pragma once

#include "engine/sounddata/RetireList.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace vorn
{

/** The counters of the audio thread that tell when a replaced object may be freed: the audio
    thread raises callbacksActive on entry to a block and, at its end, first raises blockCounter and
    then lowers callbacksActive (see AudioBlockScope). */
struct AudioBlockCounters
{
    const std::atomic<std::uint64_t>& blockCounter;
    const std::atomic<int>& callbacksActive;
};

/** Replaces a shared object that the audio thread reads through a raw pointer (a bank or a table).
    The caller holds the writers' lock. The new object is published whole; the old one goes on the
    retire list stamped with the block counter, and the list is swept, so with no audio block
    running the old object is released during this call. All allocation happens before anything is
    published, so a failure (std::bad_alloc) leaves everything as it was. */
template <typename T>
void installShared (std::shared_ptr<const T>& owner,
                    std::atomic<const T*>& published,
                    std::shared_ptr<const T> replacement,
                    RetireList& retired,
                    AudioBlockCounters counters)
{
    reserveRetireEntry (retired);

    auto old = std::atomic_load (&owner);
    std::atomic_store (&owner, replacement);
    published.exchange (replacement.get());

    // From here on new audio blocks read the replacement; a block that may still hold the old
    // pointer began earlier and ends by raising the counter past this stamp.
    if (old != nullptr)
        retireObject (retired, std::shared_ptr<const void> (std::move (old)), counters.blockCounter.load());

    const std::uint64_t counterNow = counters.blockCounter.load();
    const int activeNow = counters.callbacksActive.load();
    sweepRetired (retired, counterNow, activeNow);
}

} // namespace vorn
