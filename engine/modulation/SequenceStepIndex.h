#pragma once

#include <cstdint>

namespace vorn
{

/** Orders in which the sequencer walks its steps. */
enum class SequenceDirection : int
{
    forward = 0,
    reverse = 1,
    pingPong = 2,
    random = 3,
};

/** The SplitMix64 output for the state c (all arithmetic mod 2^64). */
constexpr std::uint64_t splitMix64 (std::uint64_t c) noexcept
{
    std::uint64_t z = c + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

/** a / b rounded towards minus infinity (b > 0). */
constexpr std::int64_t floorDivide (std::int64_t a, std::int64_t b) noexcept
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

/** The remainder of a / b taken into 0..b-1 (b > 0), also for negative a. */
constexpr std::int64_t positiveModulo (std::int64_t a, std::int64_t b) noexcept
{
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

/** The step (0..steps-1) that step counter stepCounter plays in the given `SequenceDirection`; the
    counter may be negative (host pre-roll). Unknown directions play forward; steps below 1 give 0. */
constexpr int sequenceStepIndex (std::int64_t stepCounter, int steps, int direction) noexcept
{
    if (steps < 1)
        return 0;

    switch (direction)
    {
        case (int) SequenceDirection::reverse:
            return steps - 1 - (int) positiveModulo (stepCounter, steps);

        case (int) SequenceDirection::pingPong:
        {
            if (steps <= 1)
                return 0;
            const std::int64_t c = positiveModulo (stepCounter, 2 * steps - 2);
            return (int) (c < steps ? c : 2 * steps - 2 - c);
        }

        case (int) SequenceDirection::random:
            return (int) ((std::uint32_t) (splitMix64 ((std::uint64_t) stepCounter) >> 32) % (std::uint32_t) steps);

        default:
            return (int) positiveModulo (stepCounter, steps);
    }
}

} // namespace vorn
