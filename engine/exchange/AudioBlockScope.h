#pragma once

#include <atomic>
#include <cstdint>

namespace vorn
{

/** Marks one audio block for the retire lists: raises callbacksActive on entry (before any published
    pointer is read) and, on exit, first raises blockCounter and then lowers callbacksActive, also
    when the block is left by an exception. */
class AudioBlockScope
{
public:
    AudioBlockScope (std::atomic<int>& callbacksActiveToUse, std::atomic<std::uint64_t>& blockCounterToUse) noexcept
        : callbacksActive (callbacksActiveToUse), blockCounter (blockCounterToUse)
    {
        callbacksActive.fetch_add (1);
    }

    ~AudioBlockScope()
    {
        blockCounter.fetch_add (1);
        callbacksActive.fetch_sub (1);
    }

    AudioBlockScope (const AudioBlockScope&) = delete;
    AudioBlockScope& operator= (const AudioBlockScope&) = delete;

private:
    std::atomic<int>& callbacksActive;
    std::atomic<std::uint64_t>& blockCounter;
};

} // namespace vorn
