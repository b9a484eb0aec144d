#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorn
{

/** 2^(semitones / 12), computed in double. */
double semitoneRatio (float semitones) noexcept;

/** semitoneRatio remembered for the semitone values a layer met last, 256 of them placed by their
    bits: the voices of a layer whose tunes glide meet the same values one after another, and each
    exp2 is then worked out once, not once per voice. ratioOf gives semitoneRatio's value bit for
    bit (a value is found by its bits, and every slot holds the ratio of its key). It also keeps a
    few whole rows of ratios (ratioRow), so that voices whose values glide alike share one row. */
class SemitoneRatioMemo
{
public:
    // Rows of ratios kept (ratioRow): A and B's semitone values side by side, then C-F's one each.
    static constexpr int rowCount = 5;
    static constexpr int maxRowValues = 128;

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

    /** The ratios of n semitone values stride apart (n at most maxRowValues), ratioOf's bit for bit,
        kept as row `row` with the values' bits: the next call for that row with the same values (the
        layer's next voice, its tunes gliding alike) takes the kept ratios without working any out. A
        stamp other than 0 vouches for the values (the layer's route result stamps: one stamp, the
        same values): a call with the kept row's stamp and count takes it without comparing them. */
    const double* ratioRow (int row, const float* semitones, std::ptrdiff_t stride, int n, std::uint64_t stamp = 0) noexcept
    {
        KeptRow& kept = rows[(std::size_t) row];
        n = n < maxRowValues ? n : maxRowValues;
        if (stamp != 0 && kept.stamp == stamp && kept.count == n)
            return kept.ratios.data();
        // Every value compared (no early way out), so that the loop takes no branch per value.
        std::uint32_t differ = kept.count == n ? 0u : 1u;
        for (int i = 0; i < n; ++i)
        {
            std::uint32_t bits = 0;
            std::memcpy (&bits, semitones + i * stride, sizeof (bits));
            differ |= bits ^ kept.keys[(std::size_t) i];
        }
        kept.stamp = stamp;
        if (differ == 0u)
            return kept.ratios.data();
        kept.count = n;
        for (int i = 0; i < n; ++i)
        {
            const float value = semitones[i * stride];
            std::uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            // A gliding value moves once a sample: a value as the one before it takes its ratio.
            kept.ratios[(std::size_t) i] = i > 0 && bits == kept.keys[(std::size_t) i - 1] ? kept.ratios[(std::size_t) i - 1]
                                                                                           : ratioOf (value);
            kept.keys[(std::size_t) i] = bits;
        }
        return kept.ratios.data();
    }

private:
    struct KeptRow
    {
        int count = 0;
        std::uint64_t stamp = 0;
        std::array<std::uint32_t, maxRowValues> keys {};
        std::array<double, maxRowValues> ratios {};
    };

    std::array<std::uint32_t, 256> keys;
    std::array<double, 256> ratios;
    std::array<KeptRow, rowCount> rows {};
};

} // namespace vorn
