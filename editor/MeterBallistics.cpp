/*
 * Turns sample peaks and clip bits into falling levels, held markers and a latched clip light.
 * Published values are exchanged out of shared atomics, so a peak counts for one tick, then
 * converted to dB and merged with the state of the last tick. Falls scale with elapsed time, so
 * the motion does not depend on the tick rate.
 */
#include "editor/MeterBallistics.h"

#include <algorithm>
#include <cmath>

namespace vorn
{

float MeterBallistics::peakToDb (float peak) noexcept
{
    // Negated so that NaN, which fails every comparison, takes the floor along with zero and
    // negatives.
    if (! (peak > 0.0f))
        return floorDb;
    return std::clamp (20.0f * std::log10 (peak), floorDb, 0.0f);
}

void MeterBallistics::tick (double nowMs, std::array<float, 2> peaks, int clipFlags) noexcept
{
    const double elapsed = (nowMs - lastTickMs) / 1000.0;
    // A NaN or backwards clock counts as no time passed.
    const float dt = (float) (elapsed > 0.0 ? std::min (elapsed, longestStepSeconds) : 0.0);
    clipLatched |= clipFlags;

    for (size_t c = 0; c < 2; ++c)
    {
        // From -12 dB, 0.1 s of silence gives -15; peakToDb's floor stops the fall at -60.
        levels[c] = std::max (levels[c] - levelFallPerSecond * dt, peakToDb (peaks[c]));
        if (levels[c] >= holds[c])
        {
            holds[c] = levels[c];
            holdTimes[c] = holdSeconds;
        }
        else
        {
            holdTimes[c] -= dt;
            // The tick that uses up the hold already falls by its full step.
            if (holdTimes[c] <= 0.0f)
                holds[c] = std::max (holds[c] - holdFallPerSecond * dt, levels[c]);
        }
    }
    lastTickMs = nowMs;
}

void MeterBallistics::tickFromPublished (double nowMs, std::array<std::atomic<float>, 2>& peakLevels,
                                         std::atomic<int>& clipFlags) noexcept
{
    const int clips = clipFlags.exchange (0);
    tick (nowMs, { peakLevels[0].exchange (0.0f), peakLevels[1].exchange (0.0f) }, clips);
}

void MeterBallistics::reset (std::atomic<int>& processorClipFlags) noexcept
{
    processorClipFlags.exchange (0);
    holds = levels;
    holdTimes = { 0.0f, 0.0f };
    clipLatched = 0;
}

bool MeterBallistics::isAtRest() const noexcept
{
    return levels[0] <= floorDb && levels[1] <= floorDb && holds[0] <= floorDb && holds[1] <= floorDb;
}

bool MeterBallistics::wouldMove (std::array<float, 2> peaks, int clipFlags) const noexcept
{
    // Bits already latched are masked out: flags 3 over latched 1 leave 2, which is new.
    return ! isAtRest() || peakToDb (peaks[0]) > floorDb || peakToDb (peaks[1]) > floorDb
        || (clipFlags & ~clipLatched) != 0;
}

juce::String MeterBallistics::readoutText() const
{
    const float hold = std::max (holds[0], holds[1]);
    if (hold <= floorDb)
        return "-inf";
    return juce::String (hold, 1);
}

} // namespace vorn
