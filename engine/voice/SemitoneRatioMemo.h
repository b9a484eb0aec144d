#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace vorn
{

/** 2^(semitones / 12), computed in double. */
double semitoneRatio (float semitones) noexcept;

/** semitoneRatio remembered for the semitone values a layer met last, 256 of them placed by their
    bits: the voices of a layer whose tunes glide meet the same values one after another, and each
    exp2 is then worked out once, not once per voice. ratioOf gives semitoneRatio's value bit for
    bit (a value is found by its bits, and every slot holds the ratio of its key). */
class SemitoneRatioMemo
{
public:
    SemitoneRatioMemo() noexcept
    {
        keys.fill (0u);
        ratios.fill (semitoneRatio (0.0f));
    }

    double ratioOf (float semitones) noexcept
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &semitones, sizeof (bits));
        const std::size_t slot = (std::size_t) ((bits * 0x9e3779b1u) >> 24);
        if (keys[slot] != bits)
        {
            keys[slot] = bits;
            ratios[slot] = semitoneRatio (semitones);
        }
        return ratios[slot];
    }

private:
    std::array<std::uint32_t, 256> keys;
    std::array<double, 256> ratios;
};

} // namespace vorn
