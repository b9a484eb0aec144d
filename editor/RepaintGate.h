#pragma once

#include <JuceHeader.h>

#include <array>
#include <cstring>

namespace vorn::page
{

/** Remembers what a live view showed at its last repaint and says whether it must be drawn again:
    the values are compared bit for bit, so a NaN that stays NaN is no change and -0 differs from +0.
    The first call always answers true. */
template <std::size_t N>
class RepaintGate
{
public:
    using Key = std::array<double, N>;

    bool changed (const Key& now) noexcept
    {
        if (primed && std::memcmp (now.data(), last.data(), sizeof (double) * N) == 0)
            return false;
        last = now;
        primed = true;
        return true;
    }

    /** The next call answers true whatever it is given (the view was drawn for another reason). */
    void invalidate() noexcept { primed = false; }

private:
    Key last {};
    bool primed = false;
};

/** True when two floats differ bit for bit: a NaN that stays NaN is no change. */
inline bool floatBitsDiffer (float a, float b) noexcept
{
    return std::memcmp (&a, &b, sizeof (float)) != 0;
}

/** The repaints one editor tick asked for: how many, and the first few components, in order. A fixed
    record, so a tick allocates nothing for it. */
class TickRepaintLog
{
public:
    static constexpr int capacity = 8;

    void clear() noexcept { count = 0; }

    void note (juce::Component& c) noexcept
    {
        if (count < capacity)
            first[(std::size_t) count] = &c;
        ++count;
    }

    int size() const noexcept { return count; }
    juce::Component* at (int i) const noexcept { return i >= 0 && i < count && i < capacity ? first[(std::size_t) i] : nullptr; }

private:
    std::array<juce::Component*, capacity> first {};
    int count = 0;
};

} // namespace vorn::page
