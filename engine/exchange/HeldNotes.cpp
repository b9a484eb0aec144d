/*
 * Keeps each channel's held notes in two atomic words. Updates are relaxed, so a reader gets whole
 * words but no ordering between them.
 */
#include "engine/exchange/HeldNotes.h"

namespace vorn
{

void HeldNotes::set (int channel, int note, bool held) noexcept
{
    if (channel < 1 || channel > 16 || note < 0 || note > 127)
        return;
    // Channel 2, note 70 lands in word 3, bit 6. The atomic or/and leaves the word's other notes
    // alone.
    auto& w = words[(size_t) ((channel - 1) * 2 + note / 64)];
    const auto bit = std::uint64_t { 1 } << (note % 64);
    if (held)
        w.fetch_or (bit, std::memory_order_relaxed);
    else
        w.fetch_and (~bit, std::memory_order_relaxed);
}

void HeldNotes::releaseChannel (int channel) noexcept
{
    if (channel < 1 || channel > 16)
        return;
    words[(size_t) ((channel - 1) * 2)].store (0, std::memory_order_relaxed);
    words[(size_t) ((channel - 1) * 2 + 1)].store (0, std::memory_order_relaxed);
}

void HeldNotes::releaseAll() noexcept
{
    for (auto& w : words)
        w.store (0, std::memory_order_relaxed);
}

} // namespace vorn
