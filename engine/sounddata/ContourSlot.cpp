/*
 * Hands a contour between threads as separate atomic words guarded by a counter. A write makes the
 * counter odd, stores the words and makes it even again; read loops until its copy falls between
 * two equal even values, while tryRead gives up after one attempt.
 */
#include "engine/sounddata/ContourSlot.h"

#include <cmath>

namespace vorn
{

ContourSlot::ContourSlot() noexcept
{
    // The zeroed count word is what marks the slot as never written.
    for (auto& word : words)
        word.store (0.0f);
}

void ContourSlot::write (const Breakpoints& contour) noexcept
{
    sequence.fetch_add (1);

    words[0].store (contour.enabled ? 1.0f : 0.0f);
    words[1].store ((float) contour.count);
    for (size_t i = 0; i < (size_t) Breakpoints::maxPoints; ++i)
    {
        const auto& p = contour.points[i];
        // Point i takes words 2 + 3i to 4 + 3i, so point 64 ends at word 196, the last one.
        words[2 + 3 * i].store (p.x);
        words[3 + 3 * i].store (p.y);
        words[4 + 3 * i].store (p.curve);
    }

    sequence.fetch_add (1);
}

void ContourSlot::copyWords (Breakpoints& out) const noexcept
{
    const float enabledWord = words[0].load();
    out.enabled = enabledWord != 0.0f; // a NaN word counts as enabled

    // Only whole counts 2-65 are ever written; anything else means a never-written slot.
    const float countWord = words[1].load();
    out.count = (countWord >= (float) Breakpoints::minPoints && countWord <= (float) Breakpoints::maxPoints)
                    ? (std::int32_t) countWord
                    : 0;

    for (size_t i = 0; i < (size_t) Breakpoints::maxPoints; ++i)
        out.points[i] = { words[2 + 3 * i].load(), words[3 + 3 * i].load(), words[4 + 3 * i].load() };
}

Breakpoints ContourSlot::read() const noexcept
{
    Breakpoints copy;
    for (;;)
    {
        std::uint32_t before = sequence.load();
        while ((before & 1u) != 0)
            before = sequence.load();

        copyWords (copy);

        if (sequence.load() == before)
            break;
    }

    return copy.count == 0 ? Breakpoints() : copy;
}

bool ContourSlot::tryRead (Breakpoints& out) const noexcept
{
    const std::uint32_t before = sequence.load();
    if ((before & 1u) != 0)
        return false;

    Breakpoints copy;
    copyWords (copy);

    // The copy is local, so a torn or never-written one is dropped before out changes.
    if (sequence.load() != before || copy.count == 0)
        return false;

    out = copy;
    return true;
}

} // namespace vorn
