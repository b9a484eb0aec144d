#pragma once

namespace vorn
{

/** How an LFO runs: from each note, on the layer's free clock, on the host position, or once per note. */
enum class LfoPlayback : int
{
    noteRetrigger = 0,
    freeRunning = 1,
    transport = 2,
    oneShot = 3,
};

/** LFO clock choices; 0 is "Free Hz", 1-9 run at a tempo division ("2 bars" .. "1/32"). */
inline constexpr int clockDivisionCount = 10;
/** Sequencer step lengths; 0-8 are "2 bars / step" .. "1/32 / step". */
inline constexpr int stepRateCount = 9;

/** Length in quarter-note beats of the nine tempo divisions, longest first. */
inline constexpr double divisionBeats[9] { 8.0, 4.0, 2.0, 1.0, 0.75, 0.5, 1.0 / 3.0, 0.25, 0.125 };

/** Beats of `ClockDivision` c; c is clamped to 1-9 (0, "Free Hz", has no length). */
constexpr double clockDivisionBeats (int c) noexcept
{
    return divisionBeats[(c < 1 ? 1 : (c > 9 ? 9 : c)) - 1];
}

/** Beats per step of `StepRate` s; s is clamped to 0-8. */
constexpr double stepRateBeats (int s) noexcept
{
    return divisionBeats[s < 0 ? 0 : (s > 8 ? 8 : s)];
}

/** Cycles (or steps) per second of a length in beats at tempo bpm. */
constexpr double cyclesPerSecond (double bpm, double beats) noexcept
{
    return bpm / (beats * 60.0);
}

} // namespace vorn
