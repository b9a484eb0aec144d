#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn
{

/** A replaced bank or table that the audio thread may still be reading: its owner keeps it alive,
    the stamp is the audio block counter at the moment it was replaced. */
struct RetiredObject
{
    std::shared_ptr<const void> owner;
    std::uint64_t stamp = 0;
};

using RetireList = std::vector<RetiredObject>;

/** Makes room for one more entry, so that retireObject cannot fail once an object is unpublished.
    May throw (allocation); call it before publishing anything. */
void reserveRetireEntry (RetireList& list);

/** Appends a replaced object; room must have been reserved with reserveRetireEntry. */
void retireObject (RetireList& list, std::shared_ptr<const void> owner, std::uint64_t stamp) noexcept;

/** Releases every entry that no audio block can still be using and keeps the others in order.
    An entry is kept exactly when a block is running (callbacksActive != 0) and the block counter has
    not yet passed its stamp (blockCounter <= stamp). Both values must be read after the new object
    was published. */
void sweepRetired (RetireList& list, std::uint64_t blockCounter, int callbacksActive) noexcept;

} // namespace vorn
