#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vorn
{

/** Which notes are held on which of the 16 MIDI channels, as bits that one thread sets and clears
    and others read without a lock. */
class HeldNotes
{
public:
    static constexpr int numWords = 16 * 2; // two 64-bit words of 128 notes per channel

    /** Channel 1-16, note 0-127; anything else is ignored. */
    void set (int channel, int note, bool held) noexcept;
    void releaseChannel (int channel) noexcept;
    void releaseAll() noexcept;

    /** Word k holds notes (k % 2) * 64 to (k % 2) * 64 + 63 of channel k / 2 + 1. */
    std::uint64_t word (int k) const noexcept { return words[(size_t) k].load (std::memory_order_relaxed); }

private:
    std::array<std::atomic<std::uint64_t>, numWords> words {};
};

} // namespace vorn
