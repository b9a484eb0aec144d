#include "engine/sounddata/RetireList.h"

#include <algorithm>

namespace vorn
{

void reserveRetireEntry (RetireList& list)
{
    if (list.size() == list.capacity())
        list.reserve (std::max<size_t> (8, list.capacity() * 2));
}

void retireObject (RetireList& list, std::shared_ptr<const void> owner, std::uint64_t stamp) noexcept
{
    // Capacity was reserved before publishing, so this cannot reallocate or throw.
    list.push_back ({ std::move (owner), stamp });
}

void sweepRetired (RetireList& list, std::uint64_t blockCounter, int callbacksActive) noexcept
{
    // remove_if keeps the order of the kept entries; the released owners are dropped by the
    // move-assignments over them and by the erase.
    const auto firstReleased = std::remove_if (list.begin(), list.end(), [&] (const RetiredObject& entry)
    {
        return ! (callbacksActive != 0 && blockCounter <= entry.stamp);
    });
    list.erase (firstReleased, list.end());
}

} // namespace vorn
