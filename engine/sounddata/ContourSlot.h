#pragma once

#include "engine/sounddata/Breakpoints.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace vorn
{

/** One contour behind a sequence counter, readable by the audio thread without a lock.

    The words are: enabled (1.0 or 0.0), the point count as a float, then x, y and curve of all 65
    points. The writer raises the counter before and after writing (odd while a write is in
    progress). Every word is a sequentially consistent atomic, so a reader that sees the same even
    counter before and after its copy has a copy of one single write. */
class ContourSlot
{
public:
    static constexpr int numWords = 2 + 3 * Breakpoints::maxPoints;

    ContourSlot() noexcept;

    /** Writes a contour. Writers are serialised by the caller (the processor's lock). */
    void write (const Breakpoints& contour) noexcept;

    /** A consistent copy, retrying while a write is in progress or the counter moved during the copy.
        For the message thread. A slot that was never written reads as the default contour. */
    Breakpoints read() const noexcept;

    /** One attempt for the audio thread, which must not wait: true and out replaced when the counter
        was even and unchanged across the copy; false and out untouched otherwise (the caller keeps its
        previous copy for this block). */
    bool tryRead (Breakpoints& out) const noexcept;

    std::uint32_t getSequence() const noexcept { return sequence.load(); }

    std::atomic<std::uint32_t> sequence { 0 };
    std::array<std::atomic<float>, numWords> words;

private:
    void copyWords (Breakpoints& out) const noexcept;
};

} // namespace vorn
