#pragma once

#include <JuceHeader.h>

#include <array>
#include <atomic>

namespace vorn
{

/** What the stereo output meter shows, advanced by ticks that carry the time: levels fall 30 dB per
    second and rise at once; peak markers hold one second, then fall 18 dB per second, never below
    the level; clip bits latch until reset. All values in dB, -60..0. Message thread only. */
class MeterBallistics
{
public:
    static constexpr float floorDb = -60.0f;
    static constexpr float levelFallPerSecond = 30.0f;
    static constexpr float holdFallPerSecond = 18.0f;
    static constexpr float holdSeconds = 1.0f;
    static constexpr double longestStepSeconds = 2.0;

    explicit MeterBallistics (double startMs) noexcept : lastTickMs (startMs) {}

    /** One tick at `nowMs` with the two sample peaks and clip bits taken since the last one. */
    void tick (double nowMs, std::array<float, 2> peaks, int clipFlags) noexcept;

    /** Takes the processor's published peaks and clip bits (each exchanged with 0), then ticks. */
    void tickFromPublished (double nowMs, std::array<std::atomic<float>, 2>& peakLevels,
                            std::atomic<int>& clipFlags) noexcept;

    /** The meter's reset: the processor's clip bits are exchanged with 0, markers drop to the
        levels and the clip light goes out. */
    void reset (std::atomic<int>& processorClipFlags) noexcept;

    /** True when both levels and both markers rest on the floor: a tick that brings no peak above
        the floor and no new clip bit changes nothing that is shown. */
    bool isAtRest() const noexcept;

    /** Whether a tick with these peaks and clip bits would change what a meter shows. */
    bool wouldMove (std::array<float, 2> peaks, int clipFlags) const noexcept;

    /** A linear sample peak in dB, -60..0 (silence, NaN and anything below -60 dB read -60). */
    static float peakToDb (float peak) noexcept;

    /** The read-out: the larger marker, "-inf" at -60 or below, else with one decimal. */
    juce::String readoutText() const;

    float getLevel (int channel) const noexcept { return levels[(size_t) channel]; }
    float getHold (int channel) const noexcept { return holds[(size_t) channel]; }
    int getClipLatched() const noexcept { return clipLatched; }

private:
    std::array<float, 2> levels { floorDb, floorDb };
    std::array<float, 2> holds { floorDb, floorDb };
    std::array<float, 2> holdTimes { 0.0f, 0.0f };
    int clipLatched = 0;
    double lastTickMs = 0.0;
};

} // namespace vorn
