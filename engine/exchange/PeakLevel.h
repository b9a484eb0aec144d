#pragma once

#include <atomic>

namespace vorn
{

/** Raises a published peak to at least `peak` without undoing a reader's exchange that happens
    in between: a compare-exchange loop, lock-free and without allocation. A NaN peak leaves the
    level as it is. */
static_assert (std::atomic<float>::is_always_lock_free);

inline void raisePeakLevel (std::atomic<float>& level, float peak) noexcept
{
    float current = level.load (std::memory_order_relaxed);
    while (current < peak
           && ! level.compare_exchange_weak (current, peak, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

} // namespace vorn
